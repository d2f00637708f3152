#include "systools/startup_page.h"

#include "base/message_slots.h"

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

std::string StartupPage::BaselineFile() const { return programFolder_ + kStartupBaselineFileName; }

void StartupPage::Refresh() {
  list_.Clear();
  baseline_.clear();
  const StartupBaseline file = ReadStartupBaseline(BaselineFile());
  if (!file.countRead) return;
  if (writeLog) writeLog(kLogHeading);
  baseline_ = ListStartupValues(file.records);
  list_.BeginUpdate();
  for (const StartupF& value : baseline_) list_.AddSubItem(list_.AddRow(value.valueName), value.data);
  list_.EndUpdate();
  if (writeLog)
    for (const StartupF& value : baseline_)
      for (const std::string& line : StartupValueLogLines(value)) writeLog(line);
}

const StartupF* StartupPage::FindListed(const std::string& name, const std::string& data) const {
  for (const StartupF& value : baseline_)
    if (value.valueName == name && value.data == data) return &value;
  return nullptr;
}

void StartupPage::DeleteValues() {
  ui::Interaction& seam = owner_.interaction();
  if (seam.Message(owner_.hwnd(), texts_[kDeleteQuestion], texts_[kQuestion],
                   MB_YESNO | MB_ICONQUESTION | ui::kOnTop) != IDYES)
    return;
  for (int row = 0; row < list_.RowCount(); ++row) {
    if (!list_.Checked(row) || list_.SubItemCount(row) < 1) continue;
    const StartupF* found = FindListed(list_.RowCaption(row), list_.SubItem(row, 0));
    if (!found) continue;
    const StartupF value = *found;   // the boxes below run a message loop
    switch (DeleteStartupValue(value)) {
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
  Refresh();
  if (afterDelete) afterDelete();
}

}  // namespace norvane
