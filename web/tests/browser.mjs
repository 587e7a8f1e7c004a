// Debian's headless Chromium driven by puppeteer-core, in a fresh profile; nothing downloads a
// browser. PULLDOWN_CHROMIUM names another one.
import {mkdtempSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import puppeteer from "puppeteer-core";

function ChromiumPath() {
  return process.env.PULLDOWN_CHROMIUM ?? "/usr/bin/chromium-headless-shell";
}

export async function LaunchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), "pulldown-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                `--user-data-dir=${profile}`];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({executablePath: ChromiumPath(), headless: "shell", args,
                                          userDataDir: profile});
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// A page of the program, once its first frame is drawn.
export async function OpenProgram(browser, url, program) {
  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 768});
  const errors = [];
  page.on("pageerror", error => errors.push(String(error)));
  await page.goto(program === "menudemo" ? url : `${url}?program=${program}`);
  await page.waitForFunction(() => window.pulldown?.firstFrameMs != null, {timeout: 10000});
  page.errors = errors;
  return page;
}
