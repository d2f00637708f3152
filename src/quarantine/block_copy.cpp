#include "quarantine/block_copy.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/slim_lock.h"
#include "platform/unique_handle.h"
#include "quarantine/background_flush.h"
#include "quarantine/cost_timer.h"

namespace norvane::quarantine_io {
namespace {

// ReadFile may return less than asked before the end; keep reading so that
// only the last transfer of the file is short.
bool ReadFull(HANDLE file, std::uint8_t* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    DWORD n = 0;
    if (!ReadFile(file, buffer + got, static_cast<DWORD>(size - got), &n, nullptr)) return false;
    if (n == 0) break;
    got += n;
  }
  return true;
}

bool WriteAll(HANDLE file, const std::uint8_t* data, std::size_t size) {
  DWORD written = 0;
  return size == 0 || (WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size);
}

// One transfer as it goes round: read by the I/O side, filtered by the caller,
// written by the I/O side, then free to be read into again.
struct Transfer {
  enum class State { Free, Read, Filtered };
  // Not zeroed: a small file touches only the pages it needs.
  std::unique_ptr<std::uint8_t[]> bytes{new std::uint8_t[kCopyTransferSize]};
  std::size_t size = 0;
  State state = State::Free;
};

// The transfers of one copy and the thread that reads and writes them. Four:
// one being filtered, one written, and two read ahead, so that a slow read or a
// moment without the processor on the copy's thread does not hold up the caller.
// Transfers are read, filtered and written in file order.
class TransferRing {
 public:
  // Without a thread (a small file, or none to be had) the caller's thread
  // does the reading and writing too.
  TransferRing(HANDLE in, HANDLE out, BackgroundFlush& flush, const CopyObservers& observers, bool withThread,
               BlockCopyCosts* costs)
      : in_(in), out_(out), flush_(flush), observers_(observers), costs_(costs) {
    if (!withThread) return;
    try {
      worker_ = std::thread(&TransferRing::Work, this);
    } catch (const std::system_error&) {
      // No thread to be had: the same copy, on the caller's thread.
    }
  }

  ~TransferRing() { Stop(); }
  TransferRing(const TransferRing&) = delete;
  TransferRing& operator=(const TransferRing&) = delete;

  // The next transfer in file order, read and ready for the filter; nullptr
  // once reading or writing has failed or the source has ended. A transfer
  // shorter than kCopyTransferSize is the last.
  Transfer* NextRead() {
    std::unique_lock<SlimLock> lock = Lock();
    const auto ready = [&] { return failure_ || At(toFilter_).state == Transfer::State::Read || AllRead(); };
    if (worker_.joinable()) {
      if (!ready()) {
        CostTimer waiting(costs_, &BlockCopyCosts::waitingForReads);
        if (costs_) ++costs_->callerWaits;
        changed_.Wait(lock, ready);
      }
    } else {
      while (!ready() && DoDueIo(lock)) {
      }
    }
    if (failure_ || At(toFilter_).state != Transfer::State::Read) return nullptr;
    return &At(toFilter_++);
  }

  // Hands back the transfer NextRead gave, filtered, for writing.
  void Filtered(Transfer& transfer) {
    CostTimer handing(costs_, &BlockCopyCosts::handingBack);
    std::unique_lock<SlimLock> lock = Lock();
    transfer.state = Transfer::State::Filtered;
    if (worker_.joinable()) {
      lock.unlock();
      changed_.WakeAll();
    } else {
      DoDueIo(lock);
    }
  }

  // Waits until every filtered transfer is written and stops the I/O side.
  BlockCopyResult Finish() {
    {
      std::unique_lock<SlimLock> lock(lock_);
      const auto written = [&] { return failure_ || toWrite_ == toFilter_; };
      CostTimer waiting(costs_, &BlockCopyCosts::waitingForWrites);
      if (worker_.joinable()) {
        changed_.Wait(lock, written);
      } else {
        while (!written() && DoDueIo(lock)) {
        }
      }
    }
    Stop();
    return failure_ ? *failure_ : BlockCopyResult::Copied;
  }

 private:
  static constexpr std::size_t kTransfers = 4;

  // The caller's lock, timed: the copy's thread holds it only between its steps.
  std::unique_lock<SlimLock> Lock() {
    CostTimer locking(costs_, &BlockCopyCosts::locking);
    return std::unique_lock<SlimLock>(lock_);
  }

  Transfer& At(std::size_t position) { return transfers_[position % kTransfers]; }
  bool AllRead() const { return sourceEnded_ && toFilter_ == toRead_; }
  bool CanWrite() { return !failure_ && At(toWrite_).state == Transfer::State::Filtered; }
  bool CanRead() { return !failure_ && !sourceEnded_ && At(toRead_).state == Transfer::State::Free; }

