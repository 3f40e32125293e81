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

    // Tabs drawn by the window stand in the platform's frame: raised edges
    // round each, the active tab larger than the others (as high as the row
    // and wider by kRaise on each side, the others kRaise lower), so that the
    // shape tells the active tab whatever the colours of the palette and of
    // the tabs themselves.
    static constexpr int kRaise = 3;
    static constexpr int kEdge = 2;  // the width of the raised edges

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
        if (draw) {
            const int caption = fontMetrics().horizontalAdvance(tabText(index));
            size.setWidth(std::max(size.width(), caption + 40));
            // Every tab of the row stays in sight: where the row is too narrow
            // for them all, they share its width, down to what shows the caption.
            const int share = count() > 0 ? (width() - 2 * kRaise) / count() : 0;
            if (width() > 0 && size.width() > share)
                size.setWidth(std::max(share, caption + 2 * kEdge + 2 * kRaise + 4));
        }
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
            // The style marks the focus faintly; it shows as on the owner-drawn tabs.
            if (hasFocus() && currentIndex() >= 0) {
                QPainter painter(this);
                DrawFocusFrame(painter, tabRect(currentIndex()));
            }
            return;
        }
        QPainter painter(this);
        // The active tab last, over the edges of its neighbours.
        for (int i = 0; i < count(); ++i)
            if (i != currentIndex())
                PaintTab(painter, i, false);
        if (currentIndex() >= 0)
            PaintTab(painter, currentIndex(), true);
        // The focus shows on the current tab, as the platform's own tabs show it.
        if (hasFocus() && currentIndex() >= 0)
            DrawFocusFrame(painter, tabRect(currentIndex()).adjusted(2, 2, -2, -2));
    }

    // One tab: the window's drawing inside the raised edges.
    void PaintTab(QPainter& painter, int index, bool active)
    {
        QRect frame = tabRect(index);
        if (active)
            frame.adjust(-kRaise, 0, kRaise, 0);
        else
            frame.adjust(0, kRaise, 0, 0);
        frame &= rect();
        const QRect inside = frame.adjusted(kEdge, kEdge, -kEdge, 0);
        painter.save();
        painter.setFont(font());
        painter.setClipRect(inside);
        draw(painter, index, inside, active);
        painter.restore();
        DrawRaisedEdges(painter, frame);
    }

    // The platform's raised frame of a tab: light at the left and the top,
    // dark at the right, the upper corners cut; no edge at the bottom, where
    // the tab meets its page.
    static void DrawRaisedEdges(QPainter& painter, const QRect& r)
    {
        const QColor outerLight(255, 255, 255);
        const QColor innerLight(227, 227, 227);
        const QColor outerDark(0, 0, 0);
        const QColor innerDark(128, 128, 128);
        const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
        painter.save();
        painter.setPen(outerLight);
        painter.drawLine(l, t + 2, l, b);
        painter.drawPoint(l + 1, t + 1);
        painter.drawLine(l + 2, t, rt - 2, t);
        painter.setPen(innerLight);
        painter.drawLine(l + 1, t + 2, l + 1, b);
        painter.drawLine(l + 2, t + 1, rt - 2, t + 1);
        painter.setPen(outerDark);
        painter.drawPoint(rt - 1, t + 1);
        painter.drawLine(rt, t + 2, rt, b);
        painter.setPen(innerDark);
        painter.drawLine(rt - 1, t + 2, rt - 1, b);
        painter.restore();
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
