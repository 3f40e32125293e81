#pragma once
// A list box of names that can hold every stop of the largest city: a model
// over one vector of Windows-1250 names instead of an item per entry. It
// behaves as ListBox does for the user:
// - Click() is emitted when the user picks an entry with the mouse or moves
//   the selection with the keyboard, never when the program selects;
// - the prefix find from the top without regard to case, answered from an
//   index of the names, and type-ahead answered from the same index;
// - a fixed item height.
// Several lists may show the same names (SetNamesOf): they share the vector.

#include <QListView>
#include <memory>
#include <string>
#include <vector>

class NameListBox : public QListView {
    Q_OBJECT

public:
    // The raw Windows-1250 bytes of an entry, as a QByteArray.
    static constexpr int RawRole = Qt::UserRole + 1;

    explicit NameListBox(QWidget* parent = nullptr);
    ~NameListBox() override;

    void SetItemHeight(int pixels);
    int ItemHeight() const { return m_itemHeight; }

    // Replaces the entries by the names, sorted by the name collator when asked.
    void SetNames(std::vector<std::string> names, bool sorted);
    // Shows the names of another list, in its order, sharing them.
    void SetNamesOf(const NameListBox& other);

    int count() const;
    // The text of a row as shown, and its Windows-1250 bytes.
    QString Text(int row) const;
    const std::string& Raw(int row) const;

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

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Names;
    class Model;
    class Delegate;

    Model* m_model;
    int m_itemHeight = 13;
    QString m_typed;       // the letters typed so far in this type-ahead
    qint64 m_typedAt = 0;  // when the last of them was typed (ms since the epoch)
};
