// One HTTP/1.0 POST through WinINet on the calling thread: sends the body, reads
// the whole response and returns. The response's status is not examined.
#pragma once

#include <string>

namespace norvane {

// False, with reason in a few words, when the address is not http or the
// connection or the request fails.
bool HttpPost(const std::string& url, const std::string& contentType, const std::string& body, std::string& reason);

}  // namespace norvane
