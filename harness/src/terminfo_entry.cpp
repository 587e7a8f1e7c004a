#include "terminfo_entry.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string_view>

extern char** environ;

namespace pulldown::e2e {
namespace {

struct Source {
  std::string_view entry;
  std::string_view package;
};

// The descriptions the tests use that ncurses-base, which every Debian has, does not hold.
constexpr Source kSources[] = {{"xterm-16color", "ncurses-term"},
                               {"xterm-kitty", "kitty-terminfo"}};

// Asks infocmp, which looks where the terminal library looks. Without infocmp nothing can be
// told, and the test goes on.
bool Loadable(const std::string& term) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string program = "infocmp", name = term;
  char* argv[] = {program.data(), name.data(), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, "infocmp", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return true;
  int status = 0;
  pid_t done = 0;
  do done = waitpid(pid, &status, 0);
  while (done < 0 && errno == EINTR);
  if (done < 0) return true;
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 127);
}

}  // namespace

std::string MissingTerminfoEntry(const std::string& term) {
  for (const Source& source : kSources) {
    if (source.entry != term || Loadable(term)) continue;
    return "the terminal description '" + term + "' is not installed: Debian's " +
           std::string(source.package) + " holds it (tools/install-deps installs it)";
  }
  return {};
}

}  // namespace pulldown::e2e
