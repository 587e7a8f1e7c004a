// The only file that includes <term.h>, whose macros (columns, lines, bell ...) name every
// capability and collide with ordinary C++ names.
#include "terminfo.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "quoted_text.h"

namespace pulldown::console {

namespace {

// Why setupterm failed, when the system is to blame: 0 when the description is simply not
// there. The library tries one directory after another, so a failed open can hide behind the
// "not found" of the last; a descriptor that cannot be opened now says so.
int FailureCause(int error) {
  if (error != 0 && error != ENOENT && error != ENOTDIR) return error;
  const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe < 0) return errno;
  ::close(probe);
  return 0;
}

// The terminal library's own bound: it reports a longer name as if terminfo itself were missing.
constexpr std::size_t kLongestName = 512;

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

}  // namespace

std::optional<Terminfo> Terminfo::Load(int fd, std::string& error) {
  const char* term = std::getenv("TERM");
  const std::string_view name = term != nullptr ? term : "";
  if (name.empty()) {
    error =
        "TERM is not set (set it to the name of your terminal, as in: export TERM=xterm-256color)";
    return std::nullopt;
  }
  if (name.size() > kLongestName) {
    error = "TERM is not the name of a terminal: it is " + std::to_string(name.size()) +
            " characters long (set TERM to the name of your terminal)";
    return std::nullopt;
  }
  if (std::any_of(name.begin(), name.end(), IsControl)) {
    error = "TERM is not the name of a terminal: " + Quoted(name) +
            " holds control characters (set TERM to the name of your terminal)";
    return std::nullopt;
  }
  int status = 0;
  errno = 0;
  if (setupterm(nullptr, fd, &status) != OK) {
    const int cause = FailureCause(errno);
    // A description that is not there is the user's to fix through TERM; anything else (no file
    // descriptor or memory left, say) the system names.
    if (cause != 0) {
      error = "cannot read the description of the terminal type " + Quoted(name) + ": " +
              std::strerror(cause);
    } else {
      error = status == -1 ? "cannot find the terminal descriptions (terminfo)"
                           : "cannot use the terminal type " + Quoted(name) +
                                 " (set TERM to the name of your terminal)";
    }
    return std::nullopt;
  }
  return Terminfo(cur_term, Quoted(name));
}

Terminfo::Terminfo(Terminfo&& other) noexcept
    : description_(other.description_), quotedName_(std::move(other.quotedName_)) {
  other.description_ = nullptr;
}

Terminfo::~Terminfo() {
  if (description_ != nullptr) del_curterm(static_cast<TERMINAL*>(description_));
}

std::string Terminfo::String(const char* name) const {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

int Terminfo::Number(const char* name) const {
  return tigetnum(name);
}

bool Terminfo::Flag(const char* name) const {
  return tigetflag(name) > 0;
}

std::string Terminfo::WithParameter(const char* name, int value) const {
  const std::string capability = String(name);
  if (capability.empty()) return {};
  const char* result = tiparm(capability.c_str(), value);
  return result == nullptr ? std::string() : std::string(result);
}

std::string Terminfo::WithParameters(const char* name, int first, int second) const {
  const std::string capability = String(name);
  if (capability.empty()) return {};
  const char* result = tiparm(capability.c_str(), first, second);
  return result == nullptr ? std::string() : std::string(result);
}

}  // namespace pulldown::console
