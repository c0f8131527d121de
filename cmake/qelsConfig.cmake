# The package: qels::qels, the library, and qels::qelcore, its companion.
include(${CMAKE_CURRENT_LIST_DIR}/qelsTargets.cmake)

# A Windows install has two import libraries for each DLL: MinGW's libqelst3.dll.a, which the
# targets name, and qelst3.lib beside it for a caller who links with Microsoft's tools.
if(MSVC OR CMAKE_C_SIMULATE_ID STREQUAL "MSVC" OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC")
  foreach(qels_target IN ITEMS qels::qels qels::qelcore)
    get_target_property(qels_configurations ${qels_target} IMPORTED_CONFIGURATIONS)
    foreach(qels_configuration IN LISTS qels_configurations)
      get_target_property(qels_library ${qels_target} IMPORTED_IMPLIB_${qels_configuration})
      string(REGEX REPLACE "/lib([^/]+)\\.dll\\.a$" "/\\1.lib" qels_library "${qels_library}")
      if(EXISTS "${qels_library}")
        set_target_properties(${qels_target} PROPERTIES
          IMPORTED_IMPLIB_${qels_configuration} "${qels_library}")
      endif()
    endforeach()
  endforeach()
  unset(qels_target)
  unset(qels_configurations)
  unset(qels_configuration)
  unset(qels_library)
endif()
