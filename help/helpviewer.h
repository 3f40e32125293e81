#pragma once
// The program's help viewer: while it lives, every help request of the
// windows (Desktop::DisplayHelpTopic) opens its topic in the one help window,
// which is made on the first request and reused after it.

#include <QString>
#include <memory>

class TfrmPomoc;

class HelpViewer {
public:
    HelpViewer();   // registers itself with the platform
    ~HelpViewer();  // unregisters and closes the help window
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // Opens the topic; a topic without a compiled page opens the contents.
    void ShowTopic(const QString& topic);

    // Runs the event loop while the help window is open (at once when it is
    // not): the program that ends after a failed start lets the reader
    // finish the page first.
    void WaitUntilClosed();

    // The help window once a topic has been shown; none before.
    TfrmPomoc* Window() const { return m_window.get(); }

private:
    std::unique_ptr<TfrmPomoc> m_window;
};
