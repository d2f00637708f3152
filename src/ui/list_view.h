// A list view in report style: rows with a caption, numbered sub-items (sub-item 0
// is the second column), an optional check box and small image, and a data slot per
// row. Each row knows how many sub-items it was given, so readers can skip rows
// that have none (placeholder rows).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "ui/control.h"

namespace norvane::ui {

struct ListViewOptions {
  bool checkBoxes = false;
  bool fullRowSelect = false;
  bool gridLines = false;
  bool sortByCaption = false;   // rows kept in caption order, ignoring letter case
  bool singleSelect = false;
  bool showHeader = true;
  bool hotTrack = false;
};

class ListView : public Control {
 public:
  void Create(Container& parent, const std::string& name, const Bounds& bounds, const ListViewOptions& options);

  void AddColumn(const std::string& caption, int width);
  int ColumnCount() const { return columns_; }

  // Returns the row's index (with sorting on, where the caption put it).
  int AddRow(const std::string& caption, int image = -1);
  void DeleteRow(int row);
  void Clear();
  int RowCount() const;

  std::string RowCaption(int row) const;
  void SetRowCaption(int row, const std::string& caption);
  // Appends the next sub-item of a row.
  void AddSubItem(int row, const std::string& text);
  void SetSubItem(int row, int subItem, const std::string& text);
  std::string SubItem(int row, int subItem) const;
  int SubItemCount(int row) const;
  void SetRowImage(int row, int image);
  int RowImage(int row) const;

  bool CheckBoxes() const;
  // Turning check boxes off hides them (the empty-list placeholder row).
  void SetCheckBoxes(bool on);
  bool Checked(int row) const;
  void SetChecked(int row, bool checked);

  // Per-row slot for the owner's state, 0 until set.
  std::intptr_t Data(int row) const;
  void SetData(int row, std::intptr_t value);

  int SelectedIndex() const;   // first selected row or -1
  std::vector<int> SelectedRows() const;
  void Select(int row);
  void SetSmallImages(HIMAGELIST images);
  void BeginUpdate() { SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0); }
  void EndUpdate();

  std::function<void()> onClick;
  std::function<void()> onDblClick;
  std::function<void(int row, bool selected)> onSelectItem;
  std::function<void(int row)> onCheckChanged;
  // Any other notification (custom draw and such): answer true when handled.
  std::function<bool(NMHDR*, LRESULT&)> onOtherNotify;

  bool OnNotify(NMHDR* header, LRESULT& result) override;

 protected:
  void CreateList(Container& parent, ComponentKind kind, const std::string& name, const Bounds& bounds,
                  const ListViewOptions& options);

 private:
  // Sub-items are kept here too: like the forms library, a row holds sub-items
  // beyond the columns shown.
  struct RowRecord {
    std::vector<std::string> subItems;
    std::intptr_t data = 0;
  };
  LPARAM KeyOf(int row) const;
  RowRecord* RecordOf(int row);
  const RowRecord* RecordOf(int row) const;

  std::map<LPARAM, RowRecord> records_;
  LPARAM nextKey_ = 1;
  int columns_ = 0;

 protected:
  int updating_ = 0;   // rows being inserted: their first check state is no change
};

}  // namespace norvane::ui
