// Start-up as a real process: copies of norvane.exe under different names, in a
// folder of their own, started under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/program_folder.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;

class StartupProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              (std::string("nvstart_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    if (process_) {
      TerminateProcess(process_, 0);
      WaitForSingleObject(process_, 5000);
      CloseHandle(process_);
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Copies norvane.exe into the folder under the given name and starts it.
  void StartCopyNamed(const std::string& name) {
    const fs::path exe = folder_ / name;
    fs::copy_file(fs::path(ProgramFolder()) / "norvane.exe", exe);
    std::string command = "\"" + exe.string() + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder_.string().c_str(), &si, &pi));
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
  }

  // True when the process ended within the time; its exit code in *code.
  bool WaitForExit(DWORD milliseconds, DWORD* code) {
    if (WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(process_, code);
    return true;
  }

  fs::path folder_;
  HANDLE process_ = nullptr;
};

TEST_F(StartupProcess, NormalStartRemovesALeftoverUpdaterCopy) {
  std::ofstream(folder_ / "remxt.exe") << "left over by an upgrade";
  StartCopyNamed("norvane.exe");
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    gone = !fs::exists(folder_ / "remxt.exe");
    if (!gone) Sleep(100);
  }
  EXPECT_TRUE(gone);
}

TEST_F(StartupProcess, UpdaterCopyEndsWithoutAWindow) {
  StartCopyNamed("remxt.exe");
  DWORD code = 99;
  ASSERT_TRUE(WaitForExit(30000, &code)) << "the updater copy must end by itself";
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace norvane
