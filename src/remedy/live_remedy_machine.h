// The remedy engines' questions and changes on this machine: the real files,
// processes, autostart registry values and quarantine store.
#pragma once

#include <string>

#include "ignore/ignore_lists.h"
#include "remedy/remedy_machine.h"

namespace norvane {

class QuarantineStore;

class LiveRemedyMachine : public RemedyMachine {
 public:
  // startupBaselineFile names the autostart keys the fix searches; without it
  // no value is removed. The store is needed only to quarantine alerts.
  explicit LiveRemedyMachine(std::string startupBaselineFile = "", QuarantineStore* store = nullptr);

  bool FilePresent(const std::string& path) override;
  bool FileListed(const std::string& path) override;
  bool FileReadable(const std::string& path) override;
  std::int64_t FileSize(const std::string& path) override;
  std::string FileMd5Text(const std::string& path) override;
  bool IsProtectedFile(const std::string& path) override;
  void RemoveFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  void TerminateByFileName(const std::string& fileName) override;
  bool RemoveAutostartValues(const std::string& path) override;
  std::vector<std::string> TakeValuesLeftInPlace() override;
  // Registry values the fix leaves in place; none unless given.
  void SetRegIgnoreList(const std::vector<TRegIgnoreList>* entries) { regIgnoreList_ = entries; }
  AddResult AddToQuarantine(const std::string& path, const std::string& taskName, const std::string& md5) override;
  std::optional<EarlierCopy> EarlierCopyOf(const std::string& path) override;
  double MonotonicSeconds() override;
  std::string TimeText() override;
  char DecimalSeparator() override;

 private:
  std::string startupBaselineFile_;
  QuarantineStore* store_;
  const std::vector<TRegIgnoreList>* regIgnoreList_ = nullptr;
  std::vector<std::string> valuesLeftInPlace_;
};

}  // namespace norvane
