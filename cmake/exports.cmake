# Generates the export frame from the declarations in the public headers.
#
#   cmake -DHEADERS=<include/qels> -DOUT=<folder> -DSYSTEM=<Linux|Windows> -P exports.cmake
#
# stubs.S           a stub for each export and ownsExportTable, both in name order
# qelst3.def        the DLL's exports with their ordinals
# qelst3.map        the shared object's version script
# export_names.inc  the names as string literals, for the tests
# export_doors.inc  the functions with their declared parameters, for the tests
# bodies/qels/*.h   what the library's own sources get for #include "qels/<family>.h": the public
#                   header, with each qelsX bound to the symbol qelsX_body. Sources define and call
#                   exports by their real names, and never pass through a stub.
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/shared_bodies.cmake)

# Leaves an unchanged file alone, so that a new export rebuilds only its family's users.
function(emit file text)
  file(CONFIGURE OUTPUT ${OUT}/${file} CONTENT "@text@" @ONLY)
endfunction()

set(exports "")
file(GLOB headers RELATIVE ${HEADERS} ${HEADERS}/*.h)
foreach(header IN LISTS headers)
  file(READ ${HEADERS}/${header} text)
  # A declaration starts a line with its result type; comments start with a slash or a blank.
  string(REGEX MATCHALL "\n[A-Za-z][A-Za-z0-9* ]*[ \n]qels[A-Za-z0-9_]+\\([^)]*\\)"
         declarations "${text}")
  set(bindings "#pragma once\n")
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE "[ \n]+" " " declaration "${declaration}")
    string(REGEX MATCH "(qels[A-Za-z0-9_]+)\\((.*)\\)" name "${declaration}")
    set(name ${CMAKE_MATCH_1})
    list(APPEND exports ${name})
    string(APPEND doors "{\"${name}\", \"${CMAKE_MATCH_2}\", ${name}},\n")
    string(APPEND bindings "#pragma redefine_extname ${name} ${name}_body\n")
  endforeach()
  emit(bodies/qels/${header} "${bindings}#include \"${HEADERS}/${header}\"\n")
endforeach()
list(SORT exports)

set(index 0)
foreach(name IN LISTS exports)
  if(NOT DEFINED body_of_${name})
    set(body_of_${name} ${name})
  endif()
  string(APPEND stubs "  .p2align 3\n  .globl ${name}\n")
  string(APPEND stubs "${name}:\n  jmp *ownsExportTable+8*${index}(%rip)\n")
  if(SYSTEM STREQUAL "Windows")
    string(APPEND stubs "  .def ${name}; .scl 2; .type 32; .endef\n")
  else()
    string(APPEND stubs "  .type ${name}, @function\n  .size ${name}, .-${name}\n")
  endif()
  string(APPEND table "  .quad ${body_of_${name}}_body\n")
  math(EXPR index "${index} + 1")
  string(APPEND ordinals "  ${name} @${index}\n")
  string(APPEND globals "    ${name};\n")
  string(APPEND literals "\"${name}\",\n")
endforeach()

if(NOT SYSTEM STREQUAL "Windows")
  string(APPEND table "  .size ownsExportTable, .-ownsExportTable\n")
  string(APPEND table "  .section .note.GNU-stack, \"\", @progbits\n")
endif()
emit(stubs.S "  .text\n${stubs}\n  .data\n  .p2align 3\nownsExportTable:\n${table}")
emit(qelst3.def "LIBRARY qelst3.dll\nEXPORTS\n${ordinals}")
emit(qelst3.map "{\n  global:\n${globals}  local: *;\n};\n")
emit(export_names.inc "${literals}")
emit(export_doors.inc "${doors}")
