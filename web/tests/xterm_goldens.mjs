// xterm.js as a terminal for the native programs: the end-to-end tests run once more with
// PULLDOWN_RECORD_OUTPUT, keeping every golden screen a program showed on libvterm with the
// bytes that drew it; each is read back through @xterm/headless and must show the same golden
// screen cell for cell (as shown), and the cursor where libvterm had it.
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import {existsSync, mkdtempSync, readFileSync, readdirSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {test} from "node:test";

import xterm from "@xterm/headless";

import {DescribeDifference, ReadCells, ReadGolden} from "./screen.mjs";

const kGoldens = process.env.PULLDOWN_GOLDENS;
const kProgramsTest = process.env.PULLDOWN_PROGRAMS_E2E_TEST;

function Record() {
  const folder = mkdtempSync(join(tmpdir(), "pulldown-output-"));
  const run = spawnSync(kProgramsTest, [], {env: {...process.env, PULLDOWN_RECORD_OUTPUT: folder},
                                            encoding: "utf8", timeout: 120000});
  assert.equal(run.status, 0, `${kProgramsTest} failed:\n${run.stdout}\n${run.stderr}`);
  return folder;
}

// The screen a terminal of that size shows after the bytes.
async function ReadBack(header, bytes) {
  const [columns, rows] = header;
  const term = new xterm.Terminal({cols: columns, rows, scrollback: 0, allowProposedApi: true});
  await new Promise(resolve => term.write(bytes, resolve));
  const shown = ReadCells(term);
  term.dispose();
  return shown;
}

const kSkip = existsSync(kProgramsTest ?? "") ? false
                                              : `no ${kProgramsTest} (build the test preset)`;

test("every golden screen of the programs' end-to-end tests shows the same on xterm.js",
     {skip: kSkip}, async () => {
  const folder = Record();
  try {
    const recordings = readdirSync(folder).sort();
    assert.ok(recordings.length > 0, "nothing recorded");
    const failures = [];
    for (const recording of recordings) {
      const data = readFileSync(join(folder, recording));
      const newline = data.indexOf(10);
      const header = data.subarray(0, newline).toString().split(" ").map(Number);
      const shown = await ReadBack(header, data.subarray(newline + 1));
      const golden = ReadGolden(kGoldens, recording.replace(/-\d+-\d+\.out$/, ""));
      const difference = DescribeDifference(golden, shown);
      const [, , cursorColumn, cursorRow, visible] = header;
      const cursor = {x: cursorColumn - 1, y: cursorRow - 1};
      if (difference !== "") failures.push(`${recording}:\n${difference}`);
      else if (visible && (shown.cursor.x !== cursor.x || shown.cursor.y !== cursor.y))
        failures.push(`${recording}: cursor at ${JSON.stringify(shown.cursor)}, libvterm's at ` +
                      JSON.stringify(cursor));
    }
    console.log(`${recordings.length} golden screens read back through @xterm/headless`);
    assert.equal(failures.join("\n"), "");
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
});
