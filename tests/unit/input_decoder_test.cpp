/*
 * Feeds bytes as a terminal sends them to an InputDecoder and compares the key, mouse and
 * query-reply events that come out. Feed appends events and keeps an unfinished sequence for the
 * next call; Expire settles what is still waiting, so both the cuts between pieces and the moments
 * of expiry belong to a test. KeyCases is the shared table, used whole, split at each byte and as
 * raw material for random input. Further tests change what the decoder is given: terminfo keys, a
 * character set, mouse reporting. The random ones check limits and validity besides exact results.
 */
#include "pulldown/console/input_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "decoder_checks.h"
#include "terminal_startup.h"
#include "terminfo.h"

namespace pulldown::console {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the event type's own
// namespace and not in the anonymous one. The cast makes the code print as a number; a
// std::uint8_t would print as a character.
void PrintTo(const KeyEvent& key, std::ostream* os) {
  *os << (key.extended ? "extended " : "key ") << static_cast<int>(key.code);
}

void PrintTo(const MouseReport& report, std::ostream* os) {
  *os << "mouse kind " << static_cast<int>(report.kind) << " at " << report.column << ","
      << report.row << " button " << report.button;
}

void PrintTo(const QueryReply& reply, std::ostream* os) {
  *os << (reply.kind == QueryReply::Kind::KeyboardFlags ? "keyboard flags" : "device attributes");
}

}  // namespace pulldown::console

namespace console = pulldown::console;

