# Installs the headers, both libraries, a CMake package (qels::qels) and a pkg-config file.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/qels)
set_target_properties(qelst3 PROPERTIES EXPORT_NAME qels)
install(TARGETS qelst3 qelcore EXPORT qels INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/ TYPE INCLUDE)
install(EXPORT qels NAMESPACE qels:: FILE qelsTargets.cmake DESTINATION ${package_dir})
install(FILES cmake/qelsConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(qelsConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qelsConfigVersion.cmake DESTINATION ${package_dir})

# The file finds the headers from its own place, so that the installed tree can be moved.
file(RELATIVE_PATH includes_from_libraries
     ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/qels.pc.in qels.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qels.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
