// Popup menus.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/types.h"

namespace veltrum::ui {

struct MenuItem {
    std::string name;
    std::string caption;  // "-" is a separator
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::string shortcutText;  // shown right-aligned, for display only
    std::function<void()> onClick;
    bool isSeparator() const { return caption == "-"; }
};

class PopupMenu {
public:
    explicit PopupMenu(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    MenuItem& add(std::string name, std::string caption, std::function<void()> onClick = {});
    MenuItem& addSeparator(std::string name);
    std::vector<std::unique_ptr<MenuItem>>& items() { return items_; }
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    MenuItem* find(std::string_view name) const;

    std::function<void()> onPopup;  // before the menu opens

    // Opens the menu at a screen point; returns after the user picked an item or dismissed it.
    // The picked item's handler runs after the menu has closed.
    void popup(Point screen);
    // A user's pick of an item: ignored for hidden, disabled and separator items.
    void userPick(MenuItem& item);

private:
    std::string name_;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace veltrum::ui
