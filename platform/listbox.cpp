#include "platform/listbox.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "platform/entrypainter.h"
#include "platform/focusframe.h"
#include "platform/sorting.h"
#include "text/cp1250.h"

// Draws entries through the window's routine while the list is owner-drawn,
// and gives every entry the list's fixed height.
class ListBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(ListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_list->m_draw) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        // The canvas is prepared as the desktop prepares it for a list entry:
        // the list's font, and its text and background colours, or the
        // highlight colours for a selected entry. The routine overrides them.
        painter->save();
        painter->setFont(m_list->font());
        const QPalette& palette = m_list->palette();
        painter->setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
        painter->setBrush(selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
        m_list->m_draw(*painter, index.row(), option.rect, selected);
        painter->restore();
        // The focus shows on the current entry, as the platform's own lists show it.
        if (option.state.testFlag(QStyle::State_HasFocus) && m_list->hasFocus())
            DrawFocusFrame(*painter, option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_list->m_itemHeight);
        return size;
    }

private:
    ListBox* m_list;
};

// An entry of an owner-drawn list: no text of its own; a screen reader asking
// for its text is answered by the list's routine.
class ListBox::SpokenEntry : public QListWidgetItem {
public:
    SpokenEntry(const ListBox* list, int row) : m_list(list), m_row(row) {}

    QVariant data(int role) const override
    {
        if (role == Qt::AccessibleTextRole && m_list->m_speak)
            return m_list->m_speak(m_row);
        return QListWidgetItem::data(role);
    }

private:
    const ListBox* m_list;
    int m_row;  // entries are only ever added at the end and cleared together
};

namespace {

// Below this many entries FindPrefix reads the list from the top.
constexpr int kPrefixIndexFrom = 512;

// A text as QString's caseless comparison sees it: every UTF-16 unit turned
// into the case folding of its character, a low surrogate after a high one
// standing for the pair's whole character. One text begins with another,
// ignoring case, exactly when its folded units begin with the other's.
std::u32string Folded(QStringView text)
{
    std::u32string folded;
    folded.reserve(static_cast<std::size_t>(text.size()));
    char16_t last = 0;
    for (const QChar c : text) {
        char32_t unit = c.unicode();
        if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
            unit = QChar::surrogateToUcs4(last, c.unicode());
        last = c.unicode();
        folded.push_back(QChar::toCaseFolded(unit));
    }
    return folded;
}

}  // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    QAbstractItemModel* items = model();
    connect(items, &QAbstractItemModel::rowsInserted, this, &ListBox::DropPrefixIndex);
    connect(items, &QAbstractItemModel::rowsRemoved, this, &ListBox::DropPrefixIndex);
    connect(items, &QAbstractItemModel::rowsMoved, this, &ListBox::DropPrefixIndex);
    connect(items, &QAbstractItemModel::dataChanged, this, &ListBox::DropPrefixIndex);
    connect(items, &QAbstractItemModel::layoutChanged, this, &ListBox::DropPrefixIndex);
    connect(items, &QAbstractItemModel::modelReset, this, &ListBox::DropPrefixIndex);
    // A list that is cleared and filled again starts at its first entry, whichever way it was scrolled.
    connect(items, &QAbstractItemModel::modelReset, this, [this] {
        m_keptInView = -1;
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    });
    setItemDelegate(new Delegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Only the user's own scrolling emits actionTriggered: it ends KeepInView.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, [this] { m_keptInView = -1; });
}

ListBox::~ListBox()
{
    // The entries go with the base class, after this class's members.
    disconnect(model(), nullptr, this, nullptr);
}

void ListBox::SetItemHeight(int pixels)
{
    m_itemHeight = pixels;
    UpdateGrid();
    doItemsLayout();
}

void ListBox::SetOwnerDraw(DrawItem draw)
{
    m_draw = std::move(draw);
    viewport()->update();
}

void ListBox::SetColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    UpdateGrid();
}

void ListBox::UpdateGrid()
{
    if (m_columns <= 0) {
        setWrapping(false);
        setFlow(QListView::TopToBottom);
        setGridSize(QSize());
        return;
    }
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    const int width = std::max(1, viewport()->width() / m_columns);
    setGridSize(QSize(width, m_itemHeight));
}

void ListBox::AddRawItems(const std::vector<std::string>& names, bool sorted)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names)
        texts.append(FromCp1250(name));
    std::vector<qsizetype> order;
    if (sorted) {
        order = CollatedOrder(texts);
    } else {
        order.resize(names.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<qsizetype>(i);
    }
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    for (const qsizetype i : order) {
        auto* item = new QListWidgetItem(texts[i]);
        item->setData(RawRole, RawBytes(names[static_cast<std::size_t>(i)]));
        addItem(item);
    }
    setUpdatesEnabled(updates);
    // A list of every stop is searched by the next click: its index is made with the list.
    if (count() >= kPrefixIndexFrom)
        BuildPrefixIndex();
}

void ListBox::AddEmptyItems(int n)
{
    // A caller that has suspended the updates itself keeps them suspended.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    const int first = count();
    for (int i = 0; i < n; ++i)
        addItem(new SpokenEntry(this, first + i));
    setUpdatesEnabled(updates);
}

