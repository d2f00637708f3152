/*
 * Checks the table of message texts from two sides: the order in which a language file fills the
 * slots, and what each slot reads before and after the defaults are assigned. The sequence is a
 * list of slot numbers, so a change in its order would put translated lines into the wrong slots.
 * The slots left out of it keep their default when a language is applied.
 */
#include "base/message_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace norvane {
namespace {

TEST(MessageTexts, LanguageSequenceCoversSlotsZeroTo179ExceptOneSixtyNineThenOurOwn) {
  const auto& full = MessageTexts::LanguageSequence();
  // Strictly more than 179, so the part after the first 179 entries is not empty and own.front()
  // below is valid.
  ASSERT_GT(full.size(), 179u);
  const std::vector<int> seq(full.begin(), full.begin() + 179);
  std::set<int> seen(seq.begin(), seq.end());
  EXPECT_EQ(seen.size(), seq.size()) << "no slot twice";
  // Slots 0 to 179 are 180 numbers; without 169 they fill exactly the 179 entries taken above.
  for (int slot = 0; slot <= 179; ++slot) EXPECT_EQ(seen.count(slot), slot == 169 ? 0u : 1u) << slot;
  // The places where the sequence leaves numeric order.
  EXPECT_EQ(seq[21], 128);
  EXPECT_EQ(seq[28], 129);
  EXPECT_EQ(seq[29], 130);
  EXPECT_EQ(seq[48], 131);
  EXPECT_EQ(seq[64], 136);
  EXPECT_EQ(seq[68], 134);
  EXPECT_EQ(seq.back(), 179);
  // Our own texts follow in slot order; slots 180 to 198 and spare slots never appear.
  std::vector<int> own(full.begin() + 179, full.end());
  EXPECT_EQ(own.front(), MessageTexts::kFirstOwnSlot);
  EXPECT_TRUE(std::is_sorted(own.begin(), own.end()));
  MessageTexts texts;
  texts.AssignDefaults();
  // Each of our own slots in the sequence must have a default, or a language file would hold a
  // line for a text that does not exist.
  for (int slot : own) EXPECT_FALSE(texts[slot].empty()) << slot;
  EXPECT_EQ(std::count_if(full.begin(), full.end(), [](int slot) { return slot >= 180 && slot < 199; }), 0);
}

TEST(MessageTexts, DefaultsBeforeAnyLanguage) {
  MessageTexts texts;
  // A new object reads empty until AssignDefaults is called.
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
    if (slot >= MessageTexts::kFirstOwnSlot) continue;  // our own groups keep spare slots
    // These five are empty by design, and the test works both ways: a text appearing in one of
    // them fails as well.
    const bool empty = slot == 75 || slot == 119 || slot == 130 || slot == 133 || slot == 169;
    EXPECT_EQ(texts[slot].empty(), empty) << slot;
  }
  // A slot outside the range, here -1 and the first one past the end, gives an empty text.
  EXPECT_EQ(texts[-1], "");
  EXPECT_EQ(texts[MessageTexts::kSlotCount], "");
  texts.Set(2, "Fehler");
  EXPECT_EQ(texts[2], "Fehler");
  texts.Clear();
  EXPECT_EQ(texts[178], "");
}

TEST(MessageTexts, VersionAndTitle) {
  EXPECT_STREQ(ProgramVersionText, "Norvane Pro v7 - SE (Build date: 20.10.2011)");
  EXPECT_STREQ(ApplicationTitle, "Norvane Pro v4 - SE");
}

}  // namespace
}  // namespace norvane
