// A language file from arbitrary bytes: applying it must hold, give each place
// at most one line of at most 254 characters without a line break, and never
// touch the places past the lines it has. Its bytes taken as a translator's
// template must be refused or pack into a file that unpacks to the same lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/language_file.h"
#include "base/message_texts.h"
#include "database/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  norvane::MessageTexts texts;
  texts.AssignDefaults();
  std::vector<std::string> captions(5, "caption");
  std::vector<int> writes(5, 0);
  std::vector<norvane::LanguageText> places;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    places.push_back({[&captions, i] { return captions[i]; }, [&captions, &writes, i](const std::string& text) {
                        captions[i] = text;
                        ++writes[i];
                      }});
  }
  const auto messages = norvane::MessageTextPlaces(texts);
  places.insert(places.end(), messages.begin(), messages.end());

  norvane::DatabaseStream stream;
  const std::size_t applied = norvane::ApplyLanguageImage(bytes, stream, places);
  if (applied > places.size()) __builtin_trap();
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (writes[i] > 1 || (writes[i] == 1) != (i < applied)) __builtin_trap();
    if (captions[i].size() > norvane::kMaxLineChars || captions[i].find_first_of("\r") != std::string::npos)
      __builtin_trap();
  }

  const std::string text(bytes.begin(), bytes.end());
  std::vector<std::uint8_t> packed;
  try {
    packed = norvane::PackLanguageTemplate(text);
  } catch (const norvane::LanguageTextError&) {
    return 0;
  }
  std::string expected;
  for (const std::string& line : norvane::SplitDataTextLines(text)) expected += line + "\r\n";
  if (norvane::UnpackLanguageImage(packed) != expected) __builtin_trap();
  return 0;
}
