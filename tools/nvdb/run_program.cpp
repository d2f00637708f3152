/*
 * Starts a program directly with an argument vector, waits for it to end and returns its exit
 * code. Windows goes through the C runtime's spawn call, other systems through posix_spawnp and
 * waitpid.
 */
#include "run_program.h"

#ifdef _WIN32
#include <process.h>
#else
#include <spawn.h>
#include <sys/wait.h>
// POSIX leaves it to the program to declare environ; passing it on gives the child this process's
// environment.
extern char** environ;
#endif

namespace nvdb {

int RunProgram(const std::vector<std::string>& command) {
  if (command.empty()) return -1;
  std::vector<char*> argv;
  // These pointers borrow from command, which stays unchanged until the call returns.
  for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
#ifdef _WIN32
  // The C runtime joins the arguments into one command line: quote each one.
  std::vector<std::string> quoted;
  for (const auto& part : command) {
    std::string q = "\"";
    for (char c : part) q += c == '"' ? std::string("\\\"") : std::string(1, c);
    quoted.push_back(q + "\"");
  }
  std::vector<const char*> args;
  for (const auto& q : quoted) args.push_back(q.c_str());
  args.push_back(nullptr);
  const intptr_t status = _spawnvp(_P_WAIT, command[0].c_str(), args.data());
  return status < 0 ? -1 : static_cast<int>(status);
#else
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  // A child ended by a signal has no exit code, so it gives -1 as well.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace nvdb
