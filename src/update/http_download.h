// One HTTP download at a time into a file: an HTTP/1.0 GET through WinINet on a
// background thread, bypassing caches. Its progress, done and error events are
// delivered on the thread that made the object, through a message-only window,
// so handlers may touch windows; a download's wait keeps pumping messages.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace norvane {

inline constexpr const char* kDownloadAgent = "UtilMind HTTPGet";

class HttpDownload {
 public:
  HttpDownload();
  ~HttpDownload();
  HttpDownload(const HttpDownload&) = delete;
  HttpDownload& operator=(const HttpDownload&) = delete;

  // Without a content length a response counts as failed at once; with this off
  // it is read and then fails the length comparison unless it is empty.
  bool binaryData = true;

  // total is the announced content length (0 when none); a few times a second at most.
  std::function<void(std::uint64_t total, std::uint64_t received)> onProgress;
  // The whole content arrived and its length is the announced one.
  std::function<void(const std::string& file, std::uint64_t size)> onDone;
  // Anything else: no connection, a status other than 200, a short or long body,
  // a file that cannot be written. reason says which, in a few words.
  std::function<void(const std::string& reason)> onError;

  // Starts fetching url into file and returns at once. Ignored, answering false,
  // while a transfer runs.
  bool Start(const std::string& url, const std::string& file);
  // Starts and returns once the done or error handler has run, processing window
  // messages meanwhile. False when a transfer was already running.
  bool StartAndWait(const std::string& url, const std::string& file);
  // Stops a running transfer: no done or error event follows. The file may be
  // left partly written.
  void Abort();
  bool Running() const { return running_; }

 private:
  struct Event {
    enum Kind { kProgress, kDone, kError } kind;
    std::uint64_t total = 0, received = 0;
    std::string text;
  };
  void Transfer(std::string url, std::string file, bool binaryData, std::uint64_t generation);
  void Post(Event event, std::uint64_t generation);
  void DeliverEvents();
  void JoinWorker();
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);

  HWND window_ = nullptr;
  std::thread worker_;
  std::atomic<bool> running_{false};
  std::atomic<bool> aborted_{false};
  // Events of a transfer that was aborted are dropped: each start is a generation.
  std::atomic<std::uint64_t> generation_{0};
  std::mutex mutex_;
  std::deque<std::pair<std::uint64_t, Event>> events_;
};

}  // namespace norvane
