/*
 * Paints a fixed test screen and then shows, as they happen, the key codes read and the mouse's
 * state. Run resets the mouse driver, has DrawScreen paint, and loops: a waiting key is handled
 * first, and the mouse is polled only when there is none. Ordinary text goes through the cursor in
 * the colours set last, so Colours comes before Text; glyph samples and the box are put straight
 * into the cell buffer, which needs neither. ShowKeys is called last after each update, because it
 * leaves the cursor behind the echoed keys.
 */
#include "sampler.h"

#include <cstdint>
#include <string>

#include "pulldown/console/console.h"
#include "pulldown/console/keys.h"
#include "pulldown/console/mouse_driver.h"

namespace console_sampler {
namespace {

using namespace pulldown::console;

constexpr int kKeyColumn = 9;
// With 80 columns this is 61, columns 9 to 69, which stops short of the box at column 71.
constexpr int kKeyWidth = kColumns - kKeyColumn - 10;  // up to the box

// The attribute's background, then its text colour, with blinking as bit 4 of the colour.
void Colours(std::uint8_t attribute) {
  SetBackground(static_cast<std::uint8_t>(attribute >> 4));
  // The blink bit moves down three places, from 0x80 to 0x10: attribute 0x9E gives 0x0E | 0x10 =
  // 0x1E.
  SetForeground(static_cast<std::uint8_t>((attribute & 0x0F) | ((attribute & 0x80) >> 3)));
}

// Each cell is two bytes, glyph then attribute. Column and row count from 1 and are not checked
// here, so callers must stay on the screen.
void PutCell(int column, int row, std::uint8_t glyph, std::uint8_t attribute) {
  CellBuffer()[Screen::Offset(column, row)] = glyph;
  CellBuffer()[Screen::Offset(column, row) + 1] = attribute;
}

void Text(int column, int row, const std::string& text) {
  MoveCursor(column, row);
  WriteText(text);
}

// Uses the low eight bits and gives two digits even for small values: 7 becomes "07".
std::string Hex(int value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(value >> 4) & 15], kDigits[value & 15]};
}

void DrawGlyphs() {
  Colours(0x07);
  Text(2, 2, "All 256 glyphs:");
  for (int line = 0; line < 8; ++line) {
    const int row = 3 + line;
    std::string number = std::to_string(line * 32);
    // Starts further left the longer the number is, so that all end in column 4: "0" starts there,
    // "224" in column 2.
    Text(5 - static_cast<int>(number.size()), row, number);
    for (int i = 0; i < 32; ++i)
      PutCell(7 + 2 * i, row, static_cast<std::uint8_t>(line * 32 + i), 0x07);
  }
}

void DrawColourPairs() {
  Colours(0x07);
  Text(2, 12, "Colour pairs (attribute in hex); the last line blinks:");
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      const int attribute = background << 4 | foreground;
      Colours(static_cast<std::uint8_t>(attribute));
      // Each pair is four columns wide, so 0x1E stands at column 2 + 14 * 4 = 58, row 13 + 1 = 14.
      Text(2 + foreground * 4, 13 + background, " " + Hex(attribute) + " ");
    }
  }
  for (int foreground = 0; foreground < 16; ++foreground) {
    // The background is 7 less the colour's low three bits, which can never equal those bits, so
    // no text vanishes into its background. Foreground 3 gives 0x80 | 4 << 4 | 3 = 0xC3.
    const int attribute = 0x80 | (7 - (foreground & 7)) << 4 | foreground;
    Colours(static_cast<std::uint8_t>(attribute));
    Text(2 + foreground * 4, 21, " " + Hex(attribute) + " ");
  }
}

void DrawBox() {
  // Its bottom-right corner is the screen's last cell, which a write would scroll away: the
  // frame goes straight into the cell buffer.
  constexpr int left = 71, top = 13, right = kColumns, bottom = kRows;
  constexpr std::uint8_t attribute = 0x1E;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      std::uint8_t glyph = ' ';
      const bool edgeRow = row == top || row == bottom,
                 edgeColumn = column == left || column == right;
      // Corners are tested first, since a corner is also on an edge row and would otherwise get a
      // plain line.
      if (edgeRow && edgeColumn) {
        glyph = row == top ? (column == left ? 218 : 191) : (column == left ? 192 : 217);
      } else if (edgeRow) {
        glyph = 196;
      } else if (edgeColumn) {
        glyph = 179;
      }
      PutCell(column, row, glyph, attribute);
    }
  }
  const std::string label = "Box";
  for (std::size_t i = 0; i < label.size(); ++i)
    PutCell(left + 3 + static_cast<int>(i), top + 1, static_cast<std::uint8_t>(label[i]),
            attribute);
}

