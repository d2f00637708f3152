// The program's vocabulary: every message box, status text, progress line and
// report heading reads its text from this table at the moment it is shown, so a
// language applied later changes everything shown after it.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace norvane {

class MessageTexts {
 public:
  // Slots 0 to 198 are the program's original texts; texts of our own follow.
  static constexpr int kFirstOwnSlot = 199;
  static constexpr int kSlotCount = 233;
  // Original slots a language file replaces: 0 to 179 except 169. The texts of our
  // own continue the sequence in slot order, so a language file that ends before
  // them leaves them at their English defaults.
  static constexpr int kLanguageSlotCount = 179;

  // Every slot empty; call AssignDefaults before use.
  MessageTexts() = default;

  // Gives every slot its built-in English text (slot 169 and unused slots of our
  // own stay empty).
  void AssignDefaults();
  void Clear();

  // Out-of-range slots read as empty text rather than failing.
  const std::string& operator[](int slot) const;
  void Set(int slot, std::string text);

  // The order in which a language file lists its texts.
  static const std::vector<int>& LanguageSequence();
  static const char* DefaultText(int slot);

 private:
  std::array<std::string, kSlotCount> slots_;
};

// The build's version line: compared with the update list, written as the report title.
extern const char* const ProgramVersionText;
// The text the task bar shows for the application.
extern const char* const ApplicationTitle;

}  // namespace norvane
