/*
 * Starts the main window on a city's data and hands it over once its stop list has painted or ten
 * seconds have passed.
 */
#include "bench/window_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <filesystem>

#include "platform/namelistbox.h"

std::unique_ptr<TfrmGlowna> StartWindow(const City& city)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(city.dir);
    auto window = std::make_unique<TfrmGlowna>();
    std::filesystem::current_path(previous);
    // Counting begins before show(), so that the first paint is not missed.
    PaintCounter painted(window->lbPrzystanki->viewport());
    window->show();
    const QDeadlineTimer deadline(10000);
    while (painted.Paints() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return window;
}
