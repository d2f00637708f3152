/*
 * Reads the startup programs from the registry and the Startup folders, and moves or deletes
 * single registry values. A location code gives the root and key path to load from; each value is
 * read as raw bytes and turned into text only for display. A change reads the raw bytes again
 * instead of using that text, so the stored type and data survive the move. From the code it takes
 * just the root and the Run or RunServices pair, while the enable flag sets the direction, so a
 * row's code still works after its value has moved to the twin key.
 */
#include "systools/startup_entries.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/registry.h"
#include "platform/wow64.h"
#include "platform/unique_handle.h"
#include "systools/command_paths.h"
#include "systools/startup_locations.h"

namespace norvane {
namespace {

HKEY RootForCode(const std::string& code) {
  return CodeIsCurrentUser(code) ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// The bytes exactly as the registry returns them, closing zeros included, so that they can be
// written back unchanged.
struct RawValue {
  DWORD type = REG_NONE;
  std::string data;
};

// A value as stored, whatever its type. False when it does not exist.
bool ReadRawValue(HKEY key, const std::string& name, RawValue& value) {
  DWORD size = 0;
  LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &size);
  // The value can change between asking for its size and reading it. If it grows from 10 to 24
  // bytes, the read returns ERROR_MORE_DATA with size set to 24 and the loop tries again with
  // that; if it shrinks, the second resize cuts off the surplus.
  while (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
    value.data.resize(size);
    rc = RegQueryValueExA(key, name.c_str(), nullptr, &value.type,
                          reinterpret_cast<BYTE*>(value.data.empty() ? nullptr : value.data.data()), &size);
    if (rc == ERROR_SUCCESS) {
      value.data.resize(size);
      return true;
    }
  }
  return false;
}

// Releases the COM library only when this call initialised it.
class ComScope {
 public:
  // S_FALSE, returned when the thread has already initialised COM in the same mode, counts as
  // success and needs its own CoUninitialize. RPC_E_CHANGED_MODE is a failure that must not be
  // balanced.
  ComScope() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

// Owns one reference and releases it at the end of its scope. Copying is disabled because two
// owners would release the same reference twice. The Receive methods do not release a pointer
// already held, so each object may be filled only once.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* operator->() const { return p_; }
  T** Receive() { return &p_; }
  void** ReceiveVoid() { return reinterpret_cast<void**>(&p_); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace

void AppendRegistryStartupEntries(const std::string& code, std::vector<StartupRegistryEntry>& entries) {
  Registry registry;
  registry.SetRoot(RootForCode(code));
  registry.SetAccess(MachineViewAccess(RootForCode(code), KEY_READ));
  if (!registry.OpenKey(StartupKeyPathForCode(code), false)) return;
  std::vector<std::string> names;
  registry.GetValueNames(names);
  for (const std::string& name : names) {
    RawValue value;
    // A value deleted since the names were listed reads as empty.
    ReadRawValue(registry.CurrentKey(), name, value);
    StartupRegistryEntry entry;
    entry.name = name;
    entry.command = RegistryDataAsText(value.type, value.data);
    entry.code = code;
    entry.programPath = ProgramPathFromCommand(entry.command);
    entry.enabled = !CodeIsBackup(code);
    entries.push_back(std::move(entry));
  }
}

std::vector<StartupRegistryEntry> LoadRegistryStartupEntries() {
  std::vector<StartupRegistryEntry> entries;
  for (const std::string& code : RegistryStartupCodes()) AppendRegistryStartupEntries(code, entries);
  return entries;
}

std::string StartupFolderPath(const std::string& folderCode) {
  const HKEY root = folderCode == "CU" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  Registry registry;
  registry.SetRoot(root);
  registry.SetAccess(MachineViewAccess(root, KEY_READ));
  if (!registry.OpenKey(kShellFoldersKey, false)) return {};
  return registry.ReadString(StartupFolderValueName(folderCode));
}

void AppendStartupFolderEntries(const std::string& folderCode, std::vector<StartupFolderEntry>& entries) {
  const std::string folder = StartupFolderPath(folderCode);
  // With an empty folder the pattern below would become "\*" and list the root of the current
  // drive as startup entries.
  if (folder.empty()) return;
  WIN32_FIND_DATAA found{};
  UniqueFindHandle find(FindFirstFileA((folder + "\\*").c_str(), &found));
  if (!find) return;
  do {
    const std::string name = found.cFileName;
    // In a do-while loop, continue jumps to the condition, so FindNextFileA still advances.
    if (name == "." || name == "..") continue;
    StartupFolderEntry entry;
    entry.name = name;
    entry.filePath = folder + "\\" + name;
    const std::string target = TrimBlanks(ShellLinkTarget(entry.filePath));
    entry.command = target.empty() ? entry.filePath : target;
    entry.code = folderCode;
    entries.push_back(std::move(entry));
  } while (FindNextFileA(find.Get(), &found));
}

std::vector<StartupFolderEntry> LoadStartupFolderEntries() {
  std::vector<StartupFolderEntry> entries;
  for (const std::string& code : StartupFolderCodes()) AppendStartupFolderEntries(code, entries);
  return entries;
}

std::string ShellLinkTarget(const std::string& path) {
  // Declared before the interface pointers so that it is destroyed after them: both must be
  // released while COM is still initialised.
  ComScope com;
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              link.ReceiveVoid())))
    return {};
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.ReceiveVoid()))) return {};
  // IPersistFile takes wide text only. A length of -1 makes the first call count the closing zero
  // too, so the buffer has room for it.
  std::wstring widePath(MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath.data(), static_cast<int>(widePath.size()));
  if (FAILED(file->Load(widePath.c_str(), STGM_READ))) return {};
  // One char longer than the size given to GetPath, so the last one stays zero. The link is not
  // resolved: the target comes back as stored, whether or not the file still exists.
  char target[MAX_PATH + 1] = {};
  if (FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_UNCPRIORITY))) return {};
  return target;
}

