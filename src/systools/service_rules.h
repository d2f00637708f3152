// The texts and rules of the service lists that need no service manager: the
// words for states and start types, the vendor mark, and which of the four
// buttons of the Runtime & Process Manager's service page may be pressed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace norvane {

// The companion anti-spyware tool's service: its row gets no start, stop,
// restart or start-type action, so it cannot be switched off from here.
inline constexpr const char* kProtectedServiceName = "Norvane Live Guard";

// Start types the service manager knows (SERVICE_AUTO_START...).
enum ServiceStartType : std::uint32_t { kStartAutomatic = 2, kStartManual = 3, kStartDisabled = 4 };

// "Paused", "Running" or "Stopped" for a service state (SERVICE_RUNNING...).
const char* ServiceStatusText(std::uint32_t state);
// "Disabled", "Manual", or "Automatic" for every other start type.
const char* ServiceStartTypeText(std::uint32_t startType);

// The version resource's "LegalCopyright" names the system vendor.
bool IsMicrosoftCopyright(const std::string& legalCopyright);

// One row of the service lists: the display name and its sub-items. A complete
// row holds the image path, the status, the start type and the key name; a
// service that could not be examined holds a message instead (see ListServices).
struct ServiceRow {
  std::string caption;
  std::vector<std::string> subItems;
  // The program's version resource does not name the system vendor.
  bool otherVendor = false;

  enum SubItem { kPath = 0, kStatus = 1, kStartType = 2, kKeyName = 3 };
  // The sub-item's text, or empty when the row has none there.
  std::string SubItem(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < subItems.size() ? subItems[index] : std::string();
  }
};

struct ServiceButtons {
  bool start = false;
  bool stop = false;
  bool restart = false;
  bool startupMode = false;
  bool operator==(const ServiceButtons& o) const {
    return start == o.start && stop == o.stop && restart == o.restart && startupMode == o.startupMode;
  }
};

// The button-state rule: nothing without a usable row; a disabled service or
// the protected one gets no start, stop or restart; the protected one gets no
// start-type change either; otherwise running services offer stop and
// restart, all others start.
ServiceButtons ServiceButtonStates(bool flag, const ServiceRow* row);

// Stops the service of the first row, in order, whose path starts with
// pathPrefix (letter case and a leading quote on either side ignored) and for
// which stop(key name) answers true; pump runs before each row. The index of
// that row, or -1 when none stopped or pathPrefix is empty or not a full path.
int StopFirstServiceAtPath(const std::vector<ServiceRow>& rows, const std::string& pathPrefix,
                           const std::function<bool(const std::string& keyName)>& stop,
                           const std::function<void()>& pump = {});

}  // namespace norvane
