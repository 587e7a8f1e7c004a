/*
 * Turns character and attribute pairs into SVG in three passes: backgrounds, then line and block
 * shapes, then text, so later elements paint over earlier ones. LineArms and BlockShape recognise
 * the glyphs drawn as shapes, and the text pass asks the same two functions which glyphs to leave
 * out; a glyph added to either one therefore moves from text to shape by itself. Console positions
 * count from 1, so a cell's corner is its column and row less one, times the cell size.
 */
#include "screen_svg.h"

#include <array>
#include <cstdio>
#include <sstream>

#include "pulldown/console/cp437.h"
#include "pulldown/console/screen.h"
#include "pulldown_testing/screen_text.h"

namespace pulldown::pictures {

const Palette kPcColours = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                            "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                            "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
// PC blue is the terminal's colour 4, PC red its colour 1, PC brown its yellow (3), and so on.
const Palette kXtermColours = {"#000000", "#0000ee", "#00cd00", "#00cdcd", "#cd0000", "#cd00cd",
                               "#cdcd00", "#e5e5e5", "#7f7f7f", "#5c5cff", "#00ff00", "#00ffff",
                               "#ff0000", "#ff00ff", "#ffff00", "#ffffff"};

namespace {

// Both sizes are even, so the halves used for line centres and half blocks are exact.
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;

struct Cell {
  std::uint8_t glyph;
  int fore;
  int back;
};

Cell CellAt(const std::uint8_t* cells, int column, int row) {
  const int at = console::Screen::Offset(column, row);
  // The background keeps three bits, which drops the blink bit: attribute 0x9E gives foreground 14
  // and background 1.
  return {cells[at], cells[at + 1] & 0x0F, (cells[at + 1] >> 4) & 0x07};
}

// Arms of a line-drawing character: how many lines (0, 1 or 2) leave the cell's centre
// towards the left, right, top and bottom.
struct Arms {
  int left = 0, right = 0, up = 0, down = 0;
};

// Knows the single-line pieces and the double-line edges and corners. For other codes, double tees
// and mixed pieces among them, it returns false and leaves arms unchanged, so they are drawn as
// text.
bool LineArms(std::uint8_t glyph, Arms& arms) {
  switch (glyph) {
    case 196:
      arms = {1, 1, 0, 0};
      return true;  // ─
    case 179:
      arms = {0, 0, 1, 1};
      return true;  // │
    case 218:
      arms = {0, 1, 0, 1};
      return true;  // ┌
    case 191:
      arms = {1, 0, 0, 1};
      return true;  // ┐
    case 192:
      arms = {0, 1, 1, 0};
      return true;  // └
    case 217:
      arms = {1, 0, 1, 0};
      return true;  // ┘
    case 195:
      arms = {0, 1, 1, 1};
      return true;  // ├
    case 180:
      arms = {1, 0, 1, 1};
      return true;  // ┤
    case 194:
      arms = {1, 1, 0, 1};
      return true;  // ┬
    case 193:
      arms = {1, 1, 1, 0};
      return true;  // ┴
    case 197:
      arms = {1, 1, 1, 1};
      return true;  // ┼
    case 205:
      arms = {2, 2, 0, 0};
      return true;  // ═
    case 186:
      arms = {0, 0, 2, 2};
      return true;  // ║
    case 201:
      arms = {0, 2, 0, 2};
      return true;  // ╔
    case 187:
      arms = {2, 0, 0, 2};
      return true;  // ╗
    case 200:
      arms = {0, 2, 2, 0};
      return true;  // ╚
    case 188:
      arms = {2, 0, 2, 0};
      return true;  // ╝
    default:
      return false;
  }
}

// Writes one path for the whole glyph. The arms run to the cell's edges, where they meet those of
// the neighbouring cells.
void DrawLines(std::ostream& out, int x, int y, const Arms& arms, const char* colour) {
  const int cx = x + kCellWidth / 2, cy = y + kCellHeight / 2;
  out << "<path stroke=\"" << colour << "\" d=\"";
  // A double line is two strokes three pixels apart; corners meet at the outer stroke.
  const auto horizontal = [&](int count, int from, int to) {
    // A stroke is one unit wide and centred on its coordinate, so the half puts it on whole
    // pixels: with cy 10 it covers 10 to 11.
    if (count == 1) out << "M" << from << " " << cy + 0.5 << "H" << to;
    if (count == 2) {
      // With cy 10 the two strokes cover 8 to 9 and 12 to 13, leaving three clear pixels between
      // them.
      out << "M" << from << " " << cy - 1.5 << "H" << to;
      out << "M" << from << " " << cy + 2.5 << "H" << to;
    }
  };
  const auto vertical = [&](int count, int from, int to) {
    if (count == 1) out << "M" << cx + 0.5 << " " << from << "V" << to;
    if (count == 2) {
      out << "M" << cx - 1.5 << " " << from << "V" << to;
      out << "M" << cx + 2.5 << " " << from << "V" << to;
    }
  };
  // How far a line must run past the centre to cover the crossing one: 1 for a single stroke, 3 to
  // reach the far edge of a double one, 0 when nothing crosses.
  const int reachH = (arms.up || arms.down) ? (arms.up == 2 || arms.down == 2 ? 3 : 1) : 0;
  const int reachV = (arms.left || arms.right) ? (arms.left == 2 || arms.right == 2 ? 3 : 1) : 0;
  // When both arms exist this one stroke spans the cell, and the right arm is skipped below. For
  // glyph 218 the left count is 0 and draws nothing, and the right arm starts at cx - 1 + 1, the
  // near edge of the vertical stroke.
  horizontal(arms.left, x, arms.right ? x + kCellWidth : cx + reachH);
  if (!arms.left) horizontal(arms.right, cx - reachH + 1, x + kCellWidth);
  vertical(arms.up, y, arms.down ? y + kCellHeight : cy + reachV);
  if (!arms.up) vertical(arms.down, cy - reachV + 1, y + kCellHeight);
  out << "\"/>\n";
}

// Shades and blocks: the part of the cell in the text colour, and how opaque it is.
bool BlockShape(std::uint8_t glyph, int& dx, int& dy, int& width, int& height, double& opacity) {
  // Starts from a full opaque cell, so a case changes only what differs. Glyph 220 moves down 10
  // and halves the height to 10.
  dx = 0, dy = 0, width = kCellWidth, height = kCellHeight, opacity = 1.0;
  switch (glyph) {
    case 176:
      opacity = 0.25;
      return true;  // ░
    case 177:
      opacity = 0.5;
      return true;  // ▒
    case 178:
      opacity = 0.75;
      return true;  // ▓
    case 219:
      return true;  // █
    case 220:
      dy = kCellHeight / 2, height = kCellHeight / 2;
      return true;  // ▄
    case 223:
      height = kCellHeight / 2;
      return true;  // ▀
    case 221:
      width = kCellWidth / 2;
      return true;  // ▌
    case 222:
      dx = kCellWidth / 2, width = kCellWidth / 2;
      return true;  // ▐
    default:
      return false;
  }
}

// Quotes are left as they are because the result is used only as element content, not inside an
// attribute.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string ScreenToSvg(const std::uint8_t* cells, const std::string& title,
                        const Palette& palette) {
  std::ostringstream out;
  const int width = console::kColumns * kCellWidth, height = console::kRows * kCellHeight;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\">\n"
      << "<title>" << Escaped(title) << "</title>\n"
      << "<g shape-rendering=\"crispEdges\">\n";
  for (int row = 1; row <= console::kRows; ++row) {
    // No step in the loop header: the body jumps past the run it has just drawn.
    for (int column = 1; column <= console::kColumns;) {
      const int back = CellAt(cells, column, row).back;
      // Cells of one background are joined into a single rectangle, so a plain row costs one
      // element instead of 80. Here end is the last column of the run, inclusive.
      int end = column;
      while (end < console::kColumns && CellAt(cells, end + 1, row).back == back) ++end;
      out << "<rect x=\"" << (column - 1) * kCellWidth << "\" y=\"" << (row - 1) * kCellHeight
          << "\" width=\"" << (end - column + 1) * kCellWidth << "\" height=\"" << kCellHeight
          << "\" fill=\"" << palette[back] << "\"/>\n";
      column = end + 1;
    }
  }
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      const Cell cell = CellAt(cells, column, row);
      const int x = (column - 1) * kCellWidth, y = (row - 1) * kCellHeight;
      Arms arms;
      int dx, dy, w, h;
      double opacity;
      if (LineArms(cell.glyph, arms)) {
        DrawLines(out, x, y, arms, palette[cell.fore]);
      } else if (BlockShape(cell.glyph, dx, dy, w, h, opacity)) {
        out << "<rect x=\"" << x + dx << "\" y=\"" << y + dy << "\" width=\"" << w << "\" height=\""
            << h << "\" fill=\"" << palette[cell.fore] << "\"";
        // Left out for solid shapes, since SVG takes 1 as the default.
        if (opacity < 1.0) out << " fill-opacity=\"" << opacity << "\"";
        out << "/>\n";
      }
    }
  }
  out << "</g>\n<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" "
         "font-size=\"16\">\n";
  // Text in runs of one colour, every glyph placed at its own cell.
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns;) {
      const Cell first = CellAt(cells, column, row);
      Arms arms;
      int dx, dy, w, h;
      double opacity;
      // Codes 0, 32 and 255 are blank, so their background is all they need. The captured
      // variables are only scratch space for the two tests; their values are not used.
      const auto drawnAsText = [&](const Cell& cell) {
        return cell.glyph != 0 && cell.glyph != ' ' && cell.glyph != 255 &&
               !LineArms(cell.glyph, arms) && !BlockShape(cell.glyph, dx, dy, w, h, opacity);
      };
      if (!drawnAsText(first)) {
        ++column;
        continue;
      }
      // The x attribute gets one position per character, so columns stay aligned whatever the
      // font's own advance is. Column 3 gives 21, one unit inside its cell.
      std::string text, xs;
      int end = column;
      for (; end <= console::kColumns; ++end) {
        const Cell cell = CellAt(cells, end, row);
        // A blank also ends the run, so the text holds no spaces that SVG could collapse and
        // thereby shift the list of positions.
        if (!drawnAsText(cell) || cell.fore != first.fore) break;
        text += testing::Utf8(console::Cp437ToUnicode(cell.glyph));
        if (!xs.empty()) xs += ' ';
        xs += std::to_string((end - 1) * kCellWidth + 1);
      }
      // The y value is the text's baseline, 15 units below the top of a 20-unit cell.
      out << "<text x=\"" << xs << "\" y=\"" << (row - 1) * kCellHeight + 15 << "\" fill=\""
          << palette[first.fore] << "\">" << Escaped(text) << "</text>\n";
      // The first cell has already passed both tests, so end is at least column + 1 and the loop
      // moves on.
      column = end;
    }
  }
  out << "</g>\n</svg>\n";
  return out.str();
}

}  // namespace pulldown::pictures
