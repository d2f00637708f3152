/*
 * Replaces folder placeholders in a text by running a fixed sequence of steps over it. Rows holds
 * the table, PlaceholderSteps flattens it once into the running order, and
 * ExpandFolderPlaceholders fetches each step's value through ValueFor and feeds the result of one
 * step into the next. The order of the rows is therefore part of the behaviour: an inserted value
 * has its own placeholders replaced only if their steps come later. DrivePart stands apart and
 * works on the path text alone.
 */
#include "locations/folder_placeholders.h"

#include <exception>

#include "base/path_text.h"

namespace norvane {

namespace {

// One row of the placeholder table: its long forms and its short form.
struct PlaceholderRow {
  std::vector<PlaceholderStep> longForms;
  PlaceholderStep shortForm;   // placeholder nullptr when the row has none
};

std::vector<PlaceholderRow> Rows() {
  using K = FolderKind;
  using V = PlaceholderValue;
  const auto resolved = [](const char* p, K kind) { return PlaceholderStep{p, kind, V::Resolved}; };
  // The null placeholder is what marks a missing short form; the kind and value beside it are
  // fillers that are not read.
  const PlaceholderStep none{nullptr, K::WinTemp, V::Resolved};
  return {
      {{resolved("%%LocalAppdataFolder%%", K::LocalAppdataFolder)}, none},
      {{resolved("%%WinTemp%%", K::WinTemp)}, resolved("%%wt%%", K::WinTemp)},
      {{resolved("%%PersonalFolder%%", K::PersonalFolder)}, resolved("%%pf%%", K::PersonalFolder)},
      {{{"%%user%%", K::WinTemp, V::UserName}, {"%%User%%", K::WinTemp, V::UserName}}, none},
      {{resolved("%%FavoritesFolder%%", K::FavoritesFolder)}, resolved("%%ff%%", K::FavoritesFolder)},
      {{resolved("%%StartupFolder%%", K::StartupFolder)}, resolved("%%sf%%", K::StartupFolder)},
      {{resolved("%%StartmenuFolder%%", K::StartmenuFolder)}, resolved("%%stf%%", K::StartmenuFolder)},
      {{resolved("%%DesktopFolder%%", K::DesktopFolder)}, resolved("%%df%%", K::DesktopFolder)},
      {{resolved("%%CommonStartmenuFolder%%", K::CommonStartmenuFolder)},
       resolved("%%csf%%", K::CommonStartmenuFolder)},
      {{resolved("%%CommonProgramsFolder%%", K::CommonProgramsFolder)}, resolved("%%cpf%%", K::CommonProgramsFolder)},
      {{resolved("%%CommonStartupFolder%%", K::CommonStartupFolder)}, none},
      {{{"%%CommonDesktopdirectoryFolder%%", K::CommonDesktopdirectoryFolder, V::SystemOnly}},
       resolved("%%cdf%%", K::CommonDesktopdirectoryFolder)},
      {{resolved("%%CommonAppdataFolder%%", K::CommonAppdataFolder)}, resolved("%%caf%%", K::CommonAppdataFolder)},
      {{resolved("%%AppdataFolder%%", K::AppdataFolder)}, resolved("%%af%%", K::AppdataFolder)},
      {{{"%%TemplatesFolder%%", K::TemplatesFolder, V::SystemOnly}}, resolved("%%tf%%", K::TemplatesFolder)},
      {{resolved("%%InternetCacheFolder%%", K::InternetCacheFolder)}, resolved("%%icf%%", K::InternetCacheFolder)},
      {{resolved("%%CookiesFolder%%", K::CookiesFolder)}, resolved("%%ckf%%", K::CookiesFolder)},
      {{resolved("%%HistoryFolder%%", K::HistoryFolder)}, resolved("%%hf%%", K::HistoryFolder)},
      {{resolved("%%ProfileFolder%%", K::ProfileFolder)}, resolved("%%prf%%", K::ProfileFolder)},
      {{resolved("%%CommonFilesFolder%%", K::CommonFilesFolder)}, resolved("%%cff%%", K::CommonFilesFolder)},
      {{resolved("%%MyDocuments%%", K::MyDocuments)}, resolved("%%md%%", K::MyDocuments)},
      {{resolved("%%root%%", K::root)}, resolved("%%rt%%", K::root)},
  };
}

std::string ValueFor(const PlaceholderStep& step, FolderValueSource& values) {
  switch (step.value) {
    case PlaceholderValue::Resolved: return values.ResolveFolder(step.kind);
    case PlaceholderValue::SystemOnly: return values.SystemFolderValue(step.kind);
    case PlaceholderValue::UserName: return values.CurrentUserName();
  }
  return {};
}

}  // namespace

const std::vector<PlaceholderStep>& PlaceholderSteps() {
  static const std::vector<PlaceholderStep> steps = [] {
    std::vector<PlaceholderStep> all;
    const std::vector<PlaceholderRow> rows = Rows();
    for (const PlaceholderRow& row : rows) all.insert(all.end(), row.longForms.begin(), row.longForms.end());
    // A second pass, so that short forms run after the long forms of all rows. A value inserted
    // for "%%WinTemp%%" that contains "%%rt%%" is still expanded, while a long form inside a value
    // inserted for "%%wt%%" stays as it is.
    for (const PlaceholderRow& row : rows) {
      if (row.shortForm.placeholder) all.push_back(row.shortForm);
    }
    return all;
  }();
  return steps;
}

std::string ExpandFolderPlaceholders(const std::string& text, FolderValueSource& values) {
  std::string expanded = text;
  for (const PlaceholderStep& step : PlaceholderSteps()) {
    // Once no "%%" is left no later step can match, so the remaining
    // look-ups are skipped; the answer is the same.
    if (expanded.find("%%") == std::string::npos) break;
    try {
      // The value is fetched before the text is searched for this placeholder. "%%wt%%\x.exe" thus
      // looks up the values of the 23 long-form steps first, and a source that throws on one of
      // them ends the expansion with "%%wt%%" still in place.
      const std::string value = ValueFor(step, values);
      expanded = ReplaceAll(expanded, step.placeholder, value);
    } catch (const std::exception&) {
      break;
    }
  }
  return expanded;
}

std::string DrivePart(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    // The server and share: up to, not including, the backslash after the share.
    int separators = 0;
    // Starts after the two leading backslashes, so the first one counted ends the server and the
    // second ends the share: "\\srv\pub\x" stops at index 9 and gives "\\srv\pub". With fewer than
    // two, as in "\\srv", the loop runs out and the whole path is returned.
    std::size_t end = 2;
    for (; end < path.size(); ++end) {
      if (path[end] == '\\' && ++separators == 2) break;
    }
    return path.substr(0, end);
  }
  return {};
}

}  // namespace norvane
