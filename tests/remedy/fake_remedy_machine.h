// A machine of the test's own for the remedy engines: files, folders and
// quarantine entries in tables, a clock that moves only when a deletion is
// tried, and a record of every change asked for in order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "remedy/remedy_machine.h"

namespace norvane::testing {

// One file of the fake machine.
struct FakeFile {
  std::int64_t size = 0;
  std::string md5;
  // Deletions fail while a program holds it: this many times (-1: always).
  int heldFor = 0;
  bool readable = true;
};

class FakeRemedyMachine : public RemedyMachine {
 public:
  using File = FakeFile;

  // A file a program holds for this many deletions (-1: always).
  static File Held(int deletions = -1) {
    File file;
    file.heldFor = deletions;
    return file;
  }

  std::map<std::string, File> files;
  std::set<std::string> folders;
  std::set<std::string> protectedFiles;
  // Every change and every quarantine addition, in order: "delete p",
  // "terminate n", "autostart p", "rmdir p", "add p|name|md5".
  std::vector<std::string> changes;

  // What adding a path to the quarantine answers; Added unless listed.
  std::map<std::string, AddResult> addResults;
  std::map<std::string, EarlierCopy> earlierCopies;
  // Autostart values that name a path but are on the registry ignore list.
  std::map<std::string, std::vector<std::string>> keptValues;
  std::vector<std::string> valuesLeftInPlace;

  // Seconds the clock moves on at each deletion tried.
  double secondsPerDeletion = 0.5;
  double now = 100.0;
  char decimalSeparator = ',';

  void Plant(const std::string& path, File file = {}) { files[path] = file; }

  bool FilePresent(const std::string& path) override { return files.count(path) > 0; }
  bool FileListed(const std::string& path) override { return files.count(path) > 0; }
  bool FileReadable(const std::string& path) override {
    const auto it = files.find(path);
    return it != files.end() && it->second.readable;
  }
  std::int64_t FileSize(const std::string& path) override {
    const auto it = files.find(path);
    return it == files.end() ? -1 : it->second.size;
  }
  std::string FileMd5Text(const std::string& path) override {
    const auto it = files.find(path);
    return it == files.end() ? "d41d8cd98f00b204e9800998ecf8427e" : it->second.md5;
  }

  bool IsProtectedFile(const std::string& path) override { return protectedFiles.count(path) > 0; }

  void RemoveFile(const std::string& path) override {
    changes.push_back("delete " + path);
    now += secondsPerDeletion;
    const auto it = files.find(path);
    if (it == files.end()) return;
    if (it->second.heldFor != 0) {
      if (it->second.heldFor > 0) --it->second.heldFor;
      return;
    }
    files.erase(it);
  }
  // Only an empty folder goes.
  bool RemoveFolder(const std::string& path) override {
    changes.push_back("rmdir " + path);
    const std::string prefix = path + "\\";
    for (const auto& [file, facts] : files) {
      if (file.compare(0, prefix.size(), prefix) == 0) return false;
    }
    for (const std::string& folder : folders) {
      if (folder.compare(0, prefix.size(), prefix) == 0) return false;
    }
    return folders.erase(path) > 0;
  }
  void TerminateByFileName(const std::string& fileName) override { changes.push_back("terminate " + fileName); }
  bool RemoveAutostartValues(const std::string& path) override {
    changes.push_back("autostart " + path);
    const auto kept = keptValues.find(path);
    if (kept != keptValues.end()) valuesLeftInPlace.insert(valuesLeftInPlace.end(), kept->second.begin(), kept->second.end());
    return false;
  }
  std::vector<std::string> TakeValuesLeftInPlace() override {
    std::vector<std::string> taken;
    taken.swap(valuesLeftInPlace);
    return taken;
  }

  AddResult AddToQuarantine(const std::string& path, const std::string& taskName, const std::string& md5) override {
    changes.push_back("add " + path + "|" + taskName + "|" + md5);
    const auto it = addResults.find(path);
    return it == addResults.end() ? AddResult::Added : it->second;
  }
  std::optional<EarlierCopy> EarlierCopyOf(const std::string& path) override {
    const auto it = earlierCopies.find(path);
    if (it == earlierCopies.end()) return std::nullopt;
    return it->second;
  }

  double MonotonicSeconds() override { return now; }
  std::string TimeText() override { return "12:00:00"; }
  char DecimalSeparator() override { return decimalSeparator; }

  // The changes that start with the prefix, in order.
  std::vector<std::string> Changes(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& change : changes) {
      if (change.compare(0, prefix.size(), prefix) == 0) found.push_back(change);
    }
    return found;
  }
};

}  // namespace norvane::testing