namespace {

using console::InputDecoder;
using console::IsValid;
using console::KeyEvent;
using console::MouseReport;
using console::SomeTerminfoKeys;
using console::TerminalInput;
using console::TerminalKey;
using Events = std::vector<TerminalInput>;

// A plain key carries a character code. Beyond ASCII it is the code page 437 one, so é is 130.
TerminalInput Key(int code) {
  return KeyEvent{false, static_cast<std::uint8_t>(code)};
}
// An extended key carries the PC's code for a key without a character: 72 is Up here, while the
// plain code 72 would be 'H'.
TerminalInput Extended(int code) {
  return KeyEvent{true, static_cast<std::uint8_t>(code)};
}
// Column and row count from 1, as in the reports. The SGR button numbers 0 and 2 come out as 1 and
// 2.
TerminalInput Mouse(MouseReport::Kind kind, int column, int row, std::uint16_t button) {
  return MouseReport{kind, column, row, button};
}

// As the backend has it once the program has polled the mouse.
InputDecoder ReportingDecoder() {
  // Reporting has to be on for the table's classic reports. With it off, the three bytes after
  // "\x1b[M" would be read as ordinary characters.
  InputDecoder decoder(SomeTerminfoKeys());
  decoder.SetMouseReporting(true);
  return decoder;
}

// Bytes from the terminal and the events they give, in order. An empty list means that the bytes
// are swallowed.
struct Case {
  std::string bytes;
  Events events;
};

// Every case ends with an 'x', which must come through alone after whatever the case is.
std::vector<Case> KeyCases() {
  const TerminalInput x = Key('x');
  // The modifier parameter is one more than a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8, so "1;5A"
  // is Ctrl+Up and "1;9D" Meta+Left. A classic mouse report adds 32 to each value: "#\xe8\x84" is
  // button code 3, a release, at column 200, row 100. Wheel codes start at 64, and 81 is 65 with
  // Ctrl's 16, still downwards. Some literals are split because a hex escape would take in a
  // following hex digit, as in "\x9b" "A".
  std::vector<Case> cases = {
      // xterm and its imitators, tmux and screen, cursor keys in normal and application mode.
      {"\x1b[A", {Extended(72)}},
      {"\x1b[B", {Extended(80)}},
      {"\x1b[C", {Extended(77)}},
      {"\x1b[D", {Extended(75)}},
      {"\x1bOA", {Extended(72)}},
      {"\x1bOB", {Extended(80)}},
      {"\x1bOC", {Extended(77)}},
      {"\x1bOD", {Extended(75)}},
      {"\x1b[H", {Extended(71)}},
      {"\x1b[F", {Extended(79)}},
      {"\x1bOH", {Extended(71)}},
      {"\x1bOF", {Extended(79)}},
      // Home and End as tmux, screen and the Linux console send them, and rxvt.
      {"\x1b[1~", {Extended(71)}},
      {"\x1b[4~", {Extended(79)}},
      {"\x1b[7~", {Extended(71)}},
      {"\x1b[8~", {Extended(79)}},
      {"\x1b[2~", {Extended(82)}},
      {"\x1b[3~", {Extended(83)}},
      {"\x1b[5~", {Extended(73)}},
      {"\x1b[6~", {Extended(81)}},
      // Function keys: xterm's SS3 F1-F4, the VT220 numbers of xterm and rxvt, the Linux console.
      {"\x1bOP", {Extended(59)}},
      {"\x1bOQ", {Extended(60)}},
      {"\x1bOR", {Extended(61)}},
      {"\x1bOS", {Extended(62)}},
      {"\x1b[11~", {Extended(59)}},
      {"\x1b[12~", {Extended(60)}},
      {"\x1b[13~", {Extended(61)}},
      {"\x1b[14~", {Extended(62)}},
      {"\x1b[15~", {Extended(63)}},
      {"\x1b[17~", {Extended(64)}},
      {"\x1b[18~", {Extended(65)}},
      {"\x1b[19~", {Extended(66)}},
      {"\x1b[20~", {Extended(67)}},
      {"\x1b[21~", {Extended(68)}},
      {"\x1b[23~", {Extended(133)}},
      {"\x1b[24~", {Extended(134)}},
      {"\x1b[[A", {Extended(59)}},
      {"\x1b[[B", {Extended(60)}},
      {"\x1b[[C", {Extended(61)}},
      {"\x1b[[D", {Extended(62)}},
      {"\x1b[[E", {Extended(63)}},
      {"\x1b[P", {Extended(59)}},
      {"\x1b[Z", {Extended(15)}},
      // Control characters and text.
      {"\r", {Key(13)}},
      {"\x1bOM", {Key(13)}},
      {"\t", {Key(9)}},
      {"\x7f", {Key(8)}},
      {"\b", {Key(8)}},
      {std::string(1, '\0'), {Extended(3)}},
      {"\x01", {Key(1)}},
      {"\x1a", {Key(26)}},
      {"a", {Key('a')}},
      {"\xc3\xa9", {Key(130)}},      // é
      {"\xe2\x96\x92", {Key(177)}},  // ▒
      {"\xe4\xb8\xad", {}},          // no code page 437 code
      // The keypad in application mode.
      {"\x1bOj", {Key('*')}},
      {"\x1bOk", {Key('+')}},
      {"\x1bOp", {Key('0')}},
      {"\x1bOy", {Key('9')}},
      {"\x1bOX", {Key('=')}},
      // Alt: Esc with a character, and Esc before a key's sequence.
      {"\x1bx", {Extended(45)}},
      {"\x1bQ", {Extended(16)}},
      {"\x1b"
       "1",
       {Extended(120)}},
      {"\x1b=", {Extended(131)}},
      {"\x1b\r", {Extended(28)}},
      {"\x1b\x7f", {Extended(14)}},
      {"\x1b\x1b[A", {Extended(152)}},
      {"\x1b\x1bOD", {Extended(155)}},
      {"\x1b\x01", {Key(1)}},
      {"\x1b\x1b[<0;10;5M", {Key(27), Mouse(MouseReport::Kind::Press, 10, 5, 1)}},
      {"\x1b\x1b[M !!", {Key(27), Mouse(MouseReport::Kind::Press, 1, 1, 1)}},
      {"\x1b\x1b[200~", {Key(27)}},
      {"\x1b\xc3\xa9", {Key(130)}},
      // Modifiers, xterm style: Shift gives the key itself, Ctrl and Alt the PC's own codes.
      {"\x1b[1;2A", {Extended(72)}},
      {"\x1b[1;5A", {Extended(141)}},
      {"\x1b[1;5B", {Extended(145)}},
      {"\x1b[1;5C", {Extended(116)}},
      {"\x1b[1;5D", {Extended(115)}},
      {"\x1b[1;5H", {Extended(119)}},
      {"\x1b[1;5F", {Extended(117)}},
      {"\x1b[5;5~", {Extended(132)}},
      {"\x1b[6;5~", {Extended(118)}},
      {"\x1b[3;5~", {Extended(147)}},
      {"\x1b[2;2~", {Extended(82)}},
      {"\x1b[1;3A", {Extended(152)}},
      {"\x1b[1;7C", {Extended(157)}},  // Ctrl+Alt: Alt's code
      {"\x1b[1;9D", {Extended(155)}},  // Meta as Alt
      {"\x1b[1;2P", {Extended(84)}},
      {"\x1b[15;5~", {Extended(98)}},
      {"\x1b[21;3~", {Extended(113)}},
      {"\x1b[24;2~", {Extended(136)}},
      {"\x1bO5C", {Extended(116)}},  // older xterm
      {"\x1b[5D", {Extended(115)}},
      {"\x1b[1;2Z", {Extended(15)}},
      {"\x1bO5M", {Key(10)}},
      // rxvt: Shift arrows, Ctrl arrows, $ and ^ on the numbered keys.
      {"\x1b[a", {Extended(72)}},
      {"\x1b[d", {Extended(75)}},
      {"\x1bOa", {Extended(141)}},
      {"\x1bOc", {Extended(116)}},
      {"\x1b[7$", {Extended(71)}},
      {"\x1b[7^", {Extended(119)}},
      {"\x1b[2@", {Extended(146)}},
      {"\x1b[11^", {Extended(94)}},
      // Characters with modifiers: kitty and xterm's modifyOtherKeys.
      {"\x1b[97;5u", {Key(1)}},
      {"\x1b[97;3u", {Extended(30)}},
      {"\x1b[97;2u", {Key('A')}},
      {"\x1b[13u", {Key(13)}},
      {"\x1b[9;2u", {Extended(15)}},
      {"\x1b[27;5;120~", {Key(24)}},
      {"\x1b[57399u", {Key('0')}},         // the keypad's 0
      {"\x1b[57426;5u", {Extended(147)}},  // Ctrl with the keypad's Del
      // Sequences that are no key: swallowed whole.
      {"\x1b[200~", {}},
      {"\x1b[201~", {}},
      {"\x1b[25~", {}},
      {"\x1b[>0;95;0c", {}},
      {"\x1b[I", {}},
      {"\x1b[O", {}},
      {"\x1b[E", {}},
      {"\x1bOE", {}},
      {"\x1b[2 q", {}},
      {"\x1b[1;2;3A", {}},
      {"\x1b[1;999A", {}},
      {"\x1b[123456~", {}},
      {"\x1b[97;5:2u", {Key(1)}},  // a repeat is a press
      {"\x1b[97;5:3u", {}},        // a release is no key
      {"\x1b[99;5:3u", {}},
      {"\x1b[1;5:3A", {}},
      {"\x1b[97:65;2:3u", {}},
      {"\x1b[99;0u", {}},   // modifiers 0: no key's
      {"\x1b[57376u", {}},  // F13
      {"\x1b[57428u", {}},  // a media key
      {"\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
      {"\x1b]11;rgb:0000/0000/0000\a", {}},
      {"\x1bP1$r0m\x1b\\", {}},
      {"\x1b_Gi=1;OK\x1b\\", {}},
      {"\x1b^private\x1b\\", {}},
      {"\x1bXstring\x1b\\", {}},
      {"\x1b]0;title \xc3\xa9\x1b[A", {Extended(72)}},  // Esc ends the string: a new sequence
      {"\x1b]0;cancelled\x18", {}},
      // Cut short by a character that no sequence holds: that character is decoded.
      {"\x1b[1;5\r", {Key(13)}},
      {"\x1b[12\x1b[B", {Extended(80)}},
      {"\x1bO\x01", {Extended(24), Key(1)}},
      {"\x1b[\r", {Extended(26), Key(13)}},
      // C1 controls, 8-bit and as UTF-8 characters, begin what their 7-bit forms begin.
      {"\x9b"
       "A",
       {Extended(72)}},
      {"\xc2\x9b"
       "D",
       {Extended(75)}},
      {"\x8f"
       "P",
       {Extended(59)}},
      {"\x9b"
       "30~",
       {Extended(133)}},
      {"\x9b"
       "200~",
       {}},
      {"\xc2\x9b"
       "?1;2c",
       {console::QueryReply{console::QueryReply::Kind::DeviceAttributes}}},
      {"\x9b<0;10;5M", {Mouse(MouseReport::Kind::Press, 10, 5, 1)}},
      {"\x90qDgx\x9c", {}},
      {"\x9d"
       "0;D title\a",
       {}},
      {"\x9d"
       "0;D title\x1b\\",
       {}},
      {"\xc2\x9d"
       "0;D\xc2\x9c",
       {}},
      {"\xc2\x90qD\x9c", {}},
      {"\x98"
       "D\x9c",
       {}},
      {"\x9e"
       "D\x9c",
       {}},
      {"\x9f"
       "D\x9c",
       {}},
      {"\x9d"
       "0;\xe2\x9c\x9c D \xc5\x9c\x9c",
       {}},  // a terminator byte inside a character does not end the string
      {"\x9c", {}},
      {"\x85", {}},
      {"\x9b\r", {Key(13)}},
      // Invalid UTF-8 is dropped, the rest kept.
      {"\xff", {}},
      {"\xc3"
       "a",
       {Key('a')}},
      {"\xc0\xaf", {}},
      {"\xed\xa0\x80", {}},
      {"\xf4\x90\x80\x80", {}},
      // Mouse reports, SGR and classic; coordinates as reported.
      {"\x1b[<0;10;5M", {Mouse(MouseReport::Kind::Press, 10, 5, 1)}},
      {"\x1b[<2;10;5m", {Mouse(MouseReport::Kind::Release, 10, 5, 2)}},
      {"\x1b[<32;11;5M", {Mouse(MouseReport::Kind::Motion, 11, 5, 1)}},
      // The wheel as the arrow keys, in both forms; sideways it is no key.
      {"\x1b[<64;1;1M", {Extended(72)}},
      {"\x1b[<65;30;7M", {Extended(80)}},
      {"\x1b[<81;30;7M", {Extended(80)}},
      {"\x1b[M`!!", {Extended(72)}},
      {"\x1b[Ma!!", {Extended(80)}},
      {"\x1b[<66;1;1M", {}},
      {"\x1b[Mb!!", {}},
      {"\x1b[<0;300;200M", {Mouse(MouseReport::Kind::Press, 300, 200, 1)}},
      {"\x1b[<0;0;5M", {}},
      {"\x1b[<0;10;0M", {}},
      {"\x1b[<0;-1;5M", {}},
      {"\x1b[<0;1a0;5M", {}},
      {"\x1b[<0;10;5;7M", {}},
      {"\x1b[<0;12345678901;5M", {}},
      {"\x1b[<0;" + std::string(100, '1') + ";5M", {}},
      {"\x1b[<128;1;1M", {}},
      {"\x1b[M !!", {Mouse(MouseReport::Kind::Press, 1, 1, 1)}},
      {"\x1b[M#\xe8\x84", {Mouse(MouseReport::Kind::Release, 200, 100, 0)}},
      {"\x1b[M  !", {}},
      {"\x1b[<0;10\r", {Key(13)}},
      // Answers to the start-up queries, and one to a query never made.
      {"\x1b[?1u", {console::QueryReply{console::QueryReply::Kind::KeyboardFlags}}},
      {"\x1b[?1;2c", {console::QueryReply{console::QueryReply::Kind::DeviceAttributes}}},
      {"\x1b[?1;2$y", {}},
      // The cursor's place in the DEC form, with xterm's page or without; no key sends it.
      {"\x1b[?1;4R", {console::QueryReply{console::QueryReply::Kind::CursorPosition, 1, 4}}},
      // In the plain form only below the first row: there it is Alt+Shift+F3.
      {"\x1b[12;40R", {console::QueryReply{console::QueryReply::Kind::CursorPosition, 12, 40}}},
      {"\x1b[2;4R", {console::QueryReply{console::QueryReply::Kind::CursorPosition, 2, 4}}},
      {"\x1b[1;4R", {Extended(106)}},
      {"\x1b[2;4;1R", {}},
      {"\x1b[2R", {Extended(86)}},  // older xterm's Shift+F3
      {"\x1b[?25;80;1R", {console::QueryReply{console::QueryReply::Kind::CursorPosition, 25, 80}}},
      {"\x1b[?1R", {}},
      {"\x1b[?1;4;1;1R", {}},
      {"\x1b[?1;;4R", {}},
      {"\x1b[?1;99999999999R", {}},
  };
  // A query's answer with 40 parameters.
  std::string forty = "\x1b[";
  // Builds "\x1b[1;2; ... ;40m", more parameters than any key has. The decoder has to follow it to
  // the 'm', or the remaining digits would come out as typed keys.
  for (int i = 1; i <= 40; ++i) forty += std::to_string(i) + (i < 40 ? ";" : "m");
  cases.push_back({forty, {}});
  // A number a thousand digits long must neither overflow into a valid key number nor spill its
  // digits as text.
  cases.push_back({"\x1b[" + std::string(1000, '1') + "~", {}});
  // A control string of a hundred thousand bytes must pass without an event.
  cases.push_back({"\x1b]52;c;" + std::string(100000, 'A') + "\a", {}});
  for (Case& c : cases) {
    // The 'x' tests both ends of the sequence: stopping too early lets its tail out as extra keys,
    // and stopping too late takes the 'x' along.
    c.bytes += 'x';
    c.events.push_back(x);
  }
  return cases;
}

std::string Printable(const std::string& bytes) {
  std::string out;
  // Limited to 60 bytes, as the longest cases would flood the failure message.
  for (const char c : bytes.substr(0, 60)) {
    // As an unsigned value, a byte from 0x80 up falls in the upper range. A signed char would be
    // negative there.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x1b) {
      out += "ESC ";
    } else if (byte < 0x20 || byte >= 0x7f) {
      out += "\\x" + std::to_string(byte) + " ";
    } else {
      out += c;
    }
  }
  return out;
}

// The pieces go in order into one decoder, as successive reads would. No Expire is called, so an
// unfinished sequence stays in the decoder and gives no event here.
Events FeedAll(InputDecoder& decoder, const std::vector<std::string>& pieces) {
  Events events;
  for (const std::string& piece : pieces) decoder.Feed(piece, events);
  return events;
}

TEST(InputDecoderTest, SequencesBecomeKeysAndMouseReportsOrNothing) {
  for (const Case& c : KeyCases()) {
    // Each case gets its own decoder, so that a sequence left open by one cannot change the next.
    InputDecoder decoder = ReportingDecoder();
    EXPECT_EQ(FeedAll(decoder, {c.bytes}), c.events) << Printable(c.bytes);
    // After the 'x' nothing may be left waiting, or the user's next key would be taken as a part
    // of it.
    EXPECT_FALSE(console::InputDecoderProbe::Holding(decoder)) << Printable(c.bytes);
  }
}

TEST(InputDecoderTest, ASequenceSplitAnywhereDecodesAsWhole) {
  for (const Case& c : KeyCases()) {
    // Each split feeds the whole case again, so the work grows with the square of the length. The
    // very long cases are left to the test above.
    if (c.bytes.size() > 300) continue;
    // Starts at 1 and stops before the end, so neither piece is empty.
    for (std::size_t at = 1; at < c.bytes.size(); ++at) {
      InputDecoder decoder = ReportingDecoder();
      EXPECT_EQ(FeedAll(decoder, {c.bytes.substr(0, at), c.bytes.substr(at)}), c.events)
          << Printable(c.bytes) << " split at " << at;
    }
    InputDecoder decoder = ReportingDecoder();
    std::vector<std::string> bytes;
    // Built with a count of one, so the case with a NUL byte gets its own piece too.
    for (const char b : c.bytes) bytes.emplace_back(1, b);
    EXPECT_EQ(FeedAll(decoder, bytes), c.events) << Printable(c.bytes) << " byte by byte";
  }
}

TEST(InputDecoderTest, TerminfoKeysAreKnownBesidesTheBuiltInForms) {
  // The sequence "\x1b[30~" has no built-in meaning. With the sample entry it is F11, code 133,
  // and without an entry it is swallowed.
  const std::pair<std::vector<console::KeyString>, Events> cases[] = {
      {SomeTerminfoKeys(), {Extended(133)}},
      {{}, {}},
  };
  for (const auto& [terminfo, events] : cases) {
    InputDecoder decoder(terminfo);
    EXPECT_EQ(FeedAll(decoder, {"\x1b[30~"}), events);
  }
  // A terminal whose entry names Esc A as Up (VT52) gets Up, not Alt+A.
  InputDecoder vt52(
      {{"\x1b"
        "A",
        TerminalKey::Up}});
  // Esc A is named by the entry and gives Up. Esc B is not, and keeps its built-in meaning, Alt+B,
  // code 48.
  EXPECT_EQ(FeedAll(vt52, {"\x1b"
                           "A\x1b"
                           "B"}),
            (Events{Extended(72), Extended(48)}));
  // The entry's meaning of a short sequence wins over the built-in one (Esc [ P is F1).
  InputDecoder named({{"\x1b[P", TerminalKey::Delete}});
  // The entry changes the one form it names: "\x1b[P" is Del, while "\x1bOP" still gives F1.
  EXPECT_EQ(FeedAll(named, {"\x1b[P\x1bOP"}), (Events{Extended(83), Extended(59)}));
}

// The key strings of real terminfo entries: where Shift+F1 and F2 are F11 and F12, F13 to F20
// are Shift+F3 to Shift+F10.
TEST(InputDecoderTest, ATerminalsOwnEntryNamesItsShiftedFunctionKeys) {
  // A terminal type, one sequence and the key it means there. The entries are loaded from the
  // machine's terminfo database, so each of these terminal types must be installed.
  struct EntryCase {
    const char* term;
    std::string bytes;
    Events events;
  };
  const EntryCase cases[] = {
      {"rxvt-unicode-256color", "\x1b[25~", {Extended(86)}},
      {"rxvt-unicode-256color", "\x1b[26~", {Extended(87)}},
      {"rxvt-unicode-256color", "\x1b[28~", {Extended(88)}},
      {"rxvt-unicode-256color", "\x1b[29~", {Extended(89)}},
      {"rxvt-unicode-256color", "\x1b[31~", {Extended(90)}},
      {"rxvt-unicode-256color", "\x1b[32~", {Extended(91)}},
      {"rxvt-unicode-256color", "\x1b[33~", {Extended(92)}},
      {"rxvt-unicode-256color", "\x1b[34~", {Extended(93)}},
      {"rxvt-unicode-256color", "\x1b[23~", {Extended(133)}},  // F11, also its Shift+F1
      {"rxvt-unicode-256color", "\x1b[23$", {Extended(135)}},  // Shift+F11
      {"linux", "\x1b[25~", {Extended(86)}},
      // xterm's kf13 is Shift+F1 in the modifier form, read as such.
      {"xterm-256color", "\x1b[1;2P", {Extended(84)}},
      {"xterm-256color", "\x1b[1;2R", {Extended(86)}},
      {"xterm-256color", "\x1b[15;2~", {Extended(88)}},
  };
  const char* saved = std::getenv("TERM");
  // Copied before the first setenv, which may invalidate the pointer from getenv. Later the
  // pointer is just compared with null, to tell an unset TERM from an empty one.
  const std::string before = saved != nullptr ? saved : "";
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + Printable(c.bytes));
    ::setenv("TERM", c.term, 1);
    std::string error;
    // The entry is loaded after TERM has been set for this case, so that it is the terminal type
    // under test.
    const auto terminfo = console::Terminfo::Load(STDERR_FILENO, error);
    ASSERT_TRUE(terminfo) << error;
    InputDecoder decoder(console::ReadKeyStrings(*terminfo));
    EXPECT_EQ(FeedAll(decoder, {c.bytes}), c.events);
  }
  // Other tests run in the same process and have to find TERM as it was, including not set at all.
  if (saved != nullptr)
    ::setenv("TERM", before.c_str(), 1);
  else
    ::unsetenv("TERM");
}