void ListBox::Empty()
{
    if (count() == 0)
        return;
    clear();
    doItemsLayout();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

int ListBox::FindPrefix(const QString& prefix) const
{
    if (prefix.isEmpty() || count() < kPrefixIndexFrom) {
        for (int row = 0; row < count(); ++row)
            if (item(row)->text().startsWith(prefix, Qt::CaseInsensitive))
                return row;
        return -1;
    }
    if (!m_prefixIndexed)
        BuildPrefixIndex();
    // The texts that begin with the prefix lie together in folded order, from
    // the first one not below it; the answer is the topmost of them.
    const std::u32string key = Folded(prefix);
    auto it = std::lower_bound(m_prefixOrder.begin(), m_prefixOrder.end(), key, [this](int row, const auto& k) {
        return m_foldedTexts[static_cast<std::size_t>(row)] < k;
    });
    int first = -1;
    for (; it != m_prefixOrder.end(); ++it) {
        const std::u32string& text = m_foldedTexts[static_cast<std::size_t>(*it)];
        if (text.compare(0, key.size(), key) != 0)
            break;
        if (first < 0 || *it < first)
            first = *it;
    }
    return first;
}

void ListBox::DropPrefixIndex()
{
    m_prefixIndexed = false;
    m_foldedTexts.clear();
    m_prefixOrder.clear();
}

void ListBox::BuildPrefixIndex() const
{
    const int rows = count();
    m_foldedTexts.resize(static_cast<std::size_t>(rows));
    m_prefixOrder.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        m_foldedTexts[static_cast<std::size_t>(row)] = Folded(item(row)->text());
        m_prefixOrder[static_cast<std::size_t>(row)] = row;
    }
    std::sort(m_prefixOrder.begin(), m_prefixOrder.end(), [this](int a, int b) {
        return m_foldedTexts[static_cast<std::size_t>(a)] < m_foldedTexts[static_cast<std::size_t>(b)];
    });
    m_prefixIndexed = true;
}

int ListBox::SelectedRow() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::SelectRow(int row)
{
    const QSignalBlocker blocker(this);
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentItem(nullptr);
    } else {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(row));
    }
    viewport()->update();
}

void ListBox::KeepInView(int row)
{
    m_keptInView = row >= 0 && row < count() ? row : -1;
    if (m_keptInView >= 0)
        scrollToItem(item(m_keptInView));
}

void ListBox::updateGeometries()
{
    QListWidget::updateGeometries();
    if (m_keptInView >= 0 && m_keptInView < count())
        scrollToItem(item(m_keptInView));
}

int ListBox::RowAt(const QPoint& viewportPos) const
{
    const QListWidgetItem* found = itemAt(viewportPos);
    return found ? row(found) : -1;
}

void ListBox::SetHint(const QString& text)
{
    m_hint = text;
    ApplyHint();
}

void ListBox::SetShowHint(bool show)
{
    m_showHint = show;
    ApplyHint();
}

void ListBox::ApplyHint()
{
    // Qt asks the widget under the mouse, the viewport, for its tooltip.
    const QString shown = m_showHint ? m_hint : QString();
    setToolTip(shown);
    viewport()->setToolTip(shown);
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    // Only the left button picks an entry. A press below the last entry is on
    // no entry: it keeps the selection and does not click.
    if (event->button() != Qt::LeftButton || RowAt(event->position().toPoint()) < 0) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
    emit Click();
}

void ListBox::mouseMoveEvent(QMouseEvent* event)
{
    const int before = currentRow();
    QListWidget::mouseMoveEvent(event);
    // Dragging with the button down moves the selection, as a click does.
    if (event->buttons().testFlag(Qt::LeftButton) && currentRow() != before && SelectedRow() >= 0)
        emit Click();
    emit MouseMoved(event->position().toPoint());
    // A plain entry cut with "…" shows whole in the hint, unless the window
    // has a hint of its own for the list.
    if (!m_draw && (!m_showHint || m_hint.isEmpty())) {
        const int row = RowAt(event->position().toPoint());
        viewport()->setToolTip(row >= 0 && !TextFits(row) ? item(row)->text() : QString());
    }
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // With nothing selected a step picks the first entry, wherever the focus
    // left the current item; End still goes to the last.
    static constexpr Qt::Key kSteps[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp};
    if (SelectedRow() < 0 && count() > 0) {
        if (std::find(std::begin(kSteps), std::end(kSteps), event->key()) != std::end(kSteps))
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        else if (!currentIndex().isValid())
            selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
    }
    const int before = currentRow();
    const int selectedBefore = SelectedRow();
    QListWidget::keyPressEvent(event);
    if ((currentRow() != before || SelectedRow() != selectedBefore) && SelectedRow() >= 0)
        emit Click();
}

void ListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    // Without a current entry to show it on, the focus shows around the whole list.
    if (hasFocus() && !currentIndex().isValid()) {
        QPainter painter(viewport());
        DrawFocusFrame(painter, viewport()->rect());
    }
}

bool ListBox::TextFits(int row) const
{
    const QListWidgetItem* entry = item(row);
    if (!entry || m_draw)
        return true;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return EntryPainter(option, visualItemRect(entry), this, itemDelegate()).Fits(entry->text());
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    UpdateGrid();
}