  // Writes the oldest filtered transfer, or else reads into the next free one;
  // false when neither is due. Called with the lock held, which it lets go of
  // while it reads or writes.
  bool DoDueIo(std::unique_lock<SlimLock>& lock) {
    // Writing first: it frees a transfer for the next read.
    if (CanWrite()) {
      Transfer& transfer = At(toWrite_);
      lock.unlock();
      const bool written = Show(observers_.asWritten, transfer, &BlockCopyCosts::showingAsWritten) &&
                           Write(transfer);
      lock.lock();
      transfer.state = Transfer::State::Free;
      ++toWrite_;
      if (!written) failure_ = BlockCopyResult::DestinationUnwritable;
      return true;
    }
    if (CanRead()) {
      Transfer& transfer = At(toRead_);
      lock.unlock();
      const bool read = Read(transfer) && Show(observers_.asRead, transfer, &BlockCopyCosts::showingAsRead);
      lock.lock();
      transfer.state = Transfer::State::Read;
      ++toRead_;
      if (transfer.size < kCopyTransferSize) sourceEnded_ = true;
      if (!read) failure_ = BlockCopyResult::SourceUnreadable;
      return true;
    }
    return false;
  }

  bool Read(Transfer& transfer) {
    CostTimer reading(costs_, &BlockCopyCosts::reading);
    if (costs_) ++costs_->transfers;
    return ReadFull(in_, transfer.bytes.get(), kCopyTransferSize, transfer.size);
  }

  bool Write(const Transfer& transfer) {
    CostTimer writing(costs_, &BlockCopyCosts::writing);
    if (!WriteAll(out_, transfer.bytes.get(), transfer.size)) return false;
    flush_.Written(transfer.size);
    return true;
  }

  // An observer that throws on this thread would end the program: its
  // failure fails the copy instead.
  bool Show(const TransferObserver& observer, const Transfer& transfer, double BlockCopyCosts::*cost) {
    if (!observer || transfer.size == 0) return true;
    CostTimer showing(costs_, cost);
    try {
      observer(transfer.bytes.get(), transfer.size);
      return true;
    } catch (...) {
      return false;
    }
  }

  void Work() {
    std::unique_lock<SlimLock> lock(lock_);
    for (;;) {
      const auto due = [&] { return stopping_ || CanWrite() || CanRead(); };
      if (!due()) {
        CostTimer idle(costs_, &BlockCopyCosts::ioIdle);
        changed_.Wait(lock, due);
      }
      if (stopping_) return;
      DoDueIo(lock);
      lock.unlock();
      changed_.WakeAll();
      lock.lock();
    }
  }

  void Stop() {
    if (!worker_.joinable()) return;
    {
      std::lock_guard<SlimLock> lock(lock_);
      stopping_ = true;
    }
    changed_.WakeAll();
    worker_.join();
  }

  HANDLE in_;
  HANDLE out_;
  BackgroundFlush& flush_;
  const CopyObservers& observers_;
  BlockCopyCosts* costs_;
  Transfer transfers_[kTransfers];
  // Positions in the file, counted in transfers: the next to read, to filter, to write.
  std::size_t toRead_ = 0;
  std::size_t toFilter_ = 0;
  std::size_t toWrite_ = 0;
  bool sourceEnded_ = false;
  std::optional<BlockCopyResult> failure_;
  bool stopping_ = false;
  SlimLock lock_;
  SlimCondition changed_;
  std::thread worker_;
};

// 0 when the size cannot be had: the copy then runs on the caller's thread.
std::size_t SizeOf(HANDLE file) {
  LARGE_INTEGER size;
  return GetFileSizeEx(file, &size) ? static_cast<std::size_t>(size.QuadPart) : 0;
}

}  // namespace

BlockCopyResult CopyFileInBlocks(const std::string& source, const std::string& destination,
                                 const BlockFilter& filter, const BetweenBlocks& between,
                                 const CopyObservers& observers, const StepEnded& stepEnded,
                                 BlockCopyCosts* costs) {
  UniqueFileHandle in(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return BlockCopyResult::SourceUnreadable;
  UniqueFileHandle out(
      CreateFileA(destination.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return BlockCopyResult::DestinationUnwritable;

  BlockCopyResult result;
  {
    CostTimer whole(costs, &BlockCopyCosts::whole);
    // Files smaller than one transfer leave nothing to overlap, and files of
    // one flush's worth or less nothing to flush on the way.
    std::optional<CostTimer> starting(std::in_place, costs, &BlockCopyCosts::starting);
    const std::size_t size = SizeOf(in.Get());
    BackgroundFlush flush(out.Get(), kCopyFlushEvery, size > kCopyFlushEvery, costs);
    TransferRing ring(in.Get(), out.Get(), flush, observers, size >= kCopyTransferSize, costs);
    starting.reset();
    while (Transfer* transfer = ring.NextRead()) {
      {
        CostTimer filtering(costs, &BlockCopyCosts::filtering);
        // Block by block while the bytes are still in the processor's cache.
        for (std::size_t at = 0; at < transfer->size; at += kCopyBlockSize) {
          if (between) between();
          if (filter) filter(transfer->bytes.get() + at, std::min(kCopyBlockSize, transfer->size - at));
        }
      }
      const bool last = transfer->size < kCopyTransferSize;
      ring.Filtered(*transfer);
      if (last) break;
    }
    result = ring.Finish();
    if (stepEnded) stepEnded("read, code, write");
    // The caller deletes the original (add) or the stored copy (restore) next:
    // what was written must be on the disk first.
    if (result == BlockCopyResult::Copied && !flush.FlushRest()) result = BlockCopyResult::DestinationUnwritable;
  }
  out.Reset();
  if (result != BlockCopyResult::Copied) DeleteFileA(destination.c_str());
  return result;
}

}  // namespace norvane::quarantine_io
