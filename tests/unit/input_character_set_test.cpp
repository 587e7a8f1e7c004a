#include "input_character_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using pulldown::console::InputCharacterSet;
using pulldown::console::LocaleCharacterSet;

// The character set of `locale`, the program's own locale given back after.
InputCharacterSet SetOf(const char* locale, bool& found) {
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
  // Made for the test where the system has the locale sources (Debian package locales).
  namespace fs = std::filesystem;
  const fs::path directory =
      fs::temp_directory_path() / ("pulldown-locale-" + std::to_string(::getpid()));
  const fs::path locale = directory / "en_US.ISO-8859-1";
  fs::create_directories(directory);
  const std::string make =
      "localedef -i en_US -f ISO-8859-1 '" + locale.string() + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) {
    fs::remove_all(directory);
    GTEST_SKIP() << "localedef cannot make en_US.ISO-8859-1 here";
  }
  ::setenv("LOCPATH", directory.c_str(), 1);
  bool found = false;
  const InputCharacterSet set = SetOf("en_US.ISO-8859-1", found);
  ::unsetenv("LOCPATH");
  fs::remove_all(directory);
  ASSERT_TRUE(found);
  EXPECT_FALSE(set.utf8);
  EXPECT_EQ(set.upperHalf[0xE9 - 0x80], U'é');
  EXPECT_EQ(set.upperHalf[0x9B - 0x80], U'\x9b');
  EXPECT_EQ(set.upperHalf[0xFF - 0x80], U'ÿ');
}

}  // namespace
