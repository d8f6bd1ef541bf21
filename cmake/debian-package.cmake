# The Debian package of what the install rules install (cpack -G DEB in a build folder): the
# libraries, the headers, the CMake package, the pkg-config files, the tools and docs/ with the
# examples, under /usr. The CMake package and the pkg-config files find their prefix from
# their own place, so the package also works unpacked under another root.
set(CPACK_PACKAGE_NAME recio)
set(CPACK_PACKAGE_VENDOR "recio")
set(CPACK_PACKAGE_CONTACT "recio developers <recio@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "A C++20 runtime library for record-oriented console and file I/O of numbers, with its CMake
package, pkg-config files, the case runner recio-e2e, the terminal-session runner
recio-terminal, the record lister recio-records, the reference and the examples.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The tools' own libraries (libc, libstdc++), as dpkg-shlibdeps finds them where it is installed.
find_program(RECIO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RECIO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
endif()
# A program built on the package needs a C++20 compiler; CMake or pkg-config finds it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "g++ (>= 12), cmake (>= 3.25), pkg-config")
set(CPACK_GENERATOR DEB)
include(CPack)
