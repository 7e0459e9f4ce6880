// The shortcuts dialog: four system-wide shortcuts for the lock (toggle, select area and lock,
// lock, unlock), held by its four components for the program's whole life. Created at start-up,
// where it loads and registers them; shown modally from the tray menu to edit them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "lock/lock_engine.h"
#include "platform/desktop.h"
#include "shared/texts.h"
#include "shortcuts/hot_key.h"
#include "ui/control.h"
#include "ui/form.h"

namespace veltrum {

// The services and the place the dialog uses.
struct ShortcutsServices {
    HotKeys& hotKeys;
    KeyNames& keyNames;
    Printer& printer;
    LocalClock& clock;
    Files& files;
    std::string programDir;  // holds Veltrum.set, with its trailing separator
};

class TFHOT : public ui::Form {
public:
    // The toggle, lock and unlock shortcuts act on the engine; select area and lock is what the
    // program wires to selectAreaAndLock.
    TFHOT(LockEngine& engine, ShortcutsServices services);

    ui::Panel Panel4{this, "Panel4"};
    // The rows on screen, top to bottom: toggle, lock, unlock, select area and lock.
    ui::Label Label11{this, "Label11"};
    ui::HotKeyEdit HotKey1{this, "HotKey1"};
    ui::Label HotKey1Taken{this, "HotKey1Taken"};
    ui::Label Label1{this, "Label1"};
    ui::HotKeyEdit HotKey3{this, "HotKey3"};
    ui::Label HotKey3Taken{this, "HotKey3Taken"};
    ui::Label Label3{this, "Label3"};
    ui::HotKeyEdit HotKey4{this, "HotKey4"};
    ui::Label HotKey4Taken{this, "HotKey4Taken"};
    ui::Label Label2{this, "Label2"};
    ui::HotKeyEdit HotKey2{this, "HotKey2"};
    ui::Label HotKey2Taken{this, "HotKey2Taken"};
    ui::Button XiButton8{this, "XiButton8"};  // print the list
    ui::Button xig1{this, "xig1"};            // OK
    ui::Button XiButton4{this, "XiButton4"};  // Cancel
    // Hidden: a second OK and Cancel, the one-row confirmations, a second print button, and the
    // lines of the last printed list.
    ui::Button XiButton7{this, "XiButton7"};
    ui::Button xcancel{this, "xcancel"};
    ui::Button XiButton10{this, "XiButton10"};
    ui::Button XiButton2{this, "XiButton2"};
    ui::Button xb3{this, "xb3"};
    ui::Button XiButton3{this, "XiButton3"};
    ui::Button XiButton5{this, "XiButton5"};
    ui::Memo Memo1{this, "Memo1"};

    TfisHotKey fisHotKey1;  // toggle
    TfisHotKey fisHotKey2;  // select area and lock
    TfisHotKey fisHotKey3;  // lock
    TfisHotKey fisHotKey4;  // unlock

    // Select area and lock, as the tray menu's item does it. Wired by the program.
    std::function<void()> selectAreaAndLock;

    // The captions in the program's language.
    void showTexts();

    void FormCreate();
    void FormActivate();
    // The four shortcuts from Veltrum.set into the components (registering a changed one) and
    // the editors.
    void loadSettings();
    void xig1Click() { XiButton7Click(); }
    // OK: each editor's value into its component, then the four saved in Veltrum.set.
    void XiButton7Click();
    void XiButton4Click() { close(); }
    void xcancelClick() { close(); }
    void XiButton10Click() { confirmRow(0); }
    void xb3Click() { confirmRow(1); }
    void XiButton2Click() { confirmRow(2); }
    void XiButton8Click() { printShortcutList(); }
    void XiButton5Click() { printShortcutList(); }
    // Prints the list of the toggle's and the select-area-and-lock's shortcuts, after the
    // printer setup, and shows it in Memo1.
    void printShortcutList();

    void fisHotKey1HotKey(TfisHotKey&) { engine_.toggle(); }
    void fisHotKey2HotKey(TfisHotKey&);
    void fisHotKey3HotKey(TfisHotKey&) { engine_.lock(); }
    void fisHotKey4HotKey(TfisHotKey&) { engine_.unlock(); }

    // The text the tray menu shows for shortcut 1 (toggle) or 2 (select area and lock): empty
    // when there is none or the system refused it.
    std::string menuShortcutText(int number);

private:
    // The rows on screen, top to bottom, each with its label's text.
    struct ScreenRow {
        ui::Label& label;
        Text caption;
        ui::HotKeyEdit& editor;
        ui::Label& note;
    };
    std::array<ScreenRow, 4> screenRows();
    struct Row {
        ui::HotKeyEdit& editor;
        TfisHotKey& component;
        ui::Label& note;
    };
    // In the order of the settings keys HotKey1 to HotKey4.
    std::array<Row, 4> rows();
    void confirmRow(int index);
    // Each note shows while its editor holds the component's combination and the system refused
    // it.
    void showRefusals();

    LockEngine& engine_;
    ShortcutsServices services_;
};

}  // namespace veltrum
