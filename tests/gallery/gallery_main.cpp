// Every control kind of the form toolkit in the house colours, to look at the Win32 backend:
// `make test` shows it under Wine and saves a picture of it (tools/gallery-shot).
//   veltrum_gallery.exe [--ready-after MS] [--close-after MS] [--advanced 1]
// --ready-after prints "ready X Y WIDTH HEIGHT" (the window on the screen) once the window has
// been shown for MS milliseconds; --close-after ends the program after MS milliseconds.
// --advanced 1 shows the program's advanced options window instead, with two auto-lock rules
// in a settings file of a scratch folder, over the real desktop services.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "advanced/advanced_options_window.h"
#include "platform/win32/win32_services.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/timer.h"
#include "ui/win32/win32_backend.h"

namespace {

using namespace veltrum;
using namespace veltrum::ui;

constexpr Color kFormColor = 1973790;
constexpr Color kPanelColor = 6118749;
constexpr Color kRowColor = 0x4A4A4A;

Font white(bool bold = false) { return Font{"Tahoma", 13, bold, colors::kWhite}; }

// A 12x12 glyph on the transparent fuchsia: a cross or an up arrow.
Bitmap glyph(bool cross) {
    Bitmap b(12, 12, colors::kFuchsia);
    for (int i = 1; i < 11; ++i) {
        if (cross) {
            b.fill({i, i, i + 2, i + 1}, colors::kBlack);
            b.fill({i, 11 - i, i + 2, 12 - i}, colors::kBlack);
        } else {
            b.fill({6 - i / 2, i, 6 + i / 2 + 1, i + 1}, colors::kBlack);
        }
    }
    return b;
}

// A 32x32 picture of a monitor.
Bitmap monitor(Color screen) {
    Bitmap b(32, 32, kRowColor);
    b.fill({2, 4, 30, 24}, 0x202020);
    b.fill({4, 6, 28, 22}, screen);
    b.fill({13, 24, 19, 27}, 0x202020);
    b.fill({8, 27, 24, 29}, 0x202020);
    return b;
}

void houseButton(Button& b) {
    b.normal = ButtonColors{0xD0D0D0, 0x8A8A8A, 0x6A6A6A, 0xEEEEEE, colors::kBlack};
    b.setFont(Font{"Tahoma", 13, false, colors::kBlack});
}

class Gallery : public Form {
public:
    Gallery()
        : Form("gallery"),
          header(this, "header"),
          custom(this, "custom"),
          monitor1(this, "monitor1"),
          keyLabel(this, "keyLabel"),
          hotKey(this, "hotKey"),
          bevel(this, "bevel"),
          memo(this, "memo"),
          panel(this, "panel"),
          areaWindow(this, "areaWindow", 1),
          areaClient(this, "areaClient", 1),
          areaMonitor(this, "areaMonitor", 1),
          rows(this, "rows"),
          ok(this, "ok"),
          cancel(this, "cancel") {
        borderStyle = BorderStyle::Dialog;
        setCaption("控件一览 - Veltrum Tools");
        setColor(kFormColor);
        setBounds(120, 80, 520, 400);
        // Controls take their parent's font when they are made (before this body runs).
        for (Control* c : std::initializer_list<Control*>{&custom, &monitor1, &keyLabel, &panel,
                                                          &areaWindow, &areaClient, &areaMonitor}) {
            c->setFont(white());
        }
        setFont(white());  // for the rows made below

        header.setBounds(0, 0, 520, 26);
        header.setAlign(Align::Top);
        header.setColor(kPanelColor);
        header.setFont(white(true));
        header.setCaption(" 选择光标锁定区域");
        header.captionAlign = TextAlign::Left;

        custom.setBounds(16, 40, 200, 20);
        custom.setCaption("用户自定义");
        custom.setColor(kFormColor);
        monitor1.setBounds(16, 64, 200, 20);
        monitor1.setCaption("显示器 1");
        monitor1.setChecked(true);

        keyLabel.setBounds(16, 96, 220, 16);
        keyLabel.setCaption("锁定快捷键：");
        hotKey.setBounds(16, 116, 220, 22);
        hotKey.setFont(Font{"Tahoma", 13, false, colors::kBlack});
        hotKey.setHotKey(0x4000 | 0x8000 | 'L');
        bevel.setBounds(16, 150, 220, 2);

        memo.setBounds(16, 160, 220, 120);
        memo.setColor(colors::kWhite);
        memo.setFont(Font{"Tahoma", 13, false, colors::kBlack});
        memo.setCaption(
            "按快捷键锁定鼠标。\r\nPress the shortcut to lock the cursor.\r\n"
            "再按一次解除锁定。");

        panel.setBounds(16, 292, 220, 40);
        panel.setColor(kPanelColor);
        panel.bevel = Bevel3D::Raised;
        panel.setCaption("面板 Panel");

        // A group of radio buttons, the middle one chosen: it alone is a tab stop.
        RadioButton* const group[] = {&areaWindow, &areaClient, &areaMonitor};
        const char* const choices[] = {"窗口", "客户区", "显示器"};
        for (int i = 0; i < 3; ++i) {
            group[i]->setBounds(16 + i * 74, 346, 70, 20);
            group[i]->setCaption(choices[i]);
        }
        areaClient.setChecked(true);

        rows.setBounds(256, 40, 248, 292);
        rows.setColor(kFormColor);
        const Color screens[] = {0xC08040, 0x40A060, 0x3060C0, 0x909090, 0xA040A0, 0x40A0C0};
        for (int i = 0; i < 6; ++i) addRow(i, screens[i]);

        ok.setBounds(324, 346, 86, 28);
        ok.setCaption("确定");
        ok.isDefault = true;
        houseButton(ok);
        cancel.setBounds(418, 346, 86, 28);
        cancel.setCaption("取消");
        cancel.isCancel = true;
        houseButton(cancel);
        cancel.onClick = [this] { close(); };
    }

private:
    void addRow(int i, Color screen) {
        auto row = std::make_unique<Panel>(&rows);
        row->setBounds(0, 0, 10, 60);
        row->setAlign(Align::Top);
        row->setColor(i % 2 ? kRowColor : kPanelColor);
        auto image = std::make_unique<Image>(row.get());
        image->setBounds(6, 14, 32, 32);
        image->setPicture(monitor(screen));
        auto caption = std::make_unique<Label>(row.get());
        caption->setBounds(46, 12, 130, 16);
        caption->setCaption("显示器 " + std::to_string(i + 1));
        caption->setFont(white());
        auto size = std::make_unique<Label>(row.get());
        size->setBounds(46, 32, 130, 16);
        size->setCaption(i % 2 ? "1280 x 1024" : "1920 x 1080");
        size->setFont(Font{"Tahoma", 11, false, 0xC0C0C0});
        for (int k = 0; k < 2; ++k) {
            auto b = std::make_unique<Button>(row.get());
            b->setBounds(176 + k * 26, 20, 22, 22);
            b->glyph = glyph(k == 1);
            houseButton(*b);
            b->setHint(k == 1 ? "删除" : "上移");
            owned.push_back(std::move(b));
        }
        owned.push_back(std::move(image));
        owned.push_back(std::move(caption));
        owned.push_back(std::move(size));
        owned.push_back(std::move(row));
    }

public:
    Panel header;
    CheckBox custom;
    CheckBox monitor1;
    Label keyLabel;
    HotKeyEdit hotKey;
    Bevel bevel;
    Memo memo;
    Panel panel;
    RadioButton areaWindow;
    RadioButton areaClient;
    RadioButton areaMonitor;
    ScrollBox rows;
    Button ok;
    Button cancel;
    std::vector<std::unique_ptr<Control>> owned;  // the rows and their controls
};

int option(int argc, wchar_t** argv, const wchar_t* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::wcscmp(argv[i], name) == 0) return _wtoi(argv[i + 1]);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int readyAfter = option(argc, argv, L"--ready-after");
    const int closeAfter = option(argc, argv, L"--close-after");
    ui::win32::Win32Backend backend;
    Application app(backend);
    app.title = "Veltrum Tools";
    Gallery gallery;
    // The advanced options over a scratch folder: Wine's notepad (its icon) and a program that
    // is not there (the missing-icon picture).
    veltrum::win32::Win32Services services;
    std::unique_ptr<AdvancedOptionsWindow> advanced;
    if (option(argc, argv, L"--advanced") == 1) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        const std::wstring dir = std::wstring(temp) + L"veltrum-gallery\\";
        CreateDirectoryW(dir.c_str(), nullptr);
        std::string folder;
        for (wchar_t c : dir) folder += static_cast<char>(c);  // the temporary folder is ASCII
        services.files.writeAtomically(
            folder + "Veltrum.set",
            "[AutoLock]\r\nCount=2\r\nProgram1=C:\\windows\\system32\\notepad.exe\r\n"
            "Area1=1\r\nWhen1=0\r\nProgram2=D:\\Games\\Racing 2027\\racing.exe\r\nArea2=2\r\n"
            "When2=1\r\n[Advanced]\r\nClientArea=1\r\nIndicator=1\r\nIndicatorColor=FF8000\r\n"
            "HoldKey=Scroll Lock\r\n"
            "Monitors=1\r\n");
        advanced = std::make_unique<AdvancedOptionsWindow>(
            AdvancedServices{services.files, folder, services.windowList, services.windows,
                            services.icons, services.displays});
        advanced->create();
    }
    Form& shown = advanced ? static_cast<Form&>(*advanced) : gallery;
    Timer ready(readyAfter, readyAfter > 0);
    ready.onTimer = [&] {
        ready.setEnabled(false);
        RECT r{};
        GetWindowRect(ui::win32::windowOf(shown), &r);
        std::printf("ready %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        std::fflush(stdout);
    };
    Timer closer(closeAfter, closeAfter > 0);
    closer.onTimer = [&] { app.terminate(); };
    if (advanced) {
        advanced->open();
        advanced->selectRule(0);
    } else {
        gallery.show();
    }
    app.run();
    return 0;
}
