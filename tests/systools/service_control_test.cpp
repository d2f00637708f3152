/*
 * Checks the service functions against the service manager itself, with four services registered
 * for each test. Start, stop and start-type calls are judged twice: by their return value and by
 * the state read back through a separate helper. ListServices fills a vector of rows, which is
 * also what StopServiceByPath searches, so a test lists the services before it stops one by path.
 */
#include "systools/service_control.h"

#include <algorithm>

#include "machine_state.h"
#include "test_services.h"

namespace norvane {
namespace {

using namespace testing;

// Our own services, registered with the prefix's service manager for the test
// and deleted after it.
class TestServices : public ::testing::Test {
 protected:
  static constexpr const char* kPlain = "NorvaneTestSvc";
  static constexpr const char* kPlainDisplay = "Norvane Test Service";
  static constexpr const char* kVendor = "NorvaneTestSvcVendor";
  // The slow service passes through a pending state before it runs; the stuck one stays in it.
  static constexpr const char* kSlow = "NorvaneTestSvcSlow";
  static constexpr const char* kStuck = "NorvaneTestSvcStuck";

  void SetUp() override {
    ASSERT_TRUE(services_.Ready());
    services_.Add(kPlain, kPlainDisplay, TestServiceSet::HelperCommand("helper_service.exe"));
    // Registered without quotes, unlike the other three. Its path therefore begins with the
    // folder, which is what lets the tests by path tell it from the plain service.
    services_.Add(kVendor, "Norvane Test Vendor Service", ProgramDirectory() + "\\helper_service_vendor.exe");
    services_.Add(kSlow, "Norvane Test Slow Service", TestServiceSet::HelperCommand("helper_service.exe", "-slow"));
    services_.Add(kStuck, "Norvane Test Stuck Service", TestServiceSet::HelperCommand("helper_service.exe", "-stuck"));
  }

  DWORD State(const char* name) { return services_.State(name); }
  DWORD StartType(const char* name) { return services_.StartType(name); }

  // Returns a pointer into the given vector, so it holds only while that vector is unchanged. A
  // missing key name gives nullptr, which callers check first.
  static const ServiceRow* RowOf(const std::vector<ServiceRow>& rows, const char* keyName) {
    for (const ServiceRow& row : rows)
      if (row.SubItem(ServiceRow::kKeyName) == keyName) return &row;
    return nullptr;
  }

  TestServiceSet services_;
};

TEST_F(TestServices, ListedWithPathStatusStartTypeKeyNameAndVendorMark) {
  std::vector<ServiceRow> rows;
  int pumped = 0;
  ASSERT_TRUE(ListServices({}, SERVICE_WIN32, SERVICE_STATE_ALL, rows, [&] { ++pumped; }));
  // The callback runs once per row, which lets a caller keep its window alive during a long
  // listing.
  EXPECT_EQ(pumped, static_cast<int>(rows.size()));
  const ServiceRow* plain = RowOf(rows, kPlain);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->caption, kPlainDisplay);
  // The four sub-items are path, status, start type and key name, in that order; the caption holds
  // the display name.
  ASSERT_EQ(plain->subItems.size(), 4u);
  EXPECT_EQ(plain->subItems[0], "\"" + ProgramDirectory() + "\\helper_service.exe\"");
  EXPECT_EQ(plain->subItems[1], "Stopped");
  EXPECT_EQ(plain->subItems[2], "Manual");
  // No version resource: not the system vendor's.
  EXPECT_TRUE(plain->otherVendor);

