#include "systools/service_rules.h"

#include "base/path_text.h"
#include "systools/command_paths.h"

namespace norvane {
namespace {

// The service manager's state numbers.
constexpr std::uint32_t kRunning = 4;
constexpr std::uint32_t kPaused = 7;

}  // namespace

const char* ServiceStatusText(std::uint32_t state) {
  if (state == kPaused) return "Paused";
  if (state == kRunning) return "Running";
  return "Stopped";
}

const char* ServiceStartTypeText(std::uint32_t startType) {
  if (startType == kStartDisabled) return "Disabled";
  if (startType == kStartManual) return "Manual";
  return "Automatic";
}

bool IsMicrosoftCopyright(const std::string& legalCopyright) {
  return legalCopyright.find("Microsoft Corp") != std::string::npos;
}

ServiceButtons ServiceButtonStates(bool flag, const ServiceRow* row) {
  ServiceButtons buttons;
  if (!flag || row == nullptr || row->subItems.size() < 2) return buttons;
  const bool isProtected = row->caption == kProtectedServiceName;
  const std::string startType = row->subItems.size() > 2 ? row->subItems[2] : std::string();
  if (startType != "Disabled" && !isProtected) {
    buttons.startupMode = true;
    const bool running = row->subItems[1] == "Running";
    buttons.stop = running;
    buttons.restart = running;
    buttons.start = !running;
    return buttons;
  }
  buttons.startupMode = !isProtected;
  return buttons;
}

int StopFirstServiceAtPath(const std::vector<ServiceRow>& rows, const std::string& pathPrefix,
                           const std::function<bool(const std::string& keyName)>& stop,
                           const std::function<void()>& pump) {
  // Image paths are stored with and without quotes; compare them without. An
  // empty text starts every path and a relative one names no program: either
  // would stop whichever service happens to come first.
  const std::string prefix = ToLowerAscii(WithoutLeadingQuote(pathPrefix));
  if (!IsFullPath(prefix)) return -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (pump) pump();
    if (!StartsWith(ToLowerAscii(WithoutLeadingQuote(rows[i].SubItem(ServiceRow::kPath))), prefix)) continue;
    if (stop(rows[i].SubItem(ServiceRow::kKeyName))) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace norvane
