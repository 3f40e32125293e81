#include "platform/application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTranslator>

#include "platform/hints.h"

namespace {
QString g_title;  // the application title; set once at start-up

// The desktop's rules where Qt's style has others: the hint pause is the
// program's own (Hints), and a menu taller than the screen scrolls in one
// column, as the desktop's menus do, rather than spreading over columns
// past the screen's edge (the lines menu of a large city holds thousands
// of items).
class DesktopStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return Hints::Pause();
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Vostan"));
    setApplicationName(QStringLiteral("Tramrok"));
    setApplicationVersion(QString::fromUtf16(kProgramVersion));

    // Qt's own buttons and dialogs speak Polish whatever the system's locale.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);

    // The windows are laid out for an 11-pixel "MS Sans Serif"; a metric
    // look-alike stands in where that font is missing.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    setStyle(new DesktopStyle);
    Hints::Install(*this);
}

QString Application::Title()
{
    return g_title;
}

void Application::SetTitle(const QString& title)
{
    g_title = title;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorReport(error);
    } catch (...) {
        ShowErrorReport(QStringLiteral("Nieznany błąd."));
    }
    return false;
}

void ShowErrorReport(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, Application::Title(), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorReport"));
    box.exec();
}

void ShowErrorReport(const std::exception& error)
{
    ShowErrorReport(QString::fromUtf8(error.what()));
}
