#include "drawing.h"
#include "edition_names.h"
#include "pulldown/operations.h"

namespace pulldown::detail {

namespace {

void WriteTitleWithBlanks() {
  Put(' ');
  Put(ProgramTitle.View());
  Put(' ');
}

// Where the title with its two blanks starts on row 1, or 0 when it does not fit there. A
// left-aligned title of 77 characters or more and a right-aligned one of 77 would leave row 1,
// so they are not drawn, like right- and centre-aligned titles of 78 and more.
int BannerStart(Character align, int length) {
  if (length < 2) return 0;
  switch (UpCase(align)) {
    case 'L':
      return length <= 76 ? 3 : 0;
    case 'R':
      return length <= 76 ? 77 - length : 0;
    case 'C':
      return length <= 77 ? 40 - (length + 1) / 2 : 0;
    default:
      return 0;
  }
}

}  // namespace

// Standard and basic editions: the title in the top line of the bar's frame.
void DrawFrameTitle() {
  const int start = BannerStart(BannerAlign, ProgramTitle.Length());
  if (start == 0) return;
  Fore(TitleColor);
  Back(MenuBack);
  At(static_cast<Integer>(start), 1);
  WriteTitleWithBlanks();
}

#if PULLDOWN_EDITION == PULLDOWN_FULL
// The banner on row 1.
void DrawBanner() {
  const int n = ProgramTitle.Length();
  const int start = BannerStart(BannerAlign, n);
  if (start == 0) return;
  switch (UpCase(BannerAlign)) {
    case 'L':
      Fore(BannerFore);
      Back(BannerBack);
      At(1, 1);
      PutRepeated(kShade, 2);
      At(3, 1);
      Fore(TitleColor);
      Back(MenuBack);
      WriteTitleWithBlanks();
      PutRepeated(kShade, 76 - n);
      break;
    case 'R':
      Fore(BannerFore);
      Back(BannerBack);
      At(1, 1);
      PutRepeated(kShade, 76 - n);
      At(static_cast<Integer>(start), 1);
      Fore(TitleColor);
      Back(MenuBack);
      WriteTitleWithBlanks();
      PutRepeated(kShade, 2);
      break;
    default:  // 'C'
      Fore(BannerFore);
      Back(BannerBack);
      At(1, 1);
      PutRepeated(kShade, 80);
      Fore(TitleColor);
      Back(TitleBack);
      At(static_cast<Integer>(start), 1);
      WriteTitleWithBlanks();
      break;
  }
}
#endif

}  // namespace pulldown::detail
