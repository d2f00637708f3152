/*
 * Passes the report's lines to the open output and keeps "open" apart from "in progress", since an
 * aborted log is still open until End.
 */
#include "reports/report_log.h"

namespace norvane {

void ReportLog::Begin(ReportLogOutput& output) {
  output_ = &output;
  inProgress_ = true;
}

void ReportLog::End() {
  output_ = nullptr;
  inProgress_ = false;
}

// Tests only the output, not the flag, so callers must check InProgress themselves.
void ReportLog::Line(const std::string& text) {
  if (!output_) throw ReportLogError("The report log is not open.");
  output_->Write(text + "\r\n");
}

void ReportLog::Lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Line(line);
}

void ReportLog::WriteProcessSection(const std::string& countText, const std::vector<std::string>& paths,
                                    const std::function<void(const std::string& path)>& showPath) {
  if (!inProgress_) return;
  // countText brings the opening bracket; three paths add "3)".
  Line(countText + std::to_string(paths.size()) + ")");
  for (const std::string& path : paths) {
    if (showPath) showPath(path);
    Line(path);
  }
  Line("");
}

}  // namespace norvane
