#include "platform/namelistbox.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <future>
#include <numeric>
#include <thread>

#include "platform/entrypainter.h"
#include "platform/sorting.h"
#include "text/cp1250.h"
#include "timetable/processors.h"

namespace {

// From this many names on, the prefix index is made on a processor of its
// own while the window goes on starting, rather than on the first prefix
// find: for every stop of a large city it takes tens of milliseconds.
constexpr int kIndexAsideFrom = 2000;

// The rows of a sorted list that are ordered before the rest: more than a
// list shows on any screen, so that the first paint needs no more.
constexpr std::size_t kFirstRows = 256;

}  // namespace

// The names in list order, and the rows in the order of their texts compared
// without regard to case, in which the texts that begin with one prefix lie
// together.
class NameList {
public:
    // Name i is joined[ends[i - 1], ends[i]) (from 0 for the first).
    NameList(std::string joined, std::vector<std::uint32_t> ends, bool sorted)
        : m_joined(std::move(joined)), m_ends(std::move(ends))
    {
        if (sorted) {
            // One collation pass: a key made once for every name. The first
            // rows, which the list shows first, are ordered at once, the
            // whole order meanwhile.
            std::vector<std::string_view> names;
            names.reserve(m_ends.size());
            for (std::size_t i = 0; i < m_ends.size(); ++i)
                names.push_back(nameAt(i));
            CollatedSteps steps = CollatedOrderOfCp1250InSteps(std::move(names), kFirstRows);
            m_first = std::move(steps.first);
            m_rows = std::move(steps.all);
        } else {
            m_first.resize(m_ends.size());
            std::iota(m_first.begin(), m_first.end(), 0);
            std::promise<std::vector<int>> rows;
            rows.set_value(m_first);
            m_rows = rows.get_future().share();
        }
        const bool aside = Count() >= kIndexAsideFrom && UsableProcessors() >= 2;
        m_byText = std::async(aside ? std::launch::async : std::launch::deferred, [this, rows = m_rows] {
                       return MakeIndex(rows.get());
                   }).share();
    }
    NameList(const NameList&) = delete;
    NameList& operator=(const NameList&) = delete;

    int Count() const { return static_cast<int>(m_ends.size()); }
    // A row past the first ones waits for the whole order.
    std::string_view Raw(int row) const
    {
        const auto at = static_cast<std::size_t>(row);
        return nameAt(static_cast<std::size_t>(at < m_first.size() ? m_first[at] : m_rows.get()[at]));
    }
    QString Text(int row) const { return FromCp1250(Raw(row)); }

    // The topmost row at or after `from` whose text begins with the prefix,
    // else the topmost row before it; -1 when none does.
    int FindPrefixFrom(const QString& prefix, int from) const
    {
        if (prefix.isEmpty())
            return Count() > 0 ? std::clamp(from, 0, Count() - 1) : -1;
        const std::vector<int>& byText = m_byText.get();
        // Only the prefix's length of each text takes part: a text that begins
        // with the prefix compares equal to it.
        const auto head = [this, &prefix](int row) {
            const QString text = Text(row);
            return QStringView(text).left(prefix.size()).compare(prefix, Qt::CaseInsensitive);
        };
        const auto first =
            std::partition_point(byText.begin(), byText.end(), [&head](int row) { return head(row) < 0; });
        const auto last = std::partition_point(first, byText.end(), [&head](int row) { return head(row) == 0; });
        int atOrAfter = -1;
        int before = -1;
        for (auto it = first; it != last; ++it) {
            if (*it >= from) {
                if (atOrAfter < 0 || *it < atOrAfter)
                    atOrAfter = *it;
            } else if (before < 0 || *it < before) {
                before = *it;
            }
        }
        return atOrAfter >= 0 ? atOrAfter : before;
    }

private:
    std::string_view nameAt(std::size_t i) const
    {
        const std::uint32_t start = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_joined).substr(start, m_ends[i] - start);
    }

    std::vector<int> MakeIndex(const std::vector<int>& rows) const
    {
        std::vector<std::string_view> names;
        names.reserve(rows.size());
        for (const int name : rows)
            names.push_back(nameAt(static_cast<std::size_t>(name)));
        return CaselessOrderOfCp1250(names);
    }

    std::string m_joined;               // the Windows-1250 names one after another
    std::vector<std::uint32_t> m_ends;  // name -> its end in m_joined
    std::vector<int> m_first;           // the first rows -> their names, made at once
    // Row -> name, every row; made meanwhile when m_first is not all.
    // Declared after the names, so that it is destroyed first, which waits
    // for a making still under way.
    std::shared_future<std::vector<int>> m_rows;
    // Rows in the caseless order of their texts; declared after the names,
    // so that it is destroyed first, which waits for a making still under way.
    std::shared_future<std::vector<int>> m_byText;
};

