#include "systools/service_rules.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

TEST(ServiceRules, Texts) {
  EXPECT_STREQ(ServiceStatusText(4), "Running");
  EXPECT_STREQ(ServiceStatusText(7), "Paused");
  // Codes 2, 3, 5 and 6 are Windows' pending states. They share the text of 1, so a service that
  // is still starting reads as Stopped.
  for (std::uint32_t pending : {1u, 2u, 3u, 5u, 6u}) EXPECT_STREQ(ServiceStatusText(pending), "Stopped");
  EXPECT_STREQ(ServiceStartTypeText(kStartDisabled), "Disabled");
  EXPECT_STREQ(ServiceStartTypeText(kStartManual), "Manual");
  // Codes other than manual and disabled fall to Automatic, even 9, which is no Windows start
  // type.
  for (std::uint32_t other : {0u, 1u, 2u, 9u}) EXPECT_STREQ(ServiceStartTypeText(other), "Automatic");
}

TEST(ServiceRules, VendorMark) {
  EXPECT_TRUE(IsMicrosoftCopyright("(c) Microsoft Corporation. All rights reserved."));
  EXPECT_FALSE(IsMicrosoftCopyright("(c) microsoft corporation"));
  EXPECT_FALSE(IsMicrosoftCopyright(""));
}

TEST(ServiceRules, ButtonStateTable) {
  const ServiceRow running{"Spooler", {"spoolsv.exe", "Running", "Automatic", "Spooler"}};
  const ServiceRow stopped{"Spooler", {"spoolsv.exe", "Stopped", "Manual", "Spooler"}};
  const ServiceRow paused{"Spooler", {"spoolsv.exe", "Paused", "Manual", "Spooler"}};
  const ServiceRow disabled{"Spooler", {"spoolsv.exe", "Running", "Disabled", "Spooler"}};
  const ServiceRow guarded{kProtectedServiceName, {"guard.exe", "Running", "Automatic", "guard"}};
  const ServiceRow guardedOff{kProtectedServiceName, {"guard.exe", "Stopped", "Disabled", "guard"}};
  // A row has one sub-item when opening failed and two when the query failed. The status is the
  // second sub-item, so the count must be checked before it is read.
  const ServiceRow unopened{"Broken", {"Can not open service!"}};
  const ServiceRow unqueried{"Broken", {"Can not query information!", "broken"}};
  const struct {
    const char* what;
    bool flag;
    const ServiceRow* row;
    ServiceButtons expected;   // start, stop, restart, startup mode
  } cases[] = {
      {"running", true, &running, {false, true, true, true}},
      {"stopped", true, &stopped, {true, false, false, true}},
      {"paused counts as not running", true, &paused, {true, false, false, true}},
      {"disabled offers only the start type", true, &disabled, {false, false, false, true}},
      {"protected offers nothing", true, &guarded, {false, false, false, false}},
      {"protected and disabled", true, &guardedOff, {false, false, false, false}},
      {"no selection", false, &running, {}},
      {"no row", true, nullptr, {}},
      {"one sub-item", true, &unopened, {}},
      // Two sub-items pass: the key name stands where the status would be.
      {"query failed", true, &unqueried, {true, false, false, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(ServiceButtonStates(c.flag, c.row), c.expected) << c.what;
}

}  // namespace
}  // namespace norvane
