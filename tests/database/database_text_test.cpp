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
  struct Case { const char* name; std::string text; int line; } cases[] = {
      {"short header", "15.12.2026\n[A]:a\n_end\n", 1},
      {"long header", kHeader + "x\n[A]:a\n_end\n", 1},
      {"over-long line", kHeader + "\n[A]:a\n" + std::string(255, 'x') + "\n_end\n", 3},
      {"no terminator", kHeader + "\n[A]:a.exe\n", 2},
      {"header only", kHeader + "\n", 1},
      {"empty", "", 0},
  };
  for (const auto& c : cases) {
    try {
      DatabaseTextToPlain(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const DatabaseTextError& e) {
      EXPECT_EQ(e.line(), c.line) << c.name << ": " << e.what();
    }
  }
  EXPECT_NO_THROW(DatabaseTextToPlain(kHeader + "\n" + std::string(254, 'x') + "\n_end\n"));
}

TEST(DatabaseText, CompressedPlainDecodesBack) {
  const auto plain = DatabaseTextToPlain(kHeader + "\n[A]:a.exe\n_end\n");
  auto image = CompressPlain(plain);
  EncodeBuffer(image.data(), image.size(), image.data(), DataFileKey, image.size());
  EXPECT_EQ(DecodeDataFileImage(image), plain);
}

}  // namespace
}  // namespace norvane
