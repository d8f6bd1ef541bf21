# Sourced by the scripts: how many jobs a build and a test run use. CMAKE_BUILD_PARALLEL_LEVEL
# (cmake --build) and CTEST_PARALLEL_LEVEL (ctest) are taken from the environment when set, and
# default to the number of processors.
processors=$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 1)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$processors}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$processors}