StartupChange ChangeStartupEntry(const std::string& code, const std::string& name, bool enable, bool remove) {
  const HKEY root = RootForCode(code);
  const bool services = CodeIsServicesPair(code);
  // Disabling an "HKCU_S" entry gives the source "RunServices" and the target "RunServices_Bak";
  // enabling it swaps the two.
  const std::string targetPath = StartupKeyPath(services, !enable);
  const std::string sourcePath = StartupKeyPath(services, enable);

  Registry source;
  source.SetRoot(root);
  source.SetAccess(MachineViewAccess(root, KEY_ALL_ACCESS));
  const bool sourceOpen = source.OpenKey(sourcePath, false);
  RawValue stored;
  const bool haveStored = sourceOpen && ReadRawValue(source.CurrentKey(), name, stored);

  Registry target;
  target.SetRoot(root);
  target.SetAccess(MachineViewAccess(root, KEY_ALL_ACCESS));
  if (remove) {
    // Deleting needs no key made for it.
    const bool deletedFromTarget = target.OpenKey(targetPath, false) && target.DeleteValue(name);
    // Both deletions run before their results are combined. Written directly into the || below,
    // the second would be skipped whenever the first succeeded.
    const bool deletedFromSource = sourceOpen && source.DeleteValue(name);
    return deletedFromTarget || deletedFromSource ? StartupChange::Done : StartupChange::ValueGone;
  }
  if (!haveStored) return StartupChange::ValueGone;
  // The key is created only once the value is in hand, so a stale row leaves no empty "_Bak" key
  // behind.
  if (!target.OpenKey(targetPath, true)) return StartupChange::TargetNotOpened;
  // Moved as stored: an expandable string stays expandable, a number a number.
  const LONG rc = RegSetValueExA(target.CurrentKey(), name.c_str(), 0, stored.type,
                                 reinterpret_cast<const BYTE*>(stored.data.data()),
                                 static_cast<DWORD>(stored.data.size()));
  // Thrown before the source is touched, so after a failed write the value is still where it was.
  if (rc != ERROR_SUCCESS) throw RegistryError("Failed to set data for '" + name + "'", name, rc);
  target.CloseKey();
  // Deleted last: an interruption after the write leaves the value in both keys, not in neither.
  source.DeleteValue(name);
  return StartupChange::Done;
}

}  // namespace norvane
