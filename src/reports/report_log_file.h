// The report log's file: written beside its place ("Information.txt.tmp") and
// moved there only when the build is complete, so a build that fails midway
// leaves the earlier log untouched and is never opened as if finished.
#pragma once

#include <cstdio>
#include <string>

#include "reports/report_log.h"

namespace norvane {

class ReportLogFile : public ReportLogOutput {
 public:
  // Creates the temporary file; throws ReportLogError when it cannot.
  explicit ReportLogFile(const std::string& path);
  // Removes the temporary file unless it was committed.
  ~ReportLogFile() override;
  ReportLogFile(const ReportLogFile&) = delete;
  ReportLogFile& operator=(const ReportLogFile&) = delete;

  void Write(const std::string& bytes) override;
  // Closes the file and puts it in place; throws ReportLogError when a write,
  // the close or the replace failed.
  void Commit();

 private:
  std::string path_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool committed_ = false;
};

}  // namespace norvane
