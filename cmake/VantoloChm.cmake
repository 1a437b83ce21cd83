# vantolo_chm(<target> SOURCE_DIR <dir> PROJECT <name.hhp> OUTPUT <file.chm> [EXTRA <file>...])
# Compiles the help project in SOURCE_DIR with chmcmd into OUTPUT. The sources are
# copied into the build tree first (with the EXTRA files beside them), so that the
# compiler never writes into the source tree.
function(vantolo_chm target)
  cmake_parse_arguments(C "" "SOURCE_DIR;PROJECT;OUTPUT" "EXTRA" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${C_SOURCE_DIR}/*)
  list(FILTER sources EXCLUDE REGEX "CMakeLists\\.txt$")
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${target}-work)
  string(REGEX REPLACE "\\.hhp$" ".chm" compiled ${C_PROJECT})
  set(copy_extra)
  foreach(extra ${C_EXTRA})
    list(APPEND copy_extra COMMAND ${CMAKE_COMMAND} -E copy ${extra} ${work}/images/)
  endforeach()
  add_custom_command(OUTPUT ${C_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${work}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${C_SOURCE_DIR} ${work}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}/images
    ${copy_extra}
    COMMAND ${CMAKE_COMMAND} -E chdir ${work} ${CHMCMD} --verbosity 0 ${C_PROJECT}
    COMMAND ${CMAKE_COMMAND} -E copy ${work}/${compiled} ${C_OUTPUT}
    DEPENDS ${sources} ${C_EXTRA}
    COMMENT "Compiling the help file ${C_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${C_OUTPUT})
endfunction()
