/*
 * Builds nvscan's output as strings and leaves the writing to the caller. Alerts become either
 * tab-separated lines or a readable report; the report also takes in the end box's text, the full
 * scan's lines and the collected log.
 */
#include "nvscan_output.h"

namespace norvane {

// Characters are replaced one for one, so a CR LF pair becomes two spaces and the length stays the
// same.
std::string TsvField(const std::string& text) {
  std::string field = text;
  for (char& c : field) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return field;
}

std::string AlertsAsTsv(const std::vector<TFileList>& alerts) {
  std::string out;
  for (const TFileList& alert : alerts) {
    out += std::string(AlertKindText(alert)) + "\t" + TsvField(alert.VirusName) + "\t" + TsvField(alert.Path) + "\t" +
           TsvField(alert.Md5) + "\t" + std::to_string(alert.DatabaseLine) + "\n";
  }
  return out;
}

std::string FullScanText(const std::vector<std::string>& roots, const FullScanSummary& summary) {
  std::string text = "Full scan of";
  for (const std::string& root : roots) text += " " + root;
  // Without roots the line reads "Full scan of no drive: ...".
  if (roots.empty()) text += " no drive";
  text += ": " + std::to_string(summary.filesSeen) + " files checked, " + std::to_string(summary.copiesFound) +
          " copies found.\n";
  if (summary.longPathsSkipped > 0)
    text += std::to_string(summary.longPathsSkipped) + " files and folders with paths too long to reach were skipped.\n";
  return text;
}

std::string AlertsAsText(const std::vector<TFileList>& alerts, const ScanSummary& summary,
                         const std::vector<std::string>& log, const std::string& moreLines) {
  std::string out;
  if (alerts.empty()) {
    out += "No threats found (" + std::to_string(summary.recordCount) + " database records checked).\n";
  } else {
    out += "Found " + std::to_string(alerts.size()) + " alerts (" + std::to_string(summary.recordCount) +
           " database records checked):\n";
    for (const TFileList& alert : alerts) {
      out += "  " + std::string(AlertKindText(alert)) + ": " + alert.Path + "\n";
      out += "    threat " + alert.VirusName;
      // Folder alerts have no MD5, so the part is left out.
      if (!alert.Md5.empty()) out += ", MD5 " + alert.Md5;
      out += ", database line " + std::to_string(alert.DatabaseLine) + "\n";
    }
  }
  if (!summary.boxText.empty()) {
    std::string box = summary.boxText;
    for (char& c : box) {
      // Only the carriage returns go; line feeds stay, so the box's text keeps its lines.
      if (c == '\r') c = ' ';
    }
    out += box + "\n";
  }
  // Added without a line break, so this text must end its own last line, as FullScanText does.
  out += moreLines;
  out += "\nScan log:\n";
  for (const std::string& line : log) out += line + "\n";
  return out;
}

}  // namespace norvane
