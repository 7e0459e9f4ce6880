// Modal loops, timers on the virtual clock, closing, and keys.
#include <gtest/gtest.h>

#include "support/headless_backend.h"

namespace veltrum::ui::test {
namespace {

// Runs modal loops, timers, posted messages and keys on a backend whose clock moves only as the
// tests or the loop advance it. A test registers a script for a form with onModal and then calls
// showModal, which runs the script inside the modal loop and returns the form's result. The dialog
// here supplies an OK button as default and a Cancel button for Esc, so clicks and keys can both
// end a loop.
struct Dialog : Form {
    explicit Dialog(std::string name) : Form(std::move(name)) {
        setClientSize({300, 120});
        ok.setCaption("确定");
        ok.modalResult = kModalOk;
        ok.isDefault = true;
        cancel.setCaption("取消");
        cancel.modalResult = kModalCancel;
        cancel.isCancel = true;
    }
    Button ok{this, "ok"};
    Button cancel{this, "cancel"};
};

// backend is a reference into headless, so headless has to be declared first.
struct Loops : ::testing::Test {
    HeadlessApp headless;
    HeadlessBackend& backend = headless.backend;
};

TEST_F(Loops, ModalResultComesFromTheButtonOrTheCloseBox) {
    Dialog main("main"), d("d");
    struct Case {
        const char* what;
        std::function<void(Form&)> user;
        int result;
    };
    const Case cases[] = {
        {"OK button", [&](Form&) { click(d.ok); }, kModalOk},
        {"Cancel button", [&](Form&) { click(d.cancel); }, kModalCancel},
        {"Enter", [&](Form& f) { pressKey(f, keys::kReturn); }, kModalOk},
        {"Esc", [&](Form& f) { pressKey(f, keys::kEscape); }, kModalCancel},
        {"close box", [&](Form& f) { f.userClose(); }, kModalCancel},
        {"hidden by code", [&](Form& f) { f.hide(); }, kModalCancel},
    };
    // The same dialog is shown for every case, so each pass also proves that the last one left it
    // hidden, out of its modal state and with no stale result.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        backend.onModal(d, k.user);
        EXPECT_EQ(d.showModal(), k.result);
        EXPECT_FALSE(d.visible());
        EXPECT_FALSE(d.isModal());
    }
}

TEST_F(Loops, EnterOnAFocusedButtonPressesThatButton) {
    Dialog main("main"), d("d");
    backend.onModal(d, [&](Form& f) {
        // The focused button wins over the default one: without this line Enter would press OK and
        // give kModalOk.
        f.setFocus(d.cancel);
        pressKey(f, keys::kReturn);
    });
    EXPECT_EQ(d.showModal(), kModalCancel);
}

TEST_F(Loops, CloseQueryCanKeepAModalFormOpen) {
    Dialog main("main"), d("d");
    int queries = 0;
    // The first query compares 1 > 1 and refuses, the second 2 > 1 and allows the close.
    d.onCloseQuery = [&](bool& canClose) { canClose = ++queries > 1; };
    bool closed = false;
    d.onClose = [&] { closed = true; };
    backend.onModal(d, [&](Form&) {
        click(d.ok);  // refused by the first query
        EXPECT_TRUE(d.visible());
        // Posted rather than clicked at once, so it runs later from the loop, which must have
        // survived the refusal. The final result is Cancel, so the refused OK does not linger.
        backend.post([&] { click(d.cancel); });
    });
    EXPECT_EQ(d.showModal(), kModalCancel);
    EXPECT_EQ(queries, 2);
    EXPECT_TRUE(closed);
}

TEST_F(Loops, ModalLoopInsideATimerTickInsideAModalLoop) {
    Dialog main("main"), outer("outer"), inner("inner");
    Timer timer(125, false);
    std::vector<std::string> log;
    timer.onTimer = [&] {
        log.push_back("tick at " + std::to_string(backend.now()));
        // The size is taken after the tick is logged, so only the second tick, at 250, opens the
        // inner dialog. The tick at 375 makes the size 3 and opens nothing.
        if (log.size() == 2) log.push_back("inner " + std::to_string(inner.showModal()));
    };
    backend.onModal(outer, [&](Form&) {
        timer.setEnabled(true);
        // The target is fixed at 400 when the call starts. The nested script moves the clock from
        // 250 to 375 on the way, and this call then adds only the remaining 25.
        backend.advance(400);
        log.push_back("outer script at " + std::to_string(backend.now()));
        click(outer.cancel);
    });
    backend.onModal(inner, [&](Form&) {
        backend.advance(125);  // the timer keeps ticking inside the nested loop: 375
        click(inner.ok);
    });
    EXPECT_EQ(outer.showModal(), kModalCancel);
    EXPECT_EQ(log, (std::vector<std::string>{"tick at 125", "tick at 250", "tick at 375",
                                             "inner 1", "outer script at 400"}));
    EXPECT_EQ(backend.modalShown, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Loops, TimersFollowTheirEnabledFlag) {
    Dialog main("main");
    Timer t(250, false);
    int fired = 0;
    t.onTimer = [&] { ++fired; };
    backend.advance(1000);
    EXPECT_EQ(fired, 0);

    t.setEnabled(true);
    backend.advance(200);
    t.setEnabled(true);  // enabling a running timer keeps its phase
    backend.advance(50);
    // 200 + 50 completes the first interval of 250. Had the second setEnabled restarted it,
    // nothing would have fired yet. The next 500 bring two more ticks.
    EXPECT_EQ(fired, 1);
    backend.advance(500);
    EXPECT_EQ(fired, 3);
    t.setEnabled(false);
    backend.advance(1000);
    EXPECT_EQ(fired, 3);
    t.setEnabled(true);  // re-enabled: a full interval from now
    backend.advance(249);
    EXPECT_EQ(fired, 3);
    backend.advance(1);
    EXPECT_EQ(fired, 4);
}

TEST_F(Loops, ClosingTheMainFormEndsTheApplication) {
    // The form built first becomes the main form, so the order of these two matters.
    Dialog main("main"), other("other");
    EXPECT_EQ(headless.app.mainForm(), &main);
    Timer t(1000, true);
    t.onTimer = [&] { main.close(); };
    // Returns only because the timer closes the main form at 1000; no other event is set up to end
    // the loop.
    headless.app.run();
    EXPECT_TRUE(headless.app.terminated());
    EXPECT_EQ(backend.now(), 1000);
}

TEST_F(Loops, ProcessMessagesRunsWhatIsWaiting) {
    Dialog main("main");
    std::vector<int> order;
    backend.post([&] {
        order.push_back(1);
        backend.post([&] { order.push_back(3); });  // arrives during the dispatch
    });
    backend.post([&] { order.push_back(2); });
    headless.app.processMessages();
    // One call handles what was queued when it began, so a handler that keeps posting can't hold
    // it forever. The 3 waits for the next call.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    headless.app.processMessages();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Loops, KeyPreviewSeesEscapeAsACharacter) {
    Dialog main("main");
    Form picker("picker");
    picker.keyPreview = true;
    picker.onKeyPress = [&](char32_t& key) {
        if (key == 27) picker.close();
    };
    backend.onModal(picker, [&](Form& f) {
        // A key press and a typed character are separate inputs here, and only the character
        // reaches onKeyPress.
        pressKey(f, keys::kEscape);  // no cancel button: nothing happens
        EXPECT_TRUE(f.visible());
        typeChar(f, 27);
    });
    EXPECT_EQ(picker.showModal(), kModalCancel);
}

TEST_F(Loops, ScreenCentredFormsAreCentredOnceOnly) {
    Dialog main("main");
    Form f("f");
    f.position = FormPosition::ScreenCenter;
    f.setClientSize({745, 487});
    f.show();
    // The offsets fit an area of 1920 by 1040 with halves rounded down: (1920 - 745) / 2 = 587 and
    // (1040 - 487) / 2 = 276.
    EXPECT_EQ(f.bounds(), (Rect{587, 276, 587 + 745, 276 + 487}));
    f.hide();
    f.setBounds(10, 20, 745, 487);  // the user moved it
    f.show();
    // setBounds takes a width and height, while Rect holds the right and bottom edges: 10 + 745 =
    // 755 and 20 + 487 = 507.
    EXPECT_EQ(f.bounds(), (Rect{10, 20, 755, 507}));
}

}  // namespace
}  // namespace veltrum::ui::test
