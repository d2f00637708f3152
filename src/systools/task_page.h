// The main window's task page: the running programs by full path, ending the
// ticked ones (every process of the same program file name) and, on request,
// deleting their program files. Holds the page's controls, not the window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/list_view.h"

namespace norvane {

class TaskPage {
 public:
  TaskPage(ui::Form& owner, ui::Label& label, ui::ListView& list, ui::CheckBox& deleteFiles, const MessageTexts& texts)
      : owner_(owner), label_(label), list_(list), deleteFiles_(deleteFiles), texts_(texts) {}

  // "Refresh": refills the list from a fresh snapshot.
  void Refresh();
  // "End Task": asks, ends the ticked programs, deletes their files when the
  // box says so, then refreshes.
  void EndTasks();

  // The paths of the last refresh, in list order.
  const std::vector<std::string>& Paths() const { return paths_; }
  // Runs after every refresh with the listed paths: a report log in progress
  // writes its process section from them.
  std::function<void(const std::vector<std::string>& paths)> onRefreshed;

 private:
  ui::Form& owner_;
  ui::Label& label_;
  ui::ListView& list_;
  ui::CheckBox& deleteFiles_;
  const MessageTexts& texts_;
  std::vector<std::string> paths_;
};

}  // namespace norvane
