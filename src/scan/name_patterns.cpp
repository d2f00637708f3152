#include "scan/name_patterns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "scan/path_text.h"

namespace norvane {

const char kRangeAlphabet[] = "abcdefghijklmnoprsqtuvwxyz";

namespace {

const char kRangeMark[] = "??";
const char kWildcardMark[] = "<>";
const char kAppendedLetterMark[] = "randomA";

// 1-based position in the range alphabet, 0 for anything else.
int LetterNumber(char c) {
  const char* at = std::strchr(kRangeAlphabet, c);
  return c != '\0' && at != nullptr ? static_cast<int>(at - kRangeAlphabet) + 1 : 0;
}

std::string LettersOf(const std::string& text) {
  std::string letters;
  for (char c : text) {
    if (LetterNumber(c) != 0) letters += c;
  }
  return letters;
}

std::string DigitsOf(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

// A digit text as a signed 32-bit value; false when it does not fit.
bool ReadInt32(const std::string& digits, std::int64_t& value) {
  value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
  }
  return !digits.empty();
}

// Position of part in text, 1-based, 0 when absent (an empty part is absent).
std::size_t PositionOf(const std::string& text, const std::string& part) {
  if (part.empty()) return 0;
  const std::size_t at = text.find(part);
  return at == std::string::npos ? 0 : at + 1;
}

std::string ExtensionOf(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

std::string WildcardMatches(const std::string& folder, const std::string& name, PatternEnvironment& env) {
  const std::string stem = name.substr(0, name.find(kWildcardMark));
  std::string result;
  for (std::size_t i = 0; i < env.InventorySize(); ++i) {
    if (env.InventoryLine(i).find(stem) == std::string::npos) continue;
    const std::string path = env.ResolveInventoryLine(i);
    if (!path.empty() && ContainsIgnoringCase(path, stem) && EqualsIgnoringCase(FolderOf(path), folder)) {
      result += path + ";";
    }
  }
  return result;
}

std::string StemAndCharacterMatches(const std::string& folder, const std::string& name, PatternEnvironment& env) {
  const std::size_t amp = name.find('&');
  const std::string stem = name.substr(0, amp);
  const std::string spec = name.substr(amp + 1);
  const std::string extension = RemoveAll(ExtensionOf(name), "!");
  const std::string lowerStem = ToLowerAscii(stem);
  const std::string folderStem = folder + stem;
  std::string result;

  if (!stem.empty()) {
    const std::string pattern = folderStem + kWildcardMark + extension;
    const std::string listing = env.WildcardListing(pattern);
    // A match the listing does not show (its first entry was a folder, say)
    // is looked for among the inventory's programs instead.
    const bool listingMissesMatch =
        ToLowerAscii(listing).find(ToLowerAscii(folderStem)) == std::string::npos && env.FileExists(pattern);
    if (!listingMissesMatch) {
      for (const std::string& listed : SplitPathList(listing)) {
        env.PumpMessages();
        const std::string candidate = RemoveFirst(ToLowerAscii(FileNameOf(listed)), lowerStem);
        if (FitsCharacterSpec(candidate, spec)) result += folderStem + candidate + ";";
      }
      return result;
    }
  }

  for (std::size_t i = 0; i < env.InventorySize(); ++i) {
    if (!stem.empty() && !ContainsIgnoringCase(env.InventoryLine(i), folderStem)) continue;
    const std::string path = env.ResolveInventoryLine(i);
    if (path.empty() || (!stem.empty() && !ContainsIgnoringCase(path, folderStem))) continue;
    std::string candidate = ToLowerAscii(FileNameOf(path));
    if (!stem.empty()) candidate = RemoveAll(candidate, lowerStem);
    // The record's folder, whatever folder the program lies in: the scan then
    // tests that path.
    if (FitsCharacterSpec(candidate, spec)) result += folderStem + candidate + ";";
  }
  return result;
}

std::string OrderedFragmentMatches(const std::string& folder, const std::string& name, PatternEnvironment& env) {
  const std::vector<std::string> fragments = OrderedFragments(name);
  std::string result;
  for (std::size_t i = 0; i < env.InventorySize(); ++i) {
    const std::string path = env.ResolveInventoryLine(i);
    if (path.empty()) continue;
    if (HoldsOrderedFragments(FileNameOf(path), fragments) && EqualsIgnoringCase(FolderOf(path), folder)) {
      result += path + ";";
    }
  }
  return result;
}

std::string AppendedLetterMatches(const std::string& folder, PatternEnvironment& env) {
  std::string result;
  for (std::size_t i = 0; i < env.InventorySize(); ++i) {
    const std::string path = env.ResolveInventoryLine(i);
    if (path.empty()) continue;
    const std::string twin = AppendedLetterTwin(path);
    if (twin.empty() || !env.FileExists(twin)) continue;
    if (EqualsIgnoringCase(FolderOf(path), folder)) result += path + ";";
    result += path + ";" + twin + ";";
  }
  return result;
}

}  // namespace

NamePatternKind NamePatternKindOf(const std::string& fileName) {
  if (fileName.find(kWildcardMark) != std::string::npos) return NamePatternKind::Wildcard;
  if (fileName.find('&') != std::string::npos) return NamePatternKind::StemAndCharacters;
  if (fileName.find('?') != std::string::npos) return NamePatternKind::OrderedFragments;
  if (fileName.find(kAppendedLetterMark) != std::string::npos) return NamePatternKind::AppendedLetter;
  return NamePatternKind::None;
}

bool IsRangeName(const std::string& path) { return FileNameOf(path).find(kRangeMark) != std::string::npos; }

void ExpandRange(const std::string& path, const std::function<bool(const RangeCandidate&)>& visit) {
  const std::string folder = FolderOf(path);
  const std::string name = FileNameOf(path);
  const std::size_t mark = name.find(kRangeMark);
  if (mark == std::string::npos) return;

  // From just after the first "??" up to and including the last "?".
  const std::size_t start = mark + 2;
  const std::size_t lastMark = name.rfind('?');
  const std::string range = lastMark + 1 > start ? name.substr(start, lastMark + 1 - start) : std::string();

  // The first two "?"-terminated tokens are the bounds; anything after them
  // stays as it is, less its marks.
  std::vector<std::string> tokens;
  std::size_t tokenStart = 0;
  for (std::size_t i = 0; i < range.size(); ++i) {
    if (range[i] == '?') {
      tokens.push_back(range.substr(tokenStart, i - tokenStart));
      tokenStart = i + 1;
    }
  }
  const std::string lowToken = tokens.size() > 0 ? tokens[0] : std::string();
  const std::string highToken = tokens.size() > 1 ? tokens[1] : std::string();
  const std::size_t boundsLength = std::min(range.size(), lowToken.size() + highToken.size() + 2);
  const std::string trailing = range.substr(boundsLength);

  const std::string lowLetters = LettersOf(lowToken);
  const std::string highLetters = LettersOf(highToken);
  const bool letterRange = lowLetters.size() == 1 && highLetters.size() == 1;
  std::vector<char> letters;
  if (letterRange) {
    int number = LetterNumber(lowLetters[0]);
    const int bound = LetterNumber(highLetters[0]);
    do {
      letters.push_back(kRangeAlphabet[number - 1]);
    } while (++number < bound);
  } else {
    letters.push_back('\0');  // one pass without a letter
  }

  const std::string lowDigits = DigitsOf(lowToken);
  const std::string highDigits = DigitsOf(highToken);
  std::int64_t firstNumber = 0;
  std::int64_t numberBound = 0;  // exclusive; the first number is tried anyway
  if (!lowDigits.empty() && !highDigits.empty()) {
    if (!ReadInt32(lowDigits, firstNumber)) {
      firstNumber = 0;
    } else if (!ReadInt32(highDigits, numberBound)) {
      numberBound = firstNumber;
    }
  }

  // The upper bound's letters and digits leave only its other characters.
  // They are taken from the upper token alone: with equal bounds, removing them
  // everywhere would remove the lower bound too.
  const std::string highRest = RemoveAll(RemoveAll(highToken, highLetters), highDigits);

  for (char letter : letters) {
    const std::string letterText = letterRange ? std::string(1, letter) : std::string();
    std::string low = ReplaceAll(lowToken, lowLetters, letterText);
    std::string tail = RemoveAll(RemoveAll(RemoveAll(ReplaceAll(trailing, lowLetters, letterText), highLetters),
                                           highDigits), "?");
    std::string currentNumber = lowDigits;
    std::int64_t number = firstNumber;
    do {
      const std::string numberText = std::to_string(number);
      low = ReplaceAll(low, currentNumber, numberText);
      tail = ReplaceAll(tail, currentNumber, numberText);
      currentNumber = numberText;

      const std::string candidateName =
          RemoveAll(name.substr(0, start) + low + highRest + tail + name.substr(start + range.size()), "?");
      const RangeCandidate candidate{folder + candidateName, candidateName,
                                     "Sys32." + BaseNameUpToFirstDot(candidateName)};
      if (!visit(candidate)) return;
    } while (++number < numberBound);
  }
}

bool FitsCharacterSpec(const std::string& candidate, const std::string& spec) {
  const std::string text = ToLowerAscii(candidate);
  const std::string characters = ToLowerAscii(spec);

  // The "!"-terminated pieces after the first are required fragments.
  std::vector<std::string> pieces;
  std::size_t pieceStart = 0;
  for (std::size_t at = characters.find('!'); at != std::string::npos; at = characters.find('!', pieceStart)) {
    pieces.push_back(characters.substr(pieceStart, at - pieceStart));
    pieceStart = at + 1;
  }
  const std::size_t bangs = pieces.size();

  std::string rest = text;
  std::string allowed = characters;
  std::size_t orderCount = 1;
  std::size_t lastPosition = 0;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::string& fragment = pieces[i];
    const std::size_t position = PositionOf(text, fragment);
    if (position > lastPosition) {
      ++orderCount;
      rest = RemoveFirst(rest, fragment);
    } else {
      orderCount = 0;
    }
    allowed = RemoveFirst(allowed, fragment);
    lastPosition = position;
  }
  allowed = RemoveAll(allowed, "!");

