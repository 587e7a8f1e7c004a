/*
 * Lists a directory through the wide Windows search calls and hands each entry to the sink with a
 * UTF-8 name. ListDirectory widens the search pattern, then narrows each name found into one
 * reused buffer that the entry only refers to.
 */
#include <windows.h>

#include <string>

#include "directory_listing.h"

namespace pulldown::console::detail {
namespace {

std::wstring Wide(const std::string& utf8) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  // The size has no terminating NUL, since the length was passed explicitly.
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

// A name that is not well-formed UTF-16 gets U+FFFD in place of the stray half, which the
// directory viewer shows as it shows any character it cannot draw.
void Narrow(const wchar_t* wide, std::string& utf8) {
  // Length -1 counts the NUL: "abc" measures 4 and is trimmed to 3. A failed measure of 0 becomes
  // 1, so the trim leaves an empty name.
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(size > 0 ? size : 1));
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(utf8.size() - 1);  // the terminating NUL
}

class WindowsEntry final : public ListedEntry {
 public:
  WindowsEntry(const std::string& name, DWORD attributes) : name_(name), attributes_(attributes) {}
  std::string_view Name() const override { return name_; }
  bool Hidden() const override {
    return IsDotFile(name_) || (attributes_ & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
  }
  bool IsDirectory() const override { return (attributes_ & FILE_ATTRIBUTE_DIRECTORY) != 0; }

 private:
  // Refers to the caller's buffer, so a sink must copy a name it keeps beyond Take.
  const std::string& name_;
  DWORD attributes_;
};

}  // namespace

bool ListDirectory(const std::string& directory, EntrySink& sink) {
  // The directory must not be empty. "C:" becomes "C:*", the drive's current directory; an added
  // backslash would search its root.
  const bool separated = kPathSeparators.find(directory.back()) != std::string_view::npos;
  const std::wstring pattern = Wide(directory + (separated ? "*" : "\\*"));
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // No file found means a readable directory without entries, which counts as success.
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  std::string name;
  do {
    Narrow(found.cFileName, name);
    if (!sink.Take(WindowsEntry(name, found.dwFileAttributes))) break;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

}  // namespace pulldown::console::detail
