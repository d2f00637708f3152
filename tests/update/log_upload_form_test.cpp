/*
 * Pins down the exact bytes of a log upload, from the scan lines to the multipart body.
 * SendLogText merges the infected summary into the inventory and joins the lines with CR LF;
 * LogUploadBody then encodes such a text with Base64 and wraps it, with the name from
 * UploadFileName, between boundary lines. The expected values are written out in full, because the
 * odd line breaks are part of the format the tests hold fixed.
 */
#include "update/log_upload_form.h"

#include <gtest/gtest.h>

#include <string>

#include "scan/file_inventory.h"
#include "scan/infected_summary.h"

namespace norvane {
namespace {

// Takes a count, so it can build runs of zero bytes, which a string literal would end at the first
// one.
std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// Three bytes become four characters, and a short last group is filled with '='. The bytes 00 FF
// FE split into the six-bit values 0, 15, 63 and 62, which are "A", "P", "/" and "+".
TEST(LogUploadForm, Base64FillsAndBreaksAfterEvery64thCharacter) {
  const struct {
    std::string data;
    std::string encoded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {std::string("\x00\xff\xfe", 3), "AP/+"},
      // 48 bytes make exactly 64 characters: the break follows the last one too.
      {Repeat('\0', 48), Repeat('A', 64) + "\r"},
      // 100 bytes: 136 characters in lines of 64, 64 and 8.
      {Repeat('\0', 100), Repeat('A', 64) + "\r" + Repeat('A', 64) + "\r" + "AAAAAA=="},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64Lines(c.data), c.encoded) << c.data.size() << " bytes";
}

TEST(LogUploadForm, Base64OfTextUsesTheStandardAlphabet) {
  // The line has 52 bytes: 17 full groups and one byte over, so 72 characters. The break falls
  // after 64 and the last 8 end in "==".
  EXPECT_EQ(Base64Lines("Proc C:\\a.exe[d41d8cd98f00b204e9800998ecf8427e][0]\r\n"),
            "UHJvYyBDOlxhLmV4ZVtkNDFkOGNkOThmMDBiMjA0ZTk4MDA5OThlY2Y4NDI3ZV1b\rMF0NCg==");
  EXPECT_EQ(Base64Lines("\xfb\xff"), "+/8=");
}

TEST(LogUploadForm, FileNameIsPrefixUserNumberAndExtensionWithNothingBetween) {
  // The number is written without padding, and an empty user name leaves just the number after the
  // folder.
  EXPECT_EQ(UploadFileName("alice", 7), "uploads/alice7.txt");
  EXPECT_EQ(UploadFileName("", 9999), "uploads/9999.txt");
  EXPECT_EQ(UploadFileName("Bob", 0), "uploads/Bob0.txt");
}

TEST(LogUploadForm, BodyIsTheExactMultipartForm) {
  // This is the delimiter line, not the boundary: multipart puts two dashes in front of the
  // boundary, so the content type is compared with d.substr(2). The closing delimiter has two more
  // dashes at its end.
  const std::string d = "-------------------------------7cf87224d2020a";
  const std::string expected = d + "\r\n" +
                               "Content-Disposition: form-data; name=\"filename\"\r\n"
                               "\r\n"
                               "uploads/alice42.txt\r\n" +
                               d + "\r\n" +
                               "Content-Disposition: form-data; name=\"file\"\r\n"
                               "\r\n"
                               "Zm9v\r\n" +
                               d + "--\r\n";
  EXPECT_EQ(LogUploadBody("uploads/alice42.txt", "foo"), expected);
  EXPECT_EQ(std::string(kUploadContentType), "multipart/form-data; boundary=" + d.substr(2));
}

TEST(LogUploadForm, AFileOf64CharactersEndsItsValueWithCrThenCrLf) {
  const std::string body = LogUploadBody("uploads/x1.txt", Repeat('\0', 48));
  // The first CR is the encoder's break after the 64th character, and the CR LF after it ends the
  // part, so two CRs stand in a row.
  EXPECT_NE(body.find("\r\n\r\n" + Repeat('A', 64) + "\r\r\n---"), std::string::npos);
}

TEST(LogUploadForm, SendLogMergesTheSummaryIntoTheInventoryInSortedPlace) {
  FileInventory inventory;
  inventory.Add("Proc c:\\b.exe[m][1]");
  inventory.Add("RegRun c:\\d.exe[m][2]");
  InfectedSummary summary;
  summary.Add("!Infected x.exe=;c:\\;Trojan;m;3;");
  // A duplicate of an inventory line is dropped.
  summary.Add("Proc C:\\B.EXE[m][1]");
  // In character order '!' (33) comes before 'P' (80) and 'R' (82), so the summary line leads. The
  // duplicate is found although its path differs in case, and 2 + 2 - 1 leaves 3 lines.
  EXPECT_EQ(SendLogText(inventory, summary),
            "!Infected x.exe=;c:\\;Trojan;m;3;\r\nProc c:\\b.exe[m][1]\r\nRegRun c:\\d.exe[m][2]\r\n");
  // The merged lines stay in the inventory.
  EXPECT_EQ(inventory.Size(), 3u);

  FileInventory alone;
  alone.Add("Proc c:\\a.exe[m][1]");
  // An empty summary adds nothing, not even a blank line.
  EXPECT_EQ(SendLogText(alone, InfectedSummary{}), "Proc c:\\a.exe[m][1]\r\n");
}

}  // namespace
}  // namespace norvane
