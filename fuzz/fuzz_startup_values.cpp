// A value of a Run or RunServices key, as the startup page reads it: the first
// byte is the value's type, the second the length of the value's name, then
// the name and the data. Its text must hold whatever the data (a string cut at
// its first zero, a number of the right size in decimal, other data in
// hexadecimal), and the program path drawn from that text never grows it.
// The location codes read back from a row must name a key of the four pairs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "systools/command_paths.h"
#include "systools/startup_locations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 2) return 0;
  const unsigned long type = bytes[0] % 16;
  const std::size_t nameLength = std::min<std::size_t>(bytes[1], size - 2);
  const std::string name(reinterpret_cast<const char*>(bytes) + 2, nameLength);
  const std::string data(reinterpret_cast<const char*>(bytes) + 2 + nameLength, size - 2 - nameLength);

  const std::string text = norvane::RegistryDataAsText(type, data);
  if (type == 1 || type == 2) {
    if (text != data.substr(0, data.find('\0'))) __builtin_trap();
  } else if (text.size() > 3 * data.size() + 20) {
    __builtin_trap();  // hexadecimal, a number or the joined strings: never more than that
  }
  const std::string program = norvane::ProgramPathFromCommand(text);
  if (program.size() > text.size()) __builtin_trap();

  // The row's code is text the list view holds.
  const std::string keyPath = norvane::StartupKeyPathForCode(name);
  if (keyPath != norvane::StartupKeyPath(norvane::CodeIsServicesPair(name), norvane::CodeIsBackup(name)))
    __builtin_trap();
  bool known = false;
  for (bool services : {false, true})
    for (bool backup : {false, true}) known |= keyPath == norvane::StartupKeyPath(services, backup);
  if (!known) __builtin_trap();
  norvane::StartupFolderValueName(name);
  return 0;
}
