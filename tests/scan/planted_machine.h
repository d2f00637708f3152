// A throwaway machine state for scan tests under Wine: files and folders
// planted below the temporary folder (and, when a test needs them, in the
// Windows folders), and helper processes of our own running under chosen
// names. Everything planted is removed and every helper ended at the end.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

class PlantedMachine {
 public:
  // The planted tree is <temporary folder>\<name>\; a leftover of an earlier
  // run is removed first.
  explicit PlantedMachine(const std::string& name);
  ~PlantedMachine();
  PlantedMachine(const PlantedMachine&) = delete;
  PlantedMachine& operator=(const PlantedMachine&) = delete;

  // The temporary folder as %%WinTemp%% expands it (no trailing backslash).
  const std::string& TempFolder() const { return temp_; }
  // <temporary folder>\<name>\ .
  const std::string& Root() const { return root_; }

  // Writes a file below the root (folders made as needed); returns its path.
  std::string Plant(const std::string& relative, const std::string& content = DefaultContent());
  // The same at an absolute path outside the root; removed at the end.
  std::string PlantAt(const std::string& path, const std::string& content = DefaultContent());
  std::string MakeFolder(const std::string& relative);

  // Copies the sleeper helper to relative (with a unique tail, so every copy
  // has its own MD5), starts it and waits until the system reports its full
  // program path. Returns the process id. The helper ends by itself after
  // lifetimeSeconds if nothing ends it sooner.
  DWORD StartProgram(const std::string& relative, int lifetimeSeconds = 120);
  // Starts one more process of a program already planted (at its full path).
  DWORD Launch(const std::string& path, int lifetimeSeconds = 120);
  // Whether a started helper has ended, waiting up to waitMs for it: a
  // terminated process takes a moment to go.
  bool HasEnded(DWORD pid, DWORD waitMs = 5000) const;
  // The program path the process snapshot reports for a process, or empty.
  static std::string SnapshotPath(DWORD pid);
  // The processes whose program file is path (ignoring case), waiting up to
  // waitMs for one to appear: Wine starts its own services in the background.
  static std::vector<DWORD> ProcessesRunning(const std::string& path, DWORD waitMs = 5000);
  // Whether any process, ours or not, with that id is still running.
  static bool StillRunning(DWORD pid);

  static std::string DefaultContent() { return std::string(64, 'x'); }

 private:
  std::string temp_;
  std::string root_;
  std::vector<std::string> outside_;
  std::vector<PROCESS_INFORMATION> processes_;
};

// The folder of the running test program, with a trailing backslash.
std::string TestProgramFolder();
// Deletes a folder tree; quiet when it is not there.
void RemoveTree(const std::string& folder);
void WriteWholeFile(const std::string& path, const std::string& content);
std::string ReadWholeFile(const std::string& path);

// Runs a program as a child and waits for it (5 minutes at most); answers its
// exit code, with what it wrote to stdout and stderr. The output goes to files
// of their own in scratch, never a pipe: Wine's helper processes may inherit
// the handles and hold them open after the child has ended.
int RunProgramCapturing(const std::string& program, const std::string& arguments, const std::string& scratch,
                        std::string& out, std::string& err);

}  // namespace norvane
