#include "app/application.h"

#include <windows.h>

#include "app/startup.h"
#include "platform/program_folder.h"

namespace norvane {
namespace {

// The hooks of a real run. Windows and the updater fill in their steps as they land.
class ProductionStartup : public StartupHooks {
 public:
  void DeleteLeftoverUpdater(const std::string& path) override { DeleteFileA(path.c_str()); }

  void CreateWindows(const StartupContext&, SharedObjects&) override {}

  int RunMessageLoop(SharedObjects&, bool quitRequested) override {
    if (quitRequested) PostQuitMessage(0);
    MSG msg;
    // With no window open yet the loop would never end; leave at once.
    if (!quitRequested) return 0;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
  }
};

}  // namespace

int RunApplication(int argc, char** argv) {
  StartupContext context;
  for (int i = 1; i < argc; ++i) context.args.emplace_back(argv[i]);
  context.exePath = ExecutablePath();
  context.programFolder = ProgramFolder();
  ProductionStartup hooks;
  return RunStartup(context, hooks);
}

}  // namespace norvane
