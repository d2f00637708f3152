// A sink that records what the fix reports, and alerts built directly. No
// system calls: the native tests with a fake machine use it as the Wine tests do.
#pragma once

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "remedy/remedy_sink.h"
#include "scan/alert_list.h"

namespace norvane::testing {

// Lines with their time in the system's long time format as "T".
inline std::string WithoutTime(const std::string& line) {
  static const std::regex time("^[0-9]{1,2}:[0-9]{2}:[0-9]{2}( ?[AaPp][Mm])?");
  return std::regex_replace(line, time, "T");
}

inline std::vector<std::string> WithoutTimes(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(WithoutTime(line));
  return out;
}

class RecordingRemedySink : public RemedySink {
 public:
  // Every report in order, as short texts ("log T: Cleaning x", "row 0 Cleaning...").
  std::vector<std::string> events;
  std::vector<std::string> logLines;
  std::map<int, std::string> rows;
  std::map<int, bool> unticked;
  bool answer = false;
  std::vector<std::string> boxes;  // "title|text"
  // Elapsed seconds at each StopElapsed.
  std::vector<double> stoppedAt;
  std::function<void()> onPump;

  void BeginWork() override { events.push_back("begin"); }
  void EndWork(bool fixAvailable) override { events.push_back(fixAvailable ? "end fix on" : "end fix off"); }
  void LogLine(const std::string& line) override {
    logLines.push_back(WithoutTime(line));
    events.push_back("log " + WithoutTime(line));
  }
  void StatusText(const std::string& text) override { events.push_back("status " + text); }
  bool IsRowTicked(int row) override { return !unticked.count(row); }
  void SetRowText(int row, const std::string& text) override {
    rows[row] = text;
    events.push_back("row " + std::to_string(row) + " " + text);
  }
  void UntickRow(int row) override {
    unticked[row] = true;
    events.push_back("untick " + std::to_string(row));
  }
  void ShowInformation(const std::string& text, const std::string& title) override { Box("info", title, text); }
  void ShowError(const std::string& text, const std::string& title) override { Box("error", title, text); }
  bool AskYesNo(const std::string& text, const std::string& title) override {
    Box("ask", title, text);
    return answer;
  }
  void PumpMessages() override {
    ++pumps;
    if (onPump) onPump();
  }
  // The fix's count at each stop of its retry clock.
  void StopElapsed(double seconds) override { stoppedAt.push_back(seconds); }

  int pumps = 0;

 private:
  void Box(const char* kind, const std::string& title, const std::string& text) {
    boxes.push_back(title + "|" + text);
    events.push_back(std::string(kind) + " " + title + "|" + text);
  }
};

enum AlertKind { kPrimary, kFolder, kSubfolder, kInFolder, kFullScanCopy };

inline TFileList MakeAlert(const std::string& path, const std::string& name, int row, AlertKind kind = kPrimary) {
  TFileList alert;
  alert.Path = path;
  alert.VirusName = name;
  alert.Row = row;
  alert.IsFolder = kind == kFolder;
  alert.IsSubfolder = kind == kSubfolder;
  alert.InFolder = kind == kInFolder;
  alert.FromFullScan = kind == kFullScanCopy;
  return alert;
}

}  // namespace norvane::testing
