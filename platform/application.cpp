#include "platform/application.h"

#include <QFont>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTranslator>
#include <algorithm>

#include "platform/hints.h"

namespace {
QString g_title;  // the application title; set once at start-up

// The desktop's rules where Qt's style has others: the hint pause is the
// program's own (Hints), and a menu taller than the screen scrolls in one
// column, as the desktop's menus do, rather than spreading over columns
// past the screen's edge (the lines menu of a large city holds thousands
// of items). Scroll bars look as the style beneath draws them, drawn the
// faster way below.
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

    // Qt's raster painting hands every fill of 96 rows or more to its thread
    // pool in parts and waits for them. For a scroll bar a few pixels wide
    // the hand-over costs many times the fill: a stop list's bar, repainted
    // at each letter typed, made dozens of them. The bar is drawn in bands
    // lower than that, each on an image of its own, and the bands are laid
    // on the painter.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        constexpr int kBandRows = 95;
        // A painter that turns, scales or blends what it is given, or a
        // screen of more than one pixel a point, draws the bar itself.
        if (control != CC_ScrollBar || painter == nullptr || option->rect.height() <= kBandRows ||
            painter->transform().type() > QTransform::TxTranslate || painter->opacity() != 1.0 ||
            painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->device() == nullptr ||
            painter->device()->devicePixelRatio() != 1.0) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect whole = option->rect;
        for (int top = whole.top(); top <= whole.bottom(); top += kBandRows) {
            const QRect band(whole.left(), top, whole.width(), std::min(kBandRows, whole.bottom() + 1 - top));
            QImage image(band.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter on(&image);
            on.translate(-band.topLeft());
            QProxyStyle::drawComplexControl(control, option, &on, widget);
            on.end();
            painter->drawImage(band.topLeft(), image);
        }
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
