/*
 * Stands in for the desktop: calls are recorded in lists and answered at once from queues filled
 * beforehand. Message takes from answers, while the three path dialogs share dialogPaths, so paths
 * must be queued in the order the dialogs open.
 */
#include "ui/scripted_interaction.h"

namespace norvane::ui {

int ScriptedInteraction::Message(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  messages.push_back({owner, text, caption, style});
  // Runs before the answer is taken, so the callback can still queue one for this box.
  if (whileShown) whileShown(messages.back());
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // With no answer queued, a box is declined where it can be: MB_YESNO gives IDNO, MB_OKCANCEL
  // gives IDCANCEL.
  switch (style & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    default: return IDCANCEL;
  }
}

bool ScriptedInteraction::Launch(HWND, const ShellLaunch& launch) {
  launches.push_back(launch);
  return launchesSucceed;
}

std::optional<std::string> ScriptedInteraction::NextPath() {
  // An empty queue acts as a cancelled dialog.
  if (dialogPaths.empty()) return std::nullopt;
  auto path = dialogPaths.front();
  dialogPaths.pop_front();
  return path;
}

std::optional<std::string> ScriptedInteraction::OpenFile(const FileDialogRequest& request) {
  dialogs.push_back({"open", request.title, request.fileName});
  return NextPath();
}

std::optional<std::string> ScriptedInteraction::SaveFile(const FileDialogRequest& request) {
  dialogs.push_back({"save", request.title, request.fileName});
  return NextPath();
}

std::optional<std::string> ScriptedInteraction::BrowseFolder(HWND, const std::string& title) {
  dialogs.push_back({"folder", title, {}});
  return NextPath();
}

}  // namespace norvane::ui
