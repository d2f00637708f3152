// Fonts, image lists and menus release their handle exactly once: moves hand it
// over, copies do not compile, and a menu a window took over is left to it.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "test_form.h"
#include "ui/font.h"
#include "ui/image_list.h"

namespace norvane::ui::testing {
namespace {

// Two copies of one owner would each delete the same handle, so copying is refused at compile time
// and a regression stops the build rather than a test.
static_assert(!std::is_copy_constructible_v<Font> && !std::is_copy_assignable_v<Font>);
static_assert(!std::is_copy_constructible_v<ImageList> && !std::is_copy_assignable_v<ImageList>);
static_assert(!std::is_copy_constructible_v<UniqueMenu> && !std::is_copy_assignable_v<UniqueMenu>);
static_assert(std::is_nothrow_move_constructible_v<Font> && std::is_nothrow_move_assignable_v<Font>);
static_assert(std::is_nothrow_move_constructible_v<ImageList> && std::is_nothrow_move_assignable_v<ImageList>);
// Only move construction is asserted for UniqueMenu; nothing here promises that its move
// assignment is noexcept.
static_assert(std::is_nothrow_move_constructible_v<UniqueMenu>);

TEST(UiHandles, AFontLivesUntilItsLastOwnerGoes) {
  // The raw handle is kept outside the scope as a probe: GetObjectType returns 0 once the GDI
  // object is deleted.
  HFONT handle = nullptr;
  {
    Font first("MS Sans Serif", -11);
    handle = first.handle();
    ASSERT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_FONT));
    Font second(std::move(first));
    // The source has to end up null, or its destructor would delete the font that second now owns.
    EXPECT_EQ(first.handle(), nullptr);
    EXPECT_EQ(second.handle(), handle);
    {
      // The extra scope ends moved while the emptied first and second are still alive, so the
      // check after it sees the deletion made by the last owner alone.
      Font moved(std::move(second));
      EXPECT_EQ(moved.handle(), handle);
    }
    EXPECT_EQ(GetObjectType(handle), 0u) << "deleted with the owner that held it";
  }

  Font kept("Verdana", -19);
  Font replaced("Verdana", -11);
  // Read before the assignment, because afterwards replaced.handle() returns the font that came
  // from kept.
  HFONT old = replaced.handle();
  replaced = std::move(kept);
  EXPECT_EQ(GetObjectType(old), 0u) << "assignment deletes the font it replaces";
  EXPECT_EQ(GetObjectType(replaced.handle()), static_cast<DWORD>(OBJ_FONT));
}

TEST(UiHandles, AMovedImageListKeepsItsIcons) {
  ImageList first(16, 16);
  // The first icon gets index 0. The icon itself is a shared system one, so the test does not
  // destroy it.
  ASSERT_EQ(first.AddIcon(LoadIconA(nullptr, IDI_APPLICATION)), 0);
  HIMAGELIST handle = first.handle();
  // Move assignment is tried on a default-constructed list, move construction further down with
  // third; the icon count of 1 has to survive both.
  ImageList second;
  second = std::move(first);
  EXPECT_EQ(first.handle(), nullptr);
  EXPECT_EQ(second.handle(), handle);
  EXPECT_EQ(second.Count(), 1);
  ImageList third(std::move(second));
  EXPECT_EQ(third.Count(), 1);
}

TEST(UiHandles, AMenuIsDestroyedUnlessAWindowTookItOver) {
  ScriptedInteraction ui;
  TestForm form(ui);
  form.Create(TestOptions());

  HMENU popup = nullptr;
  HMENU submenu = nullptr;
  {
    Menu menu;
    menu.Create(form, Menu::Type::Popup);
    // The submenu's handle is copied out too, since Menu's own objects are gone when IsMenu is
    // asked.
    submenu = menu.AddSubmenu("Sub1", "More").handle();
    popup = menu.handle();
    ASSERT_TRUE(IsMenu(popup));
  }
  EXPECT_FALSE(IsMenu(popup)) << "a menu nobody took is ours to destroy";
  EXPECT_FALSE(IsMenu(submenu)) << "a submenu goes with its parent";

  HMENU bar = nullptr;
  {
    Menu menu;
    menu.Create(form, Menu::Type::Bar);
    menu.Add("File1", "File");
    bar = menu.handle();
    // From here on the window owns the bar, so the end of the local Menu must leave the handle
    // alive.
    form.SetMainMenu(menu);
  }
  EXPECT_TRUE(IsMenu(bar)) << "the window destroys its menu bar itself";
  EXPECT_EQ(GetMenu(form.hwnd()), bar);

  HMENU system = nullptr;
  {
    Menu menu;
    menu.Create(form, Menu::Type::System);
    system = menu.handle();
  }
  // Menu::Type::System wraps a handle it did not create; destroying it here would take the system
  // menu from a window still in use.
  EXPECT_TRUE(IsMenu(system)) << "the system menu belongs to the window";
}

}  // namespace
}  // namespace norvane::ui::testing
