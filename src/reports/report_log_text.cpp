/*
 * Turns lists that are already loaded into report lines, without writing anything itself. Each
 * function returns a whole section, so an exception while building one leaves no part of it in the
 * log. Titles come from the message texts and end before the number, which Count adds. The
 * keyboard section alone looks beyond its lists, asking whether each driver file is present.
 */
#include "reports/report_log_text.h"

#include "base/message_slots.h"
#include "reports/report_log.h"

namespace norvane {
namespace {

using namespace message_slots;

// The title brings the opening bracket: "Services: (" with 12 gives "Services: (12)".
std::string Count(const std::string& title, std::size_t count) { return title + std::to_string(count) + ")"; }

// An ini file's section: its count, then "Path: " + each line; an empty file
// shows its placeholder row.
void AppendIniSection(std::vector<std::string>& out, const MessageTexts& texts, int titleSlot,
                      const std::vector<IniStartupLine>& lines) {
  out.push_back("");
  if (lines.empty()) {
    // The placeholder row is counted, so an empty list shows 1, not 0.
    out.push_back(Count(texts[titleSlot], 1));
    out.push_back(texts[kIniPath] + kNoIniLineText);
    return;
  }
  out.push_back(Count(texts[titleSlot], lines.size()));
  for (const IniStartupLine& line : lines) out.push_back(texts[kIniPath] + line.line);
}

}  // namespace

std::vector<std::string> ReportHeadLines(const MessageTexts& texts, const ReportHead& head) {
  return {
      std::string(ProgramVersionText) + texts[kFullInformationLog],
      texts[kGeneratedAt] + head.date + texts[kGeneratedOn] + head.time,
      head.systemName,
      head.maker.author,
      head.maker.web,
      head.maker.email,
      "",
  };
}

// There is no placeholder here: an empty inventory gives the empty line and a count of 0.
std::vector<std::string> DetailReportLines(const MessageTexts& texts, const std::vector<std::string>& inventory) {
  std::vector<std::string> out = {"", Count(texts[kDetailReportCount], inventory.size())};
  out.insert(out.end(), inventory.begin(), inventory.end());
  return out;
}

std::vector<std::string> StartupPlacesLines(const MessageTexts& texts, const SystemToolLists& lists) {
  std::vector<std::string> out = {""};
  if (lists.startupFolders.empty()) {
    out.push_back(Count(texts[kStartupFolderCount], 1));
    out.push_back(texts[kStartupName] + kNoStartupProgramText);
  } else {
    out.push_back(Count(texts[kStartupFolderCount], lists.startupFolders.size()));
    for (const StartupFolderEntry& entry : lists.startupFolders) {
      out.push_back(texts[kStartupName] + entry.name);
      // The count above is of entries, not lines: two entries, one of them without a command, are
      // counted as 2 but take three lines.
      if (!entry.command.empty()) out.push_back(texts[kStartupCommand] + entry.command);
    }
  }
  AppendIniSection(out, texts, kWinIniCount, lists.winIni);
  AppendIniSection(out, texts, kSystemIniCount, lists.systemIni);
  return out;
}

std::vector<std::string> KeyboardDriverLines(const MessageTexts& texts, const std::vector<KeyboardFilter>& filters,
                                             FilePresence& presence) {
  if (filters.empty()) return {"", Count(texts[kKeyboardDriversCount], 1), texts[kKeyboardDriverName] + kNoKeyboardFilterText};
  std::vector<std::string> out = {"", Count(texts[kKeyboardDriversCount], filters.size())};
  for (const KeyboardFilter& filter : filters) {
    out.push_back(texts[kKeyboardDriverName] + filter.name);
    std::string path = texts[kIniPath] + filter.driverPath;
    // The mark joins the path on the same line, so each filter takes exactly two lines.
    if (!presence.IsPresent(filter.driverPath)) path += texts[kNoDriverFile];
    out.push_back(path);
  }
  return out;
}

std::vector<std::string> ServiceLines(const MessageTexts& texts, const std::vector<ServiceRow>& services) {
  std::vector<std::string> out = {"", Count(texts[kServicesCount], services.size())};
  for (const ServiceRow& row : services) {
    // kStatus is an index, so the row needs at least kStatus + 1 sub-items. The exception ends the
    // whole build, not just this section, and the earlier log file stays.
    if (row.subItems.size() <= ServiceRow::kStatus)
      throw ReportLogError("The service row \"" + row.caption + "\" has no status: " + row.SubItem(ServiceRow::kPath));
    // A row "Alpha" with status "Running" reads "Alpha [Running], " after its label; the comma and
    // space at the end belong to the line.
    out.push_back(texts[kServiceNameLine] + row.caption + " [" + row.SubItem(ServiceRow::kStatus) + "], ");
    const std::string path = row.SubItem(ServiceRow::kPath);
    // A service without a path takes one line instead of two.
    if (!path.empty()) out.push_back(texts[kIniPath] + path);
  }
  return out;
}

}  // namespace norvane
