/*
 * Sends one body with a blocking WinINet POST and reads the answer to its end, processing no
 * window messages meanwhile. The steps build on each other: session, timeouts, connection,
 * request, then the read loop. The handle objects close what was opened on every way out, and
 * reason is written only when the result is false.
 */
#include "update/http_post.h"

#include "platform/unique_handle.h"
#include "update/http_download.h"
#include "update/http_url.h"

namespace norvane {
namespace {
constexpr DWORD kTimeoutMs = 30000;
}

bool HttpPost(const std::string& url, const std::string& contentType, const std::string& body, std::string& reason) {
  UrlParts parts;
  if (!CrackUrl(url, parts)) {
    reason = "not an http address: " + url;
    return false;
  }
  UniqueInternetHandle session(InternetOpenA(kDownloadAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) {
    reason = "cannot open an internet session";
    return false;
  }
  DWORD timeout = kTimeoutMs;
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT})
    InternetSetOptionA(session.Get(), option, &timeout, sizeof timeout);
  UniqueInternetHandle connection(InternetConnectA(session.Get(), parts.host.c_str(), parts.port, nullptr, nullptr,
                                                   INTERNET_SERVICE_HTTP, 0, 0));
  const char* acceptTypes[] = {"*/*", nullptr};
  // A failed connection yields a null request here, so both failures end in the one message below.
  UniqueInternetHandle request(
      connection ? HttpOpenRequestA(connection.Get(), "POST", parts.path.c_str(), "HTTP/1.0", nullptr, acceptTypes,
                                    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                                        INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTO_REDIRECT,
                                    0)
                 : nullptr);
  const std::string headers = "Content-Type: " + contentType + "\r\n";
  // The cast is there because the parameter is a non-const pointer; WinINet only reads the body.
  if (!request || !HttpSendRequestA(request.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                                    const_cast<char*>(body.data()), static_cast<DWORD>(body.size()))) {
    reason = "cannot reach " + parts.host + ":" + std::to_string(parts.port);
    return false;
  }
  char block[4096];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request.Get(), block, sizeof block, &read)) {
      reason = "the answer from " + parts.host + " broke off";
      return false;
    }
    // A successful read of zero bytes marks the end of the answer, whose content is dropped; a
    // status such as 500 still gives true.
    if (read == 0) return true;
  }
}

}  // namespace norvane
