// A picture of the page as a browser shows it: menudemo with Edit's box and its pop-up open
// (`e`, `1`), taken in headless Chromium from a local server (tools/make-pictures).
//   node page_picture.mjs OUT.png   (PULLDOWN_PAGE: the page's folder)
import {LaunchBrowser, OpenProgram} from "./browser.mjs";
import {AwaitGolden} from "./page_driver.mjs";
import {Serve} from "./static_server.mjs";

const server = await Serve(process.env.PULLDOWN_PAGE);
const chromium = await LaunchBrowser();
try {
  const page = await OpenProgram(chromium.browser, server.url, "menudemo");
  await page.setViewport({width: 900, height: 560});
  await page.keyboard.press("e");
  await page.keyboard.press("1");
  const difference = await AwaitGolden(page, "menudemo_popup_edit_1");
  if (difference !== "") throw new Error(`the page does not show the pop-up:\n${difference}`);
  await new Promise(resolve => setTimeout(resolve, 300));  // the fitted font, drawn
  await page.screenshot({path: process.argv[2]});
} finally {
  await chromium.close();
  server.close();
}
