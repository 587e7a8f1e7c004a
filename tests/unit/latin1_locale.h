#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pulldown::testing {

// The locale en_US.ISO-8859-1, made with localedef in a temporary directory for the object's
// life; the C library finds it there with LOCPATH set to Directory(). Not made where the
// system lacks localedef or the locale sources (Debian package locales).
class Latin1Locale {
 public:
  static constexpr const char* kName = "en_US.ISO-8859-1";

  Latin1Locale()
      : directory_(std::filesystem::temp_directory_path() /
                   ("pulldown-latin1-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(directory_);
    const std::string make =
        "localedef -i en_US -f ISO-8859-1 '" + (directory_ / kName).string() + "' >/dev/null 2>&1";
    made_ = std::system(make.c_str()) == 0;
  }
  ~Latin1Locale() { std::filesystem::remove_all(directory_); }
  Latin1Locale(const Latin1Locale&) = delete;
  Latin1Locale& operator=(const Latin1Locale&) = delete;

  bool Made() const { return made_; }
  std::string Directory() const { return directory_.string(); }

 private:
  std::filesystem::path directory_;
  bool made_ = false;
};

}  // namespace pulldown::testing
