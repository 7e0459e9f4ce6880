// The window picker: a modal, always-on-top list of the application windows open on the desktop,
// one row per window (icon, title, executable, state). A click on a row chooses its window; each
// row's buttons point the window out with the frame overlay or open its executable's folder.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "picker/frame_overlay.h"
#include "shared/window_table.h"
#include "platform/desktop.h"
#include "platform/window_list.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace veltrum {

// What the picker reaches the desktop through.
struct PickerServices {
    TopWindows& windows;
    WindowList& list;
    IconSource& icons;
    FolderView& folders;
    Screens& screens;
    ScreenCapture& capture;
};

// A wheel step moves the list by this many pixels.
inline constexpr int kPickerWheelStep = 8;
// How long the locate display shows its frame.
inline constexpr int kLocateShowMs = 1000;
// The build lets pending messages run once every this many rows.
inline constexpr int kRowsBetweenMessages = 8;
// Once the picker shows, the icons of the rows below the fold are filled in this many at a time,
// at each tick of a timer of this interval: the timer's message comes only when no input or
// painting waits.
inline constexpr int kIconsPerStep = 6;
inline constexpr int kIconStepMs = 10;

class TFselectWindow : public ui::Form {
public:
    explicit TFselectWindow(PickerServices services);
    ~TFselectWindow() override;

    ui::Panel Panel1{this, "Panel1"};
    ui::Panel Panel2{this, "Panel2"};
    ui::Button XiButton1{&Panel2, "XiButton1"};
    ui::Panel Panel4{this, "Panel4"};
    ui::Panel Panel7{this, "Panel7"};
    ui::Panel Panel3{this, "Panel3"};
    ui::Image Image2{&Panel3, "Image2"};
    ui::Image Image3{&Panel3, "Image3"};

    // The overlay with which the locate button points a window out (created after the picker).
    void attachOverlay(TfRisiOkno& overlay) { overlay_ = &overlay; }

    // Builds the list of the windows open now, shows it modally and answers the window the user
    // chose, or nothing when the picker closed without a choice.
    std::optional<WindowHandle> selectWindow();

    // The result of the last showing: WindowChosen is 1 once the user chose ChosenWindow.
    int WindowChosen = 0;
    WindowHandle ChosenWindow = 0;
    // The list is still to be built for this opening.
    bool ListPending = true;

    // The captions in the program's language.
    void showTexts();
    void FormCreate();
    void FormActivate();
    void FormKeyPress(char32_t key);
    void FormMouseWheel(int delta);
    // The row's window becomes the choice and the picker closes.
    void chooseRow(int row);
    // The locate display for the row's window.
    void locateRow(int row);
    void MinimizeOknoClick(int row) { showExecutableInFolder(row); }
    // Shows the row's executable selected in its folder.
    void showExecutableInFolder(int row);

    // The rows of the last build, in the order of the slots; a dropped row is gone.
    // Its controls are declared parents first: a row going away takes its controls down in
    // reverse, each before its parent.
    struct Row {
        int index = 0;
        WindowHandle window = 0;  // set once the row is accepted
        std::unique_ptr<ui::Panel> panel, separator, body;
        std::unique_ptr<ui::Image> icon;
        std::unique_ptr<ui::Label> title, path, state;
        std::unique_ptr<ui::Button> folder, locate;
        // Placed, its icon still to be read: never in view meanwhile.
        bool iconPending = false;
    };
    const std::vector<std::unique_ptr<Row>>& rows() const { return rows_; }
    ui::ScrollBox* scrollBox() const { return box_.get(); }
    const WindowTable& table() const { return *table_; }
    // The locate display is under way.
    bool locating() const { return locateTimer_.enabled(); }
    // Icons of rows below the fold are still being filled in.
    bool fillingIcons() const { return iconTimer_.enabled(); }

private:
    void buildList();
    void clearList();
    void xadd(int slot);
    void CheckRow(int slot);
    Row* row(int index);
    void endLocate();
    // Reads the row's icon and shows it; a row whose window has no icon at all is hidden.
    void fillIcon(Row& r);
    bool inView(const Row& r) const;
    // Every row in view gets its icon now, before anything is painted there.
    void fillIconsInView();
    // The timer's step: the next few rows, from the top.
    void fillIconsStep();

    PickerServices s_;
    TfRisiOkno* overlay_ = nullptr;
    std::unique_ptr<WindowTable> table_;
    std::unique_ptr<ui::ScrollBox> box_;
    std::vector<std::unique_ptr<Row>> rows_;
    int RowCount = 0;
    // A build is under way: the activation that its pending messages bring starts no second one.
    bool building_ = false;
    // Icons are being filled in: a scroll caused by the filling waits for the filling's own
    // look at the rows in view.
    bool filling_ = false;
    ui::Timer locateTimer_{kLocateShowMs, false};
    ui::Timer iconTimer_{kIconStepMs, false};
};

}  // namespace veltrum
