/*
 * Passes the fed bytes to a worker thread through two buffers: the caller fills one while the
 * worker hashes the other, and HandOver swaps them. busy_, guarded by mutex_, marks hashing_ and
 * digest_ as the worker's, and changed_ signals both ways. FinishText joins the worker before it
 * feeds the rest, so the bytes are hashed in order.
 */
#include "scan/background_md5.h"

#include <algorithm>
#include <system_error>

namespace norvane {

BackgroundMd5Digest::BackgroundMd5Digest() { filling_.reserve(kBatchSize); }

BackgroundMd5Digest::~BackgroundMd5Digest() { Stop(); }

void BackgroundMd5Digest::Feed(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const std::size_t n = std::min(size, kBatchSize - filling_.size());
    filling_.insert(filling_.end(), bytes, bytes + n);
    bytes += n;
    size -= n;
    if (filling_.size() == kBatchSize) HandOver();
  }
}

void BackgroundMd5Digest::HandOver() {
  if (!worker_.joinable()) {
    try {
      worker_ = std::thread(&BackgroundMd5Digest::Work, this);
    } catch (const std::system_error&) {
      // No thread to be had: the same digest, on this thread.
      digest_.Feed(filling_.data(), filling_.size());
      // worker_ is still not joinable, so the next full batch tries to start a thread again.
      filling_.clear();
      return;
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  WaitUntilIdle(lock);
  filling_.swap(hashing_);
  busy_ = true;
  lock.unlock();
  changed_.notify_all();
  filling_.clear();
  filling_.reserve(kBatchSize);
}

void BackgroundMd5Digest::WaitUntilIdle(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !busy_; });
}

void BackgroundMd5Digest::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;
    // Hashing runs unlocked; busy_ stays true meanwhile and keeps HandOver from swapping the
    // buffer away.
    lock.unlock();
    digest_.Feed(hashing_.data(), hashing_.size());
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

void BackgroundMd5Digest::Stop() {
  // No thread was started, or an earlier call joined it, as when the destructor follows
  // FinishText.
  if (!worker_.joinable()) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    WaitUntilIdle(lock);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

std::string BackgroundMd5Digest::FinishText() {
  Stop();
  // After 2,500,000 bytes, two batches of 1,048,576 went through HandOver and 402,848 bytes remain
  // here.
  digest_.Feed(filling_.data(), filling_.size());
  filling_.clear();
  return digest_.FinishText();
}

}  // namespace norvane
