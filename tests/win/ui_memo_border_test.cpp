// A memo's sunken edge is its choice: the monitor listing's memo has none.
#include <gtest/gtest.h>

#include "win/ui_test_support.h"

namespace veltrum::ui::win32::test {
namespace {

TEST(UiMemo, SunkenEdgeOnlyWhenTheMemoHasABorder) {
    Win32App w;
    Form form("memos");
    form.setBounds(100, 100, 300, 200);
    Memo framed(&form, "framed");
    framed.setBounds(10, 10, 120, 80);
    Memo plain(&form, "plain");
    plain.border = false;
    plain.setBounds(150, 10, 120, 80);
    form.show();
    settle(w.backend);
    const HWND a = windowOf(framed), b = windowOf(plain);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(a, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(GetWindowLongPtrW(b, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(GetWindowLongPtrW(b, GWL_EXSTYLE) & WS_EX_STATICEDGE);
}

}  // namespace
}  // namespace veltrum::ui::win32::test
