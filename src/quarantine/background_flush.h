// Puts a file that is being written on the disk bit by bit, on a thread of its
// own, so that the writer goes on while the disk catches up and the last flush
// finds little left to wait for.
#pragma once

#include <windows.h>

#include <cstddef>
#include <thread>

#include "platform/slim_lock.h"
#include "quarantine/block_copy.h"

namespace norvane::quarantine_io {

class BackgroundFlush {
 public:
  // Flushes file whenever flushEvery bytes were written since the last flush
  // began. Without a thread (none to be had, or withThread false because the
  // file is too small to need one) the flushes on the way run in Written.
  BackgroundFlush(HANDLE file, std::size_t flushEvery, bool withThread, BlockCopyCosts* costs);
  ~BackgroundFlush() { Stop(); }
  BackgroundFlush(const BackgroundFlush&) = delete;
  BackgroundFlush& operator=(const BackgroundFlush&) = delete;

  // Told by the writer after each write; never waits for the disk.
  void Written(std::size_t bytes);

  // Waits for a flush under way, then flushes the rest on the caller's
  // thread. False when this or any flush before it failed.
  bool FlushRest();

 private:
  bool Flush();
  void Work();
  void Stop();

  HANDLE file_;
  std::size_t flushEvery_;
  BlockCopyCosts* costs_;
  std::size_t unflushed_ = 0;
  bool due_ = false;
  bool failed_ = false;
  bool stopping_ = false;
  SlimLock lock_;
  SlimCondition wake_;
  std::thread worker_;
};

}  // namespace norvane::quarantine_io
