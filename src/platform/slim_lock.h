// A lock and a condition for threads that hand work to each other many times a
// second, on the system's slim reader/writer lock and condition variable.
// Under Wine these wait and wake through the kernel's futexes, with no trip to
// the server; and waking a thread never waits for it to run, whereas the
// runtime's std::condition_variable makes the next wait or wake of the waker
// wait until the woken thread has been scheduled (costly on a busy machine).
#pragma once

#include <windows.h>

#include <mutex>

namespace norvane {

// Usable with std::unique_lock and std::lock_guard.
class SlimLock {
 public:
  SlimLock() = default;
  SlimLock(const SlimLock&) = delete;
  SlimLock& operator=(const SlimLock&) = delete;
  void lock() { AcquireSRWLockExclusive(&lock_); }
  void unlock() { ReleaseSRWLockExclusive(&lock_); }

 private:
  friend class SlimCondition;
  SRWLOCK lock_ = SRWLOCK_INIT;
};

class SlimCondition {
 public:
  SlimCondition() = default;
  SlimCondition(const SlimCondition&) = delete;
  SlimCondition& operator=(const SlimCondition&) = delete;

  // Waits, the lock let go meanwhile, until done() holds.
  template <typename Done>
  void Wait(std::unique_lock<SlimLock>& lock, Done done) {
    while (!done()) SleepConditionVariableSRW(&condition_, &lock.mutex()->lock_, INFINITE, 0);
  }
  void WakeOne() { WakeConditionVariable(&condition_); }
  void WakeAll() { WakeAllConditionVariable(&condition_); }

 private:
  CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};

}  // namespace norvane
