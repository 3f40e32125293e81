#pragma once
// A drop-down menu of thousands of items (the lines of a large city), as the
// desktop's menus behave: it scrolls in one column (the application's style
// asks that of every menu), and its items are not all placed again each time
// its window is resized. In a menu that scrolls, the places of the items do
// not depend on its height, and its width is that of its widest item.
//
// Its items can be made when it is first opened rather than at once: each
// item added costs more than the one before (Qt looks for it among those
// already there), some 130 ms for 20,000, which a window's start-up need
// not wait for.

#include <QMenu>
#include <functional>

class LongMenu : public QMenu {
    Q_OBJECT

public:
    using QMenu::QMenu;

    // `fill` makes the items when the menu is first about to show, or when
    // Fill is called, whichever comes first; once.
    void SetFill(std::function<void()> fill);
    // Makes the items now, when they are still to be made.
    void Fill();

    // Makes the menu's window and places its items, so that its first
    // showing costs what any later one does.
    void PlaceItems();

protected:
    bool event(QEvent* event) override;

private:
    std::function<void()> m_fill;  // makes the items; empty once they are made
};
