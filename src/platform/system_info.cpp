/*
 * Gathers facts from the system and turns them into plain strings, with failures mostly showing as
 * empty results. The Windows name is chosen by SystemNameFor from the version and processor facts
 * collected here. Version texts are copied out of a file's resource into two parallel lists, which
 * later lookups search without touching the file again.
 */
#include "platform/system_info.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/system_name.h"

namespace norvane {

std::string SystemName() {
  // GetVersionExA, not RtlGetVersion: the name follows what the system reports
  // to this program, so later versions that present themselves as 6.2 get the
  // Windows 8 names.
  OSVERSIONINFOEXA info{};
  // The size must be set before the call: it tells GetVersionExA that the larger structure, with
  // wProductType, was passed.
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return {};
  // A 32-bit build on 64-bit Windows must still see the machine as x64.
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);

  OsVersionFacts facts;
  facts.platformId = info.dwPlatformId;
  facts.major = info.dwMajorVersion;
  facts.minor = info.dwMinorVersion;
  facts.servicePack = std::string(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
  facts.productType = info.wProductType;
  facts.amd64 = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
  return SystemNameFor(facts);
}

const std::vector<std::string>& TGetVersionInfoFromFile::KeyOrder() {
  static const std::vector<std::string> keys = {
      "CompanyName",    "FileDescription",  "FileVersion", "InternalName",
      "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"};
  return keys;
}

void TGetVersionInfoFromFile::SetFileName(const std::string& path) {
  fileName_.clear();
  keys_.clear();
  values_.clear();
  // A missing file leaves everything empty; an existing file without a version resource keeps its
  // name but has no keys.
  if (!FileExists(path)) return;
  fileName_ = path;
  ReadResource(path);
}

void TGetVersionInfoFromFile::ReadResource(const std::string& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return;
  // VerQueryValueA returns pointers into this block, so it must outlive the loop, and the values
  // are copied out.
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return;

  void* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation, &length) ||
      length < 2 * sizeof(WORD))
    return;
  // Only the first language and code page pair is used: 0x0409 and 0x04E4 give the table name
  // "040904E4".
  const WORD* pair = static_cast<const WORD*>(translation);
  char table[16];
  std::snprintf(table, sizeof table, "%04X%04X", pair[0], pair[1]);

  for (const std::string& key : KeyOrder()) {
    const std::string query = std::string("\\StringFileInfo\\") + table + "\\" + key;
    void* text = nullptr;
    UINT chars = 0;
    // A failed query ends the reading, while a key that is present but empty is just skipped.
    if (!VerQueryValueA(block.data(), query.c_str(), &text, &chars)) return;
    if (text == nullptr || chars == 0) continue;
    const char* value = static_cast<const char*>(text);
    const std::size_t n = strnlen(value, chars);
    if (n == 0) continue;
    // Both lists grow together, so an index in one fits the other; ValueOf relies on this.
    keys_.push_back(key);
    values_.emplace_back(value, n < kMaxValueLength ? n : kMaxValueLength);
  }
}

std::string TGetVersionInfoFromFile::ValueOf(const std::string& key) const {
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (lstrcmpiA(keys_[i].c_str(), key.c_str()) == 0) return values_[i];
  return {};
}

std::string LocalAppDataFolder() {
  Registry registry;
  registry.SetRoot(HKEY_CURRENT_USER);
  // Passing false keeps this a pure query: a missing key is not created.
  if (!registry.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", false) ||
      !registry.ValueExists("Local AppData"))
    return {};
  return registry.ReadString("Local AppData");
}

}  // namespace norvane
