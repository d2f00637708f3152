/*
 * Runs one of two paths chosen by the executable's file name: the updater copy does its work and
 * ends, while a normal start creates the windows and enters the message loop.
 */
#include "app/startup.h"

#include "base/path_text.h"

namespace norvane {

bool IsUpdaterCopyName(const std::string& exeFileName) {
  return exeFileName == kUpdaterCopyName;
}

int RunStartup(const StartupContext& context, StartupHooks& hooks) {
  const bool quitRequested = hooks.RunSelfCopyChecks(context);

  SharedObjects objects;
  objects.programFolder = context.programFolder;
  objects.texts.AssignDefaults();

  int exitCode = 0;
  if (IsUpdaterCopyName(FileNameOf(context.exePath))) {
    exitCode = hooks.RunUpdaterCopy(context, objects);
  } else {
    hooks.DeleteLeftoverUpdater(context.programFolder + kUpdaterCopyName);
    hooks.CreateWindows(context, objects);
    // Needs the windows from the step before, whose captions a language replaces.
    hooks.ApplySavedLanguage(objects);
    exitCode = hooks.RunMessageLoop(objects, quitRequested);
  }

  objects.texts.Clear();
  return exitCode;
}

}  // namespace norvane
