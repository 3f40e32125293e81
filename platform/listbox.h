#pragma once
// A list box as the program's windows use it:
// - Click() is emitted when the user picks an entry with the mouse or moves
//   the selection with the keyboard, never when the program selects;
// - an owner-drawn mode in which a routine of the window draws each entry at
//   a fixed item height;
// - several columns filled top to bottom (0 columns: one column);
// - the prefix find of a sorted list (from the top, without regard to case);
// - a hint text of its own that the window may change as the mouse moves;
// - for the entries of an owner-drawn list, which have no text of their own,
//   a routine of the window that says what an entry shows, in words, to a
//   screen reader (asked only when one reads the list).

#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

class ListBox : public QListWidget {
    Q_OBJECT

public:
    // An item that stands for a record keeps the record's raw text here.
    static constexpr int RawRole = Qt::UserRole + 1;

    using DrawItem = std::function<void(QPainter& painter, int index, const QRect& rect, bool selected)>;
    using SpeakItem = std::function<QString(int index)>;

    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    void SetItemHeight(int pixels);
    int ItemHeight() const { return m_itemHeight; }

    // Owner-drawn while a routine is set; a plain list of texts otherwise.
    void SetOwnerDraw(DrawItem draw);
    bool OwnerDrawn() const { return static_cast<bool>(m_draw); }

    // What a screen reader says for an entry added by AddEmptyItems.
    void SetSpeakItem(SpeakItem speak) { m_speak = std::move(speak); }

    void SetColumns(int columns);
    int Columns() const { return m_columns; }

    // Adds Windows-1250 names, each keeping its bytes in RawRole; sorted by
    // the name collator when asked.
    void AddRawItems(const std::vector<std::string>& names, bool sorted);
    // Adds n empty entries, for an owner-drawn list.
    void AddEmptyItems(int n);
    // Removes every entry and lays the empty list out at once, so that its
    // scroll bars are gone by the next paint instead of being painted once
    // more and hidden by the layout after it. An empty list is left as it is.
    void Empty();

    // First row, from the top, whose text begins with the prefix (ignoring
    // case); -1 if none. A long list answers from an index of its texts, kept
    // until its entries change, so that the answer costs the same for every
    // length of list.
    int FindPrefix(const QString& prefix) const;
    int SelectedRow() const;
    // Selects a row (-1: none) without emitting Click.
    void SelectRow(int row);
    // Scrolls the entry into view and keeps it there through the layouts that
    // follow (a scroll bar coming up moves the entries into other columns),
    // until the list is cleared or the user scrolls it.
    void KeepInView(int row);
    // Whether a plain entry's text is shown whole, not cut with "…" (an
    // owner-drawn entry draws what it draws).
    bool TextFits(int row) const;
    // The row of an existing entry at a viewport position; -1 below the last.
    int RowAt(const QPoint& viewportPos) const;

    QString Hint() const { return m_hint; }
    void SetHint(const QString& text);
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show);

signals:
    void Click();
    void MouseMoved(const QPoint& viewportPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;

private:
    class Delegate;
    friend class Delegate;
    class SpokenEntry;
    friend class SpokenEntry;

    void UpdateGrid();
    void ApplyHint();
    void DropPrefixIndex();
    void BuildPrefixIndex() const;

    int m_itemHeight = 13;
    int m_columns = 0;
    DrawItem m_draw;
    SpeakItem m_speak;
    QString m_hint;
    bool m_showHint = true;
    // The prefix index of a long list, built on demand and dropped when any entry changes.
    int m_keptInView = -1;  // the row KeepInView holds in view; -1 for none
    mutable bool m_prefixIndexed = false;
    mutable std::vector<std::u32string> m_foldedTexts;  // row -> its text folded as a caseless compare folds it
    mutable std::vector<int> m_prefixOrder;             // the rows in the order of their folded texts
};
