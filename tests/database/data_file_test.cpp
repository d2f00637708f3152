/*
 * Checks how a database gets from disk into a DatabaseStream, is read line by line, searched,
 * merged with an update and written back. Texts are built here in their plain CR LF form,
 * optionally packed with bzip2, then encoded with DataFileKey, the order a loader has to undo from
 * the outside in. Reading tests skip the disk and put the text straight into a stream, whose
 * position then carries the reader's place from one call to the next. Tests of refused input start
 * from known content wherever they must show that a failure changed nothing.
 */
#include "database/data_file.h"

#include <gtest/gtest.h>

#include <random>

#include "base/message_texts.h"
#include "bzip2_fixtures.h"
#include "database/bzip2_payload.h"
#include "test_files.h"

namespace norvane {
namespace {

using testing::Bytes;
using testing::Bzip2Compress;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The length matters more than the words: a first line of 32 or 34 characters is refused by
// loading and merging, so tests get a bad header by cutting or adding one character here.
const std::string kHeader = "15.12.2026 Norvane Pro DB, Upd 12";  // 33 characters

// Checks nothing about the records, so tests can pass lines too long for the reader. Without
// records the result is the header followed directly by the terminator.
std::string Db(std::initializer_list<std::string> records) {
  std::string text = kHeader + "\r\n";
  for (const auto& r : records) text += r + "\r\n";
  return text + "_end\r\n";
}

// Takes the payload by value and encodes it in place, so the caller's copy stays readable for
// later comparison. The length does not change, so size limits worked out from the packed bytes
// also hold for the file. Packing has to come before this step.
std::vector<std::uint8_t> Scrambled(std::vector<std::uint8_t> payload) {
  EncodeBuffer(payload.data(), payload.size(), payload.data(), DataFileKey, payload.size());
  return payload;
}

// Reads from the stream's current position, so the header is included unless the caller has read
// it already. ReadDbLine also gives "_end" when the text runs out without a terminator, so the
// result can't tell the two apart. A reader that never got there would stop after 10,001 lines and
// fail the comparison instead of hanging the test.
std::vector<std::string> AllLines(DatabaseStream& stream) {
  std::vector<std::string> lines;
  for (std::string line = ReadDbLine(stream); line != "_end"; line = ReadDbLine(stream)) {
    lines.push_back(line);
    if (lines.size() > 10000) break;
  }
  return lines;
}

// ---- loading ------------------------------------------------------------------

TEST(LoadDataFile, CompressedAndPlainFormsLoadToIdenticalStreams) {
  TempFolder dir;
  const auto text = Bytes(Db({"[A]:a.exe", "[B]:b.exe"}));
  // Both files hold the same text and nothing but their content tells the forms apart, so the
  // loader has to recognise the packed one by itself.
  WriteBytes(dir.File("packed.dat"), Scrambled(Bzip2Compress(text)));
  WriteBytes(dir.File("plain.dat"), Scrambled(text));
  DatabaseStream packed, plain;
  LoadDataFile(packed, dir.File("packed.dat"));
  LoadDataFile(plain, dir.File("plain.dat"));
  EXPECT_EQ(packed.bytes, text);
  EXPECT_EQ(plain.bytes, text);
  EXPECT_EQ(packed.position, 0u);
}

// A database is taken only whole: a compressed stream that reached its end, a
// 33-character header first and a 4-character terminator last. Anything else is
// refused as damaged and the stream keeps what it held.
TEST(LoadDataFile, DamagedFilesAreRefusedAndKeepTheStream) {
  std::mt19937 rng(5000);
  std::vector<std::uint8_t> noise(5000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  const auto packed = Bzip2Compress(Bytes(Db({"[A]:a.exe", "[B]:b.exe"})));
  // Flipping a byte leaves the length as it was, so this damage shows only in the content, unlike
  // the cut and extended streams.
  auto flipped = packed;
  flipped[packed.size() / 2] ^= 0xFF;
  auto trailing = packed;
  trailing.push_back('x');
  // A bzip2 stream closes with a 32-bit CRC padded to a whole byte. Four bytes less cut into that
  // CRC and leave the blocks alone, so the whole text can come out although the stream never
  // reaches its end.
  const std::vector<std::uint8_t> atEndMark(packed.begin(), packed.end() - 4);  // the text is complete

  // Apart from the noise and the empty file, each image is encoded properly, so the refusal comes
  // from what the decoded bytes hold. The header cases drop or add one character at the front: 33
  // becomes 32 or 34.
  struct Case { const char* name; std::vector<std::uint8_t> image; } cases[] = {
      {"5,000 random bytes", noise},
      {"compressed, cut in half", Scrambled({packed.begin(), packed.begin() + packed.size() / 2})},
      {"compressed, cut before the end mark", Scrambled(atEndMark)},
      {"compressed, one byte flipped", Scrambled(flipped)},
      {"compressed, bytes after the stream", Scrambled(trailing)},
      {"empty file", {}},
      {"header only", Scrambled(Bytes(kHeader + "\r\n"))},
      {"header of 32 characters", Scrambled(Bytes(Db({"[A]:a.exe"}).substr(1)))},
      {"header of 34 characters", Scrambled(Bytes("x" + Db({"[A]:a.exe"})))},
      {"no terminator line", Scrambled(Bytes(kHeader + "\r\n[A]:a.exe\r\n[B]:b.exe\r\n"))},
      {"last line without its line end", Scrambled(Bytes(kHeader + "\r\n[A]:a.exe\r\n_end"))},
      {"last line of 5 characters", Scrambled(Bytes(kHeader + "\r\n[A]:a.exe\r\n_ende\r\n"))},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    WriteBytes(dir.File("files.dat"), c.image);
    DatabaseStream stream;
    // The stream starts with a valid database, so that a load which cleared or partly filled it
    // before failing would show in the comparison after the catch.
    stream.Assign(Bytes(Db({"[Kept]:k.exe"})));
    try {
      LoadDataFile(stream, dir.File("files.dat"));
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const DamagedDataFileError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(dir.File("files.dat")), std::string::npos) << c.name << ": " << message;
      EXPECT_NE(message.find("damaged"), std::string::npos) << c.name << ": " << message;
    }
    EXPECT_TRUE(stream.Text() == Db({"[Kept]:k.exe"})) << c.name << ": the stream changed";
  }
}

// Loading checks the length of the last line, not its words: "END!" passes just as "_end" does.
// The first text goes straight from header to terminator, so a database with no records is valid
// too.
TEST(LoadDataFile, AnyFourCharacterTerminatorAndNoRecordsAreWhole) {
  TempFolder dir;
  for (const std::string& text : {kHeader + "\r\n_end\r\n", kHeader + "\r\n[A]:a.exe\r\nEND!\r\n"}) {
    WriteBytes(dir.File("files.dat"), Scrambled(Bzip2Compress(Bytes(text))));
    DatabaseStream stream;
    LoadDataFile(stream, dir.File("files.dat"));
    EXPECT_EQ(stream.Text(), text);
  }
}

// A small hostile file must not make the program take gigabytes: the text may be
// at most 100 times the compressed size (and never over 512 MiB).
TEST(DecompressedSizeLimit, HundredTimesTheInputUpTo512MiB) {
  EXPECT_EQ(DecompressedSizeLimit(0), 0u);
  EXPECT_EQ(DecompressedSizeLimit(1000), 100000u);
  // The two sizes sit on either side of the cap of 536,870,912 bytes: 5,368,709 times 100 is
  // 536,870,900, just 12 below it, while one byte more gives 536,871,000 and is cut back to the
  // cap.
  EXPECT_EQ(DecompressedSizeLimit(5368709), 536870900u);
  EXPECT_EQ(DecompressedSizeLimit(5368710), 512u << 20);
  EXPECT_EQ(DecompressedSizeLimit(std::size_t{1} << 40), 512u << 20);
}

TEST(LoadDataFile, TextOverTheSizeLimitIsRefused) {
  // About 4 MB of one repeated record packs into a few hundred bytes.
  std::string body;
  while (body.size() < 4000000) body += "[Bomb]:bomb.exe\r\n";
  const auto text = Bytes(kHeader + "\r\n" + body + "_end\r\n");
  const auto packed = Bzip2Compress(text);
  // Guards the premise: unless the text is more than 100 times its packed size, it would be within
  // the limit and the load would rightly succeed.
  ASSERT_GT(text.size(), 100 * packed.size());
  TempFolder dir;
  WriteBytes(dir.File("bomb.dat"), Scrambled(packed));
  DatabaseStream stream;
  try {
    LoadDataFile(stream, dir.File("bomb.dat"));
    ADD_FAILURE() << "loaded";
  } catch (const DamagedDataFileError& e) {
    // The message has to name the limit in bytes. It can be worked out from the packed size
    // because encoding keeps the length.
    EXPECT_NE(std::string(e.what()).find("more than " + std::to_string(DecompressedSizeLimit(packed.size())) +
                                         " bytes"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(stream.size(), 0u);
}

TEST(DecompressWholeStream, OutputOfExactlyTheLimitIsWhole) {
  const auto text = Bytes(Db({"[A]:a.exe"}));
  const auto packed = Bzip2Compress(text);
  std::vector<std::uint8_t> out;
  EXPECT_EQ(DecompressWholeStream(packed, text.size(), out), "");
  EXPECT_EQ(out, text);
  // The buffer still holds the whole text from the call before, so the check that it is empty
  // shows that a refusal clears old content as well as its own partial output.
  EXPECT_NE(DecompressWholeStream(packed, text.size() - 1, out), "");
  EXPECT_TRUE(out.empty()) << "a refused text is not handed out";
}

// The text is written a piece at a time into room taken up front for it; texts
// of many pieces and blocks, and texts that pack tighter than that room allows
// for, come out whole.
TEST(DecompressWholeStream, TextsOfManyPiecesAndBlocksComeOutWhole) {
  // The standard fixes the output of mt19937 for a given seed, so the texts, and with them the
  // packed sizes tested below, don't vary from run to run.
  std::mt19937 rng(16);
  std::string varied;   // about 6 times smaller packed: many pieces, in several blocks of 100k
  while (varied.size() < 700000) varied += "[T" + std::to_string(rng() % 100000) + "]:f" + std::to_string(rng()) + ".exe\r\n";
  std::string tight;    // packs between 32 and 100 times smaller
  while (tight.size() < 1500000) tight += (rng() % 6 == 0 ? "[Other]:" + std::to_string(rng() % 100) : "[Same]:same.exe") + "\r\n";
  // Random bytes don't pack, so 65,536 of them stay about that size. The next case adds one byte
  // to make the text run just over a piece.
  std::string noise(64 << 10, '\0');
  for (char& c : noise) c = static_cast<char>(rng());

  struct Case { const char* name; std::string text; int blockSize100k; } cases[] = {
      {"one byte", "x", 9},
      {"exactly one piece", noise, 9},
      {"one piece and a byte", noise + "x", 9},
      {"varied text in blocks of 100k", varied, 1},
      {"text that packs tightly", tight, 9},
  };
  for (const auto& c : cases) {
    const auto text = Bytes(c.text);
    const auto packed = Bzip2Compress(text, c.blockSize100k);
    // Holds this text to the range its case needs. At 100 times or more it would run into the size
    // limit, and at 32 or less it would no longer count as packing tightly.
    if (std::string(c.name) == "text that packs tightly") {
      ASSERT_GT(text.size(), 32 * packed.size());
      ASSERT_LT(text.size(), 100 * packed.size());
    }
    std::vector<std::uint8_t> out;
    EXPECT_EQ(DecompressWholeStream(packed, DecompressedSizeLimit(packed.size()), out), "") << c.name;
    EXPECT_TRUE(out == text) << c.name << ": " << out.size() << " bytes of " << text.size();
  }
}

TEST(LoadDataFile, MissingFileThrowsAndKeepsTheStream) {
  TempFolder dir;
  DatabaseStream stream;
  stream.Assign(Bytes(Db({"[Kept]:k.exe"})));
  EXPECT_THROW(LoadDataFile(stream, dir.File("missing.dat")), DataFileError);
  EXPECT_EQ(stream.Text(), Db({"[Kept]:k.exe"}));
}

// ---- reading lines ------------------------------------------------------------

TEST(ReadDbLine, HeaderTwoRecordsAndTerminator) {
  DatabaseStream stream;
  stream.Assign(Bytes(Db({"[A]:a.exe", "[B]:b.exe"})));
  EXPECT_EQ(ReadDbLine(stream), kHeader);
  EXPECT_EQ(AllLines(stream), (std::vector<std::string>{"[A]:a.exe", "[B]:b.exe"}));
  EXPECT_EQ(ReadDbLine(stream), "_end") << "stays at the end";
}

TEST(ReadDbLine, LineLengthsAtAndOverTheLimit) {
  // 254 characters is the longest line the reader returns; 255 is the first length it skips.
  const std::string longest(254, 'x');
  const std::string tooLong(255, 'y');
  DatabaseStream stream;
  stream.Assign(Bytes(Db({longest, tooLong, "[After]:a.exe", std::string(600, 'z'), "[Last]:l.exe"})));
  ReadDbLine(stream);
  EXPECT_EQ(AllLines(stream), (std::vector<std::string>{longest, "[After]:a.exe", "[Last]:l.exe"}))
      << "over-long lines are skipped whole, the rest is still read";

  // The skipped lines are counted, for the line numbers of the records after them.
  stream.position = 0;
  std::vector<int> skippedBefore;
  int skipped = 0;
  for (std::string line = ReadDbLine(stream, &skipped); line != "_end"; line = ReadDbLine(stream, &skipped)) {
    skippedBefore.push_back(skipped);
  }
  // There is one entry for each line returned: 0 at the header, 0 at the line of 254, 1 at [After]
  // once the 255 characters are passed over, and 2 at [Last] after the 600. The values are running
  // totals, so the reader adds to the caller's counter and the caller sets it to zero.
  EXPECT_EQ(skippedBefore, (std::vector<int>{0, 0, 1, 2}));
}

TEST(ReadDbLine, MalformedEndsNeverLoopOrOverrun) {
  // An unfinished last line is dropped, not returned in part: "[B]:b" is missing whether its whole
  // line end is absent or just the line feed.
  struct Case { const char* name; std::string text; std::vector<std::string> lines; } cases[] = {
      {"empty", "", {}},
      {"no carriage return at all", "abc", {}},
      {"last line without carriage return", kHeader + "\r\n[A]:a\r\n[B]:b", {kHeader, "[A]:a"}},
      {"last line ends in CR only", kHeader + "\r\n[A]:a\r\n[B]:b\r", {kHeader, "[A]:a"}},
      {"long tail without CR", kHeader + "\r\n[A]:a\r\n" + std::string(1000, 'q'), {kHeader, "[A]:a"}},
      {"lone line feeds", "\n\n\n", {}},
      {"only carriage returns", "\r\r\r\r", {""}},
  };
  for (const auto& c : cases) {
    DatabaseStream stream;
    stream.Assign(Bytes(c.text));
    EXPECT_EQ(AllLines(stream), c.lines) << c.name;
    // The position may come to rest one past the end of the data, so code that uses it as an index
    // has to compare it with the size first.
    EXPECT_LE(stream.position, stream.size() + 1) << c.name;
  }
}

TEST(ReadDbHeader, FirstLineOrTheErrorText) {
  MessageTexts texts;
  texts.AssignDefaults();
  DatabaseStream stream;
  EXPECT_EQ(ReadDbHeader(stream, texts), "Error");
  stream.Assign(Bytes(Db({"[A]:a"})));
  stream.position = 20;
  EXPECT_EQ(ReadDbHeader(stream, texts), kHeader) << "starts from the top";
  stream.Assign(Bytes(kHeader + "\r\n"));
  // The header is also the last line here, and it comes back as the terminator instead of as
  // itself.
  EXPECT_EQ(ReadDbHeader(stream, texts), "_end") << "a one-line database";
}

TEST(ReadDbHeader, LeavesTheReadersPlace) {
  // The window shows the header while a scan reads the same stream.
  MessageTexts texts;
  texts.AssignDefaults();
  DatabaseStream stream;
  stream.Assign(Bytes(Db({"[A]:a.exe", "[B]:b.exe"})));
  EXPECT_EQ(ReadDbLine(stream), kHeader);
  EXPECT_EQ(ReadDbLine(stream), "[A]:a.exe");
  // If this call moved the position, it would leave it after the header and the next read would
  // give [A] a second time.
  EXPECT_EQ(ReadDbHeader(stream, texts), kHeader);
  EXPECT_EQ(ReadDbLine(stream), "[B]:b.exe");
}

// ---- search and merge ---------------------------------------------------------

TEST(FindInStream, CaseInsensitiveFromAStartPosition) {
  const auto bytes = Bytes("abcABCabc");
  // The result is the offset just past the match, not where it starts. "ABC" matches at 0 and
  // gives 3; "abc" searched from 1 matches at 3 and gives 6; "bca" matches at 1 and gives 4.
  EXPECT_EQ(FindInStream("ABC", bytes, -1), 3);
  EXPECT_EQ(FindInStream("abc", bytes, 1), 6);
  EXPECT_EQ(FindInStream("bca", bytes, 0), 4);
  EXPECT_EQ(FindInStream("zzz", bytes, 0), -1);
  EXPECT_EQ(FindInStream("abcABCabcX", bytes, 0), -1) << "pattern longer than the data";
  EXPECT_EQ(FindInStream("abc", bytes, 100), -1);
  int pumps = 0;
  FindInStream("c", bytes, 0, [&] { ++pumps; });
  // Offsets 0, 1 and 2 are compared before "c" is found, and the comparison that matches calls the
  // callback too.
  EXPECT_EQ(pumps, 3) << "messages are processed after every comparison";
}

TEST(MergeUpdate, ReplacesHeaderKeepsRecordsAppendsAndEndsWithOneTerminator) {
  DatabaseStream db;
  db.Assign(Bytes(Db({"[A]:a.exe", "[B]:b.exe"})));
  const std::string newHeader = "16.12.2026 Norvane Pro DB, Upd 13";
  const auto update = Bytes(newHeader + "\r\n[C]:c.exe\r\n[D]:d.exe\r\n_end\r\n");
  ASSERT_TRUE(MergeUpdate(db, update));
  // The old header and one of the two terminators are gone. The database's records stay ahead of
  // the update's, each group in its own order.
  EXPECT_EQ(db.Text(), newHeader + "\r\n[A]:a.exe\r\n[B]:b.exe\r\n[C]:c.exe\r\n[D]:d.exe\r\n_end\r\n");
}

TEST(MergeUpdate, InvalidUpdatesLeaveTheDatabaseUnchanged) {
  const std::string original = Db({"[A]:a.exe"});
  const std::string header = "16.12.2026 Norvane Pro DB, Upd 13";
  // What "nvdb pack" once made of an update by default: its bzip2 bytes would be
  // spliced into the database.
  const auto packed = Bzip2Compress(Bytes(header + "\r\n[C]:c.exe\r\n_end\r\n"));
  ASSERT_NE(std::find(packed.begin(), packed.end(), '\r'), packed.end()) << "else any merge would refuse it";
  // Each row breaks one rule. In the row with the short database the update itself is well formed,
  // so the refusal has to come from checking the database as well.
  struct Case { const char* name; std::string update; std::string database; } cases[] = {
      {"empty update", "", original},
      {"shorter than its header", "16.12.2026\r\n_end\r\n", original},
      {"no carriage return", std::string(80, 'x'), original},
      {"header only, no terminator to take over", header + "\r\n", original},
      {"database too short for header and terminator", header + "\r\n_end\r\n", "short\r\n"},
      {"compressed update", std::string(packed.begin(), packed.end()), original},
      {"first line of 32 characters", header.substr(1) + "\r\n[C]:c.exe\r\n_end\r\n", original},
      {"first line of 34 characters", header + "x\r\n[C]:c.exe\r\n_end\r\n", original},
      {"last line not a terminator", header + "\r\n[C]:c.exe\r\n[D]:d.exe\r\n", original},
  };

  for (const auto& c : cases) {
    DatabaseStream db;
    db.Assign(Bytes(c.database));
    EXPECT_FALSE(MergeUpdate(db, Bytes(c.update))) << c.name;
    EXPECT_EQ(db.Text(), c.database) << c.name;
  }
}

TEST(MergeUpdateFile, DecodesTheFileAndRefusesBadOnes) {
  TempFolder dir;
  DatabaseStream db;
  db.Assign(Bytes(Db({"[A]:a.exe"})));
  const std::string header = "16.12.2026 Norvane Pro DB, Upd 13";
  WriteBytes(dir.File("Upd.dat"), Scrambled(Bytes(header + "\r\n[C]:c.exe\r\n_end\r\n")));
  MergeUpdateFile(db, dir.File("Upd.dat"));
  EXPECT_EQ(db.Text(), header + "\r\n[A]:a.exe\r\n[C]:c.exe\r\n_end\r\n");

  WriteBytes(dir.File("bad.dat"), Scrambled(Bytes("no line end")));
  // Taken after the successful merge, so the refused files below are measured against the merged
  // text, not the one first assigned.
  const std::string before = db.Text();
  EXPECT_THROW(MergeUpdateFile(db, dir.File("bad.dat")), DataFileError);
  EXPECT_THROW(MergeUpdateFile(db, dir.File("missing.dat")), DataFileError);
  EXPECT_EQ(db.Text(), before);

  // A packed database loads, but a packed update is refused, and the message must say that
  // compression is the reason.
  WriteBytes(dir.File("packed.dat"), Scrambled(Bzip2Compress(Bytes(header + "\r\n[D]:d.exe\r\n_end\r\n"))));
  try {
    MergeUpdateFile(db, dir.File("packed.dat"));
    ADD_FAILURE() << "merged";
  } catch (const DataFileError& e) {
    EXPECT_NE(std::string(e.what()).find("compressed"), std::string::npos) << e.what();
  }
  EXPECT_EQ(db.Text(), before);
}

// ---- saving -------------------------------------------------------------------

TEST(SaveDatabaseFile, WritesThePlainFormThatLoadsBack) {
  TempFolder dir;
  DatabaseStream db;
  db.Assign(Bytes(Db({"[A]:a.exe"})));
  SaveDatabaseFile(db, dir.Folder());
  auto saved = ReadBytes(dir.File("files.dat"));
  // Decoding by hand and comparing with the stream shows that the file is not packed. Loading it
  // back could not show that, since the loader accepts both forms.
  DecodeBuffer(saved.data(), saved.size(), saved.data(), DataFileKey, saved.size());
  EXPECT_EQ(saved, db.bytes);
  DatabaseStream again;
  LoadDataFile(again, dir.File("files.dat"));
  EXPECT_EQ(again.bytes, db.bytes);
}

// Saving goes through files.dat.tmp, so when that file can't be created the save fails before
// files.dat is touched.
TEST(SaveDatabaseFile, FailedWriteKeepsTheOldFile) {
  TempFolder dir;
  const auto old = Scrambled(Bytes(Db({"[Old]:o.exe"})));
  WriteBytes(dir.File("files.dat"), old);
  // The temporary file cannot be created where a folder of that name stands.
  std::filesystem::create_directory(dir.File("files.dat.tmp"));
  DatabaseStream db;
  db.Assign(Bytes(Db({"[New]:n.exe"})));
  EXPECT_THROW(SaveDatabaseFile(db, dir.Folder()), DataFileError);
  EXPECT_EQ(ReadBytes(dir.File("files.dat")), old);
}

}  // namespace
}  // namespace norvane
