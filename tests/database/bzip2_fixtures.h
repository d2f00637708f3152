// bzip2 streams for tests, made with libbz2 as nvdb makes them.
#pragma once

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace norvane::testing {

// The whole text in one stream; blockSize100k 1 makes a block of every 100k.
inline std::vector<std::uint8_t> Bzip2Compress(const std::vector<std::uint8_t>& plain, int blockSize100k = 9) {
  unsigned int capacity = static_cast<unsigned int>(plain.size() + plain.size() / 100 + 600);
  std::vector<std::uint8_t> out(capacity);
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &capacity,
                                     reinterpret_cast<char*>(const_cast<std::uint8_t*>(plain.data())),
                                     static_cast<unsigned int>(plain.size()), blockSize100k, 0, 0),
            BZ_OK);
  out.resize(capacity);
  return out;
}

}  // namespace norvane::testing
