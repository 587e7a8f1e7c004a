// make_pictures OUTDIR MENUDEMO MENUDEMO2 MENUSKEL: runs each program in a pseudo-terminal,
// types the keys of each picture, and draws the terminal's screen as OUTDIR/NAME.svg.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pulldown/console/screen.h"
#include "pulldown_harness/pty_terminal.h"
#include "pulldown_testing/screen_text.h"
#include "screen_svg.h"

namespace {

namespace fs = std::filesystem;
using pulldown::e2e::Milliseconds;
using pulldown::e2e::PtyTerminal;
using pulldown::e2e::TerminalOptions;

// One picture to make: which program to run, what to type, and how to tell that the right screen
// has been reached.
struct Picture {
  const char* name;
  int program;        // index into the program arguments
  const char* keys;   // typed one at a time, "\r" for Enter
  const char* shows;  // text the finished screen shows
  const pulldown::pictures::Palette* palette = &pulldown::pictures::kPcColours;
};

// An entry gets a freshly started program, so its keys must lead all the way from the start
// screen: "da3" is typed as d, then a, then 3.
const std::vector<Picture> kPictures = {
    {"menudemo-start", 0, "", "Pulldown Menu Demo"},
    {"menudemo-box", 0, "d", "Directory"},
    {"menudemo-popup", 0, "e1", "Menu Item 5"},
    {"menudemo-result", 0, "e11", "Hit Enter to continue"},
    {"menudemo-directory", 0, "dd\r", "Hit Return to continue"},
    {"menudemo-portfolio", 0, "p", "Portfolio Report"},
    {"menudemo-portfolio-terminal-palette", 0, "p", "Portfolio Report",
     &pulldown::pictures::kXtermColours},
    {"menudemo2-start", 1, "", "Edit"},
    {"menudemo2-box", 1, "d", "Quit"},
    {"menudemo2-popup", 1, "da", "Menu Item 5"},
    {"menudemo2-result", 1, "da3", "Hit Enter to continue"},
    {"menuskel-start", 2, "", "Edit"},
    {"menuskel-box", 2, "d", "Quit"},
    {"menuskel-popup", 2, "e2", "Return to Pulldown Menu"},
    {"menuskel-result", 2, "da1", "Hit the Return to continue"},
};

// A small directory for the directory viewer to list, the same on every machine.
fs::path ListingDirectory() {
  // The process id in the name keeps runs at the same time from sharing a directory.
  fs::path directory =
      fs::temp_directory_path() / ("pulldown-pictures-" + std::to_string(getpid()));
  fs::create_directories(directory / "PHOTOS");
  for (const char* name : {"AUTOEXEC.BAT", "CONFIG.SYS", "MENUDEMO.EXE", "NOTES.TXT",
                           "PULLDOWN.TPU", "README.DOC", "REPORT.WK1", "SALES.DAT"}) {
    // The temporary stream closes at the end of the statement. The content is the name and a
    // newline, so sizes are fixed too: NOTES.TXT has 10 bytes.
    std::ofstream(directory / name) << name << '\n';
  }
  return directory;
}

// Drives one program from its start to the wanted screen and saves that screen. The output file is
// opened only after the expected text has appeared and the cells have been parsed, so a failure
// before that leaves an older picture alone.
bool MakePicture(const Picture& picture, const std::string& program, const fs::path& listing,
                 const fs::path& outDir) {
  TerminalOptions options;
  options.workingDirectory = listing.string();
  PtyTerminal terminal(program, options);
  // Waiting for the menu bar keeps the first key from being sent to a program that is still
  // starting.
  if (!terminal.WaitForText("Edit")) {
    std::fprintf(stderr, "%s: %s did not show its menu bar\n", picture.name, program.c_str());
    return false;
  }
  terminal.Settle();
  for (const char* key = picture.keys; *key != '\0'; ++key) {
    terminal.Write(std::string(1, *key));
    // Settling after a key keeps the presses apart instead of sending them as one burst.
    terminal.Settle();
  }
  if (!terminal.WaitForText(picture.shows, Milliseconds(5000))) {
    std::fprintf(stderr, "%s: the screen does not show \"%s\"\n", picture.name, picture.shows);
    return false;
  }
  // The expected text can appear before the rest of the screen is drawn, so let the output settle
  // again before taking the cells.
  terminal.Settle();
  std::uint8_t cells[pulldown::console::kCellBytes];
  if (!pulldown::testing::FromGolden(terminal.Golden(), cells)) return false;
  const fs::path path = outDir / (std::string(picture.name) + ".svg");
  std::ofstream out(path, std::ios::binary);
  out << pulldown::pictures::ScreenToSvg(cells, picture.name, *picture.palette);
  out.close();
  if (!out) {
    std::fprintf(stderr, "could not write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("usage: make_pictures OUTDIR MENUDEMO MENUDEMO2 MENUSKEL\n", stderr);
    return 2;
  }
  const fs::path outDir = argv[1];
  fs::create_directories(outDir);
  const fs::path listing = ListingDirectory();
  bool ok = true;
  for (const Picture& picture : kPictures) {
    // The call stands to the left of && so that it still runs after an earlier failure. Program 0
    // is argv[2], and its path is made absolute because the program starts in the listing
    // directory, where a relative path would no longer lead to it.
    ok = MakePicture(picture, fs::absolute(argv[2 + picture.program]).string(), listing, outDir) &&
         ok;
  }
  // Removed only after the last picture, since the programs share it as their working directory.
  fs::remove_all(listing);
  return ok ? 0 : 1;
}
