/*
 * Maps the results of a restore or an add to fixed English reasons, with empty text where there is
 * nothing to report, and joins several such lines into one.
 */
#include "quarantine/quarantine_result_text.h"

namespace norvane {

std::string RestoreResultText(RestoreResult result) {
  switch (result) {
    case RestoreResult::Restored: return {};
    case RestoreResult::RestoredCopyKept: return "File restored, but its coded copy could not be deleted and stays listed";
    case RestoreResult::IndexNotSaved: return "File restored, but Quarantine.info could not be written";
    case RestoreResult::NotInQuarantine: return "No longer in the quarantine";
    case RestoreResult::IndexUnreadable: return "Quarantine.info cannot be read";
    case RestoreResult::StoredCopyMissing: return "Its coded copy is missing";
    case RestoreResult::StoredCopyUnreadable: return "Its coded copy cannot be read";
    case RestoreResult::CannotWriteTarget: return "Cannot write to the file's folder";
    case RestoreResult::Md5Mismatch:
      return "The decoded copy does not match its MD5 (damaged, or coded with another password); nothing written";
  }
  // Reached only by a value outside the enumerators; with no default in the switch, a compiler can
  // warn when a new result has no text.
  return {};
}

std::string AddResultText(AddResult result) {
  switch (result) {
    // Both give the same empty text, so a caller that words them differently must test the result
    // first.
    case AddResult::Added:
    case AddResult::AlreadyInQuarantine: return {};
    case AddResult::IndexUnreadable: return "Quarantine.info cannot be read";
    case AddResult::CannotCreateFolder: return "Cannot create the quarantine folder";
    case AddResult::CannotCopy: return "Cannot read the file or write its coded copy";
    case AddResult::IndexNotSaved: return "Quarantine.info could not be written, nothing added";
  }
  return {};
}

std::string JoinedBy(const std::vector<std::string>& parts, const char* separator) {
  std::string joined;
  // The separator goes in only once joined holds text: "a" and "b" with ", " give "a, b", and an
  // empty first part adds none.
  for (const auto& part : parts) joined += (joined.empty() ? "" : separator) + part;
  return joined;
}

}  // namespace norvane
