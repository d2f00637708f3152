// A plain list box, and a check-list box (one column of rows with check boxes,
// built on a header-less list view so check states come from the common control).
#pragma once

#include <functional>
#include <string>

#include "ui/list_view.h"

namespace norvane::ui {

class ListBox : public Control {
 public:
  void Create(Container& parent, const std::string& name, const Bounds& bounds, bool sorted = false);
  int Add(const std::string& text);
  void Clear();
  int Count() const;
  std::string Text(int index) const;
  int ItemIndex() const;   // -1 when nothing is selected
  void SetItemIndex(int index);
  std::function<void()> onClick;
  std::function<void()> onDblClick;
  void OnCommand(WORD code) override;
};

class CheckListBox : public ListView {
 public:
  void Create(Container& parent, const std::string& name, const Bounds& bounds);
  int Add(const std::string& text, bool checked = false);
  int Count() const { return RowCount(); }
  std::string Text(int index) const { return RowCaption(index); }
  int ItemIndex() const { return SelectedIndex(); }
  void SetItemIndex(int index) { Select(index); }
  // A row's check box changed, by the user or the program.
  std::function<void(int index)>& onClickCheck = onCheckChanged;
};

}  // namespace norvane::ui
