/*
 * Makes PDF posters from the l.dat and p.dat of a directory, for one named stop or for every stop
 * that has a table. Either way a poster passes through BuildPoster, LayOutPoster and Write, which
 * turns a failure into an exception. The Qt application has to exist before the first poster and
 * outlive the last, so RunPosterCommand holds it to its end. Progress goes to standard error and
 * the summary to standard output, which keeps the two apart when output is redirected.
 */
#include "tools/poster_command.h"

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "poster/plakat.h"
#include "poster/plakat_rysuj.h"
#include "text/cp1250.h"
#include "timetable/plik.h"

namespace {

// Fonts and painting need a Qt Gui application; a terminal or a batch job
// has no display, so the offscreen platform stands in unless one is asked for.
std::unique_ptr<QGuiApplication> GuiApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps referring to argc and argv for as long as it lives, which is longer
    // than this call, so they are static.
    static int argc = 1;
    static char name[] = "trbdat";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

PosterPaper PaperOf(const Arguments& arguments)
{
    const auto it = arguments.options.find("--paper");
    // A4 is also the paper when the option is missing.
    if (it == arguments.options.end() || it->second == "A4" || it->second == "a4")
        return PosterPaper::A4;
    if (it->second == "A3" || it->second == "a3")
        return PosterPaper::A3;
    throw UsageError("--paper: \"" + it->second + "\" is neither A4 nor A3");
}

void Write(const QString& file, const TPlakat& poster, const PosterLayout& layout, PosterPaper paper)
{
    QString error;
    if (!WritePosterPdf(file, poster, layout, paper, &error))
        throw std::runtime_error(error.toStdString());
}

// "[#########           ] 45/100" on the terminal's line, redrawn in place.
void Progress(std::size_t done, std::size_t total)
{
    constexpr std::size_t kWidth = 30;
    // 45 of 100 fills 45 * 30 / 100 = 13 places. A total of zero shows a full bar instead of
    // dividing by zero. done must not exceed total, or the count of blanks below would wrap
    // around.
    const std::size_t filled = total == 0 ? kWidth : done * kWidth / total;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), done, total);
    // The line is ended only at the last step, so that what follows starts on a line of its own.
    if (done == total)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

std::vector<std::string> PosterCommandOptions()
{
    return {"--stop", "--paper"};
}

void RunPosterCommand(const Arguments& arguments, bool all)
{
    const auto stopOption = arguments.options.find("--stop");
    // The last comparison is true when --stop and --all are both given or both missing; exactly
    // one of them is needed.
    if (arguments.files.size() != 1 || !arguments.output || all == (stopOption != arguments.options.end()))
        throw UsageError("poster takes a directory, --stop NAME or --all, and -o");
    const PosterPaper paper = PaperOf(arguments);
    RequireCp1250();
    const std::filesystem::path dir(arguments.files[0]);
    const TPlik plik((dir / "l.dat").string(), (dir / "p.dat").string());
    const auto application = GuiApplication();

    if (!all) {
        StopRecord stop;
        // Stop names are held in Windows-1250, so the name is converted for the search, while the
        // messages keep the text as typed.
        const std::string name = ToCp1250Strict(stopOption->second, "--stop");
        if (plik.FindStopByName(name, stop) != TPlik::ResultFound)
            throw std::runtime_error("no stop named \"" + stopOption->second + "\"");
        const TPlakat poster = BuildPoster(plik, stop.StopNumber());
        // An error for a single stop, since nothing would be written; with --all such a stop is
        // only listed at the end.
        if (poster.tables.empty())
            throw std::runtime_error("no line leaves from \"" + stopOption->second + "\"");
        const PosterLayout layout = LayOutPoster(poster, paper);
        Write(QString::fromStdString(*arguments.output), poster, layout, paper);
        std::printf("%s: %zu %s\n", arguments.output->c_str(), layout.pages.size(),
                    layout.pages.size() == 1 ? "page" : "pages");
        return;
    }

    const QString folder = QString::fromStdString(*arguments.output);
    if (!QDir().mkpath(folder))
        throw std::runtime_error(*arguments.output + ": the folder cannot be made");
    std::vector<std::int32_t> stops;
    StopRecord record;
    // Records are numbered from 1, and the first one not found ends the list. Gathering the stops
    // beforehand gives Progress its total.
    for (int n = 1; plik.ReadStopRecord(n, record) == TPlik::ResultFound; ++n)
        stops.push_back(record.StopNumber());

    // In a log file the redrawn bar would pile up as one long line, so it is shown only on a
    // terminal.
    const bool terminal = isatty(fileno(stderr)) != 0;
    std::size_t posters = 0;
    std::size_t pages = 0;
    std::vector<std::string> overflowing;
    std::vector<std::string> withoutDepartures;  // only arrivals, or no line at all
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const TPlakat poster = BuildPoster(plik, stops[i]);
        if (!poster.tables.empty()) {
            const PosterLayout layout = LayOutPoster(poster, paper);
            Write(QDir(folder).filePath(PosterFileName(poster.stopNumber, poster.stopName)), poster, layout, paper);
            ++posters;
            pages += layout.pages.size();
            // Such a poster is written and counted like the others; its name is only kept for the
            // summary.
            if (!layout.overflowing.empty())
                overflowing.push_back(Utf8FromCp1250(poster.stopName));
        } else {
            withoutDepartures.push_back(Utf8FromCp1250(poster.stopName));
        }
        // Stops without a poster count too, so the bar reaches its end.
        if (terminal)
            Progress(i + 1, stops.size());
    }
    std::printf("%s\n%s\n", Count(posters, "stop poster").c_str(), Count(pages, "page").c_str());
    if (overflowing.empty()) {
        std::printf("every table fitted its page\n");
    } else {
        std::printf("%s did not fit a page at the smallest type and went on over a further page:\n",
                    Count(overflowing.size(), "stop").c_str());
        for (const std::string& name : overflowing)
            std::printf("  %s\n", name.c_str());
    }
    // Names the stops that were skipped, so that the number of posters can be squared with the
    // number of stops.
    if (!withoutDepartures.empty()) {
        std::printf("%s without a poster, no line leaving from there:\n",
                    Count(withoutDepartures.size(), "stop").c_str());
        for (const std::string& name : withoutDepartures)
            std::printf("  %s\n", name.c_str());
    }
}
