/*
 * Turns the pattern in a record's file name into concrete paths, along two separate routes.
 * ExpandNamePattern chooses a matcher by the marks in the name and returns a ";"-terminated list
 * drawn from the environment's inventory, listings and file tests. ExpandRange asks nothing of the
 * machine: it generates names and hands them to a visitor one by one. RangeCandidateCount reads
 * the same RangePlan as ExpandRange, so a change to how bounds are parsed reaches both, but a
 * change to the loops has to be made in both.
 */
#include "scan/name_patterns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/path_text.h"

namespace norvane {

// The order decides which letters a range covers: from p up to t it runs through p, r, s and q,
// numbers 16 to 19, and stops before t at 20.
const char kRangeAlphabet[] = "abcdefghijklmnoprsqtuvwxyz";

namespace {

const char kRangeMark[] = "??";
const char kWildcardMark[] = "<>";
const char kAppendedLetterMark[] = "randomA";

// 1-based position in the range alphabet, 0 for anything else.
int LetterNumber(char c) {
  const char* at = std::strchr(kRangeAlphabet, c);
  // strchr also finds the terminating zero, so without the test for '\0' that character would be
  // numbered 27. Upper-case letters are not in the alphabet and give 0.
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
    // Checked after every digit, so the 64-bit value cannot overflow however long the text is. On
    // failure value keeps a partial number, which the caller has to replace.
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

// Appends a found path to a ";"-terminated list. A path holding ";" (a legal
// character in file names) is left out: the list could not tell it from two
// paths, and its pieces would be tested as files of their own, a relative one
// in whatever folder is current.
void AppendPath(std::string& list, const std::string& path) {
  if (path.find(';') == std::string::npos) list += path + ";";
}

std::string WildcardMatches(const std::string& folder, const std::string& name, PatternEnvironment& env) {
  const std::string stem = name.substr(0, name.find(kWildcardMark));
  std::string result;
  for (std::size_t i = 0; i < env.InventorySize(); ++i) {
    // The raw line is searched first, so that only lines holding the stem cost a path resolution.
    // The resolved path is then tested again, as it may differ from the line.
    if (env.InventoryLine(i).find(stem) == std::string::npos) continue;
    const std::string path = env.ResolveInventoryLine(i);
    if (!path.empty() && ContainsIgnoringCase(path, stem) && EqualsIgnoringCase(FolderOf(path), folder)) {
      AppendPath(result, path);
    }
  }
  return result;
}

std::string StemAndCharacterMatches(const std::string& folder, const std::string& name, PatternEnvironment& env) {
  const std::size_t amp = name.find('&');
  const std::string stem = name.substr(0, amp);
  // The set runs to the end of the name, extension included. For "svc&0123456789!.exe" the stem is
  // "svc" and the spec "0123456789!.exe", so the dot and the letters of ".exe" are allowed
  // characters too.
  const std::string spec = name.substr(amp + 1);
  // An extension may itself carry a "!" that belongs to the spec; left in, it would go into the
  // wildcard pattern and match no such file.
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
        // With stem "svc", a listed "SVC12.exe" leaves "12.exe", which is judged and then put back
        // behind the record's own folder and stem.
        const std::string candidate = RemoveFirst(ToLowerAscii(FileNameOf(listed)), lowerStem);
        if (FitsCharacterSpec(candidate, spec)) AppendPath(result, folderStem + candidate);
      }
      // Once the listing is accepted its answer is final, even when empty; the inventory is
      // searched only without a stem or when the listing missed a match.
      return result;
    }
  }

