// The lock that every program working on one quarantine takes for each change
// of it: norvane.exe, nvscan.exe, or a second copy of either. A named mutex made
// from the quarantine folder's path, so that programs on the same folder share
// it, and that the system releases when its holder dies.
#pragma once

#include <string>

#include "platform/unique_handle.h"
#include "quarantine/quarantine_files.h"

namespace norvane {

class QuarantineLock {
 public:
  // Waits for the lock of folder, letting between run while it waits, and gives
  // up after a bound (another program may be copying a large file).
  QuarantineLock(const std::string& folder, const quarantine_io::BetweenBlocks& between);
  ~QuarantineLock();
  QuarantineLock(const QuarantineLock&) = delete;
  QuarantineLock& operator=(const QuarantineLock&) = delete;

  bool Held() const { return held_; }

  // The mutex name of a folder: the same for every spelling of its path that
  // differs only in letter case, the form of its separators or a trailing one.
  static std::string NameFor(const std::string& folder);

 private:
  UniqueKernelHandle mutex_;
  bool held_ = false;
};

}  // namespace norvane
