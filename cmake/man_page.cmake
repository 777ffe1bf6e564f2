# Manual pages made from a program's --help and --version by help2man, at
# build time and installed with the program. Without help2man they are left
# out, unless ORVANE_MAN_PAGES asks for them (the Debian package does).
# orvane_man_page(<target> <one-line description>), in a folder that has
# included GNUInstallDirs.
include_guard(GLOBAL)

option(ORVANE_MAN_PAGES "Require help2man and build the manual pages" OFF)
if(NOT CMAKE_CROSSCOMPILING)
  if(ORVANE_MAN_PAGES)
    find_program(ORVANE_HELP2MAN help2man REQUIRED)
  else()
    find_program(ORVANE_HELP2MAN help2man)
  endif()
endif()

function(orvane_man_page target description)
  if(CMAKE_CROSSCOMPILING OR NOT ORVANE_HELP2MAN)
    return()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  # Run by its name from PATH, so that the usage line names the program and
  # not the build folder; in the C locale, so that the page reads the same
  # wherever it is built.
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E env "PATH=$<TARGET_FILE_DIR:${target}>:$ENV{PATH}" LC_ALL=C.UTF-8
            ${ORVANE_HELP2MAN} --no-info --section=1 "--name=${description}" --output=${page}
            $<TARGET_FILE_NAME:${target}>
    DEPENDS ${target}
    COMMENT "Manual page of ${target}"
    VERBATIM)
  add_custom_target(${target}_man_page ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
