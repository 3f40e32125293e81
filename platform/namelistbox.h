#pragma once
// A list box of names that can hold every stop of the largest city: a model
// over one buffer of Windows-1250 names instead of an item per entry. It
// behaves as ListBox does for the user:
// - Click() is emitted when the user picks an entry with the mouse or moves
//   the selection with the keyboard, never when the program selects;
// - the prefix find from the top without regard to case, answered from an
//   index of the names, and type-ahead answered from the same index;
// - a fixed item height;
// - the keys, the scrolling and the mouse of the item views' own list.
// Every entry has the same height and the list's width, so that an entry's
// place is reckoned from its row: showing a hundred thousand names costs no
// more than showing ten (the item views' list places every entry in turn
// each time it is given names).
// Several lists may show the same names (SetNamesOf): they share the buffer.

#include <QListView>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The entries of a NameListBox: the names in list order and their index for
// the prefix find. Made on any thread, shown by any number of lists.
class NameList;

class NameListBox : public QListView {
    Q_OBJECT

public:
    // The raw Windows-1250 bytes of an entry, as a QByteArray.
    static constexpr int RawRole = Qt::UserRole + 1;

    explicit NameListBox(QWidget* parent = nullptr);
    ~NameListBox() override;

    void SetItemHeight(int pixels);
    int ItemHeight() const { return m_itemHeight; }

    // The entries of the names, sorted by the name collator when asked. Any
    // thread may make them: for every stop of a large city the sort takes
    // tens of milliseconds, which can be spent while the window is made.
    static std::shared_ptr<const NameList> MakeNames(const std::vector<std::string>& names, bool sorted);
    // The same for names given one after another: name i is
    // joined[ends[i - 1], ends[i]) (from 0 for the first).
    static std::shared_ptr<const NameList> MakeNames(std::string joined, std::vector<std::uint32_t> ends, bool sorted);
    // Replaces the entries.
    void SetNames(std::shared_ptr<const NameList> names);
    // Replaces the entries by the names, sorted by the name collator when asked.
    void SetNames(const std::vector<std::string>& names, bool sorted);
    // Shows the names of another list, in its order, sharing them.
    void SetNamesOf(const NameListBox& other);

    int count() const;
    // Whether the row's text is shown whole, not cut with "…".
    bool TextFits(int row) const;
    // The text of a row as shown, and its Windows-1250 bytes.
    QString Text(int row) const;
    std::string_view Raw(int row) const;

    // First row, from the top, whose text begins with the prefix (ignoring
    // case); -1 if none.
    int FindPrefix(const QString& prefix) const;
    int SelectedRow() const;
    // Selects a row (-1: none) without emitting Click.
    void SelectRow(int row);
    int currentRow() const;
    // Makes the row current and selected, as the keyboard would, without Click.
    void setCurrentRow(int row);
    // The row of an existing entry at a viewport position; -1 below the last.
    int RowAt(const QPoint& viewportPos) const;

    // Type-ahead: the typed letters find the next entry that begins with them.
    void keyboardSearch(const QString& search) override;

    // Places reckoned from the row, in the item views' own list's manner.
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void verticalScrollbarValueChanged(int value) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    // The item views' list tells a screen reader of the current and the
    // selected entry by the place its own layout gave them, which this list
    // does not make: these tell it by the row.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    class Model;

    // An entry's height, never below a pixel.
    int RowHeight() const;
    // The entries wholly in view, at least one.
    int RowsInView() const;
    // The first and last entries that the viewport's rows top to bottom
    // cross; first > last when none.
    std::pair<int, int> RowsAcross(int top, int bottom) const;

    Model* m_model;
    int m_itemHeight = 13;
    int m_hoverRow = -1;   // the entry under the mouse, -1 when none
    QString m_typed;       // the letters typed so far in this type-ahead
    qint64 m_typedAt = 0;  // when the last of them was typed (ms since the epoch)
};
