// A presence test that answers one fixed value and keeps every path it was
// asked about: the exact test behind the listing-backed ones, in their tests.
#pragma once

#include <string>
#include <vector>

#include "scan/file_presence.h"

namespace norvane {

class CountingExact : public FilePresence {
 public:
  bool IsPresent(const std::string& path) override {
    asked.push_back(path);
    return answer;
  }
  std::vector<std::string> asked;
  bool answer = true;
};

}  // namespace norvane
