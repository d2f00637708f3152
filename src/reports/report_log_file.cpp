/*
 * Collects the log in a temporary file and swaps it in on Commit. A null file_ means closed, so
 * neither the destructor nor a late Write touches a closed handle, and failed_ makes one bad write
 * spoil the whole file.
 */
#include "reports/report_log_file.h"

#include "platform/atomic_file.h"

namespace norvane {
namespace {

const char kCannotWrite[] = "Cannot write the report log ";

}  // namespace

ReportLogFile::ReportLogFile(const std::string& path) : path_(path), temporary_(path + ".tmp") {
  // Binary: the lines carry their own CR LF.
  file_ = std::fopen(temporary_.c_str(), "wb");
  if (!file_) throw ReportLogError(kCannotWrite + temporary_);
}

ReportLogFile::~ReportLogFile() {
  // Close first: Windows does not remove a file that is still open this way.
  if (file_) std::fclose(file_);
  if (!committed_) std::remove(temporary_.c_str());
}

void ReportLogFile::Write(const std::string& bytes) {
  if (failed_ || !file_ || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
    throw ReportLogError(kCannotWrite + temporary_);
  }
}

void ReportLogFile::Commit() {
  if (!file_) throw ReportLogError(kCannotWrite + temporary_);
  const bool flushed = std::fflush(file_) == 0;
  // Closed even when the flush failed; both results are judged afterwards.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !flushed || !closed) throw ReportLogError(kCannotWrite + temporary_);
  try {
    ReplaceFileWith(temporary_, path_);
  } catch (const AtomicWriteError& e) {
    throw ReportLogError(e.what());
  }
  committed_ = true;
}

}  // namespace norvane
