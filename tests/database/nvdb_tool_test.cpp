// Runs the real nvdb program next to this test and compares its files with what
// the program's own code makes of the same input.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/language_file.h"
#include "database/data_file.h"
#include "test_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace norvane {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

// Runs nvdb and answers its exit code; what it wrote to stderr goes to errors
// when given (through a file: nothing to drain while it runs).
int RunNvdb(const std::string& arguments, std::string* errors = nullptr) {
  // One fixed file takes the stderr of each run, and the next run truncates it, so its text has to
  // be read before nvdb is started again.
  const std::string errorFile = (std::filesystem::temp_directory_path() / "nvdb_tool_test_stderr.txt").string();
#ifdef _WIN32
  std::string command = "nvdb.exe " + arguments;
  // The handle must be inheritable, and CreateProcessA must be told to pass handles on (its TRUE
  // below); without either of the two the child could not write to the file.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE err = CreateFileA(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (err == INVALID_HANDLE_VALUE) return -1;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  // With this flag the child takes all three standard handles from si, so input and output have to
  // be filled in as well, although only stderr is redirected.
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  // With no application name given, the program is taken from the first word of the command line,
  // which is why command begins with nvdb.exe.
  const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  // The child holds its own inherited handle, so this one is closed at once, before the check of
  // started, and the failure path needs no clean-up.
  CloseHandle(err);
  if (!started) return -1;
  // The wait has to come first: asked while the process still runs, GetExitCodeProcess answers
  // STILL_ACTIVE instead of a result.
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  const int result = static_cast<int>(code);
#else
  const int status = std::system(("./nvdb " + arguments + " 2>\"" + errorFile + "\"").c_str());
  // std::system gives a wait status here, not the exit code itself. Anything but a normal exit
  // becomes -1, which no test expects, since they compare with 0, 1 or 2.
  const int result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  if (errors) {
    const auto bytes = ReadBytes(errorFile);
    errors->assign(bytes.begin(), bytes.end());
  }
  return result;
}

