#pragma once
// TfrmMemo: the window of the timetable's general notes, the free text that
// the line file carries in its header.
//
// A small read-only text window that stays on top without blocking any other
// window. Each request makes a new, independent window; it lives until the
// user closes it, whoever asked for it, and is destroyed when it closes. A
// new one comes up one title bar's height down and right from the last one
// still open, so that it never hides exactly behind or over it.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmMemo : public QDialog {
    Q_OBJECT

public:
    // The most characters the notes take; a longer text is cut there.
    static constexpr int kMaxLength = 1024;

    // A window without an owner belongs to the application: it is destroyed
    // when it closes, at the latest when the program ends.
    explicit TfrmMemo(const QString& text, QWidget* owner = nullptr);

    // Puts the notes into Memo: cut to the length limit, with each "\r\n",
    // "\n" or lone "\r" shown as one line break.
    void SetText(const QString& text);

    void setVisible(bool visible) override;

private:
    void BitBtn1Click();

    QPlainTextEdit* Memo = nullptr;
    QPushButton* BitBtn1 = nullptr;
    bool m_placed = false;  // the first show has placed the window
};
