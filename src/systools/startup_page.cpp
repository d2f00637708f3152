/*
 * Fills the startup page from the provider's baseline list and deletes the values whose rows are
 * ticked. Refresh adds the rows in list order, so row n stands for baseline entry n, and
 * DeleteValues relies on that match. Deleting leaves the provider's list as it is; the single
 * refresh at the end brings the list and the rows up to date together.
 */
#include "systools/startup_page.h"

#include "base/message_slots.h"

#include "ignore/ignore_match.h"
#include "platform/registry.h"
#include "systools/startup_baseline.h"
#include "ui/interaction.h"

namespace norvane {
namespace {

using namespace message_slots;

constexpr const char* kLogHeading = "Startup files:";

}  // namespace

std::vector<std::string> StartupValueLogLines(const StartupF& value) {
  return {RootKeyNameForCode(value.rootCode) + "\\" + value.keyPath + "\\" + value.valueName, "[" + value.data + "]"};
}

std::vector<std::string> StartupBaselineLogLines(const std::vector<StartupF>& values) {
  std::vector<std::string> lines = {kLogHeading};
  for (const StartupF& value : values)
    for (std::string& line : StartupValueLogLines(value)) lines.push_back(std::move(line));
  return lines;
}

std::string StartupPage::BaselineFile() const { return programFolder_ + kStartupBaselineFileName; }

void StartupPage::Refresh() {
  list_.Clear();
  // On failure the provider has already emptied its list, so the page stays empty as well, and the
  // log gets no section, not even the heading.
  if (!provider_.ReloadStartupBaseline(BaselineFile())) return;
  const std::vector<StartupF>& baseline = provider_.Lists().startupBaseline;
  list_.BeginUpdate();
  for (const StartupF& value : baseline) list_.AddSubItem(list_.AddRow(value.valueName), value.data);
  list_.EndUpdate();
  if (writeLog)
    for (const std::string& line : StartupBaselineLogLines(baseline)) writeLog(line);
}

std::optional<std::size_t> StartupPage::FindListed(const std::string& name, const std::string& data) const {
  const std::vector<StartupF>& baseline = provider_.Lists().startupBaseline;
  for (std::size_t i = 0; i < baseline.size(); ++i)
    if (baseline[i].valueName == name && baseline[i].data == data) return i;
  return std::nullopt;
}

void StartupPage::DeleteValues() {
  ui::Interaction& seam = owner_.interaction();
  // Any answer but Yes leaves the values, the ticks and the list as they are.
  if (seam.Message(owner_.hwnd(), texts_[kDeleteQuestion], texts_[kQuestion],
                   MB_YESNO | MB_ICONQUESTION | ui::kOnTop) != IDYES)
    return;
  for (int row = 0; row < list_.RowCount(); ++row) {
    // Rows show the baseline list in its order.
    const std::vector<StartupF>& baseline = provider_.Lists().startupBaseline;
    // The list is fetched again for every row and the index checked against it, because a refresh
    // during an open message box may have left fewer values than before.
    if (!list_.Checked(row) || static_cast<std::size_t>(row) >= baseline.size()) continue;
    // The first value listed with the row's name and data goes, as it always has.
    const std::optional<std::size_t> found = FindListed(baseline[row].valueName, baseline[row].data);
    if (!found) continue;
    // Copied because a reload clears the list, and a reference into it would then dangle while the
    // name and data are still needed for the messages.
    const StartupF value = provider_.Lists().startupBaseline[*found];   // the boxes below run a message loop
    // Checked before the deletion, so an ignored value is never passed to the provider. It shows
    // no box and the loop goes on with the next row.
    if (ignoredValues && IsIgnoredRegValue(*ignoredValues, value.rootCode, value.keyPath, value.valueName)) {
      if (logLine)
        logLine(kLeftOnIgnoreListText + RootKeyNameForCode(value.rootCode) + "\\" + value.keyPath + "\\" +
                value.valueName);
      continue;
    }
    // A failure is reported and the remaining rows are still handled. NotThere needs no message,
    // since the value is gone either way.
    switch (provider_.DeleteStartupValue(*found)) {
      case StartupValueDeletion::KeyNotOpened:
        seam.Message(owner_.hwnd(), texts_[kKeyValue] + value.valueName + texts_[kDoesNotExist], texts_[kError],
                     MB_OK | MB_ICONERROR | ui::kOnTop);
        break;
      case StartupValueDeletion::Failed:
        seam.Message(owner_.hwnd(), texts_[kCannotDeleteValue] + value.valueName + "\r" + value.data, texts_[kError],
                     MB_OK | MB_ICONERROR | ui::kOnTop);
        break;
      case StartupValueDeletion::Deleted:
      case StartupValueDeletion::NotThere:
        break;
    }
  }
  seam.Message(owner_.hwnd(), texts_[kDeleted], texts_[kInformation], MB_OK | MB_ICONINFORMATION | ui::kOnTop);
  // Comes before afterDelete so that the callback finds the baseline list already read again.
  Refresh();
  if (afterDelete) afterDelete();
}

}  // namespace norvane