void ShowKeys(const std::string& echoed) {
  Colours(0x0F);
  MoveCursor(kKeyColumn, kKeyRow);
  for (int i = 0; i < kKeyWidth; ++i) WriteChar(' ');
  // Keeps the end of the text, so the newest keys stay in view: of 70 characters the first 9 are
  // dropped.
  const std::string shown = echoed.size() > static_cast<std::size_t>(kKeyWidth)
                                ? echoed.substr(echoed.size() - kKeyWidth)
                                : echoed;
  Text(kKeyColumn, kKeyRow, shown);
}

void ShowMouse(const MouseDriverRegisters& regs, int presses) {
  Colours(0x0F);
  MoveCursor(kKeyColumn, kMouseRow);
  // Blanks the old text first, as a shorter one would leave its tail standing.
  for (int i = 0; i < kKeyWidth; ++i) WriteChar(' ');
  // The driver counts 8 units to a cell from 0, so cx 72 is column 72 / 8 + 1 = 10.
  Text(kKeyColumn, kMouseRow,
       "column " + std::to_string(regs.cx / 8 + 1) + " row " + std::to_string(regs.dx / 8 + 1) +
           " buttons " + std::to_string(regs.bx) + " presses " + std::to_string(presses));
}

}  // namespace

void DrawScreen() {
  Colours(0x07);
  ClearWindow();
  Colours(0x1F);
  MoveCursor(1, 1);
  ClearToLineEnd();
  Text(2, 1,
       "Console sampler   text mode " + std::to_string(TextMode()) + "   mouse " +
           (MouseDriverInstalled() ? "yes" : "no") + "   q, or Esc twice: end");
  DrawGlyphs();
  DrawColourPairs();
  DrawBox();
  Colours(0x07);
  Text(2, kKeyRow, "Keys:");
  Text(2, kMouseRow, "Mouse:");
  ShowKeys("");
  if (MouseDriverInstalled()) ShowMouse({}, 0);
  MoveCursor(kKeyColumn, kKeyRow);
}

int Run() {
  MouseDriverRegisters regs;
  CallMouseDriver(regs);  // function 0: reset
  DrawScreen();
  std::string echoed;
  MouseDriverRegisters shown{};
  bool lastWasEsc = false;
  int presses = 0;  // times a button went down: a click too quick to see is still counted
  for (;;) {
    if (KeyWaiting()) {
      const std::uint8_t code = ReadKeyCode();
      const bool extended = code == 0;
      std::string token = std::to_string(code);
      // An extended key's second code has to be read right away, or the next round would take it
      // for a key of its own. Up is echoed as 0+72.
      if (extended) token += "+" + std::to_string(ReadKeyCode());
      echoed += (echoed.empty() ? "" : " ") + token;
      ShowKeys(echoed);
      if (!extended && code == 'q') break;
      if (!extended && code == keys::kEsc && lastWasEsc) break;
      // Set only after the test above, so a first Esc does not end the program, and any other key
      // in between starts the count again.
      lastWasEsc = !extended && code == keys::kEsc;
    } else if (MouseDriverInstalled()) {
      MouseDriverRegisters poll;
      poll.ax = 3;
      CallMouseDriver(poll);
      if (poll.bx != shown.bx || poll.cx != shown.cx || poll.dx != shown.dx) {
        // Picks the buttons down now that were up at the last poll: going from 1 to 3 leaves 2 and
        // counts, a release from 1 to 0 leaves nothing. Two buttons found down in the same poll
        // count once.
        if ((poll.bx & ~shown.bx) != 0) ++presses;
        shown = poll;
        ShowMouse(shown, presses);
        ShowKeys(echoed);  // leaves the cursor after the keys
      }
    }
  }
  return 0;
}

}  // namespace console_sampler
