/*
 * Fetches one http address into a file on a worker thread and reports back on the thread that made
 * the object. Start launches Transfer, which puts progress, done and error events in a locked
 * queue and posts a message to a hidden window; WindowProc then has DeliverEvents run the
 * handlers. The owning thread must pump messages, which StartAndWait does itself. Abort raises the
 * generation, so events tagged with an older one are dropped. A worker is joined before the next
 * one starts and before the window goes.
 */
#include "update/http_download.h"

#include <wininet.h>

#include <chrono>
#include <vector>

#include "platform/unique_handle.h"
#include "update/http_url.h"
#include "ui/message_pump.h"

namespace norvane {
namespace {

constexpr UINT kEventsWaiting = WM_APP + 1;
constexpr const char* kWindowClass = "NorvaneHttpDownload";
constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr auto kProgressInterval = std::chrono::milliseconds(200);
constexpr DWORD kTimeoutMs = 30000;

void RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    return RegisterClassA(&wc) != 0;
  }();
  (void)registered;
}

// Reads a header as a plain decimal: "404" builds 4, 40, 404. False for a missing, empty or
// non-numeric one, and value is then not a result.
bool QueryNumber(HINTERNET request, DWORD info, std::uint64_t& value) {
  char text[32] = {};
  DWORD size = sizeof text - 1;
  if (!HttpQueryInfoA(request, info, text, &size, nullptr)) return false;
  value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  return size > 0;
}

}  // namespace

HttpDownload::HttpDownload() {
  RegisterWindowClass();
  window_ = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
  // The pointer is stored before the procedure is switched, so WindowProc can find it from its
  // first message on.
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HttpDownload::WindowProc));
}

HttpDownload::~HttpDownload() {
  // The worker posts to window_, so it must have ended before the window is destroyed; the join
  // may have to wait for a WinINet call to return.
  Abort();
  JoinWorker();
  if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK HttpDownload::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kEventsWaiting) {
    if (auto* self = reinterpret_cast<HttpDownload*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA))) {
      try {
        self->DeliverEvents();
      } catch (...) {
        // Nothing may escape a window procedure; the handlers word their own errors.
      }
    }
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void HttpDownload::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

bool HttpDownload::Start(const std::string& url, const std::string& file) {
  if (running_) return false;
  // An aborted worker may still be running. Joining it before aborted_ is cleared keeps it from
  // carrying on, and assigning over a joinable thread would terminate the program.
  JoinWorker();
  aborted_ = false;
  running_ = true;
  const std::uint64_t generation = ++generation_;
  worker_ = std::thread(&HttpDownload::Transfer, this, url, file, binaryData, generation);
  return true;
}

bool HttpDownload::StartAndWait(const std::string& url, const std::string& file) {
  if (!Start(url, file)) return false;
  // If a handler starts another transfer, running_ is on again but the generation has moved, which
  // ends this wait.
  const std::uint64_t generation = generation_;
  // running_ turns off only once the last event of this transfer was handled.
  while (running_ && generation_ == generation) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    ui::ProcessMessages();
  }
  return true;
}

void HttpDownload::Abort() {
  if (!running_) return;
  // The worker is not interrupted; it sees the flag before its next read.
  aborted_ = true;
  ++generation_;   // events already queued are dropped
  running_ = false;
}

void HttpDownload::Post(Event event, std::uint64_t generation) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.emplace_back(generation, std::move(event));
  }
  PostMessageA(window_, kEventsWaiting, 0, 0);
}

void HttpDownload::DeliverEvents() {
  for (;;) {
    std::pair<std::uint64_t, Event> next;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (events_.empty()) return;
      // Taken out and unlocked before its handler runs: a handler may abort and start again, which
      // joins a worker that may need this lock to finish.
      next = std::move(events_.front());
      events_.pop_front();
    }
    // A transfer started as generation 3 and then aborted leaves the counter at 4, so its queued
    // events stop here.
    if (next.first != generation_) continue;
    const Event& e = next.second;
    switch (e.kind) {
      case Event::kProgress:
        if (onProgress) onProgress(e.total, e.received);
        break;
      case Event::kDone:
      case Event::kError:
        // The transfer ends before its handler runs: a handler may start the next one.
        running_ = false;
        if (e.kind == Event::kDone) {
          if (onDone) onDone(e.text, e.received);
        } else if (onError) {
          onError(e.text);
        }
        break;
    }
  }
}

void HttpDownload::Transfer(std::string url, std::string file, bool binary, std::uint64_t generation) {
  auto fail = [&](const std::string& reason) { Post(Event{Event::kError, 0, 0, reason}, generation); };
  UrlParts parts;
  if (!CrackUrl(url, parts)) return fail("not an http address: " + url);

  UniqueInternetHandle session(InternetOpenA(kDownloadAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return fail("cannot open an internet session");
  DWORD timeout = kTimeoutMs;
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT})
    InternetSetOptionA(session.Get(), option, &timeout, sizeof timeout);
  UniqueInternetHandle connection(InternetConnectA(session.Get(), parts.host.c_str(), parts.port, nullptr, nullptr,
                                                   INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return fail("cannot connect to " + parts.host);
  const char* acceptTypes[] = {"*/*", nullptr};
  UniqueInternetHandle request(HttpOpenRequestA(
      connection.Get(), "GET", parts.path.c_str(), "HTTP/1.0", nullptr, acceptTypes,
      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI |
          INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTO_REDIRECT,
      0));
  if (!request || !HttpSendRequestA(request.Get(), nullptr, 0, nullptr, 0))
    return fail("cannot reach " + parts.host + ":" + std::to_string(parts.port));

  // Redirects are not followed, so a 302 fails here too; status stays 0 when the query itself
  // fails.
  std::uint64_t status = 0;
  if (!QueryNumber(request.Get(), HTTP_QUERY_STATUS_CODE, status) || status != 200)
    return fail("the server answered " + std::to_string(status) + " for " + parts.path);
  std::uint64_t total = 0;
  const bool haveLength = QueryNumber(request.Get(), HTTP_QUERY_CONTENT_LENGTH, total);
  if (!haveLength && binary) return fail("no content length for " + parts.path);

  // Opened only now, so an unreachable server or a refused request leaves an existing file
  // untouched.
  UniqueFileHandle out(
      CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return fail("cannot write " + file);

  std::vector<char> block(kBlockBytes);
  std::uint64_t received = 0;
  // Set one interval back so that the first block is reported at once.
  auto lastProgress = std::chrono::steady_clock::now() - kProgressInterval;
  for (;;) {
    if (aborted_) return;
    DWORD read = 0;
    if (!InternetReadFile(request.Get(), block.data(), static_cast<DWORD>(block.size()), &read))
      return fail("the transfer of " + parts.path + " broke off");
    if (read == 0) break;
    DWORD written = 0;
    if (!WriteFile(out.Get(), block.data(), read, &written, nullptr) || written != read)
      return fail("cannot write " + file);
    received += read;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastProgress >= kProgressInterval) {
      lastProgress = now;
      Post(Event{Event::kProgress, total, received, {}}, generation);
    }
  }
  // Closed before the done event, since its handler may move or delete the file and this handle
  // shares reading only.
  out.Reset();
  if (aborted_) return;
  // Not held back by the interval, so the final count is reported even right after another
  // progress event.
  Post(Event{Event::kProgress, total, received, {}}, generation);
  if (received != total)
    return fail("received " + std::to_string(received) + " of " + std::to_string(total) + " bytes of " + parts.path);
  Post(Event{Event::kDone, total, received, file}, generation);
}

}  // namespace norvane
