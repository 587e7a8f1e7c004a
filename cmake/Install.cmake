# Installation: the libraries, their headers, the programs and their manual pages, an exported
# CMake package `Pulldown` (targets Pulldown::full, ::standard, ::basic, ::console, ::testing)
# and one pkg-config file per edition and for the console and the test support.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(pulldown_installed_targets console pulldown_testing pulldown_full pulldown_standard
                               pulldown_basic)
set(pulldown_programs menudemo menudemo2 menuskel)
set(pulldown_installed_files)
foreach(target ${pulldown_installed_targets} ${pulldown_programs})
  list(APPEND pulldown_installed_files $<TARGET_FILE:${target}>)
endforeach()
list(APPEND pulldown_installed_files ${PULLDOWN_MANUAL_PAGES})
# What the install copies, built by `cmake --build --preset library` (the release folder) or
# `--target installable` (any folder).
add_custom_target(installable)
add_dependencies(installable ${pulldown_installed_targets} ${pulldown_programs} manual_pages)
# Checked before anything is copied, so a build of the programs alone stops the install with
# what to do instead of a half-made prefix.
install(CODE "
  set(missing)
  set(files [[${pulldown_installed_files}]])
  foreach(file IN LISTS files)
    if(NOT EXISTS \"\${file}\")
      get_filename_component(file \"\${file}\" NAME)
      list(APPEND missing \${file})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing \", \" missing)
    message(FATAL_ERROR \"Not built yet: \${missing}. Build what the install needs first: \"
      \"cmake --build ${CMAKE_BINARY_DIR} --target installable\")
  endif()
")

set(PULLDOWN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Pulldown)
# The terminal library the console links is PULLDOWN_TERMINFO_MODULE, a pkg-config name:
# PulldownConfig.cmake finds it by that name, pulldown-console.pc requires it privately (the
# libraries are static, so a program links with `pkg-config --static --libs`).

install(TARGETS ${pulldown_installed_targets} EXPORT PulldownTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY console/include/ ${PULLDOWN_SYSTEM_LAYER}/include/ headless/include/
                  pulldown/include/ testing/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(TARGETS ${pulldown_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PULLDOWN_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(EXPORT PulldownTargets NAMESPACE Pulldown:: DESTINATION ${PULLDOWN_CMAKE_DIR})
configure_package_config_file(cmake/PulldownConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/PulldownConfig.cmake INSTALL_DESTINATION ${PULLDOWN_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/PulldownConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/PulldownConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/PulldownConfigVersion.cmake
        DESTINATION ${PULLDOWN_CMAKE_DIR})

# Relocatable: the prefix is found from where the .pc file lies.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(PULLDOWN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(PULLDOWN_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH PULLDOWN_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" PULLDOWN_PC_PREFIX "${PULLDOWN_PC_PREFIX}")
  set(PULLDOWN_PC_PREFIX "\${pcfiledir}/${PULLDOWN_PC_PREFIX}")
  set(PULLDOWN_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(PULLDOWN_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(PULLDOWN_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()

function(pulldown_pkg_config name)
  cmake_parse_arguments(PC "" "DESCRIPTION;LIBRARY;CFLAGS;REQUIRES;REQUIRES_PRIVATE;CONFLICTS" ""
                        ${ARGN})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/pulldown.pc.in
                 ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

pulldown_pkg_config(pulldown-console
  DESCRIPTION "Pulldown's text console (terminal and headless)"
  LIBRARY pulldown_console REQUIRES_PRIVATE ${PULLDOWN_TERMINFO_MODULE})
pulldown_pkg_config(pulldown-testing
  DESCRIPTION "Headless sessions and golden screens for testing Pulldown programs"
  LIBRARY pulldown_testing REQUIRES pulldown-console)
foreach(edition full standard basic)
  string(TOUPPER ${edition} macro)
  set(others full standard basic)
  list(REMOVE_ITEM others ${edition})
  list(TRANSFORM others PREPEND pulldown-)
  list(JOIN others ", " conflicts)
  pulldown_pkg_config(pulldown-${edition}
    DESCRIPTION "Pulldown text-mode menus, ${edition} edition"
    LIBRARY pulldown_${edition}
    CFLAGS "-DPULLDOWN_EDITION=PULLDOWN_${macro} -DPULLDOWN_EDITION_${macro}"
    REQUIRES pulldown-console CONFLICTS "${conflicts}")
endforeach()
