// nvdb publish, run for real with the openssl command: the tree it writes is the
// one a static web server serves to the program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "base/message_texts.h"
#include "database/data_file.h"
#include "database/scrambler.h"
#include "test_files.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;

// Returns the command's exit code, or -1 if it did not end normally, since WEXITSTATUS means
// nothing then. The tests expect 0, 1 or 2, so -1 cannot pass for a result. The output is thrown
// away.
int RunCommand(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps the shell from splitting or expanding a path. The path must not itself contain a single
// quote.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Writes the characters as bytes, so the bare LF line ends reach nvdb unchanged.
void WriteText(const std::string& path, const std::string& text) {
  testing::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The plain payload of a data file, without decompressing it.
std::vector<std::uint8_t> Unscrambled(const std::string& path) {
  // Decodes in place: the same buffer is both source and target.
  auto bytes = ReadBytes(path);
  DecodeBuffer(bytes.data(), bytes.size(), bytes.data(), DataFileKey, bytes.size());
  return bytes;
}

std::string ReadText(const std::string& path) {
  const auto bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The header is shared because it must come back word for word in list.htm. The texts use bare LF,
// while the published files are expected with CR LF. kDbHeader has to stay above the constants
// built from it, as they are initialized in order.
const std::string kDbHeader = "15.12.2026 Norvane Pro DB, Upd 14";
const std::string kDb = kDbHeader + "\n[Start]\n[A]:%%WinTemp%%\\a.exe\n_end\n";
const std::string kPart13 = "14.12.2026 Norvane Pro DB, Upd 13\n[B]:b.exe\n_end\n";
const std::string kPart14 = kDbHeader + "\n[C]:c.exe\n_end\n";

// A key pair made for this test alone, and the texts nvdb reads.
class Publish : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so a machine without openssl
    // reports this line and not a string of later errors. The 2048 bits fix the signature length
    // checked below.
    ASSERT_EQ(RunCommand("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + Quoted(key_)), 0);
    ASSERT_EQ(RunCommand("openssl pkey -in " + Quoted(key_) + " -pubout -out " + Quoted(publicKey_)), 0);
    WriteText(dir_.File("db.txt"), kDb);
    fs::create_directories(dir_.File("parts"));
    WriteText(dir_.File("parts/13.txt"), kPart13);
    WriteText(dir_.File("parts/14.txt"), kPart14);
    WriteText(dir_.File("new.exe"), "MZ a new program");
    // Has a header and a section but no "_end" line; it is the input that nvdb must refuse.
    WriteText(dir_.File("cut.txt"), kDbHeader + "\n[Start]\n");
  }
  // Asks openssl itself, with only the public key, so a signature is not checked by the code that
  // made it. Exit code 0 is the sole sign of a match.
  bool Verifies(const std::string& file, const std::string& signature) {
    return RunCommand("openssl dgst -sha256 -verify " + Quoted(publicKey_) + " -signature " + Quoted(signature) + " " +
               Quoted(file)) == 0;
  }
  std::string Tree(const std::string& name) { return dir_.File("tree/updr2/" + name); }
  // The program is started as ./nvdb, so the test must run in the folder that holds it. The
  // arguments reach the shell as they are, which is why callers quote the paths in them.
  int Nvdb(const std::string& arguments) { return RunCommand("./nvdb publish " + Quoted(dir_.File("tree")) + " " + arguments); }

  // Must stay above the two key paths: members are initialized in declaration order, and both call
  // dir_.File.
  TempFolder dir_;
  std::string key_ = dir_.File("maker.pem");
  std::string publicKey_ = dir_.File("maker.pub.pem");
};

TEST_F(Publish, WritesAWholeSignedTree) {
  ASSERT_EQ(Nvdb("--db " + Quoted(dir_.File("db.txt")) + " --key " + Quoted(key_) +
                 " --version v8 --oldest 10 --updates 13..14 --parts " + Quoted(dir_.File("parts")) + " --exe " +
                 Quoted(dir_.File("new.exe")) + " --send-log"),
            0);
  // The lines are the program name, the database header, the version, a blank line, 1 because
  // --send-log was given, and the oldest serial. The order is fixed, since nothing in the file
  // labels them.
  EXPECT_EQ(ReadText(Tree("list.htm")), "Norvane Pro\r\n" + kDbHeader + "\r\nv8\r\n\r\n1\r\n10\r\n");

  DatabaseStream full;
  // Loads the file through the same reader the program's data files use, so compression and
  // scrambling are undone before the text is compared.
  LoadDataFile(full, Tree("files2.htm"));
  EXPECT_EQ(full.Text(), "15.12.2026 Norvane Pro DB, Upd 14\r\n[Start]\r\n[A]:%%WinTemp%%\\a.exe\r\n_end\r\n");
  // The full database is published compressed, the parts plain.
  EXPECT_NE(Unscrambled(Tree("files2.htm")), full.bytes);
  // Removing the scrambling alone already gives readable text for a part, unlike the full database
  // above.
  EXPECT_EQ(Unscrambled(Tree("upd/13.htm")), testing::Bytes("14.12.2026 Norvane Pro DB, Upd 13\r\n[B]:b.exe\r\n_end\r\n"));
  EXPECT_EQ(ReadText(Tree("remxt.htm")), "MZ a new program");

  // Both kinds of database file and the program are covered; the signature keeps the name and
  // takes the ending .sig.
  for (const auto& [file, signature] : {std::pair<std::string, std::string>{"files2.htm", "files2.sig"},
                                        {"upd/13.htm", "upd/13.sig"},
                                        {"upd/14.htm", "upd/14.sig"},
                                        {"remxt.htm", "remxt.sig"}}) {
    // The signature covers the file as it is served, scrambled and possibly compressed, so it can
    // be checked before anything is decoded.
    EXPECT_TRUE(Verifies(Tree(file), Tree(signature))) << file;
    // 2048 bits are 256 bytes; an encoded signature such as Base64 would be longer.
    EXPECT_EQ(fs::file_size(Tree(signature)), 256u) << "raw RSA-2048 signature bytes: " << signature;
  }
  // A valid signature for another part must not match, which also shows that Verifies can fail at
  // all.
  EXPECT_FALSE(Verifies(Tree("upd/13.htm"), Tree("upd/14.sig")));
}

TEST_F(Publish, DefaultsToThisProgramsVersionNoOldestSerialAndNoUpload) {
  ASSERT_EQ(Nvdb("--db " + Quoted(dir_.File("db.txt")) + " --key " + Quoted(key_)), 0);
  // Without the options the version falls back to ProgramVersionText, the upload line is 0 and the
  // oldest serial is an empty line that is still written.
  EXPECT_EQ(ReadText(Tree("list.htm")),
            "Norvane Pro\r\n" + kDbHeader + "\r\n" + ProgramVersionText + "\r\n\r\n0\r\n\r\n");
  EXPECT_FALSE(fs::exists(Tree("remxt.htm")));
  // The upd folder is created even when there are no parts; is_empty throws if it is absent.
  EXPECT_TRUE(fs::is_empty(dir_.File("tree/updr2/upd")));
}

// Exit code 2 stands for arguments that make no sense, 1 for input that turns out to be unusable
// during the work. The missing part is number 15: the range asks for 13 to 15, but SetUp writes
// only 13 and 14.
TEST_F(Publish, AFailureLeavesNoListBehind) {
  struct Case {
    const char* what;
    std::string arguments;
    int exitCode;
  } cases[] = {
      {"no key", "--db " + Quoted(dir_.File("db.txt")), 2},
      {"range without parts", "--db " + Quoted(dir_.File("db.txt")) + " --key " + Quoted(key_) + " --updates 13..14", 2},
      {"range backwards", "--db " + Quoted(dir_.File("db.txt")) + " --key " + Quoted(key_) + " --updates 14..13 --parts x", 2},
      {"oldest not a number", "--db " + Quoted(dir_.File("db.txt")) + " --key " + Quoted(key_) + " --oldest ten", 2},
      {"a part missing", "--db " + Quoted(dir_.File("db.txt")) + " --key " + Quoted(key_) + " --updates 13..15 --parts " +
                             Quoted(dir_.File("parts")), 1},
      {"a key openssl cannot use", "--db " + Quoted(dir_.File("db.txt")) + " --key " + Quoted(dir_.File("db.txt")), 1},
      {"a database text without its terminator", "--db " + Quoted(dir_.File("cut.txt")) + " --key " + Quoted(key_), 1},
  };
  for (const auto& c : cases) {
    // Starts each case without a tree, so a list.htm found afterwards can only come from the run
    // being checked.
    fs::remove_all(dir_.File("tree"));
    EXPECT_EQ(Nvdb(c.arguments), c.exitCode) << c.what;
    EXPECT_FALSE(fs::exists(Tree("list.htm"))) << c.what;
    // A temporary signature must not stay behind either, notably when openssl rejects the key.
    EXPECT_FALSE(fs::exists(Tree("files2.sig.tmp"))) << c.what;
  }
}

}  // namespace
}  // namespace norvane
