/*
 * Checks the ini line rules on plain strings, with no file involved. Text is split into lines,
 * each line is trimmed and lower-cased, and the result is classed as active, commented out or
 * other. Rewriting and toggling work on that normalised form, so the lines passed to them here are
 * already normalised.
 */
#include "systools/ini_lines.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

TEST(IniLines, StartupLinesAreNormalisedAndClassified) {
  // The text mixes CR LF, LF and a lone CR, and its last line has no break. Of its nine lines five
  // are kept: the section, the shell line, the comment with a space after the semicolon and the
  // empty line drop out.
  const std::string text =
      "[boot]\r\n"
      "  Device=C:\\Drivers\\VXD.386  \r\n"
      ";LOAD=c:\\tools\\old.exe\r\n"
      "run=\n"
      "shell=Explorer.exe\r"
      "; device=spaced comment\r\n"
      "loader=x\r\n"
      "\r\n"
      "RunOnce";
  const std::vector<IniStartupLine> lines = IniStartupLines(text);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].line, "device=c:\\drivers\\vxd.386");
  EXPECT_TRUE(lines[0].active);
  EXPECT_EQ(lines[1].line, ";load=c:\\tools\\old.exe");
  EXPECT_FALSE(lines[1].active);
  EXPECT_EQ(lines[2].line, "run=");
  // "loader" starts with "load": the rule is a plain prefix test.
  EXPECT_EQ(lines[3].line, "loader=x");
  EXPECT_EQ(lines[4].line, "runonce");
  EXPECT_TRUE(lines[4].active);
}

TEST(IniLines, ClassifyTable) {
  const struct {
    const char* line;
    IniLineKind kind;
  } cases[] = {
      {"load=a", IniLineKind::Active},        {"run=b", IniLineKind::Active},
      {"device=c", IniLineKind::Active},      {";load=a", IniLineKind::CommentedOut},
      {";run=b", IniLineKind::CommentedOut},  {";device=c", IniLineKind::CommentedOut},
      {"; run=b", IniLineKind::Other},        {";;run=b", IniLineKind::Other},
      {"[windows]", IniLineKind::Other},      {"", IniLineKind::Other},
      {"Load=a", IniLineKind::Other},   // classification expects a normalised line
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyIniLine(c.line), c.kind) << c.line;
}

TEST(IniLines, RewriteNormalisesEveryLineAndReplacesEveryCopy) {
  // The two device lines differ in case, indent and line break, yet both normalise to
  // "device=a.386" and so both are replaced. The lone LF comes back as CR LF.
  const std::string text = "[386Enh]\r\nDEVICE=A.386\r\n  device=a.386\nKeyboard=KB.DRV\r\n";
  EXPECT_EQ(RewriteIniText(text, "device=a.386", ";device=a.386"),
            "[386enh]\r\n;device=a.386\r\n;device=a.386\r\nkeyboard=kb.drv\r\n");
  // No final line break: one is written.
  EXPECT_EQ(RewriteIniText("Run=x", "run=x", "run=y"), "run=y\r\n");
  EXPECT_EQ(RewriteIniText("", "a", "b"), "");
  // Empty lines stay.
  EXPECT_EQ(RewriteIniText("a\r\n\r\nb\r\n", "z", "y"), "a\r\n\r\nb\r\n");
}

TEST(IniLines, ToggleTable) {
  // A line already in the state asked for gives no value, so callers must check the result before
  // using it, as for "device=x" with checked true.
  const struct {
    const char* line;
    bool checked;
    std::optional<std::string> result;
  } cases[] = {
      {";run=a.exe", true, std::string("run=a.exe")},
      {"device=x", false, std::string(";device=x")},
      {"device=x", true, std::nullopt},
      {";load=y", false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ToggledIniLine(c.line, c.checked), c.result) << c.line;
}

TEST(IniLines, SplitTextLinesTable) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  // A final break ends its line and does not start an empty one.
  EXPECT_EQ(SplitTextLines("a\r\n"), (Lines{"a"}));
  // CR LF counts as one break, so this text holds two empty lines, not three.
  EXPECT_EQ(SplitTextLines("\r\n\n"), (Lines{"", ""}));
  EXPECT_EQ(SplitTextLines(""), Lines{});
}

}  // namespace
}  // namespace norvane
