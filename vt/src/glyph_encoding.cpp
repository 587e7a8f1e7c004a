#include "pulldown/console/glyph_encoding.h"

#include <utility>

#include "pulldown/console/cp437.h"

namespace pulldown::console {
namespace {

// ASCII stand-ins, 32 codes a line.
constexpr std::string_view kStandIns =
    " oo*****ooomfdd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFTOd8fen=+><()/~o..vn2# ";
// The code is the index into this string, so a character lost or added would shift all the later
// ones.
static_assert(kStandIns.size() == 256);

// The VT100 line-drawing character of a glyph, where it has one.
// clang-format off
constexpr std::pair<std::uint8_t, char> kLineDrawing[] = {
    {179, 'x'}, {186, 'x'}, {196, 'q'}, {205, 'q'},
    {218, 'l'}, {201, 'l'}, {213, 'l'}, {214, 'l'},
    {191, 'k'}, {187, 'k'}, {184, 'k'}, {183, 'k'},
    {192, 'm'}, {200, 'm'}, {212, 'm'}, {211, 'm'},
    {217, 'j'}, {188, 'j'}, {190, 'j'}, {189, 'j'},
    {195, 't'}, {204, 't'}, {198, 't'}, {199, 't'},
    {180, 'u'}, {185, 'u'}, {181, 'u'}, {182, 'u'},
    {194, 'w'}, {203, 'w'}, {209, 'w'}, {210, 'w'},
    {193, 'v'}, {202, 'v'}, {207, 'v'}, {208, 'v'},
    {197, 'n'}, {206, 'n'}, {215, 'n'}, {216, 'n'},
    {176, 'a'}, {177, 'a'}, {178, 'a'}, {219, '0'},
    {4, '`'},   {248, 'f'}, {241, 'g'}, {249, '~'}, {250, '~'}, {7, '~'},
    {27, ','},  {26, '+'},  {24, '-'},  {25, '.'},
    {243, 'y'}, {242, 'z'}, {227, '{'}, {156, '}'},
};
// clang-format on

}  // namespace

GlyphEncoding GlyphEncoding::Utf8() {
  GlyphEncoding encoding;
  for (int code = 0; code < 256; ++code)
    encoding.glyphs_[code] = {EncodeUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(code))), false};
  return encoding;
}

GlyphEncoding GlyphEncoding::LineDrawing(std::string_view acsc) {
  GlyphEncoding encoding;
  for (int code = 0; code < 256; ++code)
    encoding.glyphs_[code] = {std::string(1, kStandIns[code]), false};
  for (const auto& [code, vt100] : kLineDrawing) {
    // The string is a list of pairs, VT100 character then terminal character: with "q-" code 196
    // is sent as '-' in the line-drawing set. A lone last character is ignored, and the first
    // usable pair wins.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
      const char shown = acsc[i + 1];
      // A terminal character outside printable ASCII could act as a control.
      if (acsc[i] == vt100 && shown > ' ' && shown < 127) {
        encoding.glyphs_[code] = {std::string(1, shown), true};
        break;
      }
    }
  }
  return encoding;
}

GlyphEncoding GlyphEncoding::ForScreenReaders() const {
  constexpr int kFirstShade = 176, kLastFrame = 218;
  GlyphEncoding encoding = *this;
  // The solid blocks from 219 on keep their glyphs.
  for (int code = kFirstShade; code <= kLastFrame; ++code) encoding.glyphs_[code] = glyphs_[' '];
  return encoding;
}

}  // namespace pulldown::console
