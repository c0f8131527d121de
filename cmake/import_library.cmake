# Import libraries for callers who link with Microsoft's tools, which read neither MinGW's
# libqelst3.dll.a nor a DLL itself. dlltool makes them from the module-definition file that the DLL
# was linked with, so each names the same exports with the same ordinals.
function(qels_import_library target def)
  set(library ${PROJECT_BINARY_DIR}/${target}.lib)
  # A relative output name: dlltool spells the names of its helper symbols from it.
  add_custom_command(
    OUTPUT ${library}
    COMMAND ${CMAKE_DLLTOOL} -m i386:x86-64 -d ${def} -l ${target}.lib
    DEPENDS ${def} ${ARGN}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "Making the import library ${target}.lib")
  add_custom_target(${target}_import_library ALL DEPENDS ${library})
  install(FILES ${def} ${library} TYPE LIB)
endfunction()
