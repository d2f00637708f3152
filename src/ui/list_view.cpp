/*
 * Drives a report-style list view and keeps a record beside each row for its sub-item texts and
 * data value. The control stores a key in the row's lParam, and records_ maps that key to the
 * record, so records stay with their rows when sorting or deletion shifts the indexes. Captions,
 * images, checks and selection live in the control alone. Changes come back through OnNotify,
 * which turns them into the callbacks, with updating_ holding back check reports while rows are
 * built.
 */
#include "ui/list_view.h"

#include <commctrl.h>

namespace norvane::ui {

void ListView::Create(Container& parent, const std::string& name, const Bounds& bounds,
                      const ListViewOptions& options) {
  CreateList(parent, ComponentKind::ListView, name, bounds, options);
}

void ListView::CreateList(Container& parent, ComponentKind kind, const std::string& name, const Bounds& bounds,
                          const ListViewOptions& o) {
  // LVS_SHAREIMAGELISTS: the image lists belong to their owner, not to the control.
  DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | WS_TABSTOP;
  if (o.sortByCaption) style |= LVS_SORTASCENDING;
  if (o.singleSelect) style |= LVS_SINGLESEL;
  if (!o.showHeader) style |= LVS_NOCOLUMNHEADER;
  CreateWindowed(parent, kind, name, WC_LISTVIEWA, {}, style, WS_EX_CLIENTEDGE, bounds);
  DWORD ex = LVS_EX_DOUBLEBUFFER;
  if (o.checkBoxes) ex |= LVS_EX_CHECKBOXES;
  if (o.fullRowSelect) ex |= LVS_EX_FULLROWSELECT;
  if (o.gridLines) ex |= LVS_EX_GRIDLINES;
  if (o.hotTrack) ex |= LVS_EX_TRACKSELECT;
  ListView_SetExtendedListViewStyle(hwnd_, ex);
}

void ListView::AddColumn(const std::string& caption, int width) {
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = const_cast<char*>(caption.c_str());
  column.cx = width;
  // Columns are numbered in the order added: column 0 shows the caption, column 1 shows sub-item
  // 0.
  column.iSubItem = columns_;
  SendMessageA(hwnd_, LVM_INSERTCOLUMNA, columns_, reinterpret_cast<LPARAM>(&column));
  ++columns_;
}

int ListView::AddRow(const std::string& caption, int image) {
  // Keys start at 1 and are not reused, even after Clear. That leaves 0 free for KeyOf to mean "no
  // such row", which finds no record.
  const LPARAM key = nextKey_++;
  records_[key] = RowRecord{};
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0);
  // Asks for a place after the last row; a sorted list picks its own, so the index to use is the
  // one the message returns.
  item.iItem = RowCount();
  item.pszText = const_cast<char*>(caption.c_str());
  item.lParam = key;
  item.iImage = image;
  // The control sends its item-changed notifications while the insert message is still running, so
  // the counter has to cover the call.
  ++updating_;
  const int row = static_cast<int>(SendMessageA(hwnd_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  --updating_;
  if (row < 0) records_.erase(key);
  return row;
}

void ListView::DeleteRow(int row) {
  // The key must be read before the row goes: afterwards the same index names the following row,
  // and that row's record would be erased.
  const LPARAM key = KeyOf(row);
  ListView_DeleteItem(hwnd_, row);
  records_.erase(key);
}

void ListView::Clear() {
  ListView_DeleteAllItems(hwnd_);
  records_.clear();
}

int ListView::RowCount() const { return ListView_GetItemCount(hwnd_); }

// Sub-item -1 stands for the caption, since SetSubItem adds 1 to reach the control's numbering and
// the caption is its sub-item 0.
std::string ListView::RowCaption(int row) const { return SubItem(row, -1); }

void ListView::SetRowCaption(int row, const std::string& caption) { SetSubItem(row, -1, caption); }

void ListView::AddSubItem(int row, const std::string& text) { SetSubItem(row, SubItemCount(row), text); }

void ListView::SetSubItem(int row, int subItem, const std::string& text) {
  LVITEMA item{};
  item.iSubItem = subItem + 1;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(hwnd_, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  if (subItem < 0) return;
  if (RowRecord* record = RecordOf(row)) {
    // Filling a gap creates empty sub-items: setting sub-item 2 on a row that has none makes
    // SubItemCount 3, with 0 and 1 empty. AddSubItem passes the current count as the index, so it
    // grows the row by one.
    if (record->subItems.size() <= static_cast<size_t>(subItem)) record->subItems.resize(subItem + 1);
    record->subItems[subItem] = text;
  }
}

std::string ListView::SubItem(int row, int subItem) const {
  // Sub-items are read from the record, not the control, so those beyond the last column are found
  // too. An unknown row or index gives an empty string.
  if (subItem >= 0) {
    const RowRecord* record = RecordOf(row);
    if (!record || static_cast<size_t>(subItem) >= record->subItems.size()) return {};
    return record->subItems[subItem];
  }
  std::string text(1024, '\0');
  for (;;) {
    LVITEMA item{};
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    const auto n = static_cast<size_t>(SendMessageA(hwnd_, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item)));
    // The control cuts long text to fit and returns the length copied. With 1024 bytes, up to 1022
    // characters are surely complete; 1023 may be a cut, so the read is repeated with 4096.
    if (n + 1 < text.size()) {
      text.resize(n);
      return text;
    }
    text.resize(text.size() * 4);   // the text filled the buffer: it may be longer
  }
}

int ListView::SubItemCount(int row) const {
  const RowRecord* record = RecordOf(row);
  return record ? static_cast<int>(record->subItems.size()) : 0;
}

void ListView::SetRowImage(int row, int image) {
  LVITEMA item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = image;
  SendMessageA(hwnd_, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

int ListView::RowImage(int row) const {
  LVITEMA item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  SendMessageA(hwnd_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

bool ListView::CheckBoxes() const {
  return (ListView_GetExtendedListViewStyle(hwnd_) & LVS_EX_CHECKBOXES) != 0;
}

void ListView::SetCheckBoxes(bool on) {
  // The mask limits the change to the check-box style; the other extended styles set in CreateList
  // stay.
  ListView_SetExtendedListViewStyleEx(hwnd_, LVS_EX_CHECKBOXES, on ? LVS_EX_CHECKBOXES : 0);
}

// With check boxes turned off every row counts as unchecked, whatever state image it still has.
bool ListView::Checked(int row) const { return CheckBoxes() && ListView_GetCheckState(hwnd_, row) != 0; }

void ListView::SetChecked(int row, bool checked) { ListView_SetCheckState(hwnd_, row, checked ? TRUE : FALSE); }

std::intptr_t ListView::Data(int row) const {
  const RowRecord* record = RecordOf(row);
  return record ? record->data : 0;
}

void ListView::SetData(int row, std::intptr_t value) {
  if (RowRecord* record = RecordOf(row)) record->data = value;
}

int ListView::SelectedIndex() const { return ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED); }

std::vector<int> ListView::SelectedRows() const {
  std::vector<int> rows;
  for (int row = ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(hwnd_, row, LVNI_SELECTED))
    rows.push_back(row);
  return rows;
}

void ListView::Select(int row) {
  // Index -1 addresses all rows, so the old selection is cleared first even in a multi-select
  // list. Select(-1) stops there and leaves nothing selected.
  ListView_SetItemState(hwnd_, -1, 0, LVIS_SELECTED);
  if (row >= 0) {
    ListView_SetItemState(hwnd_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(hwnd_, row, FALSE);
  }
}

void ListView::SetSmallImages(HIMAGELIST images) { ListView_SetImageList(hwnd_, images, LVSIL_SMALL); }

void ListView::EndUpdate() {
  SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
  // Turning redraw back on does not paint what changed in the meantime, so the whole window is
  // invalidated.
  InvalidateRect(hwnd_, nullptr, TRUE);
}

LPARAM ListView::KeyOf(int row) const {
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!SendMessageA(hwnd_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return 0;
  return item.lParam;
}

ListView::RowRecord* ListView::RecordOf(int row) {
  auto it = records_.find(KeyOf(row));
  return it == records_.end() ? nullptr : &it->second;
}

const ListView::RowRecord* ListView::RecordOf(int row) const {
  auto it = records_.find(KeyOf(row));
  return it == records_.end() ? nullptr : &it->second;
}

bool ListView::OnNotify(NMHDR* header, LRESULT& result) {
  switch (header->code) {
    case NM_CLICK:
      if (onClick) onClick();
      return false;
    case NM_DBLCLK:
      if (onDblClick) onDblClick();
      return false;
    case LVN_ITEMCHANGED: {
      auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      // A negative index reports a change to all items at once, which names no row to pass on.
      if (change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return false;
      // Only bits that differ count: a row going from focused to focused and selected gives
      // LVIS_SELECTED alone, so onSelectItem runs but onCheckChanged does not.
      const UINT changed = change->uNewState ^ change->uOldState;
      // An old state image of 0 is the row getting its first check box, not a change.
      if ((changed & LVIS_STATEIMAGEMASK) && (change->uOldState & LVIS_STATEIMAGEMASK) && !updating_ &&
          onCheckChanged)
        onCheckChanged(change->iItem);
      if ((changed & LVIS_SELECTED) && onSelectItem)
        onSelectItem(change->iItem, (change->uNewState & LVIS_SELECTED) != 0);
      return false;
    }
  }
  // Only codes not handled above get here; clicks and item changes never reach onOtherNotify.
  return onOtherNotify && onOtherNotify(header, result);
}

}  // namespace norvane::ui
