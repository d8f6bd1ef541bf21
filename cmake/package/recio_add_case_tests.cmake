# recio_add_case_tests(TARGET program CASES dir [PREFIX name])
#
# Makes every case of every case file under dir (*.case, searched recursively) a ctest test
# named PREFIX/<path of the file under dir>/<name of the case> (PREFIX defaults to the
# target's name), so that `ctest -R` picks one case, a file or a folder. Each test runs the
# byte-exact case runner recio-e2e with the target's executable for its one case
# (--case N), whatever program the case names, so a port is checked against the cases
# recorded from the program it replaces. A relative dir is taken from the current source
# directory; a change of a case file configures the project again. A ';' of a case's name
# shows as ',' in its test's name.
# In a cross build the runner is one built for the build machine (recio::e2e), and it starts
# the program through CMAKE_CROSSCOMPILING_EMULATOR.
#
# recio_native_case_runner()
#
# In a cross build, makes recio::e2e the case runner built for the build machine that the
# cache variable RECIO_NATIVE_CASE_RUNNER names (the runner of the cross-built package is a
# program for the target system, which cannot start the cases here).
function(recio_native_case_runner)
  set(RECIO_NATIVE_CASE_RUNNER "${RECIO_NATIVE_CASE_RUNNER}" CACHE FILEPATH
      "A recio-e2e built for the build machine, for the cases of a cross build")
  if(CMAKE_CROSSCOMPILING AND RECIO_NATIVE_CASE_RUNNER AND NOT TARGET recio::e2e)
    add_executable(recio::e2e IMPORTED GLOBAL)
    set_target_properties(recio::e2e PROPERTIES IMPORTED_LOCATION ${RECIO_NATIVE_CASE_RUNNER}
                                                CROSSCOMPILING_EMULATOR "")
  endif()
endfunction()

function(recio_add_case_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;CASES;PREFIX" "")
  if(NOT arg_TARGET OR NOT arg_CASES)
    message(FATAL_ERROR "recio_add_case_tests: TARGET and CASES are both required")
  endif()
  if(NOT TARGET ${arg_TARGET})
    message(FATAL_ERROR "recio_add_case_tests: ${arg_TARGET} is not a target")
  endif()
  recio_native_case_runner()
  if(NOT TARGET recio::e2e)
    message(FATAL_ERROR "recio_add_case_tests: the case runner recio::e2e is not built "
                        "(configure recio with -DRECIO_CASE_RUNNER=ON; in a cross build, name a "
                        "runner built for this machine with -DRECIO_NATIVE_CASE_RUNNER=)")
  endif()
  if(NOT arg_PREFIX)
    set(arg_PREFIX ${arg_TARGET})
  endif()
  get_filename_component(dir ${arg_CASES} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE cases CONFIGURE_DEPENDS ${dir}/*.case)
  if(NOT cases)
    message(FATAL_ERROR "recio_add_case_tests: no .case file under ${dir}")
  endif()
  # A cross-built program starts through the cross-compiling emulator (wine for Windows).
  set(launcher)
  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    set(launcher --launcher ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  foreach(case ${cases})
    file(RELATIVE_PATH rel ${dir} ${case})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${case})
    # The "=== case NAME" lines in order, read as plain text: a name may hold any character.
    file(READ ${case} text)
    string(PREPEND text "\n")
    set(index 0)
    while(TRUE)
      string(FIND "${text}" "\n=== case " at)
      if(at EQUAL -1)
        break()
      endif()
      math(EXPR from "${at} + 10")
      string(SUBSTRING "${text}" ${from} -1 text)
      string(FIND "${text}" "\n" end)
      string(SUBSTRING "${text}" 0 ${end} name)
      string(REGEX REPLACE "\r$" "" name "${name}")
      string(REPLACE ";" "," name "${name}")
      math(EXPR index "${index} + 1")
      add_test(NAME "${arg_PREFIX}/${rel}/${name}"
               COMMAND recio::e2e ${launcher} --program $<TARGET_FILE:${arg_TARGET}> --case ${index} ${case})
    endwhile()
    if(index EQUAL 0)
      message(FATAL_ERROR "recio_add_case_tests: ${case} holds no case")
    endif()
  endforeach()
endfunction()
