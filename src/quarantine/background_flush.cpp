#include "quarantine/background_flush.h"

#include <system_error>

#include "quarantine/cost_timer.h"

namespace norvane::quarantine_io {

BackgroundFlush::BackgroundFlush(HANDLE file, std::size_t flushEvery, bool withThread, BlockCopyCosts* costs)
    : file_(file), flushEvery_(flushEvery), costs_(costs) {
  if (!withThread) return;
  try {
    worker_ = std::thread(&BackgroundFlush::Work, this);
  } catch (const std::system_error&) {
    // No thread to be had: the same flushes, in Written.
  }
}

void BackgroundFlush::Written(std::size_t bytes) {
  std::unique_lock<SlimLock> lock(lock_);
  unflushed_ += bytes;
  if (unflushed_ < flushEvery_) return;
  if (!worker_.joinable()) {
    unflushed_ = 0;
    if (!Flush()) failed_ = true;
    return;
  }
  // A flush under way goes on; the thread starts the next one when it ends.
  due_ = true;
  lock.unlock();
  wake_.WakeOne();
}

bool BackgroundFlush::FlushRest() {
  CostTimer flushing(costs_, &BlockCopyCosts::finalFlush);
  Stop();
  const bool flushed = FlushFileBuffers(file_) != 0;
  return flushed && !failed_;
}

bool BackgroundFlush::Flush() {
  CostTimer flushing(costs_, &BlockCopyCosts::flushingAlong);
  if (costs_) ++costs_->flushesAlong;
  return FlushFileBuffers(file_) != 0;
}

void BackgroundFlush::Work() {
  std::unique_lock<SlimLock> lock(lock_);
  for (;;) {
    wake_.Wait(lock, [&] { return stopping_ || due_; });
    if (stopping_) return;
    due_ = false;
    // Counted from the start of the flush: what is written meanwhile may or
    // may not be in it, so it is left for the next one.
    unflushed_ = 0;
    lock.unlock();
    const bool flushed = Flush();
    lock.lock();
    if (!flushed) failed_ = true;
  }
}

void BackgroundFlush::Stop() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard<SlimLock> lock(lock_);
    stopping_ = true;
  }
  wake_.WakeOne();
  worker_.join();
}

}  // namespace norvane::quarantine_io
