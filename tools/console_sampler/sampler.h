#pragma once

// The console sampler: a known screen for trying the console in any terminal. It draws all 256
// glyphs, every colour pair, a framed box whose corner is the bottom-right cell, then echoes
// each key code it reads on one row (an extended key as 0+scan) and the mouse state on the
// next. q, or Esc twice in a row, ends it.
//
// The body uses only the console operations, so it runs on the terminal and headless alike.

namespace console_sampler {

inline constexpr int kKeyRow = 22;
inline constexpr int kMouseRow = 23;

// Draws the known screen (everything but the key and mouse rows' contents).
void DrawScreen();
// The whole program: draws, then reads keys and polls the mouse until told to end.
int Run();

}  // namespace console_sampler
