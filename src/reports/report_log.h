// The full report log while it is built: the one object that the log-mode
// scan, the task page, the startup page and the log tail write through. It
// holds the open output and the log-in-progress flag; other parts write their
// sections only while the flag is set.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace norvane {

// Any failure of the log's output; ends the build with "Error writing log file!".
class ReportLogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the log's bytes go. Write throws ReportLogError when they cannot be
// written; once a write has failed, every later one fails too.
class ReportLogOutput {
 public:
  virtual ~ReportLogOutput() = default;
  virtual void Write(const std::string& bytes) = 0;
};

class ReportLog {
 public:
  // Starts a log into output (which must outlive the log) and sets the flag.
  void Begin(ReportLogOutput& output);
  // Clears the flag (step 16, or an abort): parts stop writing their sections.
  // The builder may still write its last line until End.
  void ClearInProgress() { inProgress_ = false; }
  // Forgets the output.
  void End();

  bool InProgress() const { return inProgress_; }
  bool Open() const { return output_ != nullptr; }

  // One line with CR LF. Throws ReportLogError when no log is open or the
  // output fails.
  void Line(const std::string& text);
  void Lines(const std::vector<std::string>& lines);

  // The task page's process section: the count line, each path (shown through
  // showPath while it is written), then an empty line. Only while in progress.
  void WriteProcessSection(const std::string& countText, const std::vector<std::string>& paths,
                           const std::function<void(const std::string& path)>& showPath = {});

 private:
  ReportLogOutput* output_ = nullptr;
  bool inProgress_ = false;
};

}  // namespace norvane