class NameListBox::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void Set(std::shared_ptr<const NameList> names)
    {
        beginResetModel();
        m_names = std::move(names);
        endResetModel();
    }
    const std::shared_ptr<const NameList>& Get() const { return m_names; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || !m_names ? 0 : m_names->Count();
    }

    // Answered without the two further calls that the base class's check
    // makes: the list asks for an index of every entry it paints.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override
    {
        return column == 0 && row >= 0 && !parent.isValid() && m_names && row < m_names->Count() ? createIndex(row, 0)
                                                                                                 : QModelIndex();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !m_names || index.row() >= m_names->Count())
            return {};
        if (role == Qt::DisplayRole)
            return m_names->Text(index.row());
        if (role == RawRole)
            return RawBytes(m_names->Raw(index.row()));
        return {};
    }

private:
    std::shared_ptr<const NameList> m_names;
};

NameListBox::NameListBox(QWidget* parent) : QListView(parent), m_model(new Model(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    // A list box scrolls by whole entries.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

NameListBox::~NameListBox() = default;

void NameListBox::SetItemHeight(int pixels)
{
    m_itemHeight = pixels;
    doItemsLayout();
}

std::shared_ptr<const NameList> NameListBox::MakeNames(std::string joined, std::vector<std::uint32_t> ends, bool sorted)
{
    return std::make_shared<const NameList>(std::move(joined), std::move(ends), sorted);
}

std::shared_ptr<const NameList> NameListBox::MakeNames(const std::vector<std::string>& names, bool sorted)
{
    std::string joined;
    std::vector<std::uint32_t> ends;
    ends.reserve(names.size());
    for (const std::string& name : names) {
        joined += name;
        ends.push_back(static_cast<std::uint32_t>(joined.size()));
    }
    return MakeNames(std::move(joined), std::move(ends), sorted);
}

void NameListBox::SetNames(std::shared_ptr<const NameList> names)
{
    m_model->Set(std::move(names));
}

void NameListBox::SetNames(const std::vector<std::string>& names, bool sorted)
{
    SetNames(MakeNames(names, sorted));
}

void NameListBox::SetNamesOf(const NameListBox& other)
{
    m_model->Set(other.m_model->Get());
}

int NameListBox::count() const
{
    return m_model->rowCount();
}

QString NameListBox::Text(int row) const
{
    return m_model->Get()->Text(row);
}

std::string_view NameListBox::Raw(int row) const
{
    return m_model->Get()->Raw(row);
}

int NameListBox::FindPrefix(const QString& prefix) const
{
    return count() == 0 ? -1 : m_model->Get()->FindPrefixFrom(prefix, 0);
}

int NameListBox::SelectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void NameListBox::SelectRow(int row)
{
    const QSignalBlocker blocker(this);
    if (row < 0 || row >= count()) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex index = m_model->index(row);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    viewport()->update();
}

int NameListBox::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void NameListBox::setCurrentRow(int row)
{
    setCurrentIndex(row < 0 ? QModelIndex() : m_model->index(row));
}

int NameListBox::RowAt(const QPoint& viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

void NameListBox::keyboardSearch(const QString& search)
{
    // The rules of the item views' own type-ahead, with its matching (from
    // the start row on, wrapping, a prefix without regard to case) answered
    // from the index instead of a look at every entry.
    const int rows = count();
    if (rows == 0)
        return;
    const bool currentValid = currentIndex().isValid();
    int start = currentValid ? currentIndex().row() : 0;
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.elapsed();
    const bool fresh = search.isEmpty() || m_typedAt == 0 || now - m_typedAt > QApplication::keyboardInputInterval();
    m_typedAt = std::max<qint64>(now, 1);
    bool skipRow = false;
    if (fresh) {
        m_typed = search;
        skipRow = currentValid;
    } else {
        m_typed += search;
    }
    // The same key again and again ("aaa") steps to the next entry.
    if (m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size())
        skipRow = true;
    if (skipRow)
        start = start < rows - 1 ? start + 1 : 0;
    const int found = m_model->Get()->FindPrefixFrom(m_typed, start);
    if (found >= 0)
        setCurrentIndex(m_model->index(found));
}

void NameListBox::mousePressEvent(QMouseEvent* event)
{
    // Only the left button picks an entry. A press below the last entry is on
    // no entry: it keeps the selection and does not click.
    if (event->button() != Qt::LeftButton || RowAt(event->position().toPoint()) < 0) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
    emit Click();
}

void NameListBox::mouseMoveEvent(QMouseEvent* event)
{
    // A name cut with "…" shows whole in the hint.
    const int under = RowAt(event->position().toPoint());
    viewport()->setToolTip(under >= 0 && !TextFits(under) ? Text(under) : QString());
    const int before = currentRow();
    QListView::mouseMoveEvent(event);
    // Dragging with the button down moves the selection, as a click does.
    if (event->buttons().testFlag(Qt::LeftButton) && currentRow() != before && SelectedRow() >= 0)
        emit Click();
}

void NameListBox::keyPressEvent(QKeyEvent* event)
{
    // With nothing selected a step picks the first entry, wherever the focus
    // left the current item; End still goes to the last.
    static constexpr Qt::Key kSteps[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp};
    if (SelectedRow() < 0 && count() > 0) {
        if (std::find(std::begin(kSteps), std::end(kSteps), event->key()) != std::end(kSteps))
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        else if (!currentIndex().isValid())
            selectionModel()->setCurrentIndex(m_model->index(0), QItemSelectionModel::NoUpdate);
    }
    const int before = currentRow();
    const int selectedBefore = SelectedRow();
    QListView::keyPressEvent(event);
    if ((currentRow() != before || SelectedRow() != selectedBefore) && SelectedRow() >= 0)
        emit Click();
}

void NameListBox::verticalScrollbarValueChanged(int value)
{
    // The item views look where the mouse is at every scroll, to follow the
    // entry under it: a round trip to the display server each time a letter
    // moves the list. Only a mouse over the entries can be on one.
    if (viewport()->underMouse())
        QListView::verticalScrollbarValueChanged(value);
}

bool NameListBox::TextFits(int row) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return EntryPainter(option, visualRect(m_model->index(row)), this, itemDelegate()).Fits(Text(row));
}

bool NameListBox::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        const int row = RowAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        if (row != m_hoverRow) {
            viewport()->update(visualRect(m_model->index(m_hoverRow)));
            viewport()->update(visualRect(m_model->index(row)));
            m_hoverRow = row;
        }
        break;
    }
    case QEvent::HoverLeave:
    case QEvent::Leave:
        viewport()->update(visualRect(m_model->index(m_hoverRow)));
        m_hoverRow = -1;
        break;
    default: break;
    }
    return QListView::viewportEvent(event);
}

