#pragma once
// The arrays a run allocated (allocate_integer_array), which live until the run ends.

namespace recio {

// Frees the storage of every array allocated since the run began and makes each array
// unallocated again, as it was before: the end of a run that returns its status, so that
// the next run allocates them afresh. Every such array must still exist (a static variable,
// as a program's variables are).
void release_arrays_of_run();

}  // namespace recio
