// The maker's other products: up to nine panels, each with a name, a description and a
// "LEARN MORE" button, from the product list file in the program directory. Created last at
// start-up: it shows what the stored list holds at once, and fetches a fresh list from the
// maker's web site away from the user-interface thread; the finished fetch stores and shows it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "info/product_list.h"
#include "platform/desktop.h"
#include "shared/look.h"
#include "ui/control.h"
#include "ui/form.h"

namespace veltrum {

// A strip shaded across, from its left colour to its right colour.
class ShadedStrip : public ui::Panel {
public:
    ShadedStrip(Control* parent, std::string name) : ui::Panel(parent, std::move(name)) {}
    ui::Color leftColor = palette::kDarkGrey;
    ui::Color rightColor = ui::colors::kWhite;
    void paint(ui::Painter& p) const override;
};

class TfOurApps : public ui::Form {
public:
    TfOurApps(Shell& shell, Files& files, Internet& internet, std::string programDir,
              std::string website);
    ~TfOurApps() override;

    // One product's panel.
    struct Slot {
        Slot(ui::Control* box, int number);
        ui::Panel panel;
        ui::Label name;
        ui::Label text;
        ui::Button button;  // "LEARN MORE"
        ShadedStrip separator;
    };

    ui::Panel Panel1{this, "Panel1"};  // the header
    ui::Button Button1{&Panel1, "Button1"};
    ui::Panel Panel2{this, "Panel2"};  // the footer
    ui::Button XiButton9{&Panel2, "XiButton9"};
    ui::ScrollBox scb{this, "scb"};
    // Slot 1 to 9 (index 0 to 8): p1..p9.
    Slot& slot(int number) { return *slots_[static_cast<size_t>(number - 1)]; }

    // The tray menu's command: shows the window, not modal.
    void open() { show(); }
    // The captions in the program's language.
    void showTexts();
    // Shows the stored list and starts fetching a fresh one.
    void FormCreate();
    void Button1Click() { refresh(); }
    // Reads the product list file into memory.
    void readStoredList();
    // Fills the panels from memory: a slot shows exactly when its flag is 1.
    void showProducts();
    // Opens the slot's link when it is a web address; anything else does nothing.
    void learnMore(int number);
    void XiButton9Click() { close(); }

    // A fetch is under way.
    bool fetching() const { return fetch_ != nullptr; }
    const ProductList& products() const { return products_; }
    std::string listPath() const { return programDir_ + kProductListName; }

private:
    void refresh();
    // On the user-interface thread: a list that the server sent with success replaces the file.
    void fetchFinished(int number, const FetchResult& result);

    Shell& shell_;
    Files& files_;
    Internet& internet_;
    std::string programDir_;
    std::string website_;
    std::array<std::unique_ptr<Slot>, kProductSlots> slots_;
    ProductList products_;
    std::unique_ptr<PendingFetch> fetch_;
    int fetchNumber_ = 0;  // the latest fetch's
    // Results posted to the loop reach the window only while it lives.
    std::shared_ptr<TfOurApps*> self_ = std::make_shared<TfOurApps*>(this);
};

}  // namespace veltrum
