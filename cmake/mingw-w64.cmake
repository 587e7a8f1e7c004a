# Cross-compiling for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix), the
# POSIX threads flavour, which has std::thread and std::mutex. Programs are linked statically:
# they need no DLL beyond Windows' own. Built programs and tests run under wine where it is.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PULLDOWN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PULLDOWN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PULLDOWN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PULLDOWN_MINGW_PREFIX}-windres)
# A prefix of MinGW libraries of your own (Pulldown installed there) goes on
# -DCMAKE_FIND_ROOT_PATH=PREFIX.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${PULLDOWN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")

# Under wine with a prefix of the build's own (made by the first start, in about 25 s; WINEPREFIX
# in the environment names another), quiet, and in the terminal it runs in: without DISPLAY wine
# uses the terminal as the console.
find_program(PULLDOWN_WINE wine)
if(PULLDOWN_WINE)
  if(DEFINED ENV{WINEPREFIX})
    set(PULLDOWN_WINEPREFIX $ENV{WINEPREFIX})
  else()
    set(PULLDOWN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR env -u DISPLAY -u WAYLAND_DISPLAY WINEDEBUG=-all
                                    WINEPREFIX=${PULLDOWN_WINEPREFIX} ${PULLDOWN_WINE})
endif()
