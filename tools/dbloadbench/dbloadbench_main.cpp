// dbloadbench [records [rounds]]: loading a compressed threat database of that
// many generated records (100,000 by default) as the program loads files.dat,
// against libbz2 decompressing the same file's compressed stream alone, from
// memory into a buffer of the right size: the least any load must do. Rounds
// alternate between the two; medians. It also prints where the load's time
// goes, the decompression of the stream's blocks apart against the whole
// stream on one thread, and what reading the records costs the scan that walks
// them later (the load builds no records). Run it through scripts/bench-dbload, under Wine,
// where the program reads its files.
#include <bzlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_database.h"
#include "database/bzip2_blocks.h"
#include "database/bzip2_payload.h"
#include "database/data_file.h"
#include "database/database_layout.h"
#include "database/database_text.h"
#include "database/scrambler.h"
#include "database/threat_record.h"

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) throw std::runtime_error("cannot write " + path);
  std::fclose(file);
}

int Run(int records, int rounds) {
  const std::string text = BenchDatabaseText(MakeBenchPlan(records, {}));
  const std::vector<std::uint8_t> plain(text.begin(), text.end());
  const std::vector<std::uint8_t> compressed = CompressPlain(plain);
  const char* temp = std::getenv("TEMP");
  const std::string path = std::string(temp ? temp : ".") + "\\dbloadbench-files.dat";
  WriteFile(path, EncodePlainDataFile(compressed));

  std::vector<double> ours, floor, reads, unscrambles, decompressions, wholeStreams, layouts, recordWalks;
  std::vector<char> output(plain.size());
  int recordCount = 0;
  for (int round = -1; round < rounds; ++round) {   // round -1 warms the file cache
    DatabaseStream stream;
    auto start = Clock::now();
    LoadDataFile(stream, path);
    const double load = SecondsSince(start);
    if (stream.bytes != plain) throw std::runtime_error("the loaded text differs from the database");

    // The stream as it is in the file, decoded beforehand: libbz2's work alone.
    std::vector<std::uint8_t> payload = ReadDataFileBytes(path);
    DecodeBuffer(payload.data(), payload.size(), payload.data(), DataFileKey, payload.size());
    unsigned int outLength = static_cast<unsigned int>(output.size());
    start = Clock::now();
    const int rc = BZ2_bzBuffToBuffDecompress(output.data(), &outLength, reinterpret_cast<char*>(payload.data()),
                                              static_cast<unsigned int>(payload.size()), 0, 0);
    const double alone = SecondsSince(start);
    if (rc != BZ_OK || outLength != plain.size()) throw std::runtime_error("libbz2 could not decompress the file");

    // The load's steps one by one, as LoadDataFile takes them.
    start = Clock::now();
    std::vector<std::uint8_t> image = ReadDataFileBytes(path);
    const double read = SecondsSince(start);
    start = Clock::now();
    DecodeBuffer(image.data(), image.size(), image.data(), DataFileKey, image.size());
    const double unscramble = SecondsSince(start);
    std::vector<std::uint8_t> text;
    start = Clock::now();
    const std::string problem = DecompressStream(image, DecompressedSizeLimit(image.size()), text);
    const double decompression = SecondsSince(start);
    // The same stream decompressed whole on one thread, as it was before its
    // blocks were decompressed apart.
    std::vector<std::uint8_t> wholeText;
    start = Clock::now();
    const std::string wholeProblem = DecompressWholeStream(image, DecompressedSizeLimit(image.size()), wholeText);
    const double wholeStream = SecondsSince(start);
    if (!wholeProblem.empty() || wholeText != text) throw std::runtime_error("the whole stream gave another text");
    std::vector<std::uint8_t>().swap(wholeText);
    start = Clock::now();
    const bool whole = DatabaseLayoutProblem(text).empty();
    const double layout = SecondsSince(start);
    if (!problem.empty() || !whole) throw std::runtime_error("the database did not decompress whole");

    // What the scan's reader costs on top, without placeholders expanded.
    start = Clock::now();
    ThreatRecordReader reader(stream, SystemFolders{"C:\\windows", "C:\\windows\\system32", "C:\\Program Files"},
                              PlaceholderExpander());
    ThreatRecord record;
    while (reader.Next(record)) {
    }
    const double recordWalk = SecondsSince(start);
    recordCount = reader.RecordCount();
    if (round >= 0) {
      reads.push_back(read);
      unscrambles.push_back(unscramble);
      decompressions.push_back(decompression);
      wholeStreams.push_back(wholeStream);
      layouts.push_back(layout);
      recordWalks.push_back(recordWalk);
      ours.push_back(load);
      floor.push_back(alone);
    }
  }
  std::remove(path.c_str());

  const double oursMedian = MedianOf(ours), floorMedian = MedianOf(floor);
  std::printf("database:          %d records, %.1f MiB of text, %.1f MiB compressed\n", records,
              plain.size() / 1048576.0, compressed.size() / 1048576.0);
  std::printf("LoadDataFile:      %.3f s (median of %d)\n", oursMedian, rounds);
  std::printf("  of which:       file read %.4f s, unscramble %.4f s, decompress %.4f s, layout check %.5f s\n",
              MedianOf(reads), MedianOf(unscrambles), MedianOf(decompressions), MedianOf(layouts));
  const std::optional<Bzip2BlockMap> map = MapBzip2Blocks(compressed.data(), compressed.size());
  std::printf("  decompress:     %zu blocks on up to %u threads %.4f s; the whole stream on one %.4f s\n",
              map ? map->blockBits.size() : 0, std::thread::hardware_concurrency(), MedianOf(decompressions),
              MedianOf(wholeStreams));
  std::printf("libbz2 alone:      %.3f s (BZ2_bzBuffToBuffDecompress from memory, median of %d)\n", floorMedian, rounds);
  std::printf("records read:      %.3f s for %d records (by the scan, later; not part of the load)\n",
              MedianOf(recordWalks), recordCount);
  std::printf("ratio:             %.2f (target <= 1.1; best times %.3f and %.3f)\n", oursMedian / floorMedian,
              *std::min_element(ours.begin(), ours.end()), *std::min_element(floor.begin(), floor.end()));
  std::printf("bench-row: Database load, %s records|%.3f|%.3f|%.2f|<= 1.1\n",
              records == 100000 ? "100,000" : std::to_string(records).c_str(), oursMedian, floorMedian,
              oursMedian / floorMedian);
  return 0;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  try {
    return norvane::Run(records > 0 ? records : 100000, rounds > 0 ? rounds : 7);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dbloadbench: %s\n", e.what());
    return 2;
  }
}
