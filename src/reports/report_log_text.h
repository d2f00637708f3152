// The lines of the full report log's own sections: the head, and the tail that
// follows the startup baseline (detail report, startup places, keyboard
// drivers, services). Pure text from lists, so every rule is tested natively.
// A list that is empty reads as the one placeholder row its view shows.
#pragma once

#include <string>
#include <vector>

#include "base/message_texts.h"
#include "scan/file_presence.h"
#include "systools/system_tool_lists.h"

namespace norvane {

// The three lines that name the maker; settings with defaults of ours.
struct ReportMaker {
  std::string author;   // begins "Author: "
  std::string web;
  std::string email;
};

struct ReportHead {
  std::string date;        // the system's short date format
  std::string time;        // the system's long time format
  std::string systemName;  // "Microsoft Windows ..."
  ReportMaker maker;
};

// Title, "Generated at: ", the system, the maker's three lines, an empty line.
std::vector<std::string> ReportHeadLines(const MessageTexts& texts, const ReportHead& head);

// An empty line, "Detail report: (" N ")", then every inventory line.
std::vector<std::string> DetailReportLines(const MessageTexts& texts, const std::vector<std::string>& inventory);

// The Startup folders, then the "Win.ini" and "System.ini" lines, each after
// an empty line and a count.
std::vector<std::string> StartupPlacesLines(const MessageTexts& texts, const SystemToolLists& lists);

// An empty line, "Keyboard drivers: (" N ")", then per filter its name and
// its driver path, marked " (No file)" when the file is not there.
std::vector<std::string> KeyboardDriverLines(const MessageTexts& texts, const std::vector<KeyboardFilter>& filters,
                                             FilePresence& presence);

// An empty line, "Services: (" N ")", then per service its name and status,
// and its path. A row that holds only an error text has no status: that
// throws ReportLogError.
std::vector<std::string> ServiceLines(const MessageTexts& texts, const std::vector<ServiceRow>& services);

}  // namespace norvane
