// An MD5 that hashes on a thread of its own, so that the caller's own work on
// the same bytes (coding them, writing them) runs beside it on another core.
// Feed copies the bytes and returns; they are hashed a batch at a time while
// the caller goes on. Less than one batch in all is hashed by FinishText on
// the caller's thread, so small inputs start no thread. One caller thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scan/md5_text.h"

namespace norvane {

class BackgroundMd5Digest {
 public:
  static constexpr std::size_t kBatchSize = 1u << 20;

  BackgroundMd5Digest();
  ~BackgroundMd5Digest();
  BackgroundMd5Digest(const BackgroundMd5Digest&) = delete;
  BackgroundMd5Digest& operator=(const BackgroundMd5Digest&) = delete;

  void Feed(const void* data, std::size_t size);
  // The text of everything fed so far; the digest cannot be fed afterwards.
  std::string FinishText();

 private:
  // Gives the filled batch to the worker once it is done with the last one.
  void HandOver();
  void WaitUntilIdle(std::unique_lock<std::mutex>& lock);
  void Stop();
  void Work();

  std::vector<std::uint8_t> filling_;   // the caller's
  std::vector<std::uint8_t> hashing_;   // the worker's while busy_
  Md5Digest digest_;                    // the worker's while it runs
  std::mutex mutex_;
  std::condition_variable changed_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace norvane
