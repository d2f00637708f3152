/*
 * Checks the conversion between an editable database text and the plain form kept in data files.
 * Going to plain, line ends become CR LF and the text is validated, with errors carrying the line
 * at fault; going back gives LF. The last test adds packing and encoding to follow a text all the
 * way into a file image and out again.
 */
#include "database/database_text.h"

#include <gtest/gtest.h>

#include "database/data_file.h"

namespace norvane {
namespace {

const std::string kHeader = "15.12.2026 Norvane Pro DB, Upd 12";

TEST(DatabaseText, LfAndCrLfTextsGiveTheSamePlainText) {
  const std::string lf = kHeader + "\n[A]:a.exe\n_end\n";
  const std::string crlf = kHeader + "\r\n[A]:a.exe\r\n_end\r\n";
  const auto plain = DatabaseTextToPlain(lf);
  EXPECT_EQ(std::string(plain.begin(), plain.end()), crlf);
  EXPECT_EQ(DatabaseTextToPlain(crlf), plain);
  EXPECT_EQ(DatabaseTextToPlain(kHeader + "\n[A]:a.exe\n_end"), plain) << "last line end optional";
  EXPECT_EQ(PlainToDatabaseText(plain), lf);
}

TEST(DatabaseText, RejectsWithTheLineNumber) {
  // Lines count from 1, and a missing terminator is reported at the last line there is: 2 after
  // one record, 1 for a header alone, 0 for an empty text. The terminator must be exactly "_end"
  // here, although loading a data file accepts any four characters.
  struct Case { const char* name; std::string text; int line; } cases[] = {
      {"short header", "15.12.2026\n[A]:a\n_end\n", 1},
      {"long header", kHeader + "x\n[A]:a\n_end\n", 1},
      {"over-long line", kHeader + "\n[A]:a\n" + std::string(255, 'x') + "\n_end\n", 3},
      {"no terminator", kHeader + "\n[A]:a.exe\n", 2},
      {"header only", kHeader + "\n", 1},
      {"empty", "", 0},
      // A last record of four characters is no terminator: it would be lost.
      {"last record of 4 characters", kHeader + "\n[A]:a.exe\n:a.x\n", 3},
      {"terminator in other case", kHeader + "\n[A]:a.exe\n_END\n", 3},
  };
  for (const auto& c : cases) {
    try {
      DatabaseTextToPlain(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const DatabaseTextError& e) {
      EXPECT_EQ(e.line(), c.line) << c.name << ": " << e.what();
    }
  }
  try {
    DatabaseTextToPlain(kHeader + "\n[A]:a.exe\n:a.x\n");
  } catch (const DatabaseTextError& e) {
    EXPECT_NE(std::string(e.what()).find("\":a.x\""), std::string::npos) << "names the last line: " << e.what();
    EXPECT_NE(std::string(e.what()).find("_end"), std::string::npos) << e.what();
  }
  // The longest line allowed, one character under the 255 refused above.
  EXPECT_NO_THROW(DatabaseTextToPlain(kHeader + "\n" + std::string(254, 'x') + "\n_end\n"));
}

TEST(DatabaseText, CompressedPlainDecodesBack) {
  const auto plain = DatabaseTextToPlain(kHeader + "\n[A]:a.exe\n_end\n");
  auto image = CompressPlain(plain);
  // Encoding comes after packing, since decoding the image removes the encoding first and then
  // unpacks.
  EncodeBuffer(image.data(), image.size(), image.data(), DataFileKey, image.size());
  EXPECT_EQ(DecodeDataFileImage(image), plain);
}

}  // namespace
}  // namespace norvane
