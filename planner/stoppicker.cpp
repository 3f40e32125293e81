#include "planner/stoppicker.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <chrono>
#include <numeric>

#include "platform/focusframe.h"
#include "platform/namelistbox.h"
#include "text/cp1250.h"

namespace {
// How often a list waiting for the index looks whether it is there.
constexpr int kIndexWaitMs = 10;
}  // namespace

StopPickNames::StopPickNames(const NameListBox& stops)
{
    m_ends.reserve(static_cast<std::size_t>(stops.count()));
    for (int row = 0; row < stops.count(); ++row) {
        m_joined += stops.Raw(row);
        m_ends.push_back(static_cast<std::uint32_t>(m_joined.size()));
    }
    // The names are not changed after this, so the thread may read them.
    m_matcher = std::async(std::launch::async, [this] {
                    return std::make_shared<const StopMatcher>(m_joined, m_ends);
                }).share();
}

StopPickNames::~StopPickNames()
{
    if (m_matcher.valid())
        m_matcher.wait();
}

const StopMatcher* StopPickNames::Matcher() const
{
    if (m_matcher.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    return m_matcher.get().get();
}

std::string_view StopPickNames::Raw(int row) const
{
    const std::uint32_t start = row == 0 ? 0 : m_ends[static_cast<std::size_t>(row) - 1];
    return std::string_view(m_joined).substr(start, m_ends[static_cast<std::size_t>(row)] - start);
}

// The matching rows; an entry's text is its stop's name, which is also what
// a screen reader says of it.
class StopPickList::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Every stop is shown; the index is not needed for that.
    void SetNames(std::shared_ptr<const StopPickNames> names)
    {
        beginResetModel();
        m_names = std::move(names);
        m_rows.resize(m_names ? static_cast<std::size_t>(m_names->Count()) : 0);
        std::iota(m_rows.begin(), m_rows.end(), 0);
        endResetModel();
    }

    // False, changing nothing, while the index is being made.
    bool Filter(const QString& query)
    {
        const StopMatcher* matcher = m_names ? m_names->Matcher() : nullptr;
        if (m_names && !matcher)
            return false;
        beginResetModel();
        if (matcher)
            matcher->Match(query, m_rows);
        endResetModel();
        return true;
    }

    const std::vector<int>& Rows() const { return m_rows; }
    std::string_view Raw(int shown) const { return m_names->Raw(m_rows[static_cast<std::size_t>(shown)]); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return FromCp1250(Raw(index.row()));
        return {};
    }

private:
    std::shared_ptr<const StopPickNames> m_names;
    std::vector<int> m_rows;  // entry -> row of the stop list
};

StopPickList::StopPickList(QWidget* parent) : QListView(parent), m_model(new Model(this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

StopPickList::~StopPickList() = default;

void StopPickList::SetNames(std::shared_ptr<const StopPickNames> names)
{
    m_model->SetNames(std::move(names));
}

void StopPickList::Filter(const QString& query)
{
    m_query = query;
    if (!m_model->Filter(query)) {
        if (!m_waiting)
            QTimer::singleShot(kIndexWaitMs, this, [this] {
                m_waiting = false;
                Filter(m_query);
            });
        m_waiting = true;
        return;
    }
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
}

const std::vector<int>& StopPickList::Shown() const
{
    return m_model->Rows();
}

std::string_view StopPickList::CurrentRaw() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.row() >= m_model->rowCount())
        return {};
    return m_model->Raw(current.row());
}

QString StopPickList::CurrentText() const
{
    return FromCp1250(CurrentRaw());
}

bool StopPickList::SetCurrentRaw(std::string_view raw)
{
    for (int shown = 0; shown < m_model->rowCount(); ++shown)
        if (m_model->Raw(shown) == raw) {
            setCurrentIndex(m_model->index(shown, 0));
            scrollTo(currentIndex());
            return true;
        }
    return false;
}

bool StopPickList::TakeMoveKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: keyPressEvent(event); return true;
    default: return false;
    }
}

void StopPickList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // The current entry of the focused list is framed as in the other lists,
    // so that the focus shows on any colour of the selection.
    if (hasFocus() && currentIndex().isValid()) {
        QPainter painter(viewport());
        DrawFocusFrame(painter, visualRect(currentIndex()));
    }
}