  for (char c : rest) {
    if (allowed.find(c) == std::string::npos) return false;
  }
  return allowed == characters || bangs == 0 || bangs - 1 <= orderCount;
}

std::vector<std::string> OrderedFragments(const std::string& fileName) {
  std::vector<std::string> fragments;
  std::size_t start = 0;
  for (std::size_t at = fileName.find('?'); at != std::string::npos; at = fileName.find('?', start)) {
    fragments.push_back(fileName.substr(start, at - start));
    start = at + 1;
  }
  return fragments;
}

bool HoldsOrderedFragments(const std::string& name, const std::vector<std::string>& fragments) {
  const std::string lowerName = ToLowerAscii(name);
  std::size_t previous = 0;
  for (const std::string& fragment : fragments) {
    const std::size_t position = PositionOf(lowerName, ToLowerAscii(fragment));
    if (position == 0 || position < previous) return false;
    previous = position;
  }
  return true;
}

std::string AppendedLetterTwin(const std::string& path) {
  const std::string lowerName = ToLowerAscii(FileNameOf(path));
  const std::string extension = ExtensionOf(lowerName);
  if (PositionOf(lowerName, "a" + extension) <= 3) return std::string();
  return ReplaceAll(ToLowerAscii(path), "a" + extension, extension);
}

std::string ExpandNamePattern(const std::string& path, PatternEnvironment& environment) {
  const std::string folder = FolderOf(path);
  const std::string name = FileNameOf(path);
  switch (NamePatternKindOf(name)) {
    case NamePatternKind::Wildcard:
      return WildcardMatches(folder, name, environment);
    case NamePatternKind::StemAndCharacters:
      return StemAndCharacterMatches(folder, name, environment);
    case NamePatternKind::OrderedFragments:
      return OrderedFragmentMatches(folder, name, environment);
    case NamePatternKind::AppendedLetter:
      return AppendedLetterMatches(folder, environment);
    case NamePatternKind::None:
      break;
  }
  return std::string();
}

std::vector<std::string> SplitPathList(const std::string& list) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  for (std::size_t at = list.find(';'); at != std::string::npos; at = list.find(';', start)) {
    if (at > start) paths.push_back(list.substr(start, at - start));
    start = at + 1;
  }
  if (start < list.size()) paths.push_back(list.substr(start));
  return paths;
}

}  // namespace norvane
