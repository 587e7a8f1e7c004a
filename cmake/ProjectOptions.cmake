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