// The places of the entries. Row r lies at r entry heights from the top of
// the list, as wide as the list: the item views' list gives entries of one
// size the same places, after a pass over all of them.

int NameListBox::RowHeight() const
{
    return std::max(1, m_itemHeight);
}

int NameListBox::RowsInView() const
{
    return std::max(1, viewport()->height() / RowHeight());
}

std::pair<int, int> NameListBox::RowsAcross(int top, int bottom) const
{
    const int offset = verticalOffset();
    if (count() == 0 || bottom + offset < 0)
        return {0, -1};
    return {std::max(0, top + offset) / RowHeight(), std::min(count() - 1, (bottom + offset) / RowHeight())};
}

int NameListBox::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int NameListBox::verticalOffset() const
{
    return verticalScrollBar()->value() * RowHeight();
}

QRect NameListBox::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != m_model || index.row() >= count())
        return {};
    return {-horizontalOffset(), index.row() * RowHeight() - verticalOffset(), viewport()->width(), RowHeight()};
}

QModelIndex NameListBox::indexAt(const QPoint& point) const
{
    const int y = point.y() + verticalOffset();
    if (y < 0)
        return {};
    return m_model->index(y / RowHeight());
}

void NameListBox::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A list not shown yet has no height to place the entry by: the item
    // views bring the current entry into view when the list is shown.
    if (!index.isValid() || index.model() != m_model || index.row() >= count() || !isVisible())
        return;
    // The scroll bar's range must be that of the names now shown.
    executeDelayedItemsLayout();
    const int row = index.row();
    const int inView = RowsInView();
    int top = verticalScrollBar()->value();  // the entry at the top
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            top = row;
        else if (row >= top + inView)
            top = row - inView + 1;
        break;
    case PositionAtTop: top = row; break;
    case PositionAtBottom: top = row - inView + 1; break;
    case PositionAtCenter: top = row - (inView - 1) / 2; break;
    }
    verticalScrollBar()->setValue(top);
}