TEST(InputDecoderTest, ALineFeedIsEnterWhereTheTerminalSendsItForTheKeypadsEnter) {
  for (const bool lineFeedIsEnter : {false, true}) {
    InputDecoder decoder;
    decoder.SetLineFeedIsEnter(lineFeedIsEnter);
    // The carriage return gives 13 under both settings, which shows that the switch touches the
    // line feed alone.
    EXPECT_EQ(FeedAll(decoder, {"\n\r"}), (Events{Key(lineFeedIsEnter ? 13 : 10), Key(13)}));
  }
}

TEST(InputDecoderTest, AnEscWaitsUntilExpiredOrItsSequenceArrives) {
  // Pieces fed one after another, with the moments at which the wait runs out between them.
  struct Timeline {
    const char* name;
    std::vector<std::string> pieces;  // "" stands for the wait expiring
    Events events;
  };
  // The same bytes mean different things on either side of an expiry. Esc followed by 'x' is
  // Alt+x, code 45, but with a wait between them they are two keys. A lone "\x1b[" becomes Alt+[,
  // while "\x1b[1;5" is already too long for an Alt key and is dropped. A UTF-8 lead byte outlasts
  // the wait, so a slow link does not break a character.
  const Timeline cases[] = {
      {"lone Esc", {"\x1b", ""}, {Key(27)}},
      {"Esc expires once", {"\x1b", "", ""}, {Key(27)}},
      {"Esc then a letter later", {"\x1b", "x"}, {Extended(45)}},
      {"Esc, wait, letter", {"\x1b", "", "x"}, {Key(27), Key('x')}},
      {"two Escs", {"\x1b\x1b", ""}, {Key(27), Key(27)}},
      {"Esc completed by a slow link", {"\x1b", "[", "1;5", "C"}, {Extended(116)}},
      {"Alt+[", {"\x1b[", ""}, {Extended(26)}},
      {"Alt+O", {"\x1bO", ""}, {Extended(24)}},
      {"Alt+P", {"\x1bP", ""}, {Extended(25)}},
      {"Alt+]", {"\x1b]", ""}, {Extended(27)}},
      {"cut-off sequence", {"\x1b[1;5", ""}, {}},
      {"cut-off mouse report", {"\x1b[<0;10", ""}, {}},
      {"cut-off classic report", {"\x1b[M ", ""}, {}},
      {"cut-off string, then typing", {"\x1b]11;rgb:00", "", "ab"}, {Key('a'), Key('b')}},
      {"cut-off terminator", {"\x1b]11;rgb:00\x1b", "", "a"}, {Key('a')}},
      {"cut-off UTF-8", {"\xe2\x96", "", "a"}, {Key('a')}},
      {"UTF-8 over two reads", {"\xe2", "\x96\x92"}, {Key(177)}},
      {"Esc, wait, sequence", {"\x1b", "", "\x1b[A"}, {Key(27), Extended(72)}},
      {"UTF-8 lead byte outlasts the wait", {"\xc3", "", "\xa9"}, {Key(130)}},
      {"UTF-8 bytes apart", {"\xe2", "", "", "\x96", "", "\x92"}, {Key(177)}},
      {"UTF-8 lead byte, then another", {"\xc3", "", "\xc3\xa9"}, {Key(130)}},
      {"UTF-8 lead byte, then a letter", {"\xc3", "", "a"}, {Key('a')}},
      {"UTF-8 C1 after the wait", {"\xc2", "", "\x9b", "200~"}, {}},
      {"C1 CSI alone", {"\x9b", "", "A"}, {Key('A')}},
      {"C1 OSC alone", {"\x9d", ""}, {}},
      {"C1 OSC cut off",
       {"\x9d"
        "0;ti",
        "", "a"},
       {Key('a')}},
  };
  for (const Timeline& c : cases) {
    InputDecoder decoder = ReportingDecoder();
    Events events;
    for (const std::string& piece : c.pieces) {
      if (piece.empty()) {
        decoder.Expire(events);
        // After an expiry the caller has nothing left to time. This holds even where a UTF-8 lead
        // byte is still kept for its remaining bytes.
        EXPECT_FALSE(decoder.AwaitsExpiry()) << c.name;
      } else {
        decoder.Feed(piece, events);
      }
    }
    EXPECT_EQ(events, c.events) << c.name;
  }
}

