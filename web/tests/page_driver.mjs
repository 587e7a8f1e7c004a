// Drives a program's page as a user does (keys, the mouse at a cell) and reads its screen.
import {DescribeDifference, ReadCells, ReadGolden} from "./screen.mjs";

export const kGoldens = process.env.PULLDOWN_GOLDENS;

export function Shown(page) {
  return page.evaluate(`(${ReadCells})(window.pulldown.term)`);
}

const Sleep = milliseconds => new Promise(resolve => setTimeout(resolve, milliseconds));

// Waits for the page to show `test`'s screen; false after `timeout` ms.
export async function AwaitScreen(page, test, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    if (test(await Shown(page))) return true;
    if (Date.now() > end) return false;
    await Sleep(10);
  }
}

// "" once the page shows the golden screen, else how the screen still differs from it.
export async function AwaitGolden(page, name) {
  const golden = ReadGolden(kGoldens, name);
  let difference = "";
  await AwaitScreen(page, shown => (difference = DescribeDifference(golden, shown)) === "");
  return difference;
}

export function ScreenText(shown) {
  return shown.rows.map(row => row.map(cell => cell.glyph).join("")).join("\n");
}

export function AwaitText(page, text) {
  return AwaitScreen(page, shown => ScreenText(shown).includes(text));
}

// The page's pixel at the middle of a cell (1-based column and row).
export async function CellCentre(page, column, row) {
  const box = await page.evaluate(() => {
    const r = document.querySelector(".xterm-screen").getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  });
  return {x: box.x + (column - 0.5) * box.width / 80, y: box.y + (row - 0.5) * box.height / 25};
}

export async function MouseTo(page, column, row) {
  const {x, y} = await CellCentre(page, column, row);
  await page.mouse.move(x, y);
}
