// A damaged threat database, as a user meets it: nvscan and the main window treat
// it as they treat a missing one. Nothing is scanned and nothing is called clean.
#include <gtest/gtest.h>

#include <random>

#include "database/data_file.h"
#include "planted_machine.h"
#include "window_fixture.h"

namespace norvane::testing {
namespace {

// The bytes are written to disk as they stand, already in the scrambled form of a database file;
// the name only labels failures.
struct DamagedImage {
  std::string name;
  std::string bytes;
};

// 5,000 random bytes, and the compressed sample database (the build's files.dat,
// packed from data/files.txt) cut short: at 300 bytes when it is longer, in
// half, and 4 bytes before its end.
std::vector<DamagedImage> DamagedImages() {
  // The fixed seed gives the same noise in every run, so a failure can be repeated.
  std::mt19937 rng(5000);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  const std::string sample = ReadWholeFile(TestProgramFolder() + "files.dat");
  std::vector<DamagedImage> images = {
      {"5,000 random bytes", noise},
      {"the sample database cut in half", sample.substr(0, sample.size() / 2)},
      {"the sample database without its last 4 bytes", sample.substr(0, sample.size() - 4)},
  };
  // For a sample of 300 bytes or fewer, substr(0, 300) would return the whole undamaged file, and
  // the tests would wrongly expect it to be refused.
  if (sample.size() > 300) images.push_back({"the first 300 bytes of the sample database", sample.substr(0, 300)});
  return images;
}

// Guards what the cut images rely on: "BZh" opens a bzip2 stream, and such a stream cannot be
// decoded completely once its end is missing.
TEST(DamagedDatabase, SampleIsCompressedAndWhole) {
  const std::string sample = ReadWholeFile(TestProgramFolder() + "files.dat");
  std::vector<std::uint8_t> decoded(sample.begin(), sample.end());
  // Decodes in place, with the same buffer as source and target. This only undoes the scrambling,
  // so the compressed stream's own header becomes visible.
  DecodeBuffer(decoded.data(), decoded.size(), decoded.data(), DataFileKey, decoded.size());
  ASSERT_EQ(std::string(decoded.begin(), decoded.begin() + 3), "BZh") << "the cuts below need the compressed form";
  DatabaseStream stream;
  LoadDataFile(stream, TestProgramFolder() + "files.dat");
  EXPECT_GT(stream.size(), 0u);
}

TEST(DamagedDatabase, NvscanRefusesItWithExitTwo) {
  PlantedMachine planted("nvdamaged");
  const std::string scratch = planted.Root();
  for (const DamagedImage& image : DamagedImages()) {
    const std::string db = scratch + "files.dat";
    WriteWholeFile(db, image.bytes);
    std::string out, err;
    // Exit code 2 keeps an unusable database apart from 1, which nvscan returns when it has found
    // threats.
    EXPECT_EQ(RunProgramCapturing(TestProgramFolder() + "nvscan.exe", "--db \"" + db + "\" --report-only", scratch,
                                  out, err),
              2)
        << image.name << ": " << out;
    // The reason belongs on the error stream, while the normal output must hold neither a verdict
    // nor a count that could pass for a finished scan.
    EXPECT_NE(err.find("damaged"), std::string::npos) << image.name << ": " << err;
    EXPECT_EQ(out.find("clean"), std::string::npos) << image.name << ": " << out;
    EXPECT_EQ(out.find("records checked"), std::string::npos) << image.name << ": " << out;
  }
}

class DamagedDatabaseWindow : public ProgramWindowsTest {};

TEST_F(DamagedDatabaseWindow, ShownAsNotLoadedAndNothingIsScanned) {
  for (const DamagedImage& image : DamagedImages()) {
    SCOPED_TRACE(image.name);
    WriteWholeFile(folder.Folder() + "files.dat", image.bytes);
    // The shared state outlives the windows of each round. It is reset here with the loaded flag
    // deliberately left true, so the false checked below can only come from the failed load
    // clearing it.
    shared.database = DatabaseStream();
    shared.databaseLoaded = true;  // as if an earlier load had worked
    ui.messages.clear();
    OpenWindows();

    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon(), static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(ui.messages[0].text.rfind("The threat database is damaged!", 0), 0u) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find(folder.Folder() + "files.dat"), std::string::npos) << ui.messages[0].text;
    EXPECT_FALSE(shared.databaseLoaded);
    EXPECT_EQ(shared.database.size(), 0u);
    form().Show();
    EXPECT_EQ(form().Label2.Caption(), "Last Update: Error");

    SendMessageA(form().hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    ui.messages.clear();
    // One answer for each of the two expected messages: yes to the scan's question, then OK to the
    // error that takes the place of a scan.
    ui.answers = {IDYES, IDOK};
    Click(form().Button1);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].caption, "Error");
    EXPECT_NE(ui.messages[1].text.find("Nothing was scanned"), std::string::npos) << ui.messages[1].text;
    EXPECT_TRUE(Rows().empty());
    for (const std::string& line : form().Memo2.Lines()) EXPECT_EQ(line.find("clean"), std::string::npos) << line;
    // The windows must be gone and their pending messages handled before the next round writes
    // another image and opens new ones.
    windows.reset();
    DrainQueue();
  }
}

}  // namespace
}  // namespace norvane::testing
