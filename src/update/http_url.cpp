#include "update/http_url.h"

namespace norvane {

bool CrackUrl(const std::string& url, UrlParts& parts) {
  char host[256] = {}, path[2048] = {}, extra[1024] = {};
  URL_COMPONENTSA c = {};
  c.dwStructSize = sizeof c;
  c.lpszHostName = host;
  c.dwHostNameLength = sizeof host;
  c.lpszUrlPath = path;
  c.dwUrlPathLength = sizeof path;
  c.lpszExtraInfo = extra;
  c.dwExtraInfoLength = sizeof extra;
  if (!InternetCrackUrlA(url.c_str(), 0, 0, &c) || c.nScheme != INTERNET_SCHEME_HTTP || !host[0]) return false;
  parts.host = host;
  // The base address may name a port (tests serve on loopback); 80 otherwise.
  parts.port = c.nPort ? c.nPort : INTERNET_DEFAULT_HTTP_PORT;
  parts.path = std::string(path[0] ? path : "/") + extra;
  return true;
}

}  // namespace norvane
