#pragma once

#include <array>
#include <cstdint>

namespace pulldown::console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kCellBytes = kColumns * kRows * 2;

// A rectangle in screen coordinates, 1-based and inclusive.
struct Rect {
  int left = 1, top = 1, right = kColumns, bottom = kRows;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The text screen as plain logic: the cell buffer in the saved-screen layout (character, then
// attribute, row-major), the console window, the cursor and the current attribute, and every
// write rule. It does no I/O; both backends present it. The console operations of console.h act
// on one Screen and keep its rules (a rectangle off the screen is ignored, and so on).
class Screen {
 public:
  // Blank, in light grey on black. Constant, so that a screen kept for the whole program is
  // there before anything runs.
  constexpr Screen() {
    for (int i = 0; i < kCellBytes; i += 2) {
      cells_[i] = ' ';
      cells_[i + 1] = attribute_;
    }
  }

  std::uint8_t* Cells() { return cells_.data(); }
  const std::uint8_t* Cells() const { return cells_.data(); }
  // The cell at (column, row) of the whole screen, 1..80 by 1..25; other positions are not
  // checked.
  std::uint8_t Glyph(int column, int row) const { return cells_[Offset(column, row)]; }
  std::uint8_t Attribute(int column, int row) const { return cells_[Offset(column, row) + 1]; }
  static int Offset(int column, int row) { return (row - 1) * kColumns * 2 + (column - 1) * 2; }

  std::uint8_t CurrentAttribute() const { return attribute_; }
  void SetForeground(std::uint8_t colour);
  void SetBackground(std::uint8_t colour);

  const Rect& Window() const { return window_; }
  // Ignores a rectangle not within the screen or with left > right or top > bottom.
  void SetWindow(int left, int top, int right, int bottom);
  void ClearWindow();
  void ClearToLineEnd();

  // Cursor position in screen coordinates.
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  void MoveCursor(int column, int row);  // window-relative; ignored outside the window

  void WriteChar(std::uint8_t c);  // with the meaning of 7, 8, 10 and 13
  void PutGlyph(std::uint8_t c);   // every code drawn as its glyph
  void NewLine();

  // The first cell of what has the focus (a highlighted title or entry), in screen
  // coordinates; column 0 when nothing has it. While the cursor is off, the terminal's cursor
  // rests there, for screen readers and for terminals that cannot hide it.
  int FocusColumn() const { return focusColumn_; }
  int FocusRow() const { return focusRow_; }
  void SetFocus(int column, int row);  // window-relative; ignored outside the window
  void ClearFocus() { focusColumn_ = focusRow_ = 0; }

  // Where the last words written begin: the first letter, digit or sign written since the
  // cursor last moved, in screen coordinates; column 0 when none. A cleared window takes them
  // away, a scroll moves them up.
  int WordsColumn() const { return wordsColumn_; }
  int WordsRow() const { return wordsRow_; }
  void SetWords(int column, int row);  // screen coordinates, for a screen handed back; none off it

  // The cell the terminal's cursor rests on: the cursor's own while it is on; otherwise what
  // has the focus, else the start of the last words while they are still shown (a program
  // waiting for Enter shows its prompt), else the cursor's.
  struct Cell {
    int column = 0, row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  Cell RestingCell() const;

  bool CursorVisible() const { return (cursorStart_ & 0x20) == 0; }
  void SetCursorShape(std::uint8_t start, std::uint8_t end);

  bool DirectOutput() const { return directOutput_; }
  void SetDirectOutput(bool on) { directOutput_ = on; }

  // How many times 7 has been written. The console rings the backend's bell for each; a test
  // reads the bells that reached the backend (HeadlessBackend::Bells).
  int Bells() const { return bells_; }

 private:
  friend struct ScreenProbe;  // the tests' view of the cursor shape and the attribute
  void LineFeed();
  void ScrollWindowUp();
  bool InWindow(int column, int row) const;
  // The screen cell of a window-relative position, false outside the window; any int is safe.
  bool WindowCell(int column, int row, Cell& cell) const;

  std::array<std::uint8_t, kCellBytes> cells_{};
  Rect window_{};
  int cursorColumn_ = 1, cursorRow_ = 1;
  int focusColumn_ = 0, focusRow_ = 0;
  int wordsColumn_ = 0, wordsRow_ = 0;
  bool wordsGoOn_ = false;  // the next glyph continues the last words
  std::uint8_t attribute_ = 0x07;
  std::uint8_t cursorStart_ = 6, cursorEnd_ = 7;
  bool directOutput_ = false;
  int bells_ = 0;
};

}  // namespace pulldown::console
