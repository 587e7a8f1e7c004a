# The unit tests built for Windows: GoogleTest from the source Debian ships (package
# googletest), compiled by the same cross compiler; ctest runs each test under the emulator
# (wine), with the same names as on Linux.
if(NOT PULLDOWN_BUILD_TESTS)
  return()
endif()
set(PULLDOWN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source")
if(NOT EXISTS ${PULLDOWN_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(STATUS "Tests skipped: no GoogleTest source at ${PULLDOWN_GOOGLETEST_SOURCE} "
                 "(tools/install-deps windows installs it)")
  return()
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${PULLDOWN_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(library gtest gtest_main gmock gmock_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()
# Wine makes its prefix at its first start, which takes longer than a test may: made here, once.
if(PULLDOWN_WINE AND NOT EXISTS ${PULLDOWN_WINEPREFIX}/system.reg)
  message(STATUS "Making the wine prefix ${PULLDOWN_WINEPREFIX}")
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
                  RESULT_VARIABLE wineboot OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND env WINEPREFIX=${PULLDOWN_WINEPREFIX} wineserver --wait)
endif()
enable_testing()
add_subdirectory(tests)
