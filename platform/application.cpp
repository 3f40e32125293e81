#include "platform/application.h"

#include <QFont>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QTranslator>
#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/accessibility.h"
#include "platform/focusframe.h"
#include "platform/hints.h"
#include "timetable/processors.h"

#if TRB_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
QString g_title;                 // the application title; set once at start-up
QFont g_programFont;             // the font the windows are laid out for
bool g_keepProgramFont = false;  // a platform theme may set another over it
double g_desktopPixels = 0;      // the desktop's font, in pixels

// An icon made only when it is first drawn or measured, by `make`.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon& icon()
    {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

// The style's glyphs of the dialogs' buttons are drawn for light buttons: a
// black cross vanishes on a dark one. On a dark palette their dark parts
// are turned light, keeping their hue, so that they read on the button.
QIcon ReadableOnButtons(const QIcon& glyph)
{
    const QColor button = QGuiApplication::palette().color(QPalette::Button);
    if (glyph.isNull() || button.lightness() >= 128)
        return glyph;
    QList<QSize> sizes = glyph.availableSizes();
    if (sizes.isEmpty())
        sizes = {QSize(16, 16), QSize(32, 32)};
    QIcon light;
    for (const QSize& size : sizes) {
        QImage image = glyph.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 0 || pixel.lightness() >= 128)
                    continue;
                const QColor hsl = pixel.toHsl();
                image.setPixelColor(
                    x, y, QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), 255 - hsl.lightness(), pixel.alpha()));
            }
        light.addPixmap(QPixmap::fromImage(image));
    }
    return light;
}

// The desktop's rules where Qt's style has others: the hint pause is the
// program's own (Hints), and a menu taller than the screen scrolls in one
// column, as the desktop's menus do, rather than spreading over columns
// past the screen's edge (the lines menu of a large city holds thousands
// of items). Scroll bars look as the style beneath draws them, drawn the
// faster way below.
class DesktopStyle : public FocusFrameStyle {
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

    // Every menu bar makes a button for the menus that do not fit it, shown
    // only when the bar is too narrow for them, and asks for its icon then:
    // the style reads it from several images, some milliseconds of start-up.
    // The icon is read when the button is first drawn instead.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        if (icon >= SP_DialogOkButton && icon <= SP_DialogNoToAllButton)
            return ReadableOnButtons(QProxyStyle::standardIcon(icon, option, widget));
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        QStyleOption direction;
        direction.direction = option   ? option->direction
                              : widget ? widget->layoutDirection()
                                       : QGuiApplication::layoutDirection();
        const QPointer<QStyle> beneath = baseStyle();
        return QIcon(new DeferredIconEngine([beneath, icon, direction] {
            return beneath ? beneath->standardIcon(icon, &direction, nullptr) : QIcon();
        }));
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
        if (control != CC_ScrollBar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            DrawFocusOfComplexControl(control, option, painter);
            return;
        }
        if (painter == nullptr || option->rect.height() <= kBandRows ||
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

// Qt reads the system's font configuration when the first text is measured
// or drawn: some milliseconds of parsing its files, which every window's
// first paint waits for. Begun on a thread of its own as the application is
// made, it is read while Qt connects to the display and the first window is
// begun. Fontconfig makes its configuration once, whichever thread asks
// first; a second asking at the same time makes one of its own and throws it
// away, so the first window waits for this reading before it measures a text
// (AwaitFontConfiguration). The application waits for the thread as it ends,
// before Qt's font database ends the configuration it shares: an application
// ended at once would otherwise end it under a reading half done. The
// process's end waits for it too, should the application never have been
// made whole.
struct Reading {
    std::thread thread;
    void Wait()
    {
        if (thread.joinable())
            thread.join();
    }
    ~Reading() { Wait(); }
} g_fontConfigurationAhead;

int& ReadFontConfigurationAhead(int& argc)
{
#if TRB_HAVE_FONTCONFIG
    if (UsableProcessors() >= 2 && !g_fontConfigurationAhead.thread.joinable()) {
        try {
            g_fontConfigurationAhead.thread = std::thread([] { FcInit(); });
        } catch (const std::system_error&) {
            // No thread to be had: Qt reads it when it needs it.
        }
    }
#endif
    return argc;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(ReadFontConfigurationAhead(argc), argv)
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
    // The desktop's font, as the platform gives it before the program sets its own.
    const QFont desktop = QApplication::font();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    g_desktopPixels = desktop.pixelSize() > 0 ? desktop.pixelSize() : desktop.pointSizeF() * dpi / 72.0;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    g_programFont = font;
    // A platform theme named by the environment (qt6ct) sets the desktop's
    // font once the program runs, over the one the fixed layouts were made
    // for: the program keeps its own (event()), and a larger desktop font
    // becomes the zoom instead (app/main.cpp).
    g_keepProgramFont = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME");

    setStyle(new DesktopStyle);
    Hints::Install(*this);
    InstallAccessibility();
}

Application::~Application()
{
    AwaitFontConfiguration();
}

void Application::AwaitFontConfiguration()
{
    g_fontConfigurationAhead.Wait();
}

QString Application::Title()
{
    return g_title;
}

void Application::SetTitle(const QString& title)
{
    g_title = title;
}

double Application::DesktopFontPixels()
{
    return g_desktopPixels;
}

bool Application::event(QEvent* event)
{
    const bool handled = QApplication::event(event);
    static bool keeping = false;
    if (g_keepProgramFont && !keeping && event->type() == QEvent::ApplicationFontChange) {
        // The theme sets the application's font and one per kind of control
        // (lists, menus, buttons...): each is set back.
        keeping = true;
        QApplication::setFont(g_programFont);
        for (const char* kind : {"QMenuBar",
                                 "QMenu",
                                 "QComboMenuItem",
                                 "QPushButton",
                                 "QCheckBox",
                                 "QRadioButton",
                                 "QToolButton",
                                 "QAbstractItemView",
                                 "QListView",
                                 "QListWidget",
                                 "QHeaderView",
                                 "QTipLabel",
                                 "QLabel",
                                 "QGroupBox",
                                 "QTabBar",
                                 "QAbstractSpinBox",
                                 "QLineEdit",
                                 "QTextEdit",
                                 "QPlainTextEdit",
                                 "QTextBrowser",
                                 "QComboBox",
                                 "QMessageBox",
                                 "QMdiSubWindowTitleBar",
                                 "QDockWidgetTitle",
                                 "QSmallFont",
                                 "QMiniFont"})
            QApplication::setFont(g_programFont, kind);
        keeping = false;
    }
    return handled;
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
