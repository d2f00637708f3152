/*
 * Converts language files between their scrambled image and plain text, and puts their lines into
 * the program's texts. Lines carry no names: line i after the begin line goes to places[i], so
 * adding, removing or moving a place shifts the texts after it in existing files. Applying decodes
 * the image, skips the header and sets the places in turn, while packing and unpacking serve the
 * translator's template.
 */
#include "app/language_file.h"

#include "base/message_texts.h"
#include "database/data_file.h"
#include "database/scrambler.h"

namespace norvane {
namespace {

constexpr const char* kReaderEnd = "_end";
constexpr const char* kLineEnd = "\r\n";

}  // namespace

std::vector<LanguageText> MessageTextPlaces(MessageTexts& texts) {
  std::vector<LanguageText> places;
  for (const int slot : MessageTexts::LanguageSequence()) {
    // The slot number is copied, but texts is held by reference, so the MessageTexts must outlive
    // the places.
    places.push_back({[&texts, slot] { return texts[slot]; },
                      [&texts, slot](const std::string& text) { texts.Set(slot, text); }});
  }
  return places;
}

std::optional<std::vector<std::string>> ReadLanguageLines(DatabaseStream& stream, std::size_t limit) {
  int skipped = 0;
  for (;;) {
    const std::string line = ReadDbLine(stream, &skipped);
    if (line == kReaderEnd) return std::nullopt;
    if (line == kLanguageBeginLine) break;
  }
  // Overlong lines in the header do no harm. Without this reset, one of them would make the test
  // below end the list at its first text.
  skipped = 0;
  std::vector<std::string> lines;
  while (lines.size() < limit) {
    std::string line = ReadDbLine(stream, &skipped);
    if (line == kReaderEnd || skipped > 0) break;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::size_t ApplyLanguageImage(std::vector<std::uint8_t> image, DatabaseStream& stream,
                               const std::vector<LanguageText>& places) {
  // Decodes in place, source and target being the same buffer, before the stream takes the bytes
  // over.
  DecodeBuffer(image.data(), image.size(), image.data(), DataFileKey, image.size());
  stream.Assign(std::move(image));
  const auto lines = ReadLanguageLines(stream, places.size());
  if (!lines) return 0;
  // The index stays in range because at most places.size() lines were asked for.
  for (std::size_t i = 0; i < lines->size(); ++i) places[i].set((*lines)[i]);
  return lines->size();
}

std::string LanguageTemplateText(const std::vector<LanguageText>& places) {
  std::string text = std::string(kLanguageBeginLine) + kLineEnd;
  for (const LanguageText& place : places) text += place.get() + kLineEnd;
  return text;
}

std::vector<std::uint8_t> PackLanguageTemplate(const std::string& text) {
  const std::vector<std::string> lines = SplitDataTextLines(text);
  bool hasBegin = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (lines[i].size() > kMaxLineChars) {
      throw LanguageTextError(number, "line is " + std::to_string(lines[i].size()) + " characters long; at most " +
                                          std::to_string(kMaxLineChars) + " are allowed");
    }
    if (lines[i].find('\r') != std::string::npos) throw LanguageTextError(number, "stray carriage return");
    hasBegin = hasBegin || lines[i] == kLanguageBeginLine;
  }
  if (!hasBegin) {
    throw LanguageTextError(static_cast<int>(lines.size()),
                            "no line \"" + std::string(kLanguageBeginLine) + "\" up to the last line");
  }
  std::string plain;
  for (const std::string& line : lines) plain += line + kLineEnd;
  // The line reader never delivers the last line of a buffer: this one is for it.
  plain += kLineEnd;
  return EncodePlainDataFile(std::vector<std::uint8_t>(plain.begin(), plain.end()));
}

std::string UnpackLanguageImage(std::vector<std::uint8_t> image) {
  DecodeBuffer(image.data(), image.size(), image.data(), DataFileKey, image.size());
  std::string text(image.begin(), image.end());
  // Drop the last line: the one the program never reads.
  std::size_t keep = text.size();
  // For "begin():", "Hi" and the empty last line, 16 bytes in all, this cuts keep to 14. The
  // search from 13 then finds the break after "Hi" at 12, and keep becomes 14 again: both real
  // lines stay, each with its break. For a lone "\r\n", keep is 0 and the break found at 0 would
  // end beyond it, so the result is empty.
  if (keep >= 2 && text.compare(keep - 2, 2, kLineEnd) == 0) keep -= 2;
  const std::size_t lastEnd = text.rfind(kLineEnd, keep == 0 ? 0 : keep - 1);
  keep = lastEnd == std::string::npos || lastEnd + 2 > keep ? 0 : lastEnd + 2;
  text.resize(keep);
  return text;
}

}  // namespace norvane
