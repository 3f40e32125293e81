#pragma once
// The stop lists of the journey window: every stop of the stop list, or
// those that the words typed above the list find (planner/stopmatch.h).
//
// The list is a view over the rows that match, in the stop list's order,
// with entries of one height, so that showing the matches of a short query
// over a hundred thousand stops costs no more than showing a few.

#include <QListView>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "planner/stopmatch.h"

class NameListBox;
class QKeyEvent;

// The names of the stop list, in its order, with their index for matching;
// made once per window and shown by both of its lists. The names are copied
// at once; the index is made on a thread of its own (some tens of
// milliseconds for a hundred thousand stops, more than a frame), while the
// window comes up.
class StopPickNames {
public:
    explicit StopPickNames(const NameListBox& stops);
    // Waits for the index while it is being made.
    ~StopPickNames();
    StopPickNames(const StopPickNames&) = delete;
    StopPickNames& operator=(const StopPickNames&) = delete;

    int Count() const { return static_cast<int>(m_ends.size()); }
    std::string_view Raw(int row) const;
    // The index once made; null while it is being made.
    const StopMatcher* Matcher() const;

private:
    std::string m_joined;                                              // the Windows-1250 names one after another
    std::vector<std::uint32_t> m_ends;                                 // row -> its name's end in m_joined
    std::shared_future<std::shared_ptr<const StopMatcher>> m_matcher;  // made from the two above
};

class StopPickList : public QListView {
    Q_OBJECT

public:
    explicit StopPickList(QWidget* parent = nullptr);
    ~StopPickList() override;

    void SetNames(std::shared_ptr<const StopPickNames> names);
    // Shows the stops that the query finds (every stop for no words) and
    // makes the first of them current; while the index is being made, as
    // soon as it is there.
    void Filter(const QString& query);
    // Whether the list shows the answer to the last query (false while it waits for the index).
    bool Answered() const { return !m_waiting; }
    // The rows shown, as rows of the stop list.
    const std::vector<int>& Shown() const;
    // The current entry's name (Windows-1250 bytes), empty for none.
    std::string_view CurrentRaw() const;
    QString CurrentText() const;
    // Makes the entry of that name current; false when it is not shown.
    bool SetCurrentRaw(std::string_view raw);
    // A key typed in the list's search field that moves through the list
    // (Up, Down, Page Up, Page Down); true when the list took it.
    bool TakeMoveKey(QKeyEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Model;
    Model* m_model;
    QString m_query;         // the last query
    bool m_waiting = false;  // it waits for the index
};
