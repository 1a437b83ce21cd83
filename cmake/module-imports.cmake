# Writes the dynamic list of the symbols a module leaves undefined, for the executable
# that loads it to export exactly those (the linker skips the ones the executable does
# not define). The file is rewritten only when the list changes, so that a rebuilt
# module whose imports stay the same does not relink the program.
# Usage: cmake -DNM=<nm> -DMODULE=<module> -DOUT=<list> -P module-imports.cmake
execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${MODULE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(list "{\n")
foreach(line IN LISTS lines)
  # "name U" or "name@VERSION U": the name alone, quoted so that no character of a
  # mangled name is read as a pattern.
  string(REGEX MATCH "^[^ @]+" name "${line}")
  if(name)
    string(APPEND list "  \"${name}\";\n")
  endif()
endforeach()
string(APPEND list "};\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL list)
  file(WRITE ${OUT} "${list}")
endif()
