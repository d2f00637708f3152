/*
 * Runs RunStartup against a hooks object that does no real work and notes each step as a string,
 * so the route taken can be compared as a list. The executable name in the context picks the
 * route: one exact name leads to the updater step and ends there, other names go on through the
 * clean-up, the windows, the language and the loop. The result of the self-copy checks travels to
 * the message loop as its quit flag.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

// Records the steps in the order the start-up sequence takes them.
class RecordingHooks : public StartupHooks {
 public:
  std::vector<std::string> steps;
  // Answer given by RunSelfCopyChecks; set it before RunStartup is called.
  bool quit = false;
  std::string textsAtWindows;

  bool RunSelfCopyChecks(const StartupContext&) override {
    steps.push_back("self-copy");
    return quit;
  }
  int RunUpdaterCopy(const StartupContext&, SharedObjects&) override {
    steps.push_back("updater");
    return 0;
  }
  void DeleteLeftoverUpdater(const std::string& path) override { steps.push_back("delete " + path); }
  void CreateWindows(const StartupContext&, SharedObjects& objects) override {
    // The shared objects are reached only through this parameter, so the text is copied now for
    // the test to read later.
    textsAtWindows = objects.texts[178];
    steps.push_back("windows");
  }
  void ApplySavedLanguage(SharedObjects&) override { steps.push_back("language"); }
  int RunMessageLoop(SharedObjects&, bool quitRequested) override {
    steps.push_back(quitRequested ? "loop quit" : "loop");
    return 0;
  }
};

StartupContext ContextFor(const std::string& exeName) {
  return {{}, "C:\\Norvane\\" + exeName, "C:\\Norvane\\"};
}

TEST(Startup, NormalRunTakesTheStepsInOrder) {
  RecordingHooks hooks;
  EXPECT_EQ(RunStartup(ContextFor("norvane.exe"), hooks), 0);
  EXPECT_EQ(hooks.steps, (std::vector<std::string>{"self-copy", "delete C:\\Norvane\\remxt.exe", "windows",
                                                   "language", "loop"}));
  EXPECT_EQ(hooks.textsAtWindows, "Welcome") << "texts are set before any window";
}

TEST(Startup, UpdaterCopyIsChosenByTheExactName) {
  struct Case { const char* exe; bool updater; } cases[] = {
      {"remxt.exe", true}, {"Remxt.exe", false}, {"REMXT.EXE", false}, {"remxt.exe.exe", false},
      {"xremxt.exe", false}, {"norvane.exe", false},
  };
  for (const auto& c : cases) {
    RecordingHooks hooks;
    RunStartup(ContextFor(c.exe), hooks);
    // Guards the index below: entry 0 is the self-copy step on both routes, and entry 1 shows
    // which route was chosen.
    ASSERT_GE(hooks.steps.size(), 2u);
    EXPECT_EQ(hooks.steps[1] == "updater", c.updater) << c.exe;
    if (c.updater) EXPECT_EQ(hooks.steps.size(), 2u) << "no window in the updater copy";
  }
}

TEST(Startup, QuitRequestedBySelfCopyChecksStillRunsTheRemainingSteps) {
  RecordingHooks hooks;
  hooks.quit = true;
  RunStartup(ContextFor("norvane.exe"), hooks);
  // A quit request changes the loop's flag and skips nothing: the list still has five entries.
  EXPECT_EQ(hooks.steps.back(), "loop quit");
  EXPECT_EQ(hooks.steps.size(), 5u);
}

}  // namespace
}  // namespace norvane
