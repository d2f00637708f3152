/*
 * Pins the numbered text slots: the order in which a language fills them, their default texts, and
 * reads before loading, after clearing and outside the range. The sequence matters as much as the
 * texts, because it departs from numeric order in places.
 */
#include "app/message_texts.h"

#include <gtest/gtest.h>

#include <set>

namespace norvane {
namespace {

TEST(MessageTexts, LanguageSequenceCoversSlotsZeroTo179ExceptOneSixtyNine) {
  const auto& seq = MessageTexts::LanguageSequence();
  // Slots 0 to 179 are 180 numbers, and leaving out 169 gives 179. The assertion also guards the
  // fixed indexes below.
  ASSERT_EQ(seq.size(), 179u);
  std::set<int> seen(seq.begin(), seq.end());
  EXPECT_EQ(seen.size(), seq.size()) << "no slot twice";
  for (int slot = 0; slot <= 179; ++slot) EXPECT_EQ(seen.count(slot), slot == 169 ? 0u : 1u) << slot;
  // The places where the sequence leaves numeric order.
  EXPECT_EQ(seq[21], 128);
  EXPECT_EQ(seq[28], 129);
  EXPECT_EQ(seq[29], 130);
  EXPECT_EQ(seq[48], 131);
  EXPECT_EQ(seq[64], 136);
  EXPECT_EQ(seq[68], 134);
  EXPECT_EQ(seq.back(), 179);
}

TEST(MessageTexts, DefaultsBeforeAnyLanguage) {
  MessageTexts texts;
  // A new object reads as empty until AssignDefaults runs; slot 2 then becomes "Error".
  EXPECT_EQ(texts[2], "");
  texts.AssignDefaults();
  struct Case { int slot; const char* text; } cases[] = {
      {0, "Sending log..."},
      {2, "Error"},
      {18, "Click on \"Fix\" button to fix selected tasks."},
      {24, ": Your computer is clean!"},
      {61, "Norvane Pro v4 only supports Microsoft Windows XP, Vista and Win7 platform."},
      {75, ""}, {119, ""}, {130, ""}, {133, ""}, {169, ""},
      {104, "Your database is out of date, do you wan\x92\x92t to upgrade it?"},
      {178, "Welcome"},
      {179, "Build log about"},
      {180, "Startup "},
      {198, "Services: ("},
  };
  for (const auto& c : cases) EXPECT_EQ(texts[c.slot], c.text) << "slot " << c.slot;
}

TEST(MessageTexts, EverySlotWithATextHasOneAndOutOfRangeReadsEmpty) {
  MessageTexts texts;
  texts.AssignDefaults();
  for (int slot = 0; slot < MessageTexts::kSlotCount; ++slot) {
    // Exactly these five slots stay empty; a default missing anywhere else fails.
    const bool empty = slot == 75 || slot == 119 || slot == 130 || slot == 133 || slot == 169;
    EXPECT_EQ(texts[slot].empty(), empty) << slot;
  }
  EXPECT_EQ(texts[-1], "");
  // Slot 198 still has a text, so 199 is the first number past the end.
  EXPECT_EQ(texts[199], "");
  texts.Set(2, "Fehler");
  EXPECT_EQ(texts[2], "Fehler");
  // Clear removes the defaults too, not just texts given through Set.
  texts.Clear();
  EXPECT_EQ(texts[178], "");
}

TEST(MessageTexts, VersionAndTitle) {
  EXPECT_STREQ(ProgramVersionText, "Norvane Pro v7 - SE (Build date: 20.10.2011)");
  EXPECT_STREQ(ApplicationTitle, "Norvane Pro v4 - SE");
}

}  // namespace
}  // namespace norvane
