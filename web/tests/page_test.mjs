// The page in headless Chromium: each program's screens equal their golden screens as shown,
// by keyboard and by mouse, and the page says when a program has ended.
import assert from "node:assert/strict";
import {after, before, describe, test} from "node:test";

import {LaunchBrowser, OpenProgram} from "./browser.mjs";
import {AwaitGolden, AwaitScreen, AwaitText, MouseTo, ScreenText, Shown} from "./page_driver.mjs";
import {kPcPalette, ReadGolden} from "./screen.mjs";
import {Serve} from "./static_server.mjs";

let server, chromium;
before(async () => {
  server = await Serve(process.env.PULLDOWN_PAGE);
  chromium = await LaunchBrowser();
});
after(async () => {
  await chromium?.close();
  server?.close();
});

const Open = program => OpenProgram(chromium.browser, server.url, program);

// Whether the page shows menudemo's empty desk below the bar, as at the start.
function AwaitDesk(page) {
  const desk = ReadGolden(process.env.PULLDOWN_GOLDENS, "menudemo_start").slice(2);
  const text = rows => rows.map(row => row.map(cell => cell.glyph).join("")).join("\n");
  return AwaitScreen(page, shown => text(shown.rows.slice(2)) === text(desk));
}

describe("each program's start screen", () => {
  for (const program of ["menudemo", "menudemo2", "menuskel"]) {
    test(`${program} shows its golden, and its rows are text in the page`, async () => {
      const page = await Open(program);
      assert.equal(await AwaitGolden(page, `${program}_start`), "");
      // Drawn in the PC's own colours, exactly.
      const colours = (await Shown(page)).rows.flat().flatMap(cell => [cell.fg, cell.bg]);
      const pc = colour => colour === null || ("rgb" in colour && kPcPalette.includes(colour.rgb));
      const foreign = colours.filter(colour => !pc(colour));
      assert.deepEqual(foreign, []);
      // The DOM renderer's rows, as a screen reader and a search read them.
      const rows = await page.$$eval(".xterm-rows > div", divs => divs.map(d => d.textContent));
      const golden = ReadGolden(process.env.PULLDOWN_GOLDENS, `${program}_start`);
      assert.deepEqual(rows.map(row => row.replace(/\u00a0/g, " ").padEnd(80)),
                       golden.map(row => row.map(cell => cell.glyph).join("")));
      assert.ok(await page.$eval(".xterm-accessibility", e => e !== null), "screen-reader mode");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

// From a fresh start, the keys and the golden screen each leads to ("\r": Enter), as on every
// terminal type the end-to-end tests run.
const kGoldenWalks = [
  ["menudemo", [["d", "menudemo_disk_open"]]],
  ["menudemo", [["e1", "menudemo_popup_edit_1"], ["1", "menudemo_result_edit_1"],
                ["\r", "menudemo_after_edit_1"]]],
  ["menudemo", [["e2", "menudemo_popup_edit_2"]]],
  ["menudemo", [["dd", {text: "Enter Mask  {Default = *.*}"}], ["\r", "menudemo_directory"]]],
  ["menudemo2", [["d", "menudemo2_disk_open"]]],
  ["menudemo2", [["da", "menudemo2_popup_disk_1"], ["3", "menudemo2_result_disk_1"],
                 ["\r", "menudemo2_after_disk_1"]]],
  ["menuskel", [["d", "menuskel_disk_open"]]],
  ["menuskel", [["e2", "menuskel_popup_edit_2"]]],
  ["menuskel", [["e12", "menuskel_first_screen"], ["\r", "menuskel_second_screen"],
                ["\r", "menuskel_first_screen"], ["\r", "menuskel_start"]]],
];

test("every golden screen the programs show equals the page's screen", async () => {
  for (const [program, steps] of kGoldenWalks) {
    const page = await Open(program);
    for (const [keys, shows] of steps) {
      for (const key of keys) await page.keyboard.press(key === "\r" ? "Enter" : key);
      if (typeof shows === "string") assert.equal(await AwaitGolden(page, shows), "", shows);
      else assert.ok(await AwaitText(page, shows.text), shows.text);
    }
    await page.close();
  }
});

test("a keyboard walk through menudemo ends with Quit and the page's ended message", async () => {
  const page = await Open("menudemo");
  const steps = [
    // The cursor on the focus (1-based), as on a terminal: for a screen reader or a magnifier.
    {keys: ["d"], golden: "menudemo_disk_open", cursor: [25, 4]},
    {keys: ["Escape"], closed: true},
    {keys: ["e", "1"], golden: "menudemo_popup_edit_1", cursor: [33, 12]},
    {keys: ["1"], golden: "menudemo_result_edit_1"},
    {keys: ["Enter"], golden: "menudemo_after_edit_1"},
    {keys: ["d", "d"], text: "Enter Mask  {Default = *.*}"},
    {keys: ["Enter"], golden: "menudemo_directory"},
    {keys: ["Enter"], closed: true},
  ];
  for (const step of steps) {
    for (const key of step.keys) await page.keyboard.press(key);
    if (step.golden) assert.equal(await AwaitGolden(page, step.golden), "", step.golden);
    if (step.text) assert.ok(await AwaitText(page, step.text), step.text);
    if (step.closed) assert.ok(await AwaitDesk(page), "back on the bar");
    if (step.cursor) {
      const {x, y} = (await Shown(page)).cursor;
      assert.deepEqual([x + 1, y + 1], step.cursor, `the cursor on ${step.golden}`);
    }
  }
  await page.keyboard.type("dq");
  await page.waitForFunction(() => window.pulldown.ended !== null, {timeout: 5000});
  assert.equal(await page.evaluate(() => window.pulldown.ended), 0);
  assert.match(await page.$eval("#status", e => e.textContent), /^menudemo has ended\./);
  await page.click("#status button");
  assert.equal(await AwaitGolden(page, "menudemo_start"), "", "started again");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the mouse: a drag along the bar and down a box, a click on a pop-up entry", async () => {
  const page = await Open("menudemo");
  assert.equal(await AwaitGolden(page, "menudemo_start"), "");
  await MouseTo(page, 10, 2);
  await page.mouse.down();
  assert.ok(await AwaitText(page, "1 Item 1"), "Edit's box opens on the press");
  for (const column of [20, 30, 43]) await MouseTo(page, column, 2);
  assert.ok(await AwaitText(page, "Graph multiple files"), "the drag along the bar reaches Graph");
  await MouseTo(page, 43, 3);
  await MouseTo(page, 43, 4);
  await page.mouse.up();
  assert.ok(await AwaitText(page, "5 Menu Item 5"), "the release in the box shows the pop-up");
  await MouseTo(page, 40, 14);
  await page.mouse.down();
  await page.mouse.up();
  assert.ok(await AwaitText(page, "You then selected PopUp Menu Entry Number 3"));
  const shown = ScreenText(await Shown(page)).split("\n");
  assert.equal(shown[9].slice(18, 46), "You selected Pulldown Menu 3");
  await page.close();
});

test("the wheel moves in a box as the arrow keys do", async () => {
  const page = await Open("menudemo");
  await page.keyboard.press("d");
  assert.equal(await AwaitGolden(page, "menudemo_disk_open"), "");
  await page.evaluate(() => window.pulldown.term.focus());
  const before = await Shown(page);
  await MouseTo(page, 26, 6);
  await page.mouse.wheel({deltaY: 100});  // a notch: more than a cell's height
  const moved = shown => shown.cursor.y !== before.cursor.y;
  assert.ok(await AwaitScreen(page, moved), "the wheel moved");
  const wheeled = await Shown(page);
  await page.keyboard.press("ArrowUp");
  assert.equal(await AwaitGolden(page, "menudemo_disk_open"), "", "Up undoes it");
  await page.keyboard.press("ArrowDown");
  assert.ok(await AwaitScreen(page, shown => ScreenText(shown) === ScreenText(wheeled) &&
                                              shown.cursor.y === wheeled.cursor.y),
            "Down shows what the wheel did");
  await page.close();
});

test("the terminal fits its window, at a larger font in a larger window", async () => {
  const page = await Open("menudemo");
  const fitted = [];
  for (const [width, height] of [[640, 400], [1600, 1000]]) {
    await page.setViewport({width, height});
    await page.waitForFunction(([w, h]) => {
      const box = document.querySelector(".xterm-screen").getBoundingClientRect();
      return box.right <= w && box.bottom <= h && (box.right > 0.8 * w || box.bottom > 0.8 * h);
    }, {timeout: 5000}, [width, height]);
    fitted.push(await page.evaluate(() => window.pulldown.term.options.fontSize));
  }
  assert.ok(fitted[1] > fitted[0], `font sizes ${fitted}`);
  await page.close();
});
