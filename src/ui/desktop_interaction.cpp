/*
 * Turns the calls of the interaction seam into ANSI Win32 calls. The open and save methods share
 * one helper and differ only in a flag; folder browsing stands apart because it needs COM. Nothing
 * is kept between calls: the buffers and structures are locals that live until the Win32 call has
 * returned. A dialog that is cancelled and one that fails both come back as an empty optional, so
 * a caller cannot tell the two apart.
 */
#include "ui/desktop_interaction.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

namespace norvane::ui {
namespace {

// The common dialogs want the filter as NUL-separated pairs ending in two NULs.
std::string DialogFilter(const std::string& filter) {
  // "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL: the first added NUL ends the last pattern and
  // the second ends the list.
  std::string result = filter;
  for (char& c : result)
    if (c == '|') c = '\0';
  result.push_back('\0');
  result.push_back('\0');
  return result;
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, bool save) {
  std::vector<char> path(32768, '\0');
  // At most 32767 characters are copied, so the last byte stays NUL; a longer name is cut.
  request.fileName.copy(path.data(), path.size() - 1);
  const std::string filter = DialogFilter(request.filter);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = request.owner;
  // An empty string in the request goes out as null, which leaves that setting to the dialog's
  // default. The converted filter is a named local because the structure keeps only a pointer into
  // it.
  ofn.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrTitle = request.title.empty() ? nullptr : request.title.c_str();
  ofn.lpstrDefExt = request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
  ofn.lpstrInitialDir = request.initialFolder.empty() ? nullptr : request.initialFolder.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  const BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  if (!ok) return std::nullopt;
  return std::string(path.data());
}

}  // namespace

int DesktopInteraction::Message(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  return MessageBoxA(owner, text.c_str(), caption.c_str(), style);
}

bool DesktopInteraction::Launch(HWND owner, const ShellLaunch& launch) {
  if (launch.verb == "properties") {
    // The properties sheet is a verb of the shell's item menu, which only
    // ShellExecuteEx with SEE_MASK_INVOKEIDLIST reaches.
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.hwnd = owner;
    info.lpVerb = "properties";
    info.lpFile = launch.file.c_str();
    info.nShow = launch.show;
    return ShellExecuteExA(&info) != FALSE;
  }
  const HINSTANCE result = ShellExecuteA(owner, launch.verb.empty() ? nullptr : launch.verb.c_str(),
                                         launch.file.c_str(),
                                         launch.parameters.empty() ? nullptr : launch.parameters.c_str(),
                                         launch.directory.empty() ? nullptr : launch.directory.c_str(), launch.show);
  // ShellExecute reports success as a value above 32.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

std::optional<std::string> DesktopInteraction::OpenFile(const FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

std::optional<std::string> DesktopInteraction::SaveFile(const FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

std::optional<std::string> DesktopInteraction::BrowseFolder(HWND owner, const std::string& title) {
  // The new-style folder dialog needs COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  struct ComScope {
    // S_FALSE (COM already initialized on this thread) counts as success and must be balanced too.
    // A failure, such as a thread already in another mode, must not be, or it would undo someone
    // else's initialization.
    bool owned;
    ~ComScope() {
      if (owned) CoUninitialize();
    }
  } scope{SUCCEEDED(com)};
  char display[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.pszDisplayName = display;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE list = SHBrowseForFolderA(&info);
  if (!list) return std::nullopt;
  char path[MAX_PATH] = {};
  const BOOL ok = SHGetPathFromIDListA(list, path);
  // The caller owns the returned list, so it is freed before the result is checked and both exits
  // release it.
  CoTaskMemFree(list);
  if (!ok) return std::nullopt;
  return std::string(path);
}

}  // namespace norvane::ui
