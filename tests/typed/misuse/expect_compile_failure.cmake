# Compiles SOURCE with -DMISUSE=CASE and passes when that fails with a diagnostic matching
# EXPECT, or, for EXPECT "compiles", when it succeeds. Arguments: COMPILER, SOURCE, INCLUDE,
# CASE, EXPECT.
execute_process(
  COMMAND ${COMPILER} -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I${INCLUDE} -DMISUSE=${CASE} ${SOURCE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "case ${CASE} must compile:\n${output}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "case ${CASE} compiled, but must not")
elseif(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "case ${CASE} failed without the message \"${EXPECT}\":\n${output}")
endif()
