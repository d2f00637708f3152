// Readable failure messages for listed startup values.
#pragma once

#include <ostream>

#include "systools/startup_baseline_file.h"

namespace norvane {

inline void PrintTo(const StartupF& value, std::ostream* out) {
  *out << "{" << value.rootCode << ", " << value.keyPath << ", \"" << value.valueName << "\", \"" << value.data
       << "\"}";
}

}  // namespace norvane
