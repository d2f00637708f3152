/*
 * Wraps two list controls: ListBox turns its calls into messages to a system LISTBOX window, while
 * CheckListBox sets up a header-less ListView with one column and check boxes and leaves rows and
 * states to it. Create comes first, since the other calls work on the window it makes.
 */
#include "ui/list_box.h"

#include <commctrl.h>

namespace norvane::ui {

void ListBox::Create(Container& parent, const std::string& name, const Bounds& bounds, bool sorted) {
  CreateWindowed(parent, ComponentKind::ListBox, name, "LISTBOX", {},
                 LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP | (sorted ? LBS_SORT : 0),
                 WS_EX_CLIENTEDGE, bounds);
}

// The index is where the list box put the string, so in a sorted box it need not be the last.
int ListBox::Add(const std::string& text) {
  return static_cast<int>(SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

void ListBox::Clear() { SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0); }
int ListBox::Count() const { return static_cast<int>(SendMessageA(hwnd_, LB_GETCOUNT, 0, 0)); }

std::string ListBox::Text(int index) const {
  const LRESULT length = SendMessageA(hwnd_, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes: "abc" reports 3, needs 4 bytes
  // and is cut back to 3.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(hwnd_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

int ListBox::ItemIndex() const { return static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0)); }
void ListBox::SetItemIndex(int index) { SendMessageA(hwnd_, LB_SETCURSEL, index, 0); }

void ListBox::OnCommand(WORD code) {
  if (code == LBN_SELCHANGE && onClick) onClick();
  if (code == LBN_DBLCLK && onDblClick) onDblClick();
}

void CheckListBox::Create(Container& parent, const std::string& name, const Bounds& bounds) {
  ListViewOptions options;
  options.checkBoxes = true;
  options.fullRowSelect = true;
  options.singleSelect = true;
  options.showHeader = false;
  CreateList(parent, ComponentKind::CheckListBox, name, bounds, options);
  AddColumn({}, bounds.width - GetSystemMetrics(SM_CXVSCROLL) - 4);
}

int CheckListBox::Add(const std::string& text, bool checked) {
  const int row = AddRow(text);
  // OnNotify holds back onCheckChanged while updating_ is above zero, so adding a checked row
  // reports no change.
  ++updating_;
  if (checked) SetChecked(row, true);
  --updating_;
  return row;
}

}  // namespace norvane::ui
