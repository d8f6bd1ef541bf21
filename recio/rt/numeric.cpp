// The numeric intrinsics of the programs, the conversion of a real to an integer, and the
// allocation of integer arrays.

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "recio/platform/floating_point.h"
#include "recio/recio.h"
#include "recio/rt/run_arrays.h"
#include "recio/rt/run_time_error.h"

namespace recio {
namespace {

// The arrays allocated in this run, released when a run that returns its status ends. Threads
// may allocate at the same time: the list has a lock of its own.
struct RunArrays {
  std::mutex lock;
  std::vector<IntegerArray*> arrays;
};

RunArrays& arrays_of_run() {
  static RunArrays run_arrays;
  return run_arrays;
}

// Math-library error kinds that end the program, with their numbers.
struct MathLibraryError {
  int exception;
  int32_t number;
  const char* kind;
};

constexpr MathLibraryError reported_errors[] = {
    {FE_INVALID, 6201, "DOMAIN"},
    {FE_DIVBYZERO, 6202, "SING"},
    {FE_OVERFLOW, 6203, "OVERFLOW"},
};

// Runs a math-library routine with the traps held off, then reports the error it signalled,
// if any, under its display name. Underflow and loss of precision are not reported. A NaN
// made from arguments that are numbers is a domain error also when the library's routine
// gave it without raising the flag (some math libraries do).
template <typename Routine>
double call_math_routine(const char* display_name, Routine routine, bool arguments_are_numbers = false) {
  double result;
  int raised;
  {
    platform::TrapsHeld held;
    std::feclearexcept(FE_ALL_EXCEPT);
    result = routine();
    raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  }
  if (arguments_are_numbers && std::isnan(result)) raised |= FE_INVALID;
  for (const MathLibraryError& error : reported_errors) {
    if ((raised & error.exception) != 0) {
      std::string message = std::string(display_name) + ": " + error.kind + " error";
      raise_run_time_error(error.number, ErrorLabel::math, {}, message);
    }
  }
  return result;
}

constexpr double two_to_63 = 9223372036854775808.0;

}  // namespace

double real_power(double x, double y) {
  return call_math_routine("**", [=] { return std::pow(x, y); }, !std::isnan(x) && !std::isnan(y));
}

double degree_cosine(float degrees) {
  const double x = degrees;
  const double r = call_math_routine("mod", [=] { return std::fmod(x, 360.0); });
  if (r == 0.0) return 1.0;
  if (r == 90.0) return 0.0;
  if (r == 180.0) return -1.0;
  if (r == 270.0) return 0.0;
  return call_math_routine("cos", [=] { return std::cos((r * std::numbers::pi) / 180.0); });
}

int32_t real_to_integer(double value) {
  // The same report as the trapped conversion of the hardware: an invalid operation.
  if (!(value >= -two_to_63 && value < two_to_63)) raise_run_time_error(6101, ErrorLabel::math);
  const int64_t truncated = static_cast<int64_t>(value);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(truncated)));
}

void index_outside_bounds() { raise_run_time_error(6600, ErrorLabel::generic); }

void allocate_integer_array(IntegerArray& array, int32_t n) {
  if (array.allocated) raise_run_time_error(6316, ErrorLabel::generic);
  array.lower_bound = 1;
  array.extent = n >= 1 ? n : 0;
  array.element_size = 4;
  // An empty array still gets a place of its own, so that it counts as allocated.
  const size_t bytes = static_cast<size_t>(array.extent) * sizeof(int32_t);
  void* storage = std::malloc(bytes > 0 ? bytes : 1);
  if (storage == nullptr) raise_run_time_error(6772, ErrorLabel::generic);
  try {
    RunArrays& run_arrays = arrays_of_run();
    const std::lock_guard<std::mutex> held(run_arrays.lock);
    run_arrays.arrays.push_back(&array);
  } catch (const std::bad_alloc&) {
    std::free(storage);
    raise_run_time_error(6772, ErrorLabel::generic);
  }
  array.storage = static_cast<int32_t*>(storage);
  array.allocated = true;
}

void release_arrays_of_run() {
  RunArrays& run_arrays = arrays_of_run();
  const std::lock_guard<std::mutex> held(run_arrays.lock);
  for (IntegerArray* array : run_arrays.arrays) {
    std::free(array->storage);
    *array = IntegerArray{};
  }
  run_arrays.arrays.clear();
}

}  // namespace recio
