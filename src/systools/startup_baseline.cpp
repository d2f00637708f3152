#include "systools/startup_baseline.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "ignore/ignore_match.h"
#include "platform/registry.h"
#include "platform/wow64.h"

namespace norvane {
namespace {

// Listing needs to read values only; deleting needs to read and delete them.
constexpr REGSAM kListAccess = KEY_QUERY_VALUE;
constexpr REGSAM kDeleteAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;

// Opens a record's key under its root without creating it.
bool OpenRecordKey(Registry& registry, int rootCode, const std::string& keyPath, REGSAM access) {
  const HKEY root = RootKeyForCode(rootCode);
  if (!root) return false;
  registry.SetRoot(root);
  registry.SetAccess(MachineViewAccess(root, access));
  return registry.OpenKey(keyPath, false);
}

// The value's data when it is a string; false for other types and for values
// that went away.
bool ReadStringValue(const Registry& registry, const std::string& name, std::string& data) {
  try {
    if (!registry.ValueExists(name)) return false;
    data = registry.ReadString(name);
    return true;
  } catch (const RegistryError&) {
    return false;
  }
}

}  // namespace

StartupBaseline ReadStartupBaseline(const std::string& baselineFile) {
  std::ifstream in(baselineFile, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseStartupBaseline(text);
}

std::vector<StartupF> ListStartupValues(const std::vector<BaselineRecord>& records) {
  std::vector<StartupF> values;
  try {
    for (const BaselineRecord& record : records) {
      Registry registry;
      if (!OpenRecordKey(registry, record.rootCode, record.keyPath, kListAccess)) continue;
      std::vector<std::string> names;
      registry.GetValueNames(names);
      for (const std::string& name : names) {
        std::string data;
        if (ReadStringValue(registry, name, data)) values.push_back({record.rootCode, record.keyPath, name, data});
      }
    }
  } catch (const std::exception&) {
    // What was listed until the error stays listed.
  }
  return values;
}

StartupValueDeletion DeleteStartupValue(const StartupF& value) {
  const HKEY root = RootKeyForCode(value.rootCode);
  if (!root) return StartupValueDeletion::KeyNotOpened;
  Registry registry;
  registry.SetRoot(root);
  registry.SetAccess(MachineViewAccess(root, kDeleteAccess));
  if (!registry.OpenKey(value.keyPath, true)) return StartupValueDeletion::KeyNotOpened;
  if (!registry.ValueExists(value.valueName)) return StartupValueDeletion::NotThere;
  return registry.DeleteValue(value.valueName) ? StartupValueDeletion::Deleted : StartupValueDeletion::Failed;
}

bool RemoveAutostartValuesFor(const std::string& baselineFile, const std::string& path,
                              const std::vector<TRegIgnoreList>* ignored, std::vector<std::string>* leftInPlace) {
  const std::vector<BaselineRecord> records = ReadStartupBaseline(baselineFile).records;
  bool deleted = false;
  // Each value is tried once: one that cannot be deleted, or that something
  // writes back at once, must not restart the search for ever.
  std::set<std::pair<std::size_t, std::string>> tried;
  try {
    for (bool again = true; again;) {
      again = false;
      for (std::size_t index = 0; index < records.size() && !again; ++index) {
        Registry registry;
        if (!OpenRecordKey(registry, records[index].rootCode, records[index].keyPath, kDeleteAccess)) continue;
        std::vector<std::string> names;
        registry.GetValueNames(names);
        for (const std::string& name : names) {
          std::string data;
          if (IsLogonEssentialValue(records[index].keyPath, name)) continue;
          if (!ReadStringValue(registry, name, data) || !AutostartDataNamesFile(data, path)) continue;
          if (!tried.insert({index, name}).second) continue;
          const BaselineRecord& record = records[index];
          if (ignored && IsIgnoredRegValue(*ignored, record.rootCode, record.keyPath, name)) {
            if (leftInPlace) leftInPlace->push_back(RootKeyNameForCode(record.rootCode) + "\\" + record.keyPath + "\\" + name);
            continue;
          }
          if (registry.DeleteValue(name)) {
            deleted = true;
            again = true;   // start over from the first key
            break;
          }
        }
      }
    }
  } catch (const std::exception&) {
    // A registry error ends the removal; what was deleted stays deleted.
  }
  return deleted;
}

}  // namespace norvane
