// Replacing the running program with a copy of itself. A running executable cannot
// overwrite its own file, so a second copy does it: the updater copy "remxt.exe"
// writes itself over "norvane.exe"; a copy named "temp0a0.exe" writes itself over the
// path it is given and starts it with "deltemp", which deletes "temp0a0.exe". Every
// retry is bounded: a target that stays locked ends with the reason, never a hang.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace norvane {

inline constexpr const char* kTemporaryCopyName = "temp0a0.exe";
inline constexpr const char* kDeleteTemporaryArgument = "deltemp";
inline constexpr const char* kReplacedProgramName = "norvane.exe";
inline constexpr const char* kUpdaterLogName = "remxt.log";

// What the start-up checks and the updater run need from their process.
struct SelfCopyContext {
  std::string exePath;              // full path of the running executable
  std::string programFolder;        // its folder, ending with a backslash
  std::vector<std::string> args;    // without the program itself
  int retrySeconds = 30;            // how long a locked target is retried
  // Starts a program with the shell's "open" verb; false when it could not.
  std::function<bool(const std::string& program, const std::string& arguments)> launch;
};

// The start-up checks, run before anything else: relaunch from read-only media,
// the "deltemp" clean-up and the temporary copy's replacement run. True when the
// application should quit.
bool RunSelfCopyChecks(const SelfCopyContext& context);

// The updater copy's run: writes its own image over "norvane.exe" in its folder
// (retrying while the old program still holds it) and starts it. Returns the exit
// code: 0 done; 2 when the target stayed locked past the bound, after writing the
// reason to "remxt.log" and calling tellFailure with it.
int RunUpdaterCopy(const SelfCopyContext& context, const std::function<void(const std::string&)>& tellFailure);

// Whether the executable's name makes it the temporary copy ("temp0a0.exe" in any case).
bool IsTemporaryCopyName(const std::string& exeFileName);

}  // namespace norvane
