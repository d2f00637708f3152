#include "systools/command_paths.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

struct PathCase {
  const char* input;
  const char* expected;
};

TEST(ProgramPathFromCommand, Table) {
  const PathCase cases[] = {
      // A quoted program with a switch: the path between the quotes, lower case.
      {"\"C:\\Program Files\\Agent\\Agent.exe\" /background", "c:\\program files\\agent\\agent.exe"},
      // Only one leading quote is dropped; the cut is at the last quote.
      {"\"C:\\A\\b.exe\" \"arg\"", "c:\\a\\b.exe\" \"arg"},
      // A library run through rundll32.exe: up to and including ".dll".
      {"RUNDLL32.EXE C:\\Windows\\Helper.dll,Start 1", "c:\\windows\\helper.dll"},
      {"rundll32.exe shell32.dll", "shell32.dll"},
      {"rundll32.exe", ""},
      // Cut after the first ".exe" that a blank follows.
      {"C:\\Tools\\Tray.EXE -min", "c:\\tools\\tray.exe"},
      {"c:\\a.exe.bak\\b.exe run", "c:\\a.exe.bak\\b.exe"},
      // No ".exe " at all: the whole text, trimmed and lower-cased.
      {"  C:\\Tools\\Tray.exe  ", "c:\\tools\\tray.exe"},
      {"C:\\Tools\\tray.com /x", "c:\\tools\\tray.com /x"},
      {"", ""},
      {"\"", ""},
  };
  for (const PathCase& c : cases) EXPECT_EQ(ProgramPathFromCommand(c.input), c.expected) << c.input;
}

TEST(ServiceVendorTestPath, Table) {
  const PathCase cases[] = {
      // The shared service host with its group: the file up to ".exe".
      {"C:\\Windows\\system32\\svchost.exe -k netsvcs", "C:\\Windows\\system32\\svchost.exe"},
      {"C:\\WINDOWS\\SYSTEM32\\SVCHOST.EXE -k rpcss", "C:\\WINDOWS\\SYSTEM32\\SVCHOST.EXE"},
      // Quoted paths: the leading quote goes, the text stops at the next one.
      {"  \"C:\\Program Files\\Svc\\svc.exe\" -run", "C:\\Program Files\\Svc\\svc.exe"},
      {"\" C:\\odd path\\x\" y", "C:\\odd path\\x"},
      // No ".exe" but a blank: cut there and append ".exe".
      {"C:\\tools\\agent -service", "C:\\tools\\agent.exe"},
      // Neither: as it is, trimmed.
      {"C:\\tools\\agent.com", "C:\\tools\\agent.com"},
      {"   ", ""},
  };
  for (const PathCase& c : cases) EXPECT_EQ(ServiceVendorTestPath(c.input), c.expected) << c.input;
}

TEST(ServicePropertiesPath, AppendsNothing) {
  EXPECT_EQ(ServicePropertiesPath("C:\\tools\\agent -service"), "C:\\tools\\agent");
  EXPECT_EQ(ServicePropertiesPath("\"C:\\a b\\c.exe\" x"), "C:\\a b\\c.exe");
  EXPECT_EQ(ServicePropertiesPath("C:\\Windows\\svchost.exe -k x"), "C:\\Windows\\svchost.exe");
}

TEST(SplitCommaList, Table) {
  const struct {
    const char* text;
    std::vector<std::string> fields;
  } cases[] = {
      {"a.dll,b.dll", {"a.dll", "b.dll"}},
      {"a.dll,b.dll,", {"a.dll", "b.dll"}},
      {"", {""}},
      {",", {""}},
      {" a.dll , b.dll", {" a.dll ", " b.dll"}},   // blanks are kept
      {"a,,b", {"a", "", "b"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> list{"kept"};
    SplitCommaList(c.text, list);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.fields.begin(), c.fields.end());
    EXPECT_EQ(list, expected) << c.text;
  }
}

// Paths that name one file whatever the current folder; anything else (a row's
// "File not found", an empty or relative service path) must never be acted on.
TEST(IsFullPath, Table) {
  const struct {
    const char* path;
    bool full;
  } cases[] = {
      {"C:\\Windows\\System32\\drivers\\kbd.sys", true},
      {"d:\\x", true},
      {"\\\\server\\share\\a.sys", true},
      {"", false},
      {"File not found", false},
      {"drivers\\kbd.sys", false},
      {"C:kbd.sys", false},
      {"\\Windows\\kbd.sys", false},
      {"\\\\", false},
      {"\"C:\\a.exe\"", false},   // quoted: strip the quote first
      {"1:\\a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsFullPath(c.path), c.full) << c.path;
  EXPECT_EQ(WithoutLeadingQuote("\"C:\\a.exe\" -k"), "C:\\a.exe\" -k");
  EXPECT_EQ(WithoutLeadingQuote("C:\\a.exe"), "C:\\a.exe");
  EXPECT_EQ(WithoutLeadingQuote(""), "");
}

TEST(TrimBlanks, ControlsCountAsBlanks) {
  EXPECT_EQ(TrimBlanks("\t x y \r\n"), "x y");
  EXPECT_EQ(TrimBlanks(" \t"), "");
}

}  // namespace
}  // namespace norvane
