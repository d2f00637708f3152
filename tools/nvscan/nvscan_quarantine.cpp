/*
 * Lists the quarantine beside the program and restores single entries from it. Both commands build
 * a store from the program folder and the password in its settings, load the index, and then work
 * on the store's entries. The entry number links them: listing counts from 1 in index order and
 * restoring looks up the same position. Each run reads the index anew, so a number holds only
 * until the index changes.
 */
#include "nvscan_quarantine.h"

#include "platform/settings.h"
#include "nvscan_output.h"
#include "platform/file_system.h"
#include "quarantine/quarantine_result_text.h"
#include "quarantine/quarantine_store.h"
#include "base/path_text.h"

namespace norvane {
namespace {

// Flushed line by line, so that results and errors keep their order when both streams go to one
// console.
void PrintLine(std::FILE* file, const std::string& text) {
  const std::string line = text + "\n";
  std::fwrite(line.data(), 1, line.size(), file);
  std::fflush(file);
}

QuarantineStore StoreBeside(const std::string& programFolder) {
  return QuarantineStore(programFolder, LoadSettings(programFolder + kSettingsFileName).quarantinePassword);
}

// A missing index is an empty quarantine; one that exists but cannot be read
// is an error, said on err.
bool LoadIndex(QuarantineStore& store, std::FILE* err) {
  // Tested first because a failed load alone would not tell a missing index from an unreadable
  // one.
  if (!FileExists(store.IndexPath())) return true;
  if (store.LoadQuarantineIndex(store.IndexPath())) return true;
  PrintLine(err, "nvscan: " + store.IndexPath() + " cannot be read");
  return false;
}

std::string EntryLine(int number, const TQFileList& entry, NvscanFormat format) {
  if (format == NvscanFormat::Tsv) {
    return std::to_string(number) + "\t" + TsvField(entry.AddedText) + "\t" + TsvField(entry.TaskName) + "\t" +
           TsvField(entry.OriginalPath) + "\t" + TsvField(entry.Md5);
  }
  // Files added by hand have no MD5.
  return std::to_string(number) + "  " + entry.AddedText + "  " + entry.TaskName + "  " + entry.OriginalPath + "  " +
         (entry.Md5.empty() ? "-" : entry.Md5);
}

}  // namespace

int ListQuarantine(const std::string& programFolder, NvscanFormat format, std::FILE* out, std::FILE* err) {
  QuarantineStore store = StoreBeside(programFolder);
  if (!LoadIndex(store, err)) return 2;
  // Tab-separated output stays empty instead, as a reader would take this sentence for an entry.
  if (store.Entries().empty() && format == NvscanFormat::Text) PrintLine(out, "The quarantine is empty.");
  int number = 0;
  for (const TQFileList& entry : store.Entries()) PrintLine(out, EntryLine(++number, entry, format));
  return 0;
}

int RestoreQuarantineEntry(const std::string& programFolder, int number, std::FILE* out, std::FILE* err) {
  QuarantineStore store = StoreBeside(programFolder);
  if (!LoadIndex(store, err)) return 2;
  const int count = static_cast<int>(store.Entries().size());
  // With three entries, 1 to 3 pass and 4 is refused; this guards the number - 1 index below.
  if (number < 1 || number > count) {
    PrintLine(err, "nvscan: the quarantine has no entry " + std::to_string(number) + " (it holds " +
                       std::to_string(count) + ")");
    return 2;
  }
  // A copy, not a reference, because the messages below still need the path after the store has
  // worked on its entries.
  const std::string path = store.Entries()[number - 1].OriginalPath;
  const RestoreResult result = store.RestoreFromQuarantine(path, FolderOf(path));
  const std::string reason = RestoreResultText(result);
  if (!FileWasRestored(result)) {
    PrintLine(err, "nvscan: entry " + std::to_string(number) + " not restored: " + reason + ": " + path);
    return 2;
  }
  PrintLine(out, "restored " + path);
  // The file is back; what stayed behind in the quarantine is worth a word.
  if (!reason.empty()) PrintLine(err, "nvscan: " + reason + ": " + path);
  return 0;
}

}  // namespace norvane
