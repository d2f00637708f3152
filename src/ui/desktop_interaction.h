// The production seam: the real message box, shell and common dialogs.
#pragma once

#include "ui/interaction.h"

namespace norvane::ui {

class DesktopInteraction : public Interaction {
 public:
  int Message(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
  bool Launch(HWND owner, const ShellLaunch& launch) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> BrowseFolder(HWND owner, const std::string& title) override;
};

}  // namespace norvane::ui
