// Host-side links for tests under Wine: what a user's machine may hold but a
// Windows program under Wine cannot make itself. A symbolic link of the host
// file system (which Wine does not always report as a reparse point), and a
// folder mapped as one more drive letter in the prefix's dosdevices.
#pragma once

#include <functional>
#include <string>

namespace norvane {

// The host path of a Windows path, through Wine's own conversion; empty when
// it cannot tell.
std::string HostPathOf(const std::string& windowsPath);
// Runs a host program (e.g. "/bin/ln") with plain arguments (no spaces inside
// one), then waits up to ten seconds for done to say its work is there: Wine
// gives no handle to wait on nor an exit code for a host program.
bool RunHostProgram(const std::string& program, const std::string& arguments, const std::function<bool()>& done);
// A host symbolic link at link (a Windows path whose folder exists) to target.
bool MakeHostSymlink(const std::string& link, const std::string& target);
// Removes the link itself, never what it points to (a Windows tree removal
// would follow it).
void RemoveHostSymlink(const std::string& link);

// Maps a folder as a drive letter for the lifetime of the object. Paths through
// the new drive work at once; the letter is not listed among the logical
// drives, so callers name it.
class HostDriveLetter {
 public:
  HostDriveLetter(char letter, const std::string& folder);
  ~HostDriveLetter();
  HostDriveLetter(const HostDriveLetter&) = delete;
  HostDriveLetter& operator=(const HostDriveLetter&) = delete;

  bool Mapped() const { return mapped_; }
  std::string Root() const { return std::string(1, letter_) + ":\\"; }

 private:
  char letter_;
  std::string link_;
  bool mapped_ = false;
};

}  // namespace norvane
