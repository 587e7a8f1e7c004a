#pragma once

#include <optional>
#include <string>
#include <utility>

namespace pulldown::console {

// The terminal's terminfo entry, read through the tinfo library. One is loaded at a time; it is
// freed when this is destroyed.
class Terminfo {
 public:
  // The entry for $TERM; nothing when there is none or TERM names none (why, in `error`).
  static std::optional<Terminfo> Load(int fd, std::string& error);
  Terminfo(Terminfo&& other) noexcept;
  Terminfo& operator=(Terminfo&&) = delete;
  ~Terminfo();

  // A string capability without its padding ($<5>), or empty when the terminal lacks it.
  std::string String(const char* name) const;
  // A numeric capability, or -1.
  int Number(const char* name) const;
  bool Flag(const char* name) const;
  // A string capability with one parameter filled in; empty when the terminal lacks it.
  std::string WithParameter(const char* name, int value) const;
  std::string WithParameters(const char* name, int first, int second) const;
  // $TERM as a message shows it, quoted.
  const std::string& QuotedName() const { return quotedName_; }

 private:
  Terminfo(void* description, std::string quotedName)
      : description_(description), quotedName_(std::move(quotedName)) {}
  void* description_;  // the library's TERMINAL
  std::string quotedName_;
};

}  // namespace pulldown::console