  const ServiceRow* vendor = RowOf(rows, kVendor);
  ASSERT_NE(vendor, nullptr);
  EXPECT_FALSE(vendor->otherVendor);
  // Translates a display name into the key name that the start and stop calls need. An unknown
  // name gives an empty text, not an error.
  EXPECT_EQ(ServiceKeyName({}, kPlainDisplay), kPlain);
  EXPECT_EQ(ServiceKeyName({}, "No Such Service Display Name"), "");
}

TEST_F(TestServices, VendorTestOnPaths) {
  const std::string bin = ProgramDirectory();
  // The arguments after ".exe" must be cut off before the file is examined.
  EXPECT_FALSE(IsOtherVendorService(bin + "\\helper_service_vendor.exe -k group"));
  // No ".exe" but a blank: tested with ".exe" appended to the part before it.
  EXPECT_FALSE(IsOtherVendorService(bin + "\\helper_service_vendor -service"));
  EXPECT_TRUE(IsOtherVendorService(bin + "\\helper_service.exe"));
  // A program that cannot be found counts as another vendor's, but an empty path does not.
  EXPECT_TRUE(IsOtherVendorService(bin + "\\no_such_program.exe"));
  EXPECT_FALSE(IsOtherVendorService(""));
}

TEST_F(TestServices, StartStopRestartReadBackFromTheManager) {
  EXPECT_TRUE(StartServiceByName({}, kPlain));
  EXPECT_EQ(State(kPlain), static_cast<DWORD>(SERVICE_RUNNING));
  // Already running: the start call fails, so the answer is false.
  EXPECT_FALSE(StartServiceByName({}, kPlain));
  EXPECT_EQ(State(kPlain), static_cast<DWORD>(SERVICE_RUNNING));

  EXPECT_TRUE(StopServiceByName({}, kPlain));
  EXPECT_EQ(State(kPlain), static_cast<DWORD>(SERVICE_STOPPED));
  // Stopping a stopped service is reported as a failure, just like starting a running one.
  EXPECT_FALSE(StopServiceByName({}, kPlain));

  // Restart: a stop (which fails on a stopped service), then a start.
  StopServiceByName({}, kPlain);
  EXPECT_TRUE(StartServiceByName({}, kPlain));
  EXPECT_TRUE(StopServiceByName({}, kPlain));
  EXPECT_TRUE(StartServiceByName({}, kPlain));
  EXPECT_EQ(State(kPlain), static_cast<DWORD>(SERVICE_RUNNING));

  std::vector<ServiceRow> rows;
  ASSERT_TRUE(ListServices({}, SERVICE_WIN32, SERVICE_STATE_ALL, rows));
  ASSERT_NE(RowOf(rows, kPlain), nullptr);
  EXPECT_EQ(RowOf(rows, kPlain)->SubItem(ServiceRow::kStatus), "Running");

  // An unknown key name is answered with false as well, so callers cannot tell it from a refused
  // start.
  EXPECT_FALSE(StartServiceByName({}, "NoSuchServiceKey"));
  EXPECT_FALSE(StopServiceByName({}, "NoSuchServiceKey"));
}

TEST_F(TestServices, StartWaitsThroughThePendingState) {
  // True may come only once the service runs; a return during the pending state would fail the
  // next check.
  EXPECT_TRUE(StartServiceByName({}, kSlow));
  EXPECT_EQ(State(kSlow), static_cast<DWORD>(SERVICE_RUNNING));
}

TEST_F(TestServices, AServiceThatStaysPendingEndsTheWaitAtTheLimit) {
  // The short limit keeps the test quick. Reaching it gives false but leaves the service as it is,
  // still pending.
  EXPECT_FALSE(StartServiceByName({}, kStuck, 1500));
  EXPECT_EQ(State(kStuck), static_cast<DWORD>(SERVICE_START_PENDING));
}

TEST_F(TestServices, StartTypeChangesAndIsListed) {
  const struct {
    DWORD type;
    const char* text;
  } cases[] = {{kStartAutomatic, "Automatic"}, {kStartDisabled, "Disabled"}, {kStartManual, "Manual"}};
  // Each type is checked in the manager and in a fresh listing. Manual comes last, which is also
  // the type the service began with.
  for (const auto& c : cases) {
    EXPECT_TRUE(SetServiceStartType({}, kPlain, c.type)) << c.text;
    EXPECT_EQ(StartType(kPlain), c.type);
    std::vector<ServiceRow> rows;
    ASSERT_TRUE(ListServices({}, SERVICE_WIN32, SERVICE_STATE_ALL, rows));
    ASSERT_NE(RowOf(rows, kPlain), nullptr);
    EXPECT_EQ(RowOf(rows, kPlain)->SubItem(ServiceRow::kStartType), c.text);
  }
  ASSERT_TRUE(SetServiceStartType({}, kPlain, kStartDisabled));
  // The manager refuses to start a disabled service, so the start type really took effect.
  EXPECT_FALSE(StartServiceByName({}, kPlain));
  EXPECT_FALSE(SetServiceStartType({}, "NoSuchServiceKey", kStartManual));
}

TEST_F(TestServices, StopByPathStopsTheFirstRunningMatch) {
  // Started before the listing, so that its row is read as running.
  ASSERT_TRUE(StartServiceByName({}, kVendor));
  std::vector<ServiceRow> rows;
  ASSERT_TRUE(ListServices({}, SERVICE_WIN32, SERVICE_STATE_ALL, rows));
  // The plain service's path starts with a quote; the vendor's with the folder.
  std::string prefix = ProgramDirectory() + "\\HELPER_SERVICE";
  // The text is compared with the start of each path, ignoring case: "...\HELPER_SERVICE" fits
  // "...\helper_service_vendor.exe", while the quoted paths of the others begin with a different
  // character.
  const int stopped = StopServiceByPath(rows, prefix);
  ASSERT_GE(stopped, 0);
  // The result is an index into the rows passed in, not a count of stopped services.
  EXPECT_EQ(rows[stopped].SubItem(ServiceRow::kKeyName), kVendor);
  EXPECT_EQ(State(kVendor), static_cast<DWORD>(SERVICE_STOPPED));
  // Nothing running matches any more.
  EXPECT_EQ(StopServiceByPath(rows, prefix), -1);
}

// An empty text is the start of every path, and a relative one names no
// program: neither may stop whatever service happens to come first.
TEST_F(TestServices, StopByPathRefusesEmptyAndRelativePaths) {
  // Both services run during all the refusals, so a text that matched too much would stop one of
  // them and show up here.
  ASSERT_TRUE(StartServiceByName({}, kPlain));
  ASSERT_TRUE(StartServiceByName({}, kVendor));
  std::vector<ServiceRow> rows;
  ASSERT_TRUE(ListServices({}, SERVICE_WIN32, SERVICE_STATE_ALL, rows));
  // A lone quote is as empty as no text, and a quote before a relative name does not make it a
  // full path.
  for (const std::string prefix : {"", "\"", "helper_service.exe", "\"helper_service", "Temp\\helper"}) {
    EXPECT_EQ(StopServiceByPath(rows, prefix), -1) << prefix;
    EXPECT_EQ(State(kPlain), static_cast<DWORD>(SERVICE_RUNNING)) << prefix;
    EXPECT_EQ(State(kVendor), static_cast<DWORD>(SERVICE_RUNNING)) << prefix;
  }
  // A quoted full path still names the quoted service path.
  const int stopped = StopServiceByPath(rows, "\"" + ProgramDirectory() + "\\helper_service.exe\"");
  ASSERT_GE(stopped, 0);
  EXPECT_EQ(rows[stopped].SubItem(ServiceRow::kKeyName), kPlain);
  // The vendor's service shares the folder and the beginning of the file name, but must not be
  // touched by the full quoted path.
  EXPECT_EQ(State(kVendor), static_cast<DWORD>(SERVICE_RUNNING));
  ASSERT_TRUE(StopServiceByName({}, kVendor));
}

}  // namespace
}  // namespace norvane
