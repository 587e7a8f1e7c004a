// Runs one of the three programs on an 80 x 25 xterm.js terminal. The program (built with
// Emscripten and Asyncify) calls Module.terminal: it writes frames, reads what the terminal
// sends, and waits, handing the browser its turn, until input comes or the time is up.
"use strict";

const kPrograms = ["menudemo", "menudemo2", "menuskel"];
// The PC's 16 colours; the programs draw in them directly, the theme only gives the defaults.
const kPcPalette = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500",
                    "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff",
                    "#ffff55", "#ffffff"];
const kThemeNames = ["black", "blue", "green", "cyan", "red", "magenta", "yellow", "white"];

const requested = new URLSearchParams(location.search).get("program");
const program = kPrograms.includes(requested) ? requested : "menudemo";

// The program loads while the terminal is set up; it starts once this script has run.
const script = document.createElement("script");
script.src = program + ".js";
script.onload = () => Start();
document.body.append(script);

function PcTheme() {
  const theme = {background: kPcPalette[0], foreground: kPcPalette[7], cursor: kPcPalette[7],
                 cursorAccent: kPcPalette[0]};
  kThemeNames.forEach((name, i) => {
    theme[name] = kPcPalette[i];
    theme["bright" + name[0].toUpperCase() + name.slice(1)] = kPcPalette[i + 8];
  });
  return theme;
}

const term = new Terminal({
  cols: 80, rows: 25, scrollback: 0, theme: PcTheme(), screenReaderMode: true,
  fontFamily: "'DejaVu Sans Mono', 'Liberation Mono', Consolas, monospace", fontSize: 16,
  cursorStyle: "underline", cursorInactiveStyle: "underline", allowTransparency: false,
  macOptionIsMeta: true, altClickMovesCursor: false, drawBoldTextInBrightColors: false,
});
term.open(document.getElementById("terminal"));

// The largest font at which 80 x 25 cells fit the window beside the links and the status line.
function Fit() {
  const screen = document.querySelector(".xterm-screen").getBoundingClientRect();
  const size = term.options.fontSize;
  if (!screen.width || !screen.height) return;
  const used = document.querySelector("nav").offsetHeight +
               document.getElementById("status").offsetHeight + 24;
  const byWidth = (window.innerWidth - 16) / (screen.width / size);
  const byHeight = (window.innerHeight - used) / (screen.height / size);
  const fitted = Math.max(8, Math.floor(Math.min(byWidth, byHeight)));
  if (fitted !== size) term.options.fontSize = fitted;
}
window.addEventListener("resize", Fit);

// What the terminal has sent and the program has not read, and the wait that input ends.
const encoder = new TextEncoder();
let input = [];
let wakeUp = null;
const turn = new MessageChannel();
turn.port1.onmessage = () => Wake();

function Wake() {
  const waiting = wakeUp;
  wakeUp = null;
  if (waiting) waiting();
}
function Send(bytes) {
  input.push(bytes);
  Wake();
}
term.onData(text => Send(encoder.encode(text)));
term.onBinary(text => Send(Uint8Array.from(text, c => c.charCodeAt(0))));

// What the tests and the figures read: the program's exit code once it has ended, and when
// (performance.now) the first frame was drawn, the last key event came and the last frame was
// written and taken in by the terminal.
const page = window.pulldown = {program, term, firstFrameMs: null, ended: null, keyEventMs: null,
                                lastWriteMs: null, lastParsedMs: null};
document.addEventListener("keydown", event => { page.keyEventMs = event.timeStamp; }, true);

const terminal = {
  write(bytes) {
    page.lastWriteMs = performance.now();
    term.write(bytes, () => {
      page.lastParsedMs = performance.now();
      if (page.firstFrameMs === null) {
        requestAnimationFrame(() => { page.firstFrameMs = performance.now(); });
      }
    });
  },
  read(count) {
    const joined = new Uint8Array(input.reduce((n, b) => n + b.length, 0));
    let at = 0;
    for (const bytes of input) joined.set(bytes, (at += bytes.length) - bytes.length);
    input = joined.length > count ? [joined.subarray(count)] : [];
    return joined.subarray(0, count);
  },
  pending() { return input.length > 0; },
  wait(resume, milliseconds) {
    if (input.length > 0) return resume();
    let timer = null;
    wakeUp = () => {
      if (timer !== null) clearTimeout(timer);
      resume();
    };
    if (milliseconds === 0) turn.port2.postMessage(0);
    else if (milliseconds > 0) timer = setTimeout(Wake, milliseconds);
  },
  ended(code) {
    page.ended = code;
    Say(`${program} has ended` + (code === 0 ? "." : ` (exit code ${code}${lastError}).`));
  },
};

// Says what happened below the terminal, and offers to start the program again.
function Say(text) {
  const status = document.getElementById("status");
  status.textContent = text;
  const again = document.createElement("button");
  again.textContent = "Start again";
  again.addEventListener("click", Start);
  status.append(again);
}

function Failed(what) {
  if (page.ended !== null) return;
  page.ended = -1;
  Say(page.firstFrameMs === null && location.protocol === "file:"
          ? `${program} cannot start from a file: serve this folder over HTTP ` +
                "(python3 -m http.server in it, say)."
          : `${program} stopped: ${what}.`);
}

// The program's last line on standard error, shown when it ends with a failure.
let lastError = "";

function Start() {
  document.getElementById("status").textContent = "";
  input = [];
  wakeUp = null;
  lastError = "";
  page.ended = null;
  term.reset();
  term.focus();
  window["Pulldown_" + program]({
    terminal,
    arguments: [],
    print: text => console.log(text),
    printErr: text => {
      console.error(text);
      lastError = `: ${text}`;
    },
    onAbort: Failed,
  }).catch(Failed);
}

document.querySelectorAll("nav a").forEach(link => {
  if (new URL(link.href).search === (program === "menudemo" ? "" : `?program=${program}`)) {
    link.setAttribute("aria-current", "page");
  }
});
Fit();