void NameListBox::doItemsLayout()
{
    // Nothing to place: the scroll bars and a repaint are all there is.
    QAbstractItemView::doItemsLayout();
}

void NameListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void NameListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (QAccessible::isActive()) {
        for (const auto& [indexes, kind] : {std::pair{selected.indexes(), QAccessible::SelectionAdd},
                                            std::pair{deselected.indexes(), QAccessible::SelectionRemove}}) {
            if (indexes.isEmpty())
                continue;
            QAccessibleEvent event(this, kind);
            event.setChild(indexes.first().row());
            QAccessible::updateAccessibility(&event);
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

void NameListBox::updateGeometries()
{
    // The scroll bar counts entries: the last stops at the bottom.
    QScrollBar* bar = verticalScrollBar();
    const int inView = RowsInView();
    bar->setRange(0, std::max(0, count() - inView));
    bar->setPageStep(inView);
    bar->setSingleStep(1);
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

void NameListBox::scrollContentsBy(int dx, int dy)
{
    // The scroll bar counts entries; the viewport moves by pixels.
    QAbstractItemView::scrollContentsBy(dx, dy * RowHeight());
}

QModelIndex NameListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int rows = count();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    // Any step from no entry goes to the first.
    if (!current.isValid())
        return m_model->index(0);
    // A page is the entries in view but one.
    const int page = std::max(1, RowsInView() - 1);
    int row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious: row -= 1; break;
    case MoveDown:
    case MoveNext: row += 1; break;
    case MovePageUp: row -= page; break;
    case MovePageDown: row += page; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    case MoveLeft:
    case MoveRight: break;
    }
    return m_model->index(std::clamp(row, 0, rows - 1));
}

void NameListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    QItemSelection selection;
    const QRect area = rect.normalized();
    const auto [first, last] = RowsAcross(area.top(), area.bottom());
    if (first <= last)
        selection.select(m_model->index(first), m_model->index(last));
    selectionModel()->select(selection, command);
}

QRegion NameListBox::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QItemSelectionRange& range : selection)
        if (range.isValid() && range.model() == m_model)
            region += (visualRect(range.topLeft()) | visualRect(range.bottomRight())).intersected(viewport()->rect());
    return region;
}

void NameListBox::paintEvent(QPaintEvent* event)
{
    if (count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const auto [first, last] = RowsAcross(event->rect().top(), event->rect().bottom());
    if (first > last)
        return;
    const EntryPainter entries(option, visualRect(m_model->index(first)), this, itemDelegate());
    QPainter painter(viewport());
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_model->index(row);
        option.rect = visualRect(index);
        option.state = state;
        option.state.setFlag(QStyle::State_Selected, selectionModel()->isSelected(index));
        option.state.setFlag(QStyle::State_HasFocus, focus && row == current.row());
        option.state.setFlag(QStyle::State_MouseOver, row == m_hoverRow);
        entries.Paint(painter, option, index, Text(row));
    }
}
