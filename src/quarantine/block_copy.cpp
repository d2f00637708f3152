#include "quarantine/block_copy.h"

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/unique_handle.h"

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

// The transfers of one copy and the thread that reads and writes them. Three,
// so that one can be read while the caller filters the next and the one before
// is written. Transfers are read, filtered and written in file order.
class TransferRing {
 public:
  // Files smaller than one transfer leave nothing to overlap: the caller's
  // thread then does the reading and writing too, and no thread is started.
  TransferRing(HANDLE in, HANDLE out, const CopyObservers& observers, bool withThread)
      : in_(in), out_(out), observers_(observers) {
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
    std::unique_lock<std::mutex> lock(mutex_);
    const auto ready = [&] { return failure_ || At(toFilter_).state == Transfer::State::Read || AllRead(); };
    if (worker_.joinable()) {
      changed_.wait(lock, ready);
    } else {
      while (!ready() && DoDueIo(lock)) {
      }
    }
    if (failure_ || At(toFilter_).state != Transfer::State::Read) return nullptr;
    return &At(toFilter_++);
  }

  // Hands back the transfer NextRead gave, filtered, for writing.
  void Filtered(Transfer& transfer) {
    std::unique_lock<std::mutex> lock(mutex_);
    transfer.state = Transfer::State::Filtered;
    if (worker_.joinable()) {
      lock.unlock();
      changed_.notify_all();
    } else {
      DoDueIo(lock);
    }
  }

  // Waits until every filtered transfer is written and stops the I/O side.
  BlockCopyResult Finish() {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto written = [&] { return failure_ || toWrite_ == toFilter_; };
      if (worker_.joinable()) {
        changed_.wait(lock, written);
      } else {
        while (!written() && DoDueIo(lock)) {
        }
      }
    }
    Stop();
    return failure_ ? *failure_ : BlockCopyResult::Copied;
  }

 private:
  static constexpr std::size_t kTransfers = 3;
  static constexpr std::size_t kFlushEvery = 16 * kCopyTransferSize;

  Transfer& At(std::size_t position) { return transfers_[position % kTransfers]; }
  bool AllRead() const { return sourceEnded_ && toFilter_ == toRead_; }
  bool CanWrite() { return !failure_ && At(toWrite_).state == Transfer::State::Filtered; }
  bool CanRead() { return !failure_ && !sourceEnded_ && At(toRead_).state == Transfer::State::Free; }

  // Writes the oldest filtered transfer, or else reads into the next free one;
  // false when neither is due. Called with the lock held, which it lets go of
  // while it reads or writes.
  bool DoDueIo(std::unique_lock<std::mutex>& lock) {
    // Writing first: it frees a transfer for the next read.
    if (CanWrite()) {
      Transfer& transfer = At(toWrite_);
      lock.unlock();
      const bool written = Show(observers_.asWritten, transfer) &&
                           WriteAll(out_, transfer.bytes.get(), transfer.size) && FlushNowAndThen(transfer.size);
      lock.lock();
      transfer.state = Transfer::State::Free;
      ++toWrite_;
      if (!written) failure_ = BlockCopyResult::DestinationUnwritable;
      return true;
    }
    if (CanRead()) {
      Transfer& transfer = At(toRead_);
      lock.unlock();
      const bool read = ReadFull(in_, transfer.bytes.get(), kCopyTransferSize, transfer.size) &&
                        Show(observers_.asRead, transfer);
      lock.lock();
      transfer.state = Transfer::State::Read;
      ++toRead_;
      if (transfer.size < kCopyTransferSize) sourceEnded_ = true;
      if (!read) failure_ = BlockCopyResult::SourceUnreadable;
      return true;
    }
    return false;
  }

  // The copy is flushed at its end anyway; flushing now and then on the way
  // lets the disk write while the caller codes, so that little is left for
  // that last flush to wait for.
  bool FlushNowAndThen(std::size_t written) {
    unflushed_ += written;
    if (unflushed_ < kFlushEvery) return true;
    unflushed_ = 0;
    return FlushFileBuffers(out_) != 0;
  }

  // An observer that throws on this thread would end the program: its
  // failure fails the copy instead.
  static bool Show(const TransferObserver& observer, const Transfer& transfer) {
    if (!observer || transfer.size == 0) return true;
    try {
      observer(transfer.bytes.get(), transfer.size);
      return true;
    } catch (...) {
      return false;
    }
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopping_ || CanWrite() || CanRead(); });
      if (stopping_) return;
      DoDueIo(lock);
      lock.unlock();
      changed_.notify_all();
      lock.lock();
    }
  }

  void Stop() {
    if (!worker_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
  }

  HANDLE in_;
  HANDLE out_;
  const CopyObservers& observers_;
  Transfer transfers_[kTransfers];
  // Positions in the file, counted in transfers: the next to read, to filter, to write.
  std::size_t toRead_ = 0;
  std::size_t toFilter_ = 0;
  std::size_t toWrite_ = 0;
  bool sourceEnded_ = false;
  std::size_t unflushed_ = 0;  // the I/O side's
  std::optional<BlockCopyResult> failure_;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread worker_;
};

bool SmallerThanOneTransfer(HANDLE file) {
  LARGE_INTEGER size;
  return GetFileSizeEx(file, &size) && size.QuadPart < static_cast<LONGLONG>(kCopyTransferSize);
}

}  // namespace

BlockCopyResult CopyFileInBlocks(const std::string& source, const std::string& destination,
                                 const BlockFilter& filter, const BetweenBlocks& between,
                                 const CopyObservers& observers, const StepEnded& stepEnded) {
  UniqueFileHandle in(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return BlockCopyResult::SourceUnreadable;
  UniqueFileHandle out(
      CreateFileA(destination.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return BlockCopyResult::DestinationUnwritable;

  BlockCopyResult result;
  {
    TransferRing ring(in.Get(), out.Get(), observers, !SmallerThanOneTransfer(in.Get()));
    while (Transfer* transfer = ring.NextRead()) {
      // Block by block while the bytes are still in the processor's cache.
      for (std::size_t at = 0; at < transfer->size; at += kCopyBlockSize) {
        if (between) between();
        if (filter) filter(transfer->bytes.get() + at, std::min(kCopyBlockSize, transfer->size - at));
      }
      const bool last = transfer->size < kCopyTransferSize;
      ring.Filtered(*transfer);
      if (last) break;
    }
    result = ring.Finish();
  }
  if (stepEnded) stepEnded("read, code, write");
  // The caller deletes the original (add) or the stored copy (restore) next:
  // what was written must be on the disk first.
  if (result == BlockCopyResult::Copied && !FlushFileBuffers(out.Get())) result = BlockCopyResult::DestinationUnwritable;
  out.Reset();
  if (result != BlockCopyResult::Copied) DeleteFileA(destination.c_str());
  return result;
}

}  // namespace norvane::quarantine_io
