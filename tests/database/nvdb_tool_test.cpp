// Runs the real nvdb program next to this test and compares its files with what
// the program's own code makes of the same input.
#include <gtest/gtest.h>

#include <cstdlib>

#include "database/data_file.h"
#include "test_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace norvane {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

int RunNvdb(const std::string& arguments) {
#ifdef _WIN32
  std::string command = "nvdb.exe " + arguments;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
#else
  const int status = std::system(("./nvdb " + arguments + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

void WriteText(const std::string& path, const std::string& text) {
  testing::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

const std::string kDb = "15.12.2026 Norvane Pro DB, Upd 12\n[Start]\n[A]:%%WinTemp%%\\a.exe\n_end\n";
const std::string kUpdate = "16.12.2026 Norvane Pro DB, Upd 13\n[B]:b.exe\n_end\n";

TEST(NvdbTool, PackThenUnpackGivesBackTheTextExactly) {
  TempFolder dir;
  WriteText(dir.File("db.txt"), kDb);
  for (const char* form : {"", "--plain "}) {
    ASSERT_EQ(RunNvdb(std::string("pack ") + form + Quoted(dir.File("db.txt")) + " " + Quoted(dir.File("db.dat"))), 0);
    ASSERT_EQ(RunNvdb("unpack " + Quoted(dir.File("db.dat")) + " " + Quoted(dir.File("back.txt"))), 0);
    EXPECT_EQ(testing::ReadBytes(dir.File("back.txt")), testing::Bytes(kDb)) << form;
  }
}

TEST(NvdbTool, MergeGivesTheSameBytesAsTheProgram) {
  TempFolder dir;
  WriteText(dir.File("db.txt"), kDb);
  WriteText(dir.File("upd.txt"), kUpdate);
  ASSERT_EQ(RunNvdb("pack " + Quoted(dir.File("db.txt")) + " " + Quoted(dir.File("files.dat"))), 0);
  ASSERT_EQ(RunNvdb("pack --plain " + Quoted(dir.File("upd.txt")) + " " + Quoted(dir.File("Upd.dat"))), 0);
  ASSERT_EQ(RunNvdb("merge " + Quoted(dir.File("files.dat")) + " " + Quoted(dir.File("Upd.dat")) + " " +
                    Quoted(dir.File("merged.dat"))),
            0);

  DatabaseStream stream;
  LoadDataFile(stream, dir.File("files.dat"));
  MergeUpdateFile(stream, dir.File("Upd.dat"));
  SaveDatabaseFile(stream, dir.Folder());
  EXPECT_EQ(ReadBytes(dir.File("merged.dat")), ReadBytes(dir.File("files.dat")));
}

TEST(NvdbTool, RejectsBadTextWithoutWritingTheOutput) {
  TempFolder dir;
  WriteText(dir.File("bad.txt"), "too short header\n[A]:a\n_end\n");
  EXPECT_EQ(RunNvdb("pack " + Quoted(dir.File("bad.txt")) + " " + Quoted(dir.File("out.dat"))), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.dat")));
  EXPECT_EQ(RunNvdb("frobnicate"), 2);
}

}  // namespace
}  // namespace norvane