TEST(InputDecoderTest, ClassicReportsIntroducerIsTheTerminfoKeyOrNothingWhileReportsAreOff) {
  // scoansi's F1 is Esc [ M.
  const std::vector<console::KeyString> scoansi = {{"\x1b[M", TerminalKey::F1}};
  struct Setting {
    std::vector<console::KeyString> keys;
    bool reporting;
    Events events;
  };
  // All three settings read "\x1b[Mabc". As a classic report 'a' is 97 - 32 = 65, the wheel turned
  // down, and 'b' and 'c' are the position. With reports off, the introducer is F1 or is dropped,
  // and the letters are typed text.
  const Setting cases[] = {
      {scoansi, false, {Extended(59), Key('a'), Key('b'), Key('c')}},
      {{}, false, {Key('a'), Key('b'), Key('c')}},
      {scoansi, true, {Extended(80)}},  // a report: the wheel turned down, as the Down key
  };
  for (const Setting& c : cases) {
    InputDecoder decoder(c.keys);
    // Has to be set before the bytes arrive, as it decides whether "\x1b[M" claims the three bytes
    // after it.
    decoder.SetMouseReporting(c.reporting);
    EXPECT_EQ(FeedAll(decoder, {"\x1b[Mabc"}), c.events);
    // With reports off the decoder must not sit waiting for coordinates.
    EXPECT_FALSE(console::InputDecoderProbe::Holding(decoder));
  }
  // Reporting is left as the constructor has it, off, and the second Esc adds Alt to the entry's
  // key.
  InputDecoder decoder(scoansi);
  EXPECT_EQ(FeedAll(decoder, {"\x1b\x1b[M"}), Events{Extended(104)});  // Alt+F1
}

