# The library's rooms depend one way: io includes edit and rt, never the other way, so no
# file of recio/edit or recio/rt includes a header of recio/io.
#   cmake -DLIBRARY=recio -P one_way_includes.cmake
get_filename_component(LIBRARY "${LIBRARY}" ABSOLUTE)
set(offenders "")
foreach(room edit rt)
  file(GLOB_RECURSE sources ${LIBRARY}/${room}/*.h ${LIBRARY}/${room}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"recio/io/")
    if(includes)
      file(RELATIVE_PATH name ${LIBRARY} ${source})
      list(APPEND offenders "${name}: ${includes}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "recio/edit and recio/rt include no header of recio/io:\n  ${listed}")
endif()
