#include "quarantine/quarantine_lock.h"

#include <windows.h>

#include "scan/md5_text.h"

namespace norvane {
namespace {

// Long enough for another program's copy of a large file, short enough that a
// hung holder does not hang the caller for good.
constexpr DWORD kWaitSliceMilliseconds = 100;
constexpr int kWaitSlices = 600;

std::string FullPath(const std::string& path) {
  char buffer[MAX_PATH * 4];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  return length == 0 || length >= sizeof buffer ? path : std::string(buffer, length);
}

}  // namespace

std::string QuarantineLock::NameFor(const std::string& folder) {
  std::string path = FullPath(folder);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  while (path.size() > 1 && path.back() == '\\') path.pop_back();
  CharUpperBuffA(path.data(), static_cast<DWORD>(path.size()));
  // Mutex names may not hold backslashes and are bounded in length: the
  // path's digest stands for it.
  return "Local\\NorvaneQuarantine." + Md5TextOf(path);
}

QuarantineLock::QuarantineLock(const std::string& folder, const quarantine_io::BetweenBlocks& between)
    : mutex_(CreateMutexA(nullptr, FALSE, NameFor(folder).c_str())) {
  if (!mutex_) return;
  for (int slice = 0; slice < kWaitSlices && !held_; ++slice) {
    if (slice > 0 && between) between();
    // An abandoned mutex is ours now: its holder died, and the index it may
    // have been writing is replaced in one step, so it is whole either way.
    const DWORD waited = WaitForSingleObject(mutex_.Get(), kWaitSliceMilliseconds);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
}

QuarantineLock::~QuarantineLock() {
  if (held_) ReleaseMutex(mutex_.Get());
}

}  // namespace norvane
