// A small form with one control of each kind, for the window-layer tests.
#pragma once

#include <stdexcept>

#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/list_view.h"
#include "ui/menu.h"
#include "ui/page_control.h"
#include "ui/scripted_interaction.h"
#include "ui/status_bar.h"
#include "ui/timer.h"

namespace norvane::ui::testing {

// The controls are public members so that a test can reach them directly. They are only empty
// wrappers until CreateControls has run, and the counters record how often the form's event
// methods were called.
class TestForm : public Form {
 public:
  // The tabs flag is only stored here; it takes effect when CreateControls passes it to
  // Pages.Create.
  explicit TestForm(Interaction& interaction, bool tabs = false) : Form(interaction), tabs_(tabs) {}

  PageControl Pages;
  Label Label1;
  Button Button1;
  CheckBox Check1;
  GroupBox Group1;
  Memo Memo1;
  Edit Edit1;
  ListView List1;
  CheckListBox Checks1;
  ListBox Box1;
  Button Button2;
  StatusBar Bar1;
  Menu MainMenu1;
  Menu Popup1;
  Menu System1;
  Timer Timer1;

  // Has to be set before FormCreate runs, as it is read there and nowhere else.
  bool failInCreate = false;
  int created = 0;
  int shown = 0;
  int closed = 0;

 protected:
  // Parents come before children: the pages must exist before controls are placed on them, and the
  // list view before its columns. Names, positions and captions are fixed here, so a change can
  // break tests that look for them.
  void CreateControls() override {
    Pages.Create(*this, "Pages", {0, 0, 400, 280}, tabs_);
    Panel& first = Pages.AddPage("Page1", "First");
    Panel& second = Pages.AddPage("Page2", "Second");
    // A single ampersand in a caption marks the access key, so the doubled one is how a literal
    // "&" is written.
    Label1.Create(first, "Label1", "Worms && more:", {8, 8, 200, 16});
    Button1.Create(first, "Button1", "Go", {8, 30, 80, 25});
    Check1.Create(first, "Check1", "Tick me", {100, 30, 120, 20}, true);
    Group1.Create(first, "Group1", "Frame", {8, 60, 380, 60});
    Memo1.Create(first, "Memo1", {16, 76, 360, 40}, true);
    Edit1.Create(first, "Edit1", "text", {8, 130, 200, 22});
    // The list view tests depend on these four options: sorting, check boxes and the extended
    // styles are all checked there.
    ListViewOptions options;
    options.checkBoxes = true;
    options.sortByCaption = true;
    options.fullRowSelect = true;
    options.gridLines = true;
    List1.Create(second, "List1", {8, 8, 380, 120}, options);
    List1.AddColumn("Name", 120);
    // Two columns with the caption in the first, so sub-item 0 is the "Path" column.
    List1.AddColumn("Path", 200);
    Checks1.Create(second, "Checks1", {8, 130, 180, 80});
    Box1.Create(second, "Box1", {200, 130, 180, 80});
    Button2.Create(second, "Button2", "Back", {8, 220, 80, 25});
    Bar1.Create(*this, "Bar1", {100, 80, 50});
    MainMenu1.Create(*this, Menu::Type::Bar);
    Menu& file = MainMenu1.AddSubmenu("File1", "&File");
    file.Add("Open1", "&Open");
    // Hands the bar to the window, which destroys it from then on; the popup and system menus
    // below are not passed on in this way.
    SetMainMenu(MainMenu1);
    Popup1.Create(*this, Menu::Type::Popup);
    Popup1.Add("Delete1", "Delete");
    System1.Create(*this, Menu::Type::System);
    System1.Add("Extra1", "Extra window...");
    Timer1.Create(*this, "Timer1", 10);
  }
  void FormCreate() override {
    // Counted before the throw, so created is 1 even when the creation fails.
    ++created;
    if (failInCreate) throw std::runtime_error("Cannot open file \"files.dat\"");
  }
  void FormShow() override { ++shown; }
  void FormClose() override { ++closed; }

 private:
  bool tabs_;
};

// Inline because the header is included by several test files, which would otherwise each define
// the function. The options are returned by value, so a test can alter its copy before calling
// Create.
inline FormOptions TestOptions(bool mainWindow = false) {
  FormOptions options;
  options.className = "TTestForm";
  options.caption = "Test form";
  options.clientWidth = 400;
  options.clientHeight = 300;
  options.isMainWindow = mainWindow;
  return options;
}

}  // namespace norvane::ui::testing
