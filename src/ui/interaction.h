// The one seam between the windows and the desktop: message boxes, shell launches
// and file or folder dialogs. The application passes it to every window; tests pass
// a ScriptedInteraction that answers from a queue and records what was shown.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace norvane::ui {

// Kept on top and brought to the foreground: what most of the program's boxes ask for.
inline constexpr UINT kOnTop = MB_TOPMOST | MB_SETFOREGROUND;

struct ShellLaunch {
  std::string verb = "open";
  std::string file;          // a program, a document or a URL
  std::string parameters;
  std::string directory;
  int show = SW_SHOWNORMAL;
};

struct FileDialogRequest {
  HWND owner = nullptr;
  std::string title;
  std::string filter;        // pairs separated by '|': "Text files|*.txt|All files|*.*"
  std::string fileName;      // proposed name
  std::string defaultExtension;
  std::string initialFolder;
};

class Interaction {
 public:
  virtual ~Interaction() = default;

  // MessageBoxA: style holds the MB_ buttons, icon and flags; answers IDOK, IDYES...
  virtual int Message(HWND owner, const std::string& text, const std::string& caption, UINT style) = 0;
  // ShellExecuteA; true when the shell accepted it.
  virtual bool Launch(HWND owner, const ShellLaunch& launch) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> BrowseFolder(HWND owner, const std::string& title) = 0;

  // How an error that reaches a window's edge is shown: its own text in an error box
  // captioned with the application title.
  void ReportError(HWND owner, const std::string& text) {
    Message(owner, text, errorCaption, MB_OK | MB_ICONERROR | kOnTop);
  }
  bool OpenUrl(HWND owner, const std::string& url) { return Launch(owner, ShellLaunch{"open", url, {}, {}, SW_SHOWNORMAL}); }

  std::string errorCaption = "Error";
};

}  // namespace norvane::ui
