/*
 * Follows ownership through UniqueHandle, first with integers whose closing is only recorded, then
 * with real Win32 handles. The recorded list shows both how often and in what order handles are
 * closed.
 */
#include "platform/unique_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace norvane {
namespace {

// Records which handles were closed, so ownership can be followed exactly.
struct RecordingTraits {
  using Handle = int;
  static std::vector<int> closed;
  static Handle Invalid() noexcept { return -1; }
  static void Close(Handle h) noexcept { closed.push_back(h); }
};
std::vector<int> RecordingTraits::closed;
using Owned = UniqueHandle<RecordingTraits>;

class UniqueHandleTest : public ::testing::Test {
 protected:
  // The list is static and so shared by the tests; without clearing, closings from an earlier test
  // would be counted in the next.
  void SetUp() override { RecordingTraits::closed.clear(); }
  const std::vector<int>& closed() const { return RecordingTraits::closed; }
};

TEST_F(UniqueHandleTest, ClosesOnceWhenTheLastOwnerGoes) {
  {
    Owned a(7);
    Owned b(std::move(a));
    EXPECT_FALSE(a.Valid());
    EXPECT_EQ(b.Get(), 7);
    Owned c;
    c = std::move(b);
    // Two moves have passed 7 from a to b to c, and neither may close it; the single closing comes
    // when the block ends.
    EXPECT_TRUE(closed().empty());
  }
  EXPECT_EQ(closed(), std::vector<int>{7});
}

TEST_F(UniqueHandleTest, AssigningOrResettingClosesTheOldHandle) {
  Owned a(1);
  Owned b(2);
  a = std::move(b);
  EXPECT_EQ(closed(), std::vector<int>{1});
  a.Reset(3);
  EXPECT_EQ(closed(), (std::vector<int>{1, 2}));
  *a.Receive() = 4;
  // Receive closes the 3 still held before the new value is stored through its pointer.
  EXPECT_EQ(closed(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.Release(), 4);
  EXPECT_FALSE(a);
  a.Reset();
  EXPECT_EQ(closed(), (std::vector<int>{1, 2, 3}));  // released, so never closed
}

TEST(UniqueHandleWin32, OwnsRealKernelHandles) {
  // CreateEventA reports failure with a null handle, whereas the file and find calls below use
  // INVALID_HANDLE_VALUE, hence the separate handle types.
  UniqueKernelHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(event);
  DWORD flags = 0;
  EXPECT_TRUE(GetHandleInformation(event.Get(), &flags));

  UniqueFileHandle missing(CreateFileA("Z:\\no\\such\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                       0, nullptr));
  EXPECT_FALSE(missing);  // INVALID_HANDLE_VALUE counts as no handle
  WIN32_FIND_DATAA data;
  UniqueFindHandle find(FindFirstFileA("Z:\\no\\such\\*", &data));
  EXPECT_FALSE(find);
}

}  // namespace
}  // namespace norvane
