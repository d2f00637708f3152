#include "scan/full_scan.h"

#include "base/message_slots.h"
#include "base/message_texts.h"

namespace norvane {

std::vector<std::string> ParseDriveList(const std::string& text) {
  std::vector<std::string> roots;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) roots.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return roots;
}

std::string MakeDriveList(const std::vector<std::string>& roots) {
  std::string text;
  for (const std::string& root : roots) text += root + ";";
  return text;
}

FullScan::FullScan(ScanState& state, const MessageTexts& texts, FullScanMachine& machine, FullScanSink& sink)
    : state_(state), texts_(texts), machine_(machine), sink_(sink) {}

// Not walking yet: the summary of an empty drive list.
FullScanSummary FullScan::Run(const FullScanOptions& /*options*/) {
  using namespace message_slots;
  sink_.BeginFullScan();
  FullScanSummary summary;
  summary.aborted = state_.abortRequested;
  summary.foundCount = state_.foundCount;
  summary.statusText = texts_[summary.aborted ? kScanAborted : kScanFinished];
  sink_.EndOfFullScan(summary);
  return summary;
}

}  // namespace norvane
