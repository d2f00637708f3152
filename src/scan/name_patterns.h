// File-name patterns of database records. Only a record's file name carries a
// pattern; its folder is literal.
//
//   x??a?d?.exe        range: xa.exe, xb.exe, xc.exe (letters and/or numbers)
//   svc<>.exe          wildcard: inventory programs in the folder that start with svc
//   svc&0123456789!.exe  stem and characters: svc, then only characters of that set
//   ab?cd?.exe         ordered fragments: names holding ab, then cd
//   randomA            a program with an "a" slipped in before its extension,
//                      reported together with the file it imitates
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace norvane {

// The range alphabet: q stands after s.
extern const char kRangeAlphabet[];

enum class NamePatternKind { None, Wildcard, StemAndCharacters, OrderedFragments, AppendedLetter };

// The first test that holds wins: "<>", "&", "?", "randomA".
NamePatternKind NamePatternKindOf(const std::string& fileName);

// True when the file name of the path holds "??" and so is a range.
bool IsRangeName(const std::string& path);

struct RangeCandidate {
  std::string path;
  std::string name;       // the candidate file name
  std::string virusName;  // "Sys32." and the name up to its first dot
};

// Hands each candidate of a range to the visitor, letters in the outer loop,
// numbers in the inner; the visitor answers false to stop (abort). The first
// letter and the first number are always tried, even when not below the bound.
void ExpandRange(const std::string& path, const std::function<bool(const RangeCandidate&)>& visit);

// How many candidates ExpandRange would hand out, worked out without making
// them (a downloaded record may name billions); 0 when the name is no range.
std::uint64_t RangeCandidateCount(const std::string& path);

// Does a candidate (the file name with the stem removed) fit a character set
// such as "0123456789!ab!cd!"? Its "!"-separated inner pieces must occur in the
// candidate in strictly increasing positions; every other character of the
// candidate must be one of the set's characters. Both are lower-cased first.
bool FitsCharacterSpec(const std::string& candidate, const std::string& spec);

// The "?"-terminated pieces of a name (the text after the last "?" is none).
std::vector<std::string> OrderedFragments(const std::string& fileName);

// Does the name hold every fragment, ignoring case, each at a position not
// before the one of the fragment before it? An empty fragment is never found.
bool HoldsOrderedFragments(const std::string& name, const std::vector<std::string>& fragments);

// For a path whose file name has "a" right before its extension, after its
// third character: the lower-cased path with that "a" taken out, else empty.
std::string AppendedLetterTwin(const std::string& path);

// What the disk-bound expansions ask about the machine. The inventory is the
// sorted file inventory; its lines resolve to program paths through path
// normalisation, which an implementation may remember for one scan.
class PatternEnvironment {
 public:
  virtual ~PatternEnvironment() = default;
  virtual bool FileExists(const std::string& path) = 0;
  // ";"-terminated full paths of the files matching a path whose last
  // component holds "<>".
  virtual std::string WildcardListing(const std::string& pattern) = 0;
  virtual std::size_t InventorySize() = 0;
  virtual const std::string& InventoryLine(std::size_t index) = 0;
  // The program path behind an inventory line, or empty.
  virtual std::string ResolveInventoryLine(std::size_t index) = 0;
  virtual void PumpMessages() {}
};

// The ";"-terminated paths that fit the path's file-name pattern (may repeat);
// empty when the name is no pattern or nothing fits.
std::string ExpandNamePattern(const std::string& path, PatternEnvironment& environment);

// Splits a ";"-terminated list into its entries.
std::vector<std::string> SplitPathList(const std::string& list);

}  // namespace norvane
