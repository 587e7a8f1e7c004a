#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "pulldown/console/glyph_encoding.h"
#include "pulldown/console/screen.h"
#include "pulldown/console/size_notice.h"

namespace pulldown::console {

// What the frame writer needs to know of the terminal. Cursor moves and colours use the
// ECMA-48 sequences every terminal in use understands; the rest comes from terminfo.
struct TerminalProfile {
  enum class Colours {
    Direct,      // RGB: the PC's own colour values
    Indexed256,  // the 256-colour entries nearest the PC's colours
    Sixteen,     // the terminal's own 16 colours, 8 as backgrounds
    Eight,       // bright text colours as bold
    None,        // normal, bold and reverse video only
  };
  Colours colours = Colours::Sixteen;
  GlyphEncoding glyphs = GlyphEncoding::Utf8();
  std::string lineDrawingOn, lineDrawingOff;  // smacs, rmacs
  // Writing the terminal's bottom-right cell does not scroll it (xenl, or no automatic margins).
  bool bottomRightSafe = true;
  std::string autoWrapOff, autoWrapOn;  // rmam, smam: around that cell when it is not safe
  bool backgroundColourErase = true;    // bce: clearing fills with the current background
  // Erasing and repeating, where the terminal's entry has them: el and ed as the entry gives
  // them, ech and rep only in the ECMA-48 forms the writer writes (ESC [ n X, ESC [ n b).
  std::string eraseLine, eraseBelow;
  bool eraseCharacters = false;
  bool repeat = false;
  // A repeat that ends one column before the last leaves the terminal waiting to wrap, as if it
  // had filled the last (libvterm 0.1, and the terminals built on it): such a repeat stops a
  // glyph short and that glyph is written out.
  bool repeatWrapsOneEarly = false;
  bool lineFeedDown = false;       // cud1 is a line feed, which keeps the column (ONLCR is off)
  std::string syncBegin, syncEnd;  // Sync: the terminal shows what lies between at once
  std::string hideCursor = "\x1b[?25l";
  std::string showCursor = "\x1b[?25h";
  std::string underlineCursor;  // the cursor style for a visible cursor, if the terminal has one
};

// Writes frames: the bytes that bring the terminal from what it shows to a screen. The cells
// that look different (a blank shows no text colour) are brought up to date in row order, with
// one SGR sequence where the rendition changes. For each run of them the writer weighs every
// way it has: reaching it by a cursor move or by writing again the unchanged cells before it,
// then writing the run, repeating its glyph, or erasing it by count, to the line's end or to
// the screen's end, where the terminal can; it takes the fewest bytes, counting for each the
// cursor move from where it leaves the cursor to the row's next change (Cheapest). So unchanged
// cells are written again where that is shorter than moving past them. A first or large frame
// goes inside the terminal's synchronized-update strings. The 80 x 25 screen sits at the
// terminal's top-left; a terminal of 24 rows shows rows 1 to 24, a smaller one a notice asking
// for a larger terminal.
class FrameWriter {
 public:
  explicit FrameWriter(TerminalProfile profile, int columns = kColumns, int rows = kRows);

  // The terminal's size changed: the next frame repaints everything.
  void Resize(int columns, int rows);
  // The terminal's contents are unknown (after a suspend, say): the next frame repaints all.
  void Invalidate();
  // Whether runs of one glyph go as the glyph and a repeat count, once the terminal is known to
  // do it, and whether its repeats wrap one column early.
  void SetRepeat(bool repeat, bool wrapsOneEarly) {
    profile_.repeat = repeat;
    profile_.repeatWrapsOneEarly = wrapsOneEarly;
  }

  // The bytes to write; empty when the terminal already shows the screen.
  std::string Frame(const Screen& screen);
  // The same, appended to out: a caller that keeps its buffer from frame to frame draws without
  // taking memory.
  void Frame(const Screen& screen, std::string& out);

  bool TooSmall() const { return !ShowsTheScreen(columns_, rows_); }
  int VisibleRows() const { return rows_ < kRows ? rows_ : kRows; }

 private:
  struct Pen {
    int foreground = 7;
    int background = 0;
    bool bold = false, blink = false, reverse = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };

  Pen PenFor(std::uint8_t attribute) const;
  // The pen that shows the cell as it should look, changing as little of the current one as
  // that allows: a blank keeps the current text colour.
  Pen PenShowing(std::uint8_t glyph, std::uint8_t attribute) const;
  bool Blank(std::uint8_t glyph) const { return glyphs_[glyph].blank; }
  // Whether a cell written with `pen` shows as the glyph in the attribute would.
  bool Shows(const Pen& pen, std::uint8_t glyph, std::uint8_t attribute) const;
  bool Changed(const Screen& screen, int column, int row) const;
  // Whether erasing with the pen leaves blanks that look as written ones would, and also
  // beyond the screen's last column (or row) on a larger terminal.
  bool Erasable(const Pen& pen) const;
  bool ErasableBeyond(const Pen& pen, bool below) const;
  void Record(const Screen& screen, int row, int first, int last);

