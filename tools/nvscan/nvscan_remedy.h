// What nvscan does after the scan when asked: --quarantine copies the alerted
// files into the quarantine beside nvscan.exe, --fix cleans them. Nobody is
// asked anything: every alert counts as ticked, questions are answered No, and
// message boxes become printed lines.
#pragma once

#include <cstdio>
#include <string>

#include "remedy/remedy_sink.h"

namespace norvane {

class MessageTexts;
struct ScanState;

// Prints the log lines and boxes of the fix and the quarantine as they come.
class ConsoleRemedySink : public RemedySink {
 public:
  explicit ConsoleRemedySink(std::FILE* out) : out_(out) {}

  void LogLine(const std::string& line) override { Print(line); }
  void StatusText(const std::string&) override {}
  bool IsRowTicked(int) override { return true; }
  void SetRowText(int, const std::string&) override {}
  void ShowInformation(const std::string& text, const std::string& title) override { Print(title + ": " + text); }
  void ShowError(const std::string& text, const std::string& title) override { Print(title + ": " + text); }
  // Nothing is uploaded or started unasked.
  bool AskYesNo(const std::string& text, const std::string& title) override {
    Print(title + ": " + text + " -> No");
    return false;
  }

 private:
  void Print(const std::string& text);

  std::FILE* out_;
};

// A box's line breaks become single spaces, so each box is one line.
std::string OneLine(const std::string& text);

struct NvscanRemedyRequest {
  bool quarantine = false;
  bool fix = false;
  std::string programFolder;  // where the quarantine, norvane.ini and RegBase.rgk are; ends with a backslash
  // The fix leaves the autostart values that "RegIgnoreL.fil" there names.
  bool honourIgnoreList = true;
};

// Runs what was asked over the scan's alerts, printing the work to out and the
// summary lines ("quarantined N of M files", "cleaned N, failed K") after it;
// problems go to err. With both, the fix leaves every file that has no copy in
// the quarantine (name-pattern finds are never copied) and its summary line
// says how many and why. False when requested work was not done: a file could
// not be kept, or the fix was aborted.
bool RunNvscanRemedies(const NvscanRemedyRequest& request, ScanState& state, const MessageTexts& texts,
                       std::FILE* out, std::FILE* err);

}  // namespace norvane
