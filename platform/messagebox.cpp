/*
 * Builds a modal dialog from an icon, a text and a row of buttons, and turns the way it was closed
 * into an Answer. The constructor lays out the parts and CreateButtons connects the button
 * signals; Run then presets the answer for closing, blocks in exec() and returns what the click
 * handler stored. Help goes its own way: ShowHelp runs the callback, notes the visible top-level
 * windows that did not exist before it, and keeps them for the next press.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The picture of the box's kind, as the desktop's message boxes show it.
QLabel* IconLabel(QWidget* box, QMessageBox::Icon icon)
{
    auto* label = new QLabel(box);
    label->setObjectName(QStringLiteral("icon"));
    // Indexed by the value of QMessageBox::Icon, so the order must follow that enum: Warning is 2
    // and picks the third entry. Entry 0 only fills the place of NoIcon, which the test below
    // keeps out.
    const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxInformation,
                                              QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                              QStyle::SP_MessageBoxQuestion};
    const int index = static_cast<int>(icon);
    if (icon != QMessageBox::NoIcon && index >= 0 && index < 5) {
        const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
        label->setPixmap(box->style()->standardIcon(pixmaps[index], nullptr, box).pixmap(size, size));
    }
    label->setAlignment(Qt::AlignTop);
    return label;
}

}  // namespace

MessageBoxHelp::MessageBoxHelp(QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon,
                               Buttons buttons, int helpContext, std::function<void(int)> helpCallback)
    : QDialog(owner), m_icon(icon)
{
    setWindowTitle(caption);
    // Modal to its owner only, so that a help window brought up while it waits takes the user's input.
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);

    QLabel* iconLabel = IconLabel(this, icon);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("text"));
    // Markup characters in the text, such as "<" or "&", are shown as they are.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(false);
    CreateButtons(buttons, helpContext, std::move(helpCallback));

    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel);
    row->addSpacing(8);
    row->addWidget(m_text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_buttons);
    // The box takes the size its contents ask for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageBoxHelp::CreateButtons(Buttons buttons, int helpContext, std::function<void(int)> helpCallback)
{
    m_buttons = new QDialogButtonBox(this);
    m_buttons->setCenterButtons(true);
    QPushButton* defaultButton = nullptr;
    if (buttons == Buttons::Ok) {
        defaultButton = m_buttons->addButton(QDialogButtonBox::Ok);
        m_closeAnswer = Answer::Ok;
    } else {
        defaultButton = m_buttons->addButton(QDialogButtonBox::Yes);
        m_buttons->addButton(QDialogButtonBox::No);
        m_closeAnswer = Answer::No;
    }
    defaultButton->setDefault(true);
    // Help is never the button Enter presses, not even after a click on it,
    // and a click leaves the focus where it was.
    QPushButton* help = m_buttons->addButton(QDialogButtonBox::Help);
    help->setAutoDefault(false);
    help->setDefault(false);
    help->setFocusPolicy(Qt::TabFocus);

    // This signal comes for every button, Help included. Only the answering buttons end exec(),
    // through accept() or reject().
    connect(m_buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
        switch (m_buttons->standardButton(button)) {
        case QDialogButtonBox::Ok:
            m_answer = Answer::Ok;
            accept();
            break;
        case QDialogButtonBox::Yes:
            m_answer = Answer::Yes;
            accept();
            break;
        case QDialogButtonBox::No:
            m_answer = Answer::No;
            reject();
            break;
        default: break;  // Help: handled below, the box stays open
        }
    });
    connect(m_buttons, &QDialogButtonBox::helpRequested, this,
            [this, helpContext, helpCallback] { ShowHelp(helpContext, helpCallback); });
}

void MessageBoxHelp::ShowHelp(int helpContext, const std::function<void(int)>& helpCallback)
{
    // A window may have been destroyed, which nulls its pointer, or merely hidden. Both count as
    // gone, and once none is left the callback runs again.
    std::erase_if(m_helpWindows, [](const QPointer<QWidget>& window) { return !window || !window->isVisible(); });
    if (m_helpWindows.empty()) {
        if (!helpCallback)
            return;
        const QWidgetList before = QApplication::topLevelWidgets();
        helpCallback(helpContext);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != this && window->isVisible() && !before.contains(window))
                m_helpWindows.emplace_back(window);
    }
    // The help comes up in front of the box that asked for it.
    for (const QPointer<QWidget>& window : m_helpWindows) {
        window->raise();
        window->activateWindow();
    }
}

MessageBoxHelp::Answer MessageBoxHelp::Run()
{
    // The close box and Escape reject the dialog without a button click, so this value stands: a
    // Yes/No box left with Escape returns No. Setting it on every run also keeps an earlier answer
    // from coming back.
    m_answer = m_closeAnswer;
    exec();
    return m_answer;
}

QString MessageBoxHelp::Text() const
{
    return m_text->text();
}
