# One place for the options every target of the project gets.
function(pulldown_set_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  if(PULLDOWN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(PULLDOWN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

if(PULLDOWN_SANITIZE)
  add_compile_definitions(PULLDOWN_CHECKED_ARRAYS=1)
endif()

# A release build with GCC optimises across files: a typed key's path runs through a dozen of
# them, and inlined across them it touches markedly less code, which is what a key costs when
# the caches have gone cold between keys. The objects stay fat (ordinary code beside the
# optimiser's), so the installed libraries link into programs built without it or with another
# compiler.
option(PULLDOWN_LTO "Optimise release builds across files (GCC)" ON)
if(PULLDOWN_LTO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT WIN32 AND
   CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT pulldown_lto_supported LANGUAGES CXX)
  if(pulldown_lto_supported)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
    add_compile_options(-ffat-lto-objects)
  endif()
endif()
