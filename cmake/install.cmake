# Install rules: the two libraries, the public headers, the case runner, the terminal-session
# runner and the record lister, the CMake package (recio-config.cmake with its version file and
# exported targets recio::recio, recio::entry, recio::e2e, recio::terminal and recio::records,
# and the functions of cmake/package/), the pkg-config files recio.pc and recio-entry.pc, and
# the reference of docs/ with the license and the examples; then the Debian package of all this
# (cmake/debian-package.cmake).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(recio_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/recio)

install(TARGETS recio recio_entry EXPORT recio-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/recio/include/recio
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
# The case runner that recio_add_case_tests runs (recio::e2e).
if(TARGET recio-e2e)
  install(TARGETS recio-e2e EXPORT recio-targets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The terminal-session runner (recio::terminal): a program's bytes as a person at a terminal
# meets them.
if(TARGET recio-terminal)
  install(TARGETS recio-terminal EXPORT recio-targets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The record lister of unformatted, direct and binary files (recio::records).
if(TARGET recio-records)
  install(TARGETS recio-records EXPORT recio-targets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The reference (how to write case files included), the license and the changes.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}
  FILES_MATCHING PATTERN "*.md")
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The example programs with their case files and session, a project of their own there
# (examples/CMakeLists.txt).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(EXPORT recio-targets NAMESPACE recio:: DESTINATION ${recio_package_dir})

# Every file of cmake/package/ is shipped beside the config file, which includes it.
file(GLOB recio_package_modules CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/package/*.cmake)
set(RECIO_PACKAGE_MODULES "")
foreach(module ${recio_package_modules})
  get_filename_component(name ${module} NAME)
  list(APPEND RECIO_PACKAGE_MODULES ${name})
endforeach()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/recio-config.cmake.in
  ${PROJECT_BINARY_DIR}/recio-config.cmake INSTALL_DESTINATION ${recio_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/recio-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/recio-config.cmake ${PROJECT_BINARY_DIR}/recio-config-version.cmake
  ${recio_package_modules} DESTINATION ${recio_package_dir})

# pkg-config: the contract's options go with the compile flags. The files find the prefix
# from their own place, so an install under --prefix P works from P.
file(RELATIVE_PATH RECIO_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" RECIO_PC_PREFIX "${RECIO_PC_PREFIX}")
foreach(pc recio recio-entry)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

include(${PROJECT_SOURCE_DIR}/cmake/debian-package.cmake)