  // The cells from a change on that look alike with the current pen: the last of them, the last
  // that changed, the last that may be written (the bottom-right cell that would scroll the
  // terminal goes on its own, if at all) and the glyphs a repeat of the first would stand for.
  struct Run {
    int column, row;
    std::uint8_t glyph;
    int end, last, writeLast;
    bool guarded;  // ends on that bottom-right cell
    int repeats;   // 0: no repeat
  };
  // A way of bringing cells up to date: its bytes, the column it leaves the cursor at (past the
  // last column: not certain) and the last column it takes care of. A write that ends on the
  // bottom-right cell that would scroll needs the wrap guard, which any erase spares.
  enum class Way { Write, Repeat, EraseBelow, EraseLine, EraseCharacters };
  struct Option {
    Way way;
    std::size_t bytes;
    int cursor, last;
    bool guarded;
  };
  struct Options {
    std::array<Option, 5> items;
    int count = 0;
    void Add(const Option& option) { items[static_cast<std::size_t>(count++)] = option; }
  };
  // The option the writer takes: one without the wrap guard before one with it, then the fewest
  // bytes, the cursor move from where it leaves the cursor to the row's next change counted for
  // each; on a tie the first.
  const Option& Cheapest(const Screen& screen, int row, const Options& options) const;
  int NextChange(const Screen& screen, int row, int from) const;
  // Brings the cursor to (column, row) by a move or by writing the cells before it again.
  void Reach(std::string& out, const Screen& screen, int column, int row);
  // Brings the run of changes that begins at the cursor up to date; the last column it took
  // care of.
  int WriteRun(std::string& out, const Screen& screen, int column, int row);
  Run RunFrom(const Screen& screen, int column, int row) const;
  void AddWrites(const Run& run, Options& options) const;
  void AddErases(const Screen& screen, const Run& run, Options& options) const;
  // Whether the rows below show only blanks the pen's erase leaves, and one of them changed.
  bool ErasesBelow(const Screen& screen, int row) const;
  int Take(std::string& out, const Screen& screen, const Run& run, const Option& option);
  void SetPen(std::string& out, const Pen& pen);
  void MoveTo(std::string& out, int column, int row);
  bool Writable(int column, int row) const;
  void PutCell(std::string& out, int column, int row, std::uint8_t glyph, std::uint8_t attribute);
  // Where the cursor is after writing up to column - 1; past the last column it is not certain.
  void CursorAt(int column);
  void Repaint(std::string& out, const Screen& screen);
  // The attribute the first frame clears in: the commonest blank's background and the first
  // glyph's text colour, where the terminal erases in it.
  std::uint8_t ClearAttribute(const Screen& screen) const;
  // Without bce the cleared area has the terminal's own background: what lies beyond the screen
  // is written black.
  void BlackenBeyond(std::string& out);
  void Notice(std::string& out);
  void PlaceCursor(std::string& out, const Screen& screen);
  // How many bytes rewrite the unchanged cells from the cursor up to (not including) column,
  // when they are fewer than limit; empty otherwise.
  std::optional<std::size_t> Rewrite(const Screen& screen, int row, int column,
                                     std::size_t limit) const;

  struct CursorPlace {
    bool visible = false;
    Screen::Cell cell;
    friend bool operator==(const CursorPlace&, const CursorPlace&) = default;
  };
  // What the terminal is believed to show. A new record is what a first frame assumes; a
  // resume or a resize starts a new one, so the next frame is a first frame.
  struct Shown {
    bool painted = false;  // cleared and painted since the record began
    bool notice = false;   // showing the size notice
    std::array<std::uint16_t, kColumns * kRows> cells{};  // glyph | attribute << 8
    std::array<bool, kColumns * kRows> known{};
    std::array<std::uint8_t, kCellBytes> screen{};  // the screen of the last frame
    CursorPlace place;
    std::optional<Pen> pen;
    bool lineDrawing = false;
    std::optional<bool> cursorVisible;
    // 0: unknown. A known row with an unknown column: past the row's last column.
    int cursorColumn = 0, cursorRow = 0;
  };

  TerminalProfile profile_;
  // The profile's glyphs, eight bytes to one, so that a frame reads a few cache lines of them
  // and not one or two for each glyph it writes. A glyph is one character: at most three bytes.
  struct Glyph {
    std::array<char, 5> bytes;
    std::uint8_t size;
    bool lineDrawing;
    bool blank;  // written as a space
  };
  std::array<Glyph, 256> glyphs_{};
  int columns_, rows_;
  Shown shown_;
};

}  // namespace pulldown::console