TEST(InputDecoderTest, ASingleByteCharacterSetReadsEachByteAsItsCharacter) {
  console::InputCharacterSet latin1{false, {}};
  // Maps byte 0x80 + i to the character with the same number, which is ISO 8859-1.
  for (std::size_t i = 0; i < latin1.upperHalf.size(); ++i)
    latin1.upperHalf[i] = static_cast<char32_t>(0x80 + i);
  // "\xc2\x9b" is one C1 control in UTF-8. Here it is two bytes: Â, which has no code and is
  // dropped, and then the 8-bit CSI that turns the 'A' into Up.
  const Case cases[] = {
      {"\xe9", {Key(130)}},                // é
      {"\xc7\xfc", {Key(128), Key(129)}},  // Ç ü
      {"\xc3\xa9", {}},                    // Ã ©: none in code page 437
      {"\x9b"
       "A",
       {Extended(72)}},
      {"\x9d"
       "0;\xe9\x9c",
       {}},
      {"\xc2\x9b"
       "A",
       {Extended(72)}},  // Â, none in code page 437, then CSI A
  };
  for (const Case& c : cases) {
    InputDecoder decoder({}, latin1);
    EXPECT_EQ(FeedAll(decoder, {c.bytes}), c.events) << Printable(c.bytes);
  }
}

