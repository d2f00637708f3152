// The compressed payload of a data file: one whole bzip2 stream, read with a
// bound on what it may grow to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

// Whether the payload opens as a bzip2 stream does: "BZh", a block size digit,
// then the mark of a block or of the stream's end.
bool IsBzip2Stream(const std::vector<std::uint8_t>& payload);

// How large the text of a compressed payload may be: 100 times the payload,
// and never over 512 MiB. Real databases stay far below; a small hostile file
// cannot make the program take gigabytes.
std::size_t DecompressedSizeLimit(std::size_t compressedBytes);

// Decompresses one whole bzip2 stream into output. Answers an empty text when
// the stream came to its end with nothing after it, within limit bytes of
// output; otherwise what went wrong (output then holds no usable text).
std::string DecompressWholeStream(const std::vector<std::uint8_t>& compressed, std::size_t limit,
                                  std::vector<std::uint8_t>& output);

// Decompresses the stream's blocks apart, on up to threads threads (the
// caller's among them), each block made a stream of its own, and joins their
// texts in order. Answers true only for a stream that DecompressWholeStream
// takes with the same text; false (output then empty) when it refuses, on any
// doubt, and then only the whole stream's decompression can say what is wrong.
bool DecompressBlocksOnThreads(const std::vector<std::uint8_t>& compressed, std::size_t limit, std::size_t threads,
                               std::vector<std::uint8_t>& output);

// What a data file's payload is decompressed with: its blocks on two threads
// when the machine has two cores or more, the stream several blocks and it is
// large enough to gain from it; otherwise, or when that refuses, the whole
// stream on the caller's thread, whose answer and error texts this gives.
std::string DecompressStream(const std::vector<std::uint8_t>& compressed, std::size_t limit,
                             std::vector<std::uint8_t>& output);

}  // namespace norvane
