// Adds the time of its life to one entry of a copy's costs, when they are
// asked for (a benchmark's split).
#pragma once

#include <chrono>

#include "quarantine/block_copy.h"

namespace norvane::quarantine_io {

class CostTimer {
 public:
  CostTimer(BlockCopyCosts* costs, double BlockCopyCosts::*entry) : costs_(costs), entry_(entry) {
    if (costs_) start_ = std::chrono::steady_clock::now();
  }
  ~CostTimer() {
    if (costs_) costs_->*entry_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  CostTimer(const CostTimer&) = delete;
  CostTimer& operator=(const CostTimer&) = delete;

 private:
  BlockCopyCosts* costs_;
  double BlockCopyCosts::*entry_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace norvane::quarantine_io
