#pragma once
// Statements of different threads never interleave: a thread's first begin call takes the
// lock, waiting while another thread's statement is in progress, and the end of its last
// statement gives it back. A statement begun by the thread that holds the lock (one nested
// inside an item of its own statement) takes nothing.

#include <atomic>
#include <thread>

namespace recio {

class StatementLock {
 public:
  // Only the holder writes its own id here, so a relaxed read by any thread is exact about
  // whether that thread holds the lock.
  bool held_by(std::thread::id thread) const { return owner_.load(std::memory_order_relaxed) == thread; }

  // Takes the lock for the thread (the calling one), waiting while another holds it.
  void acquire(std::thread::id thread) {
    int free = 0;
    if (!state_.compare_exchange_strong(free, held, std::memory_order_acquire)) wait_and_acquire();
    owner_.store(thread, std::memory_order_relaxed);
  }

  void release() {
    owner_.store(std::thread::id{}, std::memory_order_relaxed);
    if (state_.exchange(0, std::memory_order_release) == held_with_waiters) state_.notify_one();
  }

 private:
  static constexpr int held = 1;
  static constexpr int held_with_waiters = 2;
  // Out of line: the uncontended path is one compare-exchange.
  [[gnu::noinline]] void wait_and_acquire();

  std::atomic<int> state_{0};  // 0 free, held, or held_with_waiters
  std::atomic<std::thread::id> owner_{};
};

}  // namespace recio
