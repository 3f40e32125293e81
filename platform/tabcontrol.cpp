#include "platform/tabcontrol.h"

#include <QFrame>
#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/focusframe.h"

// The tab row; draws its tabs through the window's routine when one is set.
class TabControl::Bar : public QTabBar {
public:
    explicit Bar(QWidget* parent) : QTabBar(parent)
    {
        setDrawBase(false);
        setExpanding(false);
        setUsesScrollButtons(true);
        setElideMode(Qt::ElideNone);
    }

    DrawTab draw;
    int tabHeight = 0;         // 0: the style's own height
    bool removingAll = false;  // true while every tab is being removed

    // Without tabs the row keeps the height of a tab, so that the page does not move up.
    QSize sizeHint() const override { return WithRowHeight(QTabBar::sizeHint()); }
    QSize minimumSizeHint() const override { return WithRowHeight(QTabBar::minimumSizeHint()); }

protected:
    QSize tabSizeHint(int index) const override
    {
        // Each removal lays out the tabs that are left, measuring every one;
        // when they all go, no layout but the last is ever shown.
        if (removingAll)
            return {};
        QSize size = QTabBar::tabSizeHint(index);
        if (tabHeight > 0)
            size.setHeight(tabHeight);
        if (draw)
            size.setWidth(std::max(size.width(), fontMetrics().horizontalAdvance(tabText(index)) + 40));
        return size;
    }

    QSize WithRowHeight(QSize size) const
    {
        if (count() == 0)
            size.setHeight(RowHeight());
        return size;
    }

    // The height of one tab: the fixed tab height, or the style's for a caption in this font.
    int RowHeight() const
    {
        if (tabHeight > 0)
            return tabHeight;
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = shape();
        option.text = QStringLiteral("A");
        const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
        const QSize content(fontMetrics().horizontalAdvance(option.text), fontMetrics().height() + vframe);
        return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, content, this).height();
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (!draw) {
            QTabBar::paintEvent(event);
            return;
        }
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            painter.save();
            painter.setFont(font());
            draw(painter, i, tabRect(i), i == currentIndex());
            painter.restore();
        }
        // The focus shows on the current tab, as the platform's own tabs show it.
        if (hasFocus() && currentIndex() >= 0)
            DrawFocusFrame(painter, tabRect(currentIndex()).adjusted(2, 2, -2, -2));
    }
};

TabControl::TabControl(QWidget* parent) : QWidget(parent)
{
    m_bar = new Bar(this);
    m_bar->setObjectName(QStringLiteral("tabs"));
    m_page = new QFrame(this);
    m_page->setObjectName(QStringLiteral("page"));
    m_page->setFrameShape(QFrame::StyledPanel);
    m_page->setFrameShadow(QFrame::Raised);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_page, 1);

    connect(m_bar, &QTabBar::currentChanged, this, [this] {
        if (!m_programChange)
            emit Change();
    });
}

QWidget* TabControl::Page() const
{
    return m_page;
}

QTabBar* TabControl::TabBar() const
{
    return m_bar;
}

int TabControl::AddTab(const QString& caption)
{
    m_programChange = true;
    const int index = m_bar->addTab(caption);
    m_programChange = false;
    return index;
}

void TabControl::ClearTabs()
{
    m_programChange = true;
    m_bar->removingAll = true;
    while (m_bar->count() > 0)
        m_bar->removeTab(m_bar->count() - 1);
    m_bar->removingAll = false;
    m_programChange = false;
}

int TabControl::Count() const
{
    return m_bar->count();
}

QString TabControl::TabText(int index) const
{
    return m_bar->tabText(index);
}

int TabControl::CurrentIndex() const
{
    return m_bar->currentIndex();
}

void TabControl::SetCurrentIndex(int index)
{
    m_programChange = true;
    m_bar->setCurrentIndex(index);
    m_programChange = false;
}

void TabControl::SetDrawTab(DrawTab draw)
{
    m_bar->draw = std::move(draw);
    m_bar->update();
}

void TabControl::SetTabHeight(int pixels)
{
    m_bar->tabHeight = pixels;
    m_bar->updateGeometry();
    m_bar->update();
}
