// Figures of the page in headless Chromium from a local server, printed, not checked: the size
// of what the page loads, plain and gzip-compressed; start to the first full screen; the main
// thread's busy share while idle (Chromium's Performance.getMetrics TaskDuration over 5 s) at
// the menu bar and with a box open; key event to frame for Esc closing a box. The targets: start
// 500 ms or less, idle 1 % or less, Esc 5 ms or less.
//   node page_figures.mjs   (PULLDOWN_PAGE: the page's folder; PULLDOWN_GOLDENS)
import {readFileSync} from "node:fs";
import {join} from "node:path";
import {gzipSync} from "node:zlib";

import {LaunchBrowser} from "./browser.mjs";
import {AwaitGolden} from "./page_driver.mjs";
import {Serve} from "./static_server.mjs";

const kPage = process.env.PULLDOWN_PAGE;
const kIdleSeconds = 5;
const Sleep = milliseconds => new Promise(resolve => setTimeout(resolve, milliseconds));
const Median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const missed = [];

function Sizes() {
  const files = ["index.html", "pulldown-page.js", "pulldown-page.css", "xterm/xterm.js",
                 "xterm/xterm.css", "menudemo.js", "menudemo.wasm"];
  let plain = 0, zipped = 0;
  for (const file of files) {
    const bytes = readFileSync(join(kPage, file));
    const gzip = gzipSync(bytes, {level: 9}).length;
    plain += bytes.length;
    zipped += gzip;
    console.log(`  ${file.padEnd(20)} ${String(bytes.length).padStart(8)} B, gzip ${gzip} B`);
  }
  console.log(`  ${"menudemo's page".padEnd(20)} ${String(plain).padStart(8)} B, gzip ${zipped} B`);
}

async function Open(browser, url) {
  const context = await browser.createBrowserContext();  // its own cache: a first visit
  const page = await context.newPage();
  await page.setViewport({width: 1024, height: 768});
  await page.goto(url);
  await page.waitForFunction(() => window.pulldown?.firstFrameMs != null, {timeout: 10000});
  return {page, context};
}

async function StartTimes(browser, url) {
  const times = [];
  for (let i = 0; i < 7; ++i) {
    const {page, context} = await Open(browser, url);
    times.push(await page.evaluate(() => window.pulldown.firstFrameMs));
    await context.close();
  }
  const median = Median(times);
  console.log(`start to the first full screen: median ${median.toFixed(1)} ms, ` +
              `most ${Math.max(...times).toFixed(1)} ms (${times.length} first visits)`);
  if (median > 500) missed.push("start");
}

async function IdleBusy(page, where) {
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  const Metrics = async () => Object.fromEntries(
      (await session.send("Performance.getMetrics")).metrics.map(m => [m.name, m.value]));
  await Sleep(500);
  const before = await Metrics(), start = Date.now();
  await Sleep(kIdleSeconds * 1000);
  const after = await Metrics(), seconds = (Date.now() - start) / 1000;
  const busy = (after.TaskDuration - before.TaskDuration) / seconds * 100;
  const script = (after.ScriptDuration - before.ScriptDuration) * 1000;
  console.log(`idle ${where}: main thread busy ${busy.toFixed(2)} % over ${kIdleSeconds} s ` +
              `(of it scripts, the program's among them: ${script.toFixed(1)} ms)`);
  if (busy > 1) missed.push(`idle ${where}`);
  await session.detach();
}

async function EscLatency(page) {
  const written = [], parsed = [];
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press("d");
    if (await AwaitGolden(page, "menudemo_disk_open") !== "") throw new Error("no Disk box");
    await Sleep(50);
    await page.evaluate(() => {
      window.pulldown.lastWriteMs = window.pulldown.lastParsedMs = null;
    });
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => window.pulldown.lastParsedMs !== null);
    const times = await page.evaluate(
        ({keyEventMs, lastWriteMs, lastParsedMs}) => ({keyEventMs, lastWriteMs, lastParsedMs}),
        await page.evaluateHandle(() => window.pulldown));
    written.push(times.lastWriteMs - times.keyEventMs);
    parsed.push(times.lastParsedMs - times.keyEventMs);
    await Sleep(50);
  }
  console.log(`Esc closing the Disk box, key event to the frame written: median ` +
              `${Median(written).toFixed(2)} ms, most ${Math.max(...written).toFixed(2)} ms; ` +
              `to the frame taken in by xterm.js: median ${Median(parsed).toFixed(2)} ms, most ` +
              `${Math.max(...parsed).toFixed(2)} ms (${written.length} times)`);
  if (Math.max(...parsed) > 5) missed.push("Esc");
}

const server = await Serve(kPage);
const chromium = await LaunchBrowser();
try {
  console.log("what menudemo's page loads:");
  Sizes();
  await StartTimes(chromium.browser, server.url);
  const {page} = await Open(chromium.browser, server.url);
  await IdleBusy(page, "at the menu bar");
  await page.keyboard.press("d");
  await AwaitGolden(page, "menudemo_disk_open");
  await IdleBusy(page, "with the Disk box open");
  await page.keyboard.press("Escape");
  await EscLatency(page);
} finally {
  await chromium.close();
  server.close();
}
// The closing line in bench/run's form; the status stays 0: figures on a loaded machine are no
// failure of the page.
console.log(`\n${missed.length} target${missed.length === 1 ? "" : "s"} missed` +
            (missed.length ? `: ${missed.join("; ")}` : ""));