// What xterm sends for each key the programs act on or pass on, beside what a terminal with the
// keyboard protocol's disambiguation sends for it; Esc needs no wait there.
TEST(InputDecoderTest, TheKeyboardProtocolGivesEveryKeyAsTheLegacyFormsDo) {
  // One key in the form xterm sends and in the form with the protocol's disambiguation on.
  struct Pair {
    const char* key;
    std::string legacy, disambiguated;
  };
  // In the "u" form the first number is the key's unshifted character and the second the modifiers
  // plus one: "\x1b[100;4u" is 'd' with Shift (1) and Alt (2). Numbers such as 57419 stand for
  // keypad keys, which have no character of their own.
  const Pair pairs[] = {
      {"d", "d", "d"},
      {"Shift+d", "D", "D"},
      {"1", "1", "1"},
      {"Enter", "\r", "\r"},
      {"Backspace", "\x7f", "\x7f"},
      {"Tab", "\t", "\t"},
      {"Shift+Tab", "\x1b[Z", "\x1b[9;2u"},
      {"Esc", "\x1b", "\x1b[27u"},
      {"Up", "\x1bOA", "\x1b[A"},
      {"Down", "\x1b[B", "\x1b[B"},
      {"Left", "\x1b[D", "\x1b[D"},
      {"Right", "\x1b[C", "\x1b[C"},
      {"keypad Up", "\x1bOA", "\x1b[57419u"},
      {"keypad PgDn", "\x1b[6~", "\x1b[57422u"},
      {"keypad Enter", "\r", "\x1b[57414u"},
      {"Home", "\x1bOH", "\x1b[H"},
      {"End", "\x1b[F", "\x1b[F"},
      {"PgUp", "\x1b[5~", "\x1b[5~"},
      {"Ins", "\x1b[2~", "\x1b[2~"},
      {"Del", "\x1b[3~", "\x1b[3~"},
      {"F1", "\x1bOP", "\x1b[P"},
      {"F3", "\x1bOR", "\x1b[13~"},
      {"F10", "\x1b[21~", "\x1b[21~"},
      {"F12", "\x1b[24~", "\x1b[24~"},
      {"Ctrl+F1", "\x1b[1;5P", "\x1b[1;5P"},
      {"Alt+d",
       "\x1b"
       "d",
       "\x1b[100;3u"},
      {"Alt+Shift+d",
       "\x1b"
       "D",
       "\x1b[100;4u"},
      {"Alt+1",
       "\x1b"
       "1",
       "\x1b[49;3u"},
      {"Alt+Enter", "\x1b\r", "\x1b[13;3u"},
      {"Alt+Backspace", "\x1b\x7f", "\x1b[127;3u"},
      {"Ctrl+Backspace", "\b", "\x1b[127;5u"},
      {"Ctrl+a", "\x01", "\x1b[97;5u"},
      {"Ctrl+Shift+a", "\x01", "\x1b[97;6u"},
      {"Ctrl+s", "\x13", "\x1b[115;5u"},
      {"Ctrl+[", "\x1b", "\x1b[91;5u"},
      {"Ctrl+Space", std::string(1, '\0'), "\x1b[32;5u"},
      {"Ctrl+Up", "\x1b[1;5A", "\x1b[1;5A"},
      {"Alt+Down", "\x1b[1;3B", "\x1b[1;3B"},
      {"Shift+F5", "\x1b[15;2~", "\x1b[15;2~"},
  };
  for (const Pair& pair : pairs) {
    InputDecoder legacy(SomeTerminfoKeys()), disambiguated(SomeTerminfoKeys());
    Events legacyEvents, events;
    legacy.Feed(pair.legacy, legacyEvents);
    // Only the older form needs the wait to run out, because a single "\x1b" could still begin a
    // sequence. The other decoder gets no Expire, so each of its forms has to be complete in
    // itself.
    legacy.Expire(legacyEvents);
    disambiguated.Feed(pair.disambiguated, events);
    // Exactly one event is required, as two empty lists would compare equal and prove nothing.
    ASSERT_EQ(legacyEvents.size(), 1u) << pair.key;
    EXPECT_EQ(events, legacyEvents) << pair.key;
    EXPECT_FALSE(console::InputDecoderProbe::Holding(disambiguated)) << pair.key;
  }
}