// Quotes keep a path with spaces as one argument; quotes inside the path are not escaped.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The bytes go out in binary mode, so a \n in the text stays a single byte on Windows too.
void WriteText(const std::string& path, const std::string& text) {
  testing::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

const std::string kDb = "15.12.2026 Norvane Pro DB, Upd 12\n[Start]\n[A]:%%WinTemp%%\\a.exe\n_end\n";
const std::string kUpdate = "16.12.2026 Norvane Pro DB, Upd 13\n[B]:b.exe\n_end\n";

TEST(NvdbTool, PackThenUnpackGivesBackTheTextExactly) {
  TempFolder dir;
  WriteText(dir.File("db.txt"), kDb);
  // The option carries its own trailing space because it is pasted straight before the file name.
  // The second round overwrites db.dat and back.txt of the first.
  for (const char* form : {"", "--plain "}) {
    ASSERT_EQ(RunNvdb(std::string("pack ") + form + Quoted(dir.File("db.txt")) + " " + Quoted(dir.File("db.dat"))), 0);
    ASSERT_EQ(RunNvdb("unpack " + Quoted(dir.File("db.dat")) + " " + Quoted(dir.File("back.txt"))), 0);
    EXPECT_EQ(testing::ReadBytes(dir.File("back.txt")), testing::Bytes(kDb)) << form;
  }
}

// Packs kDb into files.dat and kUpdate into Upd.dat with packUpdate (a pack
// command and its options), then merges them into merged.dat; answers the
// merge's exit code.
int PackAndMerge(const TempFolder& dir, const std::string& packUpdate, std::string* errors = nullptr) {
  WriteText(dir.File("db.txt"), kDb);
  WriteText(dir.File("upd.txt"), kUpdate);
  // A failed preparation answers -1, so a test that expects the merge to refuse with 1 cannot pass
  // because a pack went wrong.
  if (RunNvdb("pack " + Quoted(dir.File("db.txt")) + " " + Quoted(dir.File("files.dat"))) != 0) return -1;
  if (RunNvdb(packUpdate + " " + Quoted(dir.File("upd.txt")) + " " + Quoted(dir.File("Upd.dat"))) != 0) return -1;
  return RunNvdb("merge " + Quoted(dir.File("files.dat")) + " " + Quoted(dir.File("Upd.dat")) + " " +
                     Quoted(dir.File("merged.dat")),
                 errors);
}

TEST(NvdbTool, MergeGivesTheSameBytesAsTheProgram) {
  TempFolder dir;
  ASSERT_EQ(PackAndMerge(dir, "pack --update"), 0);

  DatabaseStream stream;
  // The tool's merged.dat already exists at this point. The same merge is now done in process and
  // saved into the folder, where files.dat then holds the result to compare; running the tool
  // after this would merge into an already merged database.
  LoadDataFile(stream, dir.File("files.dat"));
  MergeUpdateFile(stream, dir.File("Upd.dat"));
  SaveDatabaseFile(stream, dir.Folder());
  EXPECT_EQ(ReadBytes(dir.File("merged.dat")), ReadBytes(dir.File("files.dat")));
}

TEST(NvdbTool, PackUpdateIsAlwaysPlain) {
  TempFolder dir;
  WriteText(dir.File("upd.txt"), kUpdate);
  ASSERT_EQ(RunNvdb("pack --update " + Quoted(dir.File("upd.txt")) + " " + Quoted(dir.File("Upd.dat"))), 0);
  auto image = ReadBytes(dir.File("Upd.dat"));
  // Decoding in place is enough to get readable text, which shows that no compression lies under
  // the scrambling. The expected text also shows each \n of kUpdate packed as \r\n.
  DecodeBuffer(image.data(), image.size(), image.data(), DataFileKey, image.size());
  EXPECT_EQ(std::string(image.begin(), image.end()), "16.12.2026 Norvane Pro DB, Upd 13\r\n[B]:b.exe\r\n_end\r\n");
}

TEST(NvdbTool, MergeRefusesACompressedUpdate) {
  TempFolder dir;
  std::string errors;
  // Without --update the pack itself succeeds, so the 1 comes from the merge.
  EXPECT_EQ(PackAndMerge(dir, "pack", &errors), 1);
  EXPECT_NE(errors.find("compressed"), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(dir.File("merged.dat")));
}

TEST(NvdbTool, PackNeedsTheEndLineAndNamesTheLastLineFound) {
  TempFolder dir;
  // Its last record is four characters long: taken for a terminator, it would be lost.
  WriteText(dir.File("db.txt"), "15.12.2026 Norvane Pro DB, Upd 12\n[Start]\n[A]:a.exe\n:a.x\n");
  for (const char* form : {"", "--plain ", "--update "}) {
    std::string errors;
    EXPECT_EQ(RunNvdb(std::string("pack ") + form + Quoted(dir.File("db.txt")) + " " + Quoted(dir.File("out.dat")),
                      &errors),
              1)
        << form;
    EXPECT_NE(errors.find("\":a.x\""), std::string::npos) << form << errors;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.dat"))) << form;
  }
}

TEST(NvdbTool, RejectsBadTextWithoutWritingTheOutput) {
  TempFolder dir;
  WriteText(dir.File("bad.txt"), "too short header\n[A]:a\n_end\n");
  EXPECT_EQ(RunNvdb("pack " + Quoted(dir.File("bad.txt")) + " " + Quoted(dir.File("out.dat"))), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.dat")));
  // An unknown command exits with 2, apart from the 1 for input that was refused.
  EXPECT_EQ(RunNvdb("frobnicate"), 2);
}

TEST(NvdbTool, LangPackThenUnpackGivesBackTheTemplateAndTheProgramReadsIt) {
  TempFolder dir;
  // The literal is split after \xdf because the following e is a hex digit and would be read as
  // part of the escape.
  const std::string saved = "Deutsch\r\nbegin():\r\nSchlie\xdf" "en\r\n\r\nInfiziert mit \r\n";
  WriteText(dir.File("de.txt"), saved);
  ASSERT_EQ(RunNvdb("lang pack " + Quoted(dir.File("de.txt")) + " " + Quoted(dir.File("de.vlng"))), 0);
  ASSERT_EQ(RunNvdb("lang unpack " + Quoted(dir.File("de.vlng")) + " " + Quoted(dir.File("back.txt"))), 0);
  EXPECT_EQ(ReadBytes(dir.File("back.txt")), testing::Bytes(saved));

  std::string texts[3] = {"Close", "x", "Infected with "};
  std::vector<LanguageText> places;
  // Each place reads and writes its element of texts through a captured reference, so texts must
  // outlive places.
  for (std::string& t : texts) places.push_back({[&t] { return t; }, [&t](const std::string& v) { t = v; }});
  DatabaseStream stream;
  // The three lines after begin(): fill the three places in order. The empty one counts too and
  // replaces "x" with an empty text.
  EXPECT_EQ(ApplyLanguageImage(ReadBytes(dir.File("de.vlng")), stream, places), 3u);
  EXPECT_EQ(texts[0], "Schlie\xdf" "en");
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(texts[2], "Infiziert mit ");
}

TEST(NvdbTool, LangPackRefusesATemplateNamingTheLineAndWritesNothing) {
  TempFolder dir;
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"Deutsch\nSchliessen\n", "line 2: no line \"begin():\""},
      {"begin():\nA\n" + std::string(255, 'a') + "\n", "line 3: line is 255 characters long"},
  };
  for (const auto& c : cases) {
    WriteText(dir.File("bad.txt"), c.text);
    std::string errors;
    EXPECT_EQ(RunNvdb("lang pack " + Quoted(dir.File("bad.txt")) + " " + Quoted(dir.File("bad.vlng")), &errors), 1);
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.vlng")));
  }
  EXPECT_EQ(RunNvdb("lang pack " + Quoted(dir.File("bad.txt"))), 2) << "a missing argument is a usage error";
  EXPECT_EQ(RunNvdb("lang frobnicate a b"), 2);
}

}  // namespace
}  // namespace norvane
