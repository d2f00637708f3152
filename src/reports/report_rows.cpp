/*
 * Turns the machine's answers and the system-tool lists into one flat vector of rows, and picks
 * each row's caption and ink. BuildReportRows takes its sources one after another, each inside
 * RunStep, and they append through the addFile lambda, which measures the file. RowInk works from
 * the size text and presence flag stored then, so colouring a row asks the machine nothing.
 */
#include "reports/report_rows.h"

#include <exception>
#include <functional>

namespace norvane {
namespace {

std::vector<std::string> StartupFolderCommands(const SystemToolLists& lists) {
  std::vector<std::string> texts;
  for (const StartupFolderEntry& entry : lists.startupFolders) texts.push_back(entry.command);
  return texts;
}

std::vector<std::string> ServicePaths(const SystemToolLists& lists) {
  std::vector<std::string> texts;
  for (const ServiceRow& row : lists.services) texts.push_back(row.SubItem(ServiceRow::kPath));
  return texts;
}

std::vector<std::string> SystemIniLines(const SystemToolLists& lists) {
  std::vector<std::string> texts;
  for (const IniStartupLine& line : lists.systemIni) texts.push_back(line.line);
  return texts;
}

// Runs one step; an error ends it and keeps what it added.
void RunStep(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

}  // namespace

const char* ReportRowKindText(ReportRowKind kind) {
  switch (kind) {
    case ReportRowKind::Proc: return "Proc";
    case ReportRowKind::Clsid: return "Clsid";
    case ReportRowKind::RegStartup: return "RegStartup";
    case ReportRowKind::Startup: return "Startup";
    case ReportRowKind::Service: return "Service";
    case ReportRowKind::SystemIni: return "System.ini";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

ReportInk RowInk(const ReportRow& row) {
  // The size is compared as text: 512 bytes give "512" and the default ink, whatever present
  // holds.
  if (row.sizeText != "0") return ReportInk::Default;
  return row.present ? ReportInk::Red : ReportInk::Blue;
}

std::vector<ReportRow> BuildReportRows(ReportRowMachine& machine, const SystemToolLists& lists) {
  std::vector<ReportRow> rows;
  auto addFile = [&](ReportRowKind kind, const std::string& path, const std::string& key = {}) {
    ReportRow row{kind, path, std::to_string(machine.FileSize(path)), key};
    if (row.sizeText == "0") row.present = machine.FileExists(path);
    rows.push_back(std::move(row));
  };
  RunStep([&] {
    // A path listed twice gets two rows, since nothing here drops duplicates.
    for (const std::string& path : machine.RunningProgramPaths())
      if (machine.FileExists(path)) addFile(ReportRowKind::Proc, path);
  });
  RunStep([&] {
    for (const std::string& path : machine.ExtendedStartupFiles())
      if (!path.empty()) addFile(ReportRowKind::Clsid, path);
  });
  RunStep([&] {
    // No test filters these: a value with empty data still gets a row, and only these rows carry a
    // key.
    for (const StartupValueText& value : machine.StartupValues())
      addFile(ReportRowKind::RegStartup, value.data, value.keyText);
  });
  const struct {
    ReportRowKind kind;
    std::vector<std::string> texts;
  } listed[] = {{ReportRowKind::Startup, StartupFolderCommands(lists)},
                {ReportRowKind::Service, ServicePaths(lists)},
                {ReportRowKind::SystemIni, SystemIniLines(lists)}};
  for (const auto& source : listed) {
    RunStep([&] {
      for (const std::string& text : source.texts) {
        // A handler run here may refill lists; source.texts is a separate copy, so this loop's
        // iterator stays valid.
        machine.ProcessMessages();
        if (text.empty()) continue;
        const std::string path = machine.NormalisePath(text);
        if (!path.empty()) addFile(source.kind, path);
      }
    });
  }
  return rows;
}

}  // namespace norvane
