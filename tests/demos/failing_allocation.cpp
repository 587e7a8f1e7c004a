// Linked into a program, fails one allocation: the first after the call named by
// FAIL_ALLOCATION_AFTER returns (opendir: in the directory listing; setupterm: at start-up).
// The program's own calls reach these definitions before the C library's and the terminfo
// library's.
#include <dirent.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool failNext = false;

void ArmAfter(const char* call) {
  const char* wanted = std::getenv("FAIL_ALLOCATION_AFTER");
  if (wanted != nullptr && std::strcmp(wanted, call) == 0) failNext = true;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void* Allocate(std::size_t size) {
  for (;;) {
    void* block = nullptr;
    if (failNext) {
      failNext = false;
    } else {
      block = std::malloc(size == 0 ? 1 : size);
    }
    if (block != nullptr) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

extern "C" DIR* opendir(const char* name) {
  static const auto real = Next<DIR* (*)(const char*)>("opendir");
  DIR* directory = real(name);
  ArmAfter("opendir");
  return directory;
}

extern "C" int setupterm(const char* term, int fd, int* status) {
  static const auto real = Next<int (*)(const char*, int, int*)>("setupterm");
  const int result = real(term, fd, status);
  ArmAfter("setupterm");
  return result;
}

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
