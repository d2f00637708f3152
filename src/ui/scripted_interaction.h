// The seam for tests: every message box answers from a queue (or a default for the
// box's buttons), every launch and dialog is recorded, nothing reaches the desktop.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "ui/interaction.h"

namespace norvane::ui {

struct ShownMessage {
  HWND owner;
  std::string text;
  std::string caption;
  UINT style;

  UINT icon() const { return style & MB_ICONMASK; }
  UINT buttons() const { return style & MB_TYPEMASK; }
  bool onTop() const { return (style & kOnTop) == kOnTop; }
};

struct RecordedDialog {
  std::string kind;   // "open", "save" or "folder"
  std::string title;
  std::string fileName;
};

class ScriptedInteraction : public Interaction {
 public:
  // Answers for the next message boxes, in order. When the queue is empty a box
  // gets the answer of its safe button: OK for an OK box, No or Cancel otherwise.
  std::deque<int> answers;
  // Paths the next file or folder dialogs return; nothing means "cancelled".
  std::deque<std::optional<std::string>> dialogPaths;
  bool launchesSucceed = true;

  std::vector<ShownMessage> messages;
  std::vector<ShellLaunch> launches;
  std::vector<RecordedDialog> dialogs;
  // Called while a message box is "shown", so a test can look at the windows then.
  std::function<void(const ShownMessage&)> whileShown;

  int Message(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
  bool Launch(HWND owner, const ShellLaunch& launch) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> BrowseFolder(HWND owner, const std::string& title) override;

 private:
  std::optional<std::string> NextPath();
};

}  // namespace norvane::ui
