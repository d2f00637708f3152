// Language files: the captions of the program's windows and its message texts in
// another language. The text of a language file is a header that is ignored, up
// to and including the line "begin():", then one line per text in the order the
// program lists its texts (the walk over the windows, then the message texts),
// then one last line that the line reader never delivers. On disk the text is
// scrambled with the data-file key, in the plain form (not compressed).
//
// Portable: the windows' side hands in its texts as LanguageText places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/database_stream.h"
#include "database/database_text.h"

namespace norvane {

class MessageTexts;

inline constexpr const char* kLanguageBeginLine = "begin():";

// One text a language file replaces: a control's caption or hint, or a message text.
struct LanguageText {
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};

// The message texts, in the order a language file lists them.
std::vector<LanguageText> MessageTextPlaces(MessageTexts& texts);

// The lines after "begin():" of a decoded language file, as the data-file line
// reader delivers them, at most limit of them; nothing when the reader reaches
// the end before a line "begin():". Reading stops at a line over 254
// characters: the reader would skip it and every later text would land one
// place too early.
std::optional<std::vector<std::string>> ReadLanguageLines(DatabaseStream& stream, std::size_t limit);

// Decodes a language file's image into stream (its whole content, read position
// at the start) and gives each place the next line, in order, until the lines
// end. Places not reached keep their texts; a file without "begin():" changes
// nothing. Returns how many texts were replaced.
std::size_t ApplyLanguageImage(std::vector<std::uint8_t> image, DatabaseStream& stream,
                               const std::vector<LanguageText>& places);

// The template a translator starts from: "begin():" and the current texts, one
// CR LF line each. Plain text, without the language file's extra last line.
std::string LanguageTemplateText(const std::vector<LanguageText>& places);

// A translator's template that cannot become a language file: the same
// line-numbered error as a database text's (line is 1-based).
using LanguageTextError = DatabaseTextError;

// A template (LF or CR LF lines) -> the language file's image: CR LF lines, one
// extra last line, scrambled. Refuses a template without a line "begin():" or
// with a line over 254 characters.
std::vector<std::uint8_t> PackLanguageTemplate(const std::string& text);

// A language file's image -> its template text: CR LF lines, without the extra
// last line. PackLanguageTemplate of a CR LF template gives it back exactly.
std::string UnpackLanguageImage(std::vector<std::uint8_t> image);

}  // namespace norvane
