#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "directory_listing.h"

namespace pulldown::console::detail {
namespace {

class PosixEntry final : public ListedEntry {
 public:
  PosixEntry(const std::string& directory, const dirent& entry)
      : directory_(directory), entry_(entry) {}
  std::string_view Name() const override { return entry_.d_name; }
  bool Hidden() const override { return IsDotFile(entry_.d_name); }
  // The entry's type as the directory gives it, asking the file system only when it does not
  // say or the entry is a symbolic link.
  bool IsDirectory() const override {
    if (entry_.d_type != DT_UNKNOWN && entry_.d_type != DT_LNK) return entry_.d_type == DT_DIR;
    struct stat info {};
    const std::string path = directory_ + (directory_.back() == '/' ? "" : "/") + entry_.d_name;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }

 private:
  const std::string& directory_;
  const dirent& entry_;
};

}  // namespace

bool ListDirectory(const std::string& directory, EntrySink& sink) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()), closedir);
  if (dir == nullptr) return false;
  for (dirent* entry; (entry = readdir(dir.get())) != nullptr;)
    if (!sink.Take(PosixEntry(directory, *entry))) break;
  return true;
}

}  // namespace pulldown::console::detail
