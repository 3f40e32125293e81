#pragma once
// The help window: the compiled help pages in a browser of rich text, with
// links between the pages, back and forward, and the page's title as the
// caption. It belongs to no other window, blocks none, and is not blocked by
// the box or dialog that asked for it.

#include <QPoint>
#include <QUrl>
#include <QWidget>
#include <optional>

class QTextBrowser;
class QToolButton;

class TfrmPomoc : public QWidget {
    Q_OBJECT

public:
    TfrmPomoc();

    // Opens the page at its anchor and brings the window up in front. With
    // a modal window up (the start-up box, the print window), the help
    // window becomes its companion, so that it takes the mouse and the keys
    // while the modal window waits for its answer; so it does for a window
    // that stays on top, so as not to come up behind it.
    void ShowPage(const QUrl& page);

    QTextBrowser* Browser() const { return tbStrona; }

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateForm();
    std::optional<QPoint> FollowModal();  // the place to keep when shown anew
    // The modal window, or the window staying on top, that the help follows; none for a plain window.
    QWidget* Asker() const;
    // Moves the window that is not shown yet beside the asker, on the side
    // with the most room, made smaller where the side is narrower than the window.
    void PlaceBeside(const QWidget* asker);
    void UpdateCaption();

    QToolButton* sbWstecz = nullptr;   // back
    QToolButton* sbDalej = nullptr;    // forward
    QToolButton* sbSpis = nullptr;     // the contents page
    QTextBrowser* tbStrona = nullptr;  // the page
};
