# The program was linked against qelst3.lib, and imports each export that the module-definition
# file lists from qelst3.dll with the ordinal it has there as its hint: so the package gave it the
# import library of Microsoft's format, which names every export with its ordinal.
cmake_path(GET LIBRARY FILENAME name)
if(NOT name STREQUAL "qelst3.lib")
  message(FATAL_ERROR "The package gave the program ${LIBRARY} to link against")
endif()

execute_process(COMMAND ${READOBJ} --coff-imports ${PROGRAM}
                OUTPUT_VARIABLE imports COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "Name: qelst3\\.dll\n[^}]*" imports "${imports}")
string(REGEX MATCHALL "Symbol: [A-Za-z0-9_]+ \\([0-9]+\\)" imports "${imports}")
list(TRANSFORM imports REPLACE "^Symbol: ([A-Za-z0-9_]+) \\(([0-9]+)\\)$" "\\1 @\\2")
list(SORT imports)

file(STRINGS ${DEFINITIONS} exports REGEX "^  qels")
list(TRANSFORM exports STRIP)
list(SORT exports)
list(LENGTH exports count)
set(unmatched ${exports})
list(REMOVE_ITEM unmatched ${imports})
list(LENGTH unmatched wrong)
if(NOT count EQUAL 1471 OR NOT imports STREQUAL exports)
  message(FATAL_ERROR "${LIBRARY} gives ${wrong} of the ${count} exports of ${DEFINITIONS} "
                      "otherwise, such as ${unmatched}")
endif()
