// The language file format on its own: templates, packing, reading and applying
// to a row of texts (message texts and stand-ins for captions).
#include "app/language_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/message_texts.h"
#include "database/data_file.h"

namespace norvane {
namespace {

// Stand-ins for the windows' captions: plain strings behind LanguageText places.
struct Captions {
  // Must not grow or shrink while places from Places() are in use: they hold references to these
  // strings, which a reallocation would leave dangling.
  std::vector<std::string> texts;
  std::vector<LanguageText> Places() {
    std::vector<LanguageText> places;
    // The reference captured is to the element itself, so the setter changes texts directly, while
    // the getter returns a copy.
    for (std::string& t : texts) places.push_back({[&t] { return t; }, [&t](const std::string& s) { t = s; }});
    return places;
  }
};

// The order of the arguments matters: a place's position in the result decides which line of the
// file it takes.
std::vector<LanguageText> Join(std::vector<LanguageText> a, const std::vector<LanguageText>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Encodes the text without the checks of PackLanguageTemplate(), so the tests can also build files
// that it would refuse, such as one without a begin line.
std::vector<std::uint8_t> Image(const std::string& plain) {
  return EncodePlainDataFile(std::vector<std::uint8_t>(plain.begin(), plain.end()));
}

std::vector<std::string> CurrentTexts(const std::vector<LanguageText>& places) {
  std::vector<std::string> texts;
  for (const auto& p : places) texts.push_back(p.get());
  return texts;
}

// The full round trip: the defaults are written as a template, packed and applied to the same
// places. Any shift by one line would show as a changed text.
TEST(LanguageFile, SavedDefaultsPackedAndAppliedChangeNothing) {
  // Captions with an ampersand and a Windows-1252 byte; message texts with empty slots.
  Captions captions{{"&Detail Information", "Worms && Viruses list:", "Gr\xfc\xdf" "e"}};
  MessageTexts texts;
  texts.AssignDefaults();
  const auto places = Join(captions.Places(), MessageTextPlaces(texts));
  const std::string saved = LanguageTemplateText(places);
  ASSERT_EQ(saved.rfind("begin():\r\n&Detail Information\r\nWorms && Viruses list:\r\n", 0), 0u);
  EXPECT_NE(saved.find("\r\nSending log...\r\n"), std::string::npos);

  const std::vector<std::uint8_t> file = PackLanguageTemplate(saved);
  EXPECT_EQ(UnpackLanguageImage(file), saved) << "unpack gives the template back byte for byte";

  const std::vector<std::string> before = CurrentTexts(places);
  DatabaseStream stream;
  // The result counts the texts that were set. Empty message texts count too, since each has its
  // own empty line.
  EXPECT_EQ(ApplyLanguageImage(file, stream, places), places.size());
  EXPECT_EQ(CurrentTexts(places), before);
  for (int slot = 0; slot < MessageTexts::kSlotCount; ++slot) EXPECT_EQ(texts[slot], MessageTexts::DefaultText(slot));
}

TEST(LanguageFile, EachPlaceTakesTheLineAtItsPosition) {
  Captions captions{{"One", "Two"}};
  MessageTexts texts;
  texts.AssignDefaults();
  const auto places = Join(captions.Places(), MessageTextPlaces(texts));
  // The line before "begin():" is free text that the reader skips.
  std::string plain = "Deutsch, by a translator\r\nbegin():\r\nEins\r\nZwei\r\n";
  const auto& sequence = MessageTexts::LanguageSequence();
  // Each line carries its slot number rather than its position, so a text that lands in the wrong
  // slot is recognised below.
  for (std::size_t i = 0; i < sequence.size(); ++i) plain += "T" + std::to_string(sequence[i]) + "\r\n";
  // Adds an empty last line. The reader never uses the last line of a file, so without this one
  // the final message text would keep its default.
  plain += "\r\n";
  DatabaseStream stream;
  EXPECT_EQ(ApplyLanguageImage(Image(plain), stream, places), places.size());
  EXPECT_EQ(captions.texts, (std::vector<std::string>{"Eins", "Zwei"}));
  for (const int slot : sequence) EXPECT_EQ(texts[slot], "T" + std::to_string(slot));
  EXPECT_EQ(texts[169], "") << "never in a language file";
  EXPECT_EQ(texts[180], MessageTexts::DefaultText(180)) << "report section titles stay";
  EXPECT_EQ(stream.Text(), plain) << "the stream holds the decoded file";
}

// Files that end early or are not language files at all: exactly the texts
// reached change.
TEST(LanguageFile, OnlyTheTextsTheFileReachesChange) {
  // One character more than the 254 a line may hold.
  const std::string longLine(255, 'x');
  // Four texts need six lines: the begin line, four texts and one that is not read. With
  // "begin():", "A", "B" the last line is B, so only the first text changes and "2" stays.
  const struct {
    const char* what;
    std::string plain;
    std::vector<std::string> after;
  } cases[] = {
      {"two lines, then the unread last line", "begin():\r\nA\r\nB\r\nlast\r\n", {"A", "B", "3", "4"}},
      {"the last line is never read", "begin():\r\nA\r\nB\r\n", {"A", "2", "3", "4"}},
      {"no begin line", "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n", {"1", "2", "3", "4"}},
      {"begin line not exact", " begin():\r\nA\r\nB\r\nC\r\nD\r\nE\r\n", {"1", "2", "3", "4"}},
      {"begin is the last line", "header\r\nbegin():\r\n", {"1", "2", "3", "4"}},
      {"empty file", "", {"1", "2", "3", "4"}},
      {"an empty line empties its text", "begin():\r\n\r\nB\r\n-\r\n", {"", "B", "3", "4"}},
      {"over-long line stops the file, no shift", "begin():\r\nA\r\n" + longLine + "\r\nC\r\nD\r\nE\r\n",
       {"A", "2", "3", "4"}},
      {"more lines than texts", "begin():\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\n", {"A", "B", "C", "D"}},
      {"a last line without its end", "begin():\r\nA\r\nB", {"A", "2", "3", "4"}},
  };
  for (const auto& c : cases) {
    // New captions for every case, so the texts one file has set cannot hide what the next one
    // leaves alone.
    Captions captions{{"1", "2", "3", "4"}};
    DatabaseStream stream;
    ApplyLanguageImage(Image(c.plain), stream, captions.Places());
    EXPECT_EQ(captions.texts, c.after) << c.what;
  }
}

// The line reported is the faulty one, counted from 1. With no begin line there is none to name,
// so it is the number of lines in the text: 3 for the first case and 0 for the empty one.
TEST(LanguageFile, PackRefusesWhatTheProgramCouldNotReadNamingTheLine) {
  const struct {
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"Deutsch\nOK\nAbbrechen\n", 3, "begin():"},
      {"", 0, "begin():"},
      {"begin():\nOK\n" + std::string(255, 'a') + "\nC\n", 3, "255 characters"},
      {"begin():\nO\rK\n", 2, "carriage return"},
  };
  for (const auto& c : cases) {
    try {
      PackLanguageTemplate(c.text);
      // Reached only when packing did not throw. The handler takes LanguageTextError alone;
      // another kind of exception fails the test.
      ADD_FAILURE() << "packed: " << c.text;
    } catch (const LanguageTextError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // 254 characters is the most a line may hold.
  EXPECT_NO_THROW(PackLanguageTemplate("begin():\n" + std::string(254, 'a') + "\n"));
}

TEST(LanguageFile, PackTakesLfLinesAndAddsTheOneUnreadLine) {
  const auto image = PackLanguageTemplate("Deutsch\nbegin():\nSchlie\xdf" "en\n\nEnde");
  std::vector<std::uint8_t> plain = image;
  // Decoding the image by hand shows the extra empty line that packing appends.
  // UnpackLanguageImage() takes it off again, which is why the two expected texts differ by one
  // line end.
  DecodeBuffer(plain.data(), plain.size(), plain.data(), DataFileKey, plain.size());
  EXPECT_EQ(std::string(plain.begin(), plain.end()), "Deutsch\r\nbegin():\r\nSchlie\xdf" "en\r\n\r\nEnde\r\n\r\n");
  EXPECT_EQ(UnpackLanguageImage(image), "Deutsch\r\nbegin():\r\nSchlie\xdf" "en\r\n\r\nEnde\r\n");

  Captions captions{{"1", "2", "3"}};
  DatabaseStream stream;
  // "Ende" came last and had no line end. It is still read, because the appended line is now the
  // last one.
  EXPECT_EQ(ApplyLanguageImage(image, stream, captions.Places()), 3u) << "the last text is read too";
  EXPECT_EQ(captions.texts, (std::vector<std::string>{"Schlie\xdf" "en", "", "Ende"}));
}

}  // namespace
}  // namespace norvane
