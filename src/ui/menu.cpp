/*
 * Builds popup menus and runs the picked item's handler through the application, whether the pick
 * came from the backend's menu or from a direct call to userPick.
 */
#include "ui/menu.h"

#include "ui/application.h"

namespace veltrum::ui {

MenuItem& PopupMenu::add(std::string name, std::string caption, std::function<void()> onClick) {
    auto item = std::make_unique<MenuItem>();
    item->name = std::move(name);
    item->caption = std::move(caption);
    item->onClick = std::move(onClick);
    items_.push_back(std::move(item));
    // Items are held by pointer, so this reference stays valid when the vector grows.
    return *items_.back();
}

MenuItem& PopupMenu::addSeparator(std::string name) { return add(std::move(name), "-"); }

MenuItem* PopupMenu::find(std::string_view name) const {
    for (const auto& item : items_) {
        if (item->name == name) return item.get();
    }
    return nullptr;
}

void PopupMenu::popup(Point screen) {
    if (onPopup) app().handle(onPopup);
    if (MenuItem* picked = app().backend().trackPopup(*this, screen)) userPick(*picked);
}

void PopupMenu::userPick(MenuItem& item) {
    if (!item.visible || !item.enabled || item.isSeparator() || !item.onClick) return;
    // Copied so that the handler can change or remove its own item while running.
    const std::function<void()> handler = item.onClick;
    app().handle(handler);
}

}  // namespace veltrum::ui