TEST(InputDecoderTest, AControlStringIsPassedOverWithoutHoldingIt) {
  InputDecoder decoder;
  Events events;
  // The control string is opened and left without a terminator.
  decoder.Feed("\x1b]52;c;", events);
  // A million bytes of content, far more than a decoder should ever store.
  for (int i = 0; i < 1000; ++i) decoder.Feed(std::string(1000, 'A'), events);
  // Being inside a string counts as holding, while the number of stored bytes stays at zero: the
  // decoder remembers where it is and not what went by.
  EXPECT_TRUE(console::InputDecoderProbe::Holding(decoder));
  EXPECT_EQ(console::InputDecoderProbe::HeldBytes(decoder), 0u);
  // The terminator ends the string, and the 'x' right after it is a key again.
  decoder.Feed("\x1b\\x", events);
  EXPECT_EQ(events, Events{Key('x')});
}

TEST(InputDecoderTest, RandomAndMutatedInputGivesOnlyValidEventsAndBoundedHolding) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(20261222);
  std::vector<std::string> valid;
  // The closing 'x' is cut off, so these are bare sequences. Each still has at least one byte,
  // which the mutations below rely on.
  for (const Case& c : KeyCases())
    if (c.bytes.size() < 300) valid.push_back(c.bytes.substr(0, c.bytes.size() - 1));
  // Gives 0 to n - 1. It must not be called with 0, since n - 1 would wrap round to the largest
  // value.
  const auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const auto randomByte = [&] { return static_cast<char>(below(256)); };
  // Bytes of the sequences' alphabet make structure more often than uniform bytes do: C1
  // controls and UTF-8 characters' bytes among them.
  const std::string alphabet =
      "\x1b[]O<M;0123456789~ABCDHPZmu\a\\$^@?\x9b\x9d\x9c\x90\x8f\xc2\xc3\xa9\xe2\x96\x92";
  // Esc and a character as the 8-bit C1 control or its UTF-8 form.
  const auto asC1 = [&](std::string& sequence) {
    // Only Esc with a character from 0x40 to 0x5F has an 8-bit form. Other sequences stay as they
    // are.
    if (sequence.size() < 2 || sequence[0] != '\x1b' || sequence[1] < 0x40 || sequence[1] > 0x5F)
      return;
    // Adding 0x40 gives the control: '[' is 0x5B and becomes 0x9B.
    const char control = static_cast<char>(sequence[1] + 0x40);
    // Half the time the control stands alone, and otherwise it follows 0xC2, its two-byte UTF-8
    // form. One byte at least is left either way.
    sequence.replace(0, 2, below(2) == 0 ? std::string{control} : std::string{'\xc2', control});
  };

  // One decoder serves the whole run, so a state left behind by one block of input is carried into
  // the next.
  InputDecoder decoder = ReportingDecoder();
  Events events;
  std::size_t fed = 0;
  while (fed < 4'000'000) {
    // Reporting may change while a sequence is still open, which has to be harmless as well.
    decoder.SetMouseReporting(below(2) == 0);
    std::string input;
    while (input.size() < 4096) {
      // Two of the four outcomes fall to the default branch, so about half of the picks are real
      // sequences, mutated or not.
      switch (below(4)) {
        case 0:
          for (std::size_t n = below(16); n > 0; --n) input += randomByte();
          break;
        case 1:
          for (std::size_t n = below(16); n > 0; --n) input += alphabet[below(alphabet.size())];
          break;
        default: {
          std::string sequence = valid[below(valid.size())];
          if (below(3) == 0) asC1(sequence);
          // One pick in four replaces a byte, one inserts a byte, one cuts the sequence short and
          // one leaves it whole.
          switch (below(4)) {
            case 0:
              sequence[below(sequence.size())] = randomByte();
              break;
            case 1:
              sequence.insert(below(sequence.size() + 1), 1, alphabet[below(alphabet.size())]);
              break;
            case 2:
              // The new length may be anything from zero to the full one, so the sequence can
              // vanish altogether.
              sequence.resize(below(sequence.size() + 1));
              break;
            default:
              break;
          }
          input += sequence;
        }
      }
    }
    for (std::size_t at = 0; at < input.size();) {
      // Pieces of 1 to 64 bytes, the last one cut to what is left, so that a sequence is often
      // split between two calls.
      const std::size_t length = std::min(1 + below(64), input.size() - at);
      // Emptied for each piece, so that just the new events are checked and the list does not grow
      // with the run.
      events.clear();
      decoder.Feed(std::string_view(input).substr(at, length), events);
      at += length;
      // Checked after each piece, not once at the end, so a passing excess is caught too.
      ASSERT_LE(console::InputDecoderProbe::HeldBytes(decoder), console::kMostHeldBytes);
      // Lets the wait run out now and then, at arbitrary points within a sequence.
      if (below(16) == 0) {
        decoder.Expire(events);
        ASSERT_FALSE(decoder.AwaitsExpiry());
      }
      for (const TerminalInput& event : events) ASSERT_TRUE(IsValid(event));
    }
    fed += input.size();
  }
}

