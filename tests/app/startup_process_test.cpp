// Start-up as a real process: copies of norvane.exe under different names, in a
// folder of their own, started under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    std::ofstream(folder_ / "norvane.ini") << "[Settings]\r\nUpdateServer=\r\n";   // no update check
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

// The shell, the task bar and Alt+Tab show the first icon group of the
// executable: the shield, drawn at 16, 32 and 48 pixels; the pages' picture is
// a resource beside it.
TEST(ProgramIcon, TheExecutableCarriesTheShieldAtThreeSizesAndThePicture) {
  const std::string exe = ProgramFolder() + "norvane.exe";
  HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  std::string firstGroup;
  EnumResourceNamesA(
      module, RT_GROUP_ICON,
      [](HMODULE, LPCSTR, LPSTR name, LONG_PTR first) -> BOOL {
        *reinterpret_cast<std::string*>(first) = IS_INTRESOURCE(name) ? "#" : name;
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&firstGroup));
  EXPECT_EQ(firstGroup, "MAINICON");
  HRSRC group = FindResourceA(module, "MAINICON", RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(directory, nullptr);
  const WORD count = *reinterpret_cast<WORD*>(directory + 4);
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) sizes.push_back(directory[6 + 14 * i]);   // GRPICONDIRENTRY: width first
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
  for (int size : {16, 32, 48}) {
    HICON icon = static_cast<HICON>(LoadImageA(module, "MAINICON", IMAGE_ICON, size, size, 0));
    EXPECT_NE(icon, nullptr) << size;
    if (icon) DestroyIcon(icon);
  }
  EXPECT_NE(FindResourceA(module, "PICTURE", RT_GROUP_ICON), nullptr);
  FreeLibrary(module);
}

}  // namespace
}  // namespace norvane
