// Golden screens (tests/golden/*.screen) and xterm.js's screen, compared cell for cell as the
// terminal shows them: the glyph and both colours, and for a blank only its background. The
// colours are read as the end-to-end tests read libvterm's: one of the terminal's 16 by its
// index, any other the nearest PC colour; bold brightens a dark text colour.
import {readFileSync} from "node:fs";
import {join} from "node:path";

export const kPcPalette = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500,
                           0xaaaaaa, 0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff,
                           0xffff55, 0xffffff];

export function ReadGolden(directory, name) {
  const lines = readFileSync(join(directory, `${name}.screen`), "utf8").split("\n");
  const attributes = {};
  for (const line of lines) {
    const named = /^([A-Za-z]) ([0-9A-F]{2}) /.exec(line);
    if (named) attributes[named[1]] = parseInt(named[2], 16);
  }
  const rows = [];
  for (let i = 0; i < lines.length; ++i) {
    if (!/^\s*\d+ \|/.test(lines[i])) continue;
    const glyphs = Array.from(lines[i].slice(lines[i].indexOf("|") + 1, -1));
    const letters = Array.from(lines[i + 1].slice(lines[i + 1].indexOf("|") + 1, -1));
    rows.push(glyphs.map((glyph, column) => ({glyph, attribute: attributes[letters[column]]})));
  }
  return rows;
}

// Runs in the page or beside @xterm/headless: each cell's glyph and colours as xterm.js holds
// them, for as many rows and columns as the screen has.
export function ReadCells(term) {
  const buffer = term.buffer.active;
  const cell = buffer.getNullCell();
  const rows = [];
  for (let y = 0; y < term.rows; ++y) {
    const line = buffer.getLine(buffer.viewportY + y);
    const row = [];
    for (let x = 0; x < term.cols; ++x) {
      line.getCell(x, cell);
      const colour = (rgb, palette, isDefault, value) =>
          isDefault ? null : rgb ? {rgb: value} : palette ? {index: value} : null;
      row.push({
        glyph: cell.getChars() || " ",
        fg: colour(cell.isFgRGB(), cell.isFgPalette(), cell.isFgDefault(), cell.getFgColor()),
        bg: colour(cell.isBgRGB(), cell.isBgPalette(), cell.isBgDefault(), cell.getBgColor()),
        inverse: cell.isInverse() !== 0,
        bold: cell.isBold() !== 0,
        blink: cell.isBlink() !== 0,
      });
    }
    rows.push(row);
  }
  return {rows, cursor: {x: buffer.cursorX, y: buffer.cursorY}};
}

// The terminal's 16 colours in ANSI order (black, red, green, yellow ...) as PC colours.
const kAnsiToPc = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15];

// xterm's colours 16 to 255: a 6 x 6 x 6 cube, then 24 greys.
function Xterm256Rgb(index) {
  if (index >= 232) {
    const grey = 8 + 10 * (index - 232);
    return (grey << 16) | (grey << 8) | grey;
  }
  const level = n => (n === 0 ? 0 : 55 + 40 * n);
  const i = index - 16;
  return (level(Math.floor(i / 36)) << 16) | (level(Math.floor(i / 6) % 6) << 8) | level(i % 6);
}

function NearestPc(rgb) {
  const parts = value => [(value >> 16) & 255, (value >> 8) & 255, value & 255];
  const [r, g, b] = parts(rgb);
  let best = 0, bestDistance = Infinity;
  kPcPalette.forEach((entry, pc) => {
    const [er, eg, eb] = parts(entry);
    const distance = (er - r) ** 2 + (eg - g) ** 2 + (eb - b) ** 2;
    if (distance < bestDistance) [best, bestDistance] = [pc, distance];
  });
  return best;
}

function PcColour(colour, fallback) {
  if (colour === null) return fallback;
  if ("index" in colour) return colour.index < 16 ? kAnsiToPc[colour.index]
                                                  : NearestPc(Xterm256Rgb(colour.index));
  return NearestPc(colour.rgb);
}

export function Attribute(cell) {
  let fg = PcColour(cell.fg, 7), bg = PcColour(cell.bg, 0) & 7;
  if (cell.bold && fg < 8) fg += 8;
  if (cell.inverse) [fg, bg] = [bg, fg];
  return (cell.blink ? 0x80 : 0) | ((bg & 7) << 4) | (fg & 15);
}

const Hex = value => value < 0 ? "??" : value.toString(16).toUpperCase().padStart(2, "0");

// "" when the screen shows the golden, else the rows that differ and their first cells.
export function DescribeDifference(golden, shown) {
  let out = "";
  golden.forEach((row, y) => {
    const differing = [];
    row.forEach((want, x) => {
      const got = shown.rows[y][x];
      const attribute = Attribute(got);
      const mask = want.glyph === " " ? 0xf0 : 0xff;
      if (got.glyph === want.glyph && attribute >= 0 && ((attribute ^ want.attribute) & mask) === 0)
        return;
      differing.push(`  (${x + 1},${y + 1}) expected '${want.glyph}' ${Hex(want.attribute)}, ` +
                     `got '${got.glyph}' ${Hex(attribute)}`);
    });
    if (differing.length === 0) return;
    out += `row ${y + 1} (${differing.length} cells differ)\n` +
           `  expected |${row.map(c => c.glyph).join("")}|\n` +
           `  actual   |${shown.rows[y].map(c => c.glyph).join("")}|\n` +
           differing.slice(0, 6).join("\n") + "\n";
  });
  return out;
}
