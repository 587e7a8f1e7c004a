/*
 * Checks that LocaleCharacterSet follows the LC_CTYPE locale in force, which SetOf switches and
 * then restores: UTF-8 for C and C.UTF-8, a table of the upper 128 bytes for ISO 8859-1.
 */
#include "pulldown/console/input_character_set.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "latin1_locale.h"

namespace {

using pulldown::console::InputCharacterSet;
using pulldown::console::LocaleCharacterSet;

// The character set of `locale`, the program's own locale given back after.
InputCharacterSet SetOf(const char* locale, bool& found) {
  // Copied into a string, since a later setlocale call may overwrite the text behind the pointer.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  found = std::setlocale(LC_CTYPE, locale) != nullptr;
  const InputCharacterSet set = LocaleCharacterSet();
  std::setlocale(LC_CTYPE, previous.c_str());
  return set;
}

TEST(LocaleCharacterSetTest, UTF8AndASCIILocalesReadUTF8) {
  for (const char* locale : {"C.UTF-8", "C"}) {
    bool found = false;
    EXPECT_TRUE(SetOf(locale, found).utf8) << locale;
    EXPECT_TRUE(found) << locale;
  }
}

TEST(LocaleCharacterSetTest, AnISO88591LocaleReadsOneByteACharacter) {
  const pulldown::testing::Latin1Locale latin1;
  if (!latin1.Made()) GTEST_SKIP() << "localedef cannot make " << latin1.kName << " here";
  ::setenv("LOCPATH", latin1.Directory().c_str(), 1);
  bool found = false;
  const InputCharacterSet set = SetOf(latin1.kName, found);
  ::unsetenv("LOCPATH");
  ASSERT_TRUE(found);
  EXPECT_FALSE(set.utf8);
  // The table begins at byte 0x80, so 0xE9 is entry 105.
  EXPECT_EQ(set.upperHalf[0xE9 - 0x80], U'é');
  EXPECT_EQ(set.upperHalf[0x9B - 0x80], U'\x9b');
  EXPECT_EQ(set.upperHalf[0xFF - 0x80], U'ÿ');
}

}  // namespace
