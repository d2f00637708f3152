/*
 * Checks the rules that turn downloaded text and signature bytes into update decisions, without a
 * server or a window. ReadUpdateList gives a result only when the first line is exactly right, and
 * fills its fields from the later lines by position. DecimalOrZero and UpdateSerialOf give 0 for
 * text that holds no usable number, and UsesPartialSeries takes such a 0 as a reason against
 * fetching parts. The signature tests at the end cover the accepted sizes and the reversed byte
 * order.
 */
#include "update/update_list.h"

#include <gtest/gtest.h>

#include <string>

#include "update/update_signature.h"

namespace norvane {
namespace {

const char kHeader[] = "Norvane Pro DB 12.12.2026, Upd 15";  // 33 characters

TEST(UpdateList, ReadsTheSixLinesOfAValidList) {
  const auto list = ReadUpdateList(std::string("Norvane Pro\r\n") + kHeader + "\r\nv8\r\nignored\r\n1\r\n10\r\nmore\r\n");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->databaseHeader, kHeader);
  EXPECT_EQ(list->programVersion, "v8");
  EXPECT_TRUE(list->sendLogAllowed);
  EXPECT_EQ(list->oldestPartialSerial, 10);
}

TEST(UpdateList, RefusesAnEmptyListAndAWrongFirstLine) {
  // The first line must match exactly: other letter case, a trailing space, extra characters or
  // surrounding markup are each refused.
  for (const char* text : {"", "\r\n", "norvane pro\r\nx\r\n", "Norvane Pro \r\n", "<html>Norvane Pro</html>\r\n",
                           "Norvane Pro2\r\n"}) {
    EXPECT_FALSE(ReadUpdateList(text)) << text;
  }
}

TEST(UpdateList, ShortListsAndOddLineEndsReadMissingLinesAsEmpty) {
  // A list cut after line 3, with LF ends and no end after the last line.
  const auto list = ReadUpdateList("Norvane Pro\nH\nv8");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->databaseHeader, "H");
  EXPECT_EQ(list->programVersion, "v8");
  EXPECT_FALSE(list->sendLogAllowed);
  EXPECT_EQ(list->oldestPartialSerial, 0);
}

TEST(UpdateList, SendLogNeedsExactlyOne) {
  // Only the first element names its type, and the braced ones after it are converted to that
  // type.
  for (const auto& [line5, allowed] : {std::pair<std::string, bool>{"1", true}, {"0", false}, {"", false},
                                      {"11", false}, {" 1", false}, {"yes", false}}) {
    const auto list = ReadUpdateList("Norvane Pro\r\nH\r\nV\r\n\r\n" + line5 + "\r\n\r\n");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->sendLogAllowed, allowed) << line5;
  }
}

TEST(UpdateList, DecimalOrZeroTakesOnlyPlainNumbers) {
  struct Case {
    // The whole text has to be digits. "1a" gives 0 and not the 1 that atoi would return, while
    // leading zeros are accepted.
    const char* text;
    long long value;
  } cases[] = {{"10", 10},   {"0", 0},    {"", 0},          {"-3", 0},         {"+3", 0},
               {"1a", 0},    {" 7", 0},   {"007", 7},       {"999999999", 999999999},
               {"1000000000", 0},  // past nine digits: a damaged line, not a serial
               {"99999999999999999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(DecimalOrZero(c.text), c.value) << c.text;
}

// The mark is ", Upd " with its comma and both spaces. Everything after the first mark counts, so
// "1 2, Upd 3" loses its space and second mark and is read as 123.
TEST(UpdateList, HeaderSerialIsTheNumberAfterUpd) {
  struct Case {
    const char* header;
    long long serial;
  } cases[] = {
      {"Norvane Pro DB 12.12.2026, Upd 15", 15},
      {"DB 01.02.2026, Upd 1.234", 1234},         // full stops go
      {"DB 01.02.2026, Upd 1 2, Upd 3", 123},     // so do later marks and spaces
      {"DB 01.02.2026, Upd ", 0},                 // nothing after the mark
      {"DB 01.02.2026, Upd 12x", 0},              // not a number
      {"DB 01.02.2026 Upd 12", 0},                // no mark at all
      {"DB 01.02.2026,Upd 12", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(UpdateSerialOf(c.header), c.serial) << c.header;
}

// Parts are used when both serials are above 0 and differ, and the oldest part is above 0 but not
// above the local serial. With 12 here, 15 there and an oldest of 10, parts 13 to 15 can be
// fetched.
TEST(UpdateList, PartialSeriesNeedsBothSerialsAndAnOldestAtOrBelowTheLocalOne) {
  struct Case {
    long long local, newest, oldest;
    bool partial;
  } cases[] = {
      {12, 15, 10, true},  {12, 15, 12, true},
      {12, 15, 13, false},  // the server no longer has part 13's predecessors
      {12, 15, 0, false},   // line 6 empty or not a number
      {0, 15, 10, false},   // a local header without ", Upd "
      {12, 0, 10, false},   {12, 12, 10, false},
      {15, 12, 10, true},   // newer locally: the series is empty, nothing is fetched
  };
  for (const auto& c : cases)
    EXPECT_EQ(UsesPartialSeries(c.local, c.newest, c.oldest), c.partial) << c.local << " " << c.newest << " " << c.oldest;
}

TEST(SignatureFile, AcceptsRsaSizedSignaturesInReversedOrder) {
  std::vector<std::uint8_t> file(384);
  // The bytes count up and wrap at 256, so the first is 0 and the last is 383 - 256 = 127. The
  // ends differ, and a missing reversal would be noticed. CryptoAPI takes the least significant
  // byte first, while openssl writes the most significant first.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i);
  const auto signature = ReadSignatureFile(file);
  ASSERT_TRUE(signature);
  ASSERT_EQ(signature->size(), file.size());
  EXPECT_EQ(signature->front(), file.back());
  EXPECT_EQ(signature->back(), file.front());
}

TEST(SignatureFile, RefusesWhatCannotBeASignature) {
  // 255 and 1025 lie just outside the accepted range of 256 to 1024 bytes. The filler 7 is not
  // zero, so the size alone causes the refusal.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{255}, std::size_t{1025}}) {
    EXPECT_FALSE(ReadSignatureFile(std::vector<std::uint8_t>(size, 7))) << size;
  }
  EXPECT_FALSE(ReadSignatureFile(std::vector<std::uint8_t>(256, 0))) << "all zero";
  EXPECT_TRUE(ReadSignatureFile(std::vector<std::uint8_t>(256, 7)));
  EXPECT_TRUE(ReadSignatureFile(std::vector<std::uint8_t>(1024, 7)));
  EXPECT_EQ(SignaturePathOf("C:\\p\\remxt.exe"), "C:\\p\\remxt.exe.sig");
}

}  // namespace
}  // namespace norvane