  // Without a stem no line can be ruled out early, so each is resolved and its whole file name is
  // judged against the spec.
  for (std::size_t i = 0; i < env.InventorySize(); ++i) {
    if (!stem.empty() && !ContainsIgnoringCase(env.InventoryLine(i), folderStem)) continue;
    const std::string path = env.ResolveInventoryLine(i);
    if (path.empty() || (!stem.empty() && !ContainsIgnoringCase(path, folderStem))) continue;
    std::string candidate = ToLowerAscii(FileNameOf(path));
    if (!stem.empty()) candidate = RemoveAll(candidate, lowerStem);
    // The record's folder, whatever folder the program lies in: the scan then
    // tests that path.
    if (FitsCharacterSpec(candidate, spec)) AppendPath(result, folderStem + candidate);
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
      AppendPath(result, path);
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
    // FileExists stands last because it asks the machine; programs without a twin, and paths the
    // list could not carry, are dropped before it.
    if (twin.empty() || path.find(';') != std::string::npos || !env.FileExists(twin)) continue;
    if (EqualsIgnoringCase(FolderOf(path), folder)) AppendPath(result, path);
    AppendPath(result, path);
    AppendPath(result, twin);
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

namespace {

// A range name taken apart: its bounds, and the letters and numbers it runs over.
struct RangePlan {
  std::string folder, name;
  std::size_t start = 0;  // of the range text in the name
  std::string range, lowToken, highToken, trailing;
  std::string lowLetters, highLetters, lowDigits, highDigits;
  bool letterRange = false;
  int firstLetter = 0, letterBound = 0;  // letter numbers; the bound is exclusive
  std::int64_t firstNumber = 0;
  std::int64_t numberBound = 0;  // exclusive; the first number is tried anyway
};

bool PlanRange(const std::string& path, RangePlan& plan) {
  plan.folder = FolderOf(path);
  plan.name = FileNameOf(path);
  const std::string& name = plan.name;
  const std::size_t mark = name.find(kRangeMark);
  if (mark == std::string::npos) return false;

  // From just after the first "??" up to and including the last "?".
  plan.start = mark + 2;
  const std::size_t lastMark = name.rfind('?');
  plan.range = lastMark + 1 > plan.start ? name.substr(plan.start, lastMark + 1 - plan.start) : std::string();

  // The first two "?"-terminated tokens are the bounds; anything after them
  // stays as it is, less its marks.
  std::vector<std::string> tokens;
  std::size_t tokenStart = 0;
  for (std::size_t i = 0; i < plan.range.size(); ++i) {
    if (plan.range[i] == '?') {
      tokens.push_back(plan.range.substr(tokenStart, i - tokenStart));
      tokenStart = i + 1;
    }
  }
  plan.lowToken = tokens.size() > 0 ? tokens[0] : std::string();
  plan.highToken = tokens.size() > 1 ? tokens[1] : std::string();
  // The 2 counts the bounds' closing marks. The minimum matters when a bound is missing: "a?"
  // would give 3 for a text of 2, and substr would throw.
  const std::size_t boundsLength = std::min(plan.range.size(), plan.lowToken.size() + plan.highToken.size() + 2);
  plan.trailing = plan.range.substr(boundsLength);

  plan.lowLetters = LettersOf(plan.lowToken);
  plan.highLetters = LettersOf(plan.highToken);
  // Each bound must hold exactly one alphabet letter. Digits beside it do no harm, so "a1?d5?" is
  // a letter range and a number range at once.
  plan.letterRange = plan.lowLetters.size() == 1 && plan.highLetters.size() == 1;
  if (plan.letterRange) {
    plan.firstLetter = LetterNumber(plan.lowLetters[0]);
    plan.letterBound = LetterNumber(plan.highLetters[0]);
  }

  plan.lowDigits = DigitsOf(plan.lowToken);
  plan.highDigits = DigitsOf(plan.highToken);
  // A number that does not fit in 32 bits shrinks the run to one pass. If the lower one fails,
  // both values are 0; if the upper one fails, the bound is set equal to the first number.
  if (!plan.lowDigits.empty() && !plan.highDigits.empty()) {
    if (!ReadInt32(plan.lowDigits, plan.firstNumber)) {
      plan.firstNumber = 0;
    } else if (!ReadInt32(plan.highDigits, plan.numberBound)) {
      plan.numberBound = plan.firstNumber;
    }
  }
  return true;
}

}  // namespace

std::uint64_t RangeCandidateCount(const std::string& path) {
  RangePlan plan;
  if (!PlanRange(path, plan)) return 0;
  // The 1 mirrors the do-while loops of ExpandRange, which run once even when the bound is not
  // above the start. For "a1?d5?" the letters a to c and the numbers 1 to 4 give 3 * 4 = 12. At
  // most 25 letters and 31-bit numbers keep the product within 64 bits.
  const std::uint64_t letters =
      plan.letterRange && plan.letterBound > plan.firstLetter ? plan.letterBound - plan.firstLetter : 1;
  const std::uint64_t numbers = plan.numberBound > plan.firstNumber
                                    ? static_cast<std::uint64_t>(plan.numberBound - plan.firstNumber)
                                    : 1;
  return letters * numbers;
}

void ExpandRange(const std::string& path, const std::function<bool(const RangeCandidate&)>& visit) {
  RangePlan plan;
  if (!PlanRange(path, plan)) return;

  std::vector<char> letters;
  if (plan.letterRange) {
    int number = plan.firstLetter;
    do {
      // Letter numbers count from 1, hence the subtraction; a letter range guarantees that the
      // first number is not 0.
      letters.push_back(kRangeAlphabet[number - 1]);
    } while (++number < plan.letterBound);
  } else {
    letters.push_back('\0');  // one pass without a letter
  }

  // The upper bound's letters and digits leave only its other characters.
  // They are taken from the upper token alone: with equal bounds, removing them
  // everywhere would remove the lower bound too.
  const std::string highRest = RemoveAll(RemoveAll(plan.highToken, plan.highLetters), plan.highDigits);

  for (char letter : letters) {
    const std::string letterText = plan.letterRange ? std::string(1, letter) : std::string();
    std::string low = ReplaceAll(plan.lowToken, plan.lowLetters, letterText);
    std::string tail = RemoveAll(
        RemoveAll(RemoveAll(ReplaceAll(plan.trailing, plan.lowLetters, letterText), plan.highLetters), plan.highDigits),
        "?");
    std::string currentNumber = plan.lowDigits;
    std::int64_t number = plan.firstNumber;
    do {
      const std::string numberText = std::to_string(number);
      // Each pass replaces the number written by the pass before, so currentNumber has to follow
      // along. Bounds "08" and "11" give 8, 9 and 10: the first replacement already drops the
      // leading zero.
      low = ReplaceAll(low, currentNumber, numberText);
      tail = ReplaceAll(tail, currentNumber, numberText);
      currentNumber = numberText;

      const std::string candidateName = RemoveAll(
          plan.name.substr(0, plan.start) + low + highRest + tail + plan.name.substr(plan.start + plan.range.size()),
          "?");
      const RangeCandidate candidate{plan.folder + candidateName, candidateName,
                                     "Sys32." + BaseNameUpToFirstDot(candidateName)};
      if (!visit(candidate)) return;
    } while (++number < plan.numberBound);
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
  // Piece 0 is the character set itself. The count starts at 1 and grows with each fragment found
  // further right than the last, while a missing or misplaced one sets it back to 0.
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::string& fragment = pieces[i];
    const std::size_t position = PositionOf(text, fragment);
    if (position > lastPosition) {
      ++orderCount;
      // Only one occurrence is taken out; a second one has to be made up of allowed characters.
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
  // For "0123456789!ab!cd!" bangs is 3, so the count must reach 2. "1ab2cd" finds the fragments at
  // 2 and 5 and reaches 3; "1ab" falls back to 0 and is refused. bangs is unsigned, so the test
  // for 0 has to come before the subtraction.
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
    // Equal positions pass, so "ab" and "abc" may both start at the same place. Each fragment
    // counts by its first occurrence: in "xabcd" ab is at 2 and cd at 4, which fits, while in
    // "cdab" cd is at 1, before ab at 3.
    if (position == 0 || position < previous) return false;
    previous = position;
  }
  return true;
}

std::string AppendedLetterTwin(const std::string& path) {
  const std::string lowerName = ToLowerAscii(FileNameOf(path));
  const std::string extension = ExtensionOf(lowerName);
  // Position 0 means not found and is refused by the same comparison. "aba.exe" has "a.exe" at 3
  // and gives nothing; "notepada.exe" has it at 8 and gives "notepad.exe".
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
      // The name only selects this expansion; its other characters are not looked at.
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
    // Empty entries are skipped, so "a;;b" gives a and b; the last entry counts even without a
    // closing ";".
    if (at > start) paths.push_back(list.substr(start, at - start));
    start = at + 1;
  }
  if (start < list.size()) paths.push_back(list.substr(start));
  return paths;
}

}  // namespace norvane