TEST(InputDecoderTest, TextAmongC1StringsArrivesWholeHoweverItsBytesAreSplitAndDelayed) {
  struct Token {
    std::string bytes;
    Events events;
  };
  // Some strings hold a terminator's byte inside a character: in "t\xe2\x9c\x9c\xc3\xa9\x9c" the
  // first two 0x9c belong to a character and the last one ends the string. Letters such as 'D'
  // appear both as text and inside sequences, so a lost boundary shows as a wrong or an extra key.
  const Token kTokens[] = {
      {"a", {Key('a')}},
      {"D", {Key('D')}},
      {"\xc3\xa9", {Key(130)}},
      {"\xc3\xbc", {Key(129)}},
      {"\xe2\x96\x92", {Key(177)}},
      {"\xe2\x94\x80", {Key(196)}},
      {"\xf0\x9f\x98\x80", {}},  // no code page 437 code
      {"\x9b"
       "200~",
       {}},
      {"\xc2\x9b?1;2c", {console::QueryReply{console::QueryReply::Kind::DeviceAttributes}}},
      {"\x9b"
       "D",
       {Extended(75)}},
      {"\x8f"
       "A",
       {Extended(72)}},
      {"\x9d"
       "0;t\xe2\x9c\x9c\xc3\xa9\x9c",
       {}},
      {"\xc2\x9d"
       "0;D\xc2\x9c",
       {}},
      {"\x90qDgx\x1b\\", {}},
      {"\x9f"
       "D\a",
       {}},
  };
  std::mt19937 random(20261224);
  const auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 2000; ++round) {
    std::string input;
    Events expected;
    // Where the Esc wait may pass: between tokens and inside a character, never inside a
    // sequence a terminal sends at once.
    std::vector<bool> mayWait{true};
    for (int n = 0; n < 40; ++n) {
      const Token& token = kTokens[below(std::size(kTokens))];
      // A first byte from 0xC3 up begins a character in this table. 0xC2 and the bytes below 0xA0
      // begin C1 controls, and a single letter has no inside to split.
      const bool character = static_cast<unsigned char>(token.bytes[0]) >= 0xC3;
      input += token.bytes;
      expected.insert(expected.end(), token.events.begin(), token.events.end());
      // One entry for each point inside the token. "\xe2\x96\x92" adds two that allow a wait,
      // while "\x9b" with "200~" adds four that do not.
      for (std::size_t i = 1; i < token.bytes.size(); ++i) mayWait.push_back(character);
      mayWait.push_back(true);
    }
    InputDecoder decoder(SomeTerminfoKeys());
    Events events;
    for (std::size_t at = 0; at < input.size();) {
      // Pieces of 1 to 6 bytes are short enough to cut characters and sequences in many places.
      const std::size_t length = std::min(1 + below(6), input.size() - at);
      decoder.Feed(std::string_view(input).substr(at, length), events);
      at += length;
      // Looked up after at has moved on, so it asks about the point behind the piece just fed. At
      // the end of the input that is the last entry.
      if (mayWait[at] && below(2) == 0) decoder.Expire(events);
    }
    // The events of the whole round are compared at once, so a lost, doubled or misplaced one is
    // found wherever it occurs.
    ASSERT_EQ(events, expected) << Printable(input);
  }
}

}  // namespace
