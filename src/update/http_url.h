// An http address split for WinINet: host, port (80 when none is named) and path.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <string>

namespace norvane {

struct UrlParts {
  std::string host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  std::string path;   // with the query, if any
};

// False for anything but an http address with a host.
bool CrackUrl(const std::string& url, UrlParts& parts);

}  // namespace norvane
