/*
 * Keeps the list view and paths_ in the same order, so a ticked row's index finds its program's
 * path. Refresh rebuilds both from a new snapshot and hands the paths to onRefreshed. EndTasks
 * asks first, acts on copies of the ticked paths, then calls Refresh, so the listener hears of
 * that too.
 */
#include "systools/task_page.h"

#include "base/message_slots.h"

#include "scan/file_tests.h"
#include "systools/process_tasks.h"
#include "ui/interaction.h"

namespace norvane {
namespace {

using namespace message_slots;

}  // namespace

void TaskPage::Refresh() {
  list_.Clear();
  SystemFilePresence disk;
  MemoFilePresence presence(disk);
  paths_ = ListTaskPaths(presence);
  list_.BeginUpdate();
  for (const std::string& path : paths_) list_.AddSubItem(list_.AddRow(path), {});
  list_.EndUpdate();
  label_.SetCaption(texts_[kActiveProcesses] + std::to_string(list_.RowCount()) + ").");
  if (onRefreshed) onRefreshed(paths_);
}

void TaskPage::EndTasks() {
  ui::Interaction& seam = owner_.interaction();
  if (seam.Message(owner_.hwnd(), texts_[kTerminateQuestion], texts_[kQuestion],
                   MB_YESNO | MB_ICONQUESTION | ui::kOnTop) != IDYES)
    return;
  // Rows show the paths of the last refresh, in their order.
  std::vector<std::string> ticked;
  // Both bounds are tested, so a row without a path is never looked up.
  for (int row = 0; row < list_.RowCount() && static_cast<std::size_t>(row) < paths_.size(); ++row)
    if (list_.Checked(row)) ticked.push_back(paths_[row]);
  SystemFilePresence presence;
  norvane::EndTasks(ticked, deleteFiles_.Checked(), presence, [&](const std::string& path) {
    seam.Message(owner_.hwnd(), texts_[kCannotDeleteProcess] + path, texts_[kError], MB_OK | MB_ICONERROR | ui::kOnTop);
  });
  Refresh();
}

}  // namespace norvane
