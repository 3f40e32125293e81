#pragma once
// A tab control: a row of tabs above a page that holds the control's contents.
// Change() is emitted only when the user picks a tab; selecting, adding or
// removing tabs from the program emits nothing. The tabs may be drawn by a
// routine of the window.

#include <QWidget>
#include <functional>

class QFrame;
class QTabBar;

class TabControl : public QWidget {
    Q_OBJECT

public:
    using DrawTab = std::function<void(QPainter& painter, int index, const QRect& rect, bool active)>;

    explicit TabControl(QWidget* parent = nullptr);

    // The area under the tabs, where the control's contents are placed.
    QWidget* Page() const;
    QTabBar* TabBar() const;

    int AddTab(const QString& caption);
    void ClearTabs();
    int Count() const;
    QString TabText(int index) const;
    int CurrentIndex() const;
    // Selects a tab without emitting Change.
    void SetCurrentIndex(int index);

    void SetDrawTab(DrawTab draw);
    void SetTabHeight(int pixels);

signals:
    void Change();

private:
    class Bar;

    Bar* m_bar = nullptr;
    QFrame* m_page = nullptr;
    bool m_programChange = false;  // true while the program itself changes the tabs
};
