#pragma once
// A drop-down menu of thousands of items (the lines of a large city), as the
// desktop's menus behave: it scrolls in one column (the application's style
// asks that of every menu), its items are placed once, ahead of its first
// showing, and not all again each time its window is resized. In a menu
// that scrolls, the places of the items do not depend on its height, and
// its width is that of its widest item.

#include <QMenu>

class LongMenu : public QMenu {
    Q_OBJECT

public:
    using QMenu::QMenu;

    // Makes the menu's window and places its items, so that its first
    // showing costs what any later one does.
    void PlaceItems();

protected:
    bool event(QEvent* event) override;
};
