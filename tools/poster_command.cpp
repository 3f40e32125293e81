/*
 * Writes the departure posters of a timetable directory as PDF files, either one for a named stop
 * or one for each stop number that has departures. Both ways run through the same steps: PosterOf
 * builds the poster, LayOutPoster divides it into pages and Write puts it in the file, turning a
 * failure into an exception with a readable reason. The Qt application must exist before the
 * layout and stay alive until the last page is written. For all stops the list is first cleared of
 * repeated numbers and every target path is checked, and only then is the first file written.
 */
#include "tools/poster_command.h"

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "poster/plakat.h"
#include "poster/plakat_pdf.h"
#include "poster/plakat_rysuj.h"
#include "text/cp1250.h"
#include "timetable/errors.h"
#include "timetable/plik.h"

namespace {

// Fonts and painting need a Qt Gui application; a terminal or a batch job
// has no display, so the offscreen platform stands in unless one is asked for.
std::unique_ptr<QGuiApplication> GuiApplication()
{
    // Qt reads the variable while the application is constructed, so it has to be set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and the argv pointer for as long as it lives,
    // which is longer than this function, so they are static and not locals.
    static int argc = 1;
    static char name[] = "trbdat";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

PosterPaper PaperOf(const Arguments& arguments)
{
    const auto it = arguments.options.find("--paper");
    if (it == arguments.options.end() || it->second == "A4" || it->second == "a4")
        return PosterPaper::A4;
    if (it->second == "A3" || it->second == "a3")
        return PosterPaper::A3;
    throw UsageError("--paper: \"" + it->second + "\" is neither A4 nor A3");
}

// "cannot write plakaty/0105-Rynek.pdf: it is a FIFO, not a regular file".
std::string FailureText(const QString& file, const PosterWriteFailure& failure)
{
    std::string text = "cannot write " + QFile::encodeName(file).toStdString() + ": ";
    // Two kinds of failure share the structure: something other than a regular file stands at the
    // path, described by standing, or the writing itself failed, described by error. An error of 0
    // means there is no system message to quote.
    if (failure.notAFile) {
        switch (failure.standing) {
        case std::filesystem::file_type::directory: text += "it is a directory"; break;
        case std::filesystem::file_type::fifo: text += "it is a FIFO"; break;
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character: text += "it is a device"; break;
        case std::filesystem::file_type::socket: text += "it is a socket"; break;
        default: text += "it is something else"; break;
        }
        return text + ", not a regular file, and is left as it is";
    }
    // The number is taken as an errno value, whose text generic_category supplies.
    return text + (failure.error == 0 ? std::string("the PDF could not be written")
                                      : std::generic_category().message(failure.error));
}

void Write(const QString& file, const TPlakat& poster, const PosterLayout& layout, PosterPaper paper)
{
    PosterWriteFailure failure;
    if (!WritePosterPdf(file, poster, layout, paper, &failure))
        throw std::runtime_error(FailureText(file, failure));
}

// The poster of a stop, its faults in trbdat's words.
TPlakat PosterOf(const TPlik& plik, std::int32_t stopNumber)
{
    try {
        return BuildPoster(plik, stopNumber);
    } catch (const EBrakDanych&) {
        throw std::runtime_error("the timetable files hold no stop numbered " + std::to_string(stopNumber));
    }
}

// "[#########           ] 45/100" on the terminal's line, redrawn in place.
void Progress(std::size_t done, std::size_t total)
{
    constexpr std::size_t kWidth = 30;
    // Whole-number division rounds down: 45 of 100 gives 45 * 30 / 100 = 13 marks and 17 blanks,
    // and the bar is full only at the end. A total of 0 counts as full, which also avoids dividing
    // by it.
    const std::size_t filled = total == 0 ? kWidth : done * kWidth / total;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), done, total);
    // The line is ended only at the last step; until then the carriage return lets each call draw
    // over the one before.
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
    // The last comparison is true when --all and --stop are both given or both absent, so exactly
    // one of them must be there.
    if (arguments.files.size() != 1 || !arguments.output || all == (stopOption != arguments.options.end()))
        throw UsageError("poster takes a directory, --stop NAME or --all, and -o");
    const PosterPaper paper = PaperOf(arguments);
    RequireCp1250();
    const std::filesystem::path dir(arguments.files[0]);
    const TPlik plik((dir / "l.dat").string(), (dir / "p.dat").string());
    // Held in a local to the end of the function, because both the layout and the painting need
    // it.
    const auto application = GuiApplication();

    if (!all) {
        StopRecord stop;
        const std::string name = ToCp1250Strict(stopOption->second, "--stop");
        if (plik.FindStopByName(name, stop) != TPlik::ResultFound)
            throw std::runtime_error("no stop named \"" + stopOption->second + "\"");
        const TPlakat poster = PosterOf(plik, stop.StopNumber());
        // Routes and line lists name stops by number: a record whose number
        // an earlier one has is never reached by them.
        if (poster.stopName != name)
            throw std::runtime_error("the stop \"" + stopOption->second + "\" has the number " +
                                     std::to_string(stop.StopNumber()) + " of the stop \"" +
                                     Utf8FromCp1250(poster.stopName) + "\", whose poster that number shows");
        // A stop where lines only arrive has no tables, and an empty poster is refused instead of
        // written.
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
    // One poster per stop number: routes and line lists name stops by
    // number, so a later record with an earlier one's number has no poster
    // of its own, and two records never write one file.
    std::vector<std::int32_t> stops;
    std::vector<std::string> numberTaken;  // "Rynek Bis (105, the number of Rynek)"
    // Maps each number to the first name read with it. emplace leaves an existing entry alone, so
    // when "Rynek" and then "Rynek Bis" come with 105, added is false, known still points to
    // "Rynek", and the second goes to numberTaken.
    std::map<std::int32_t, std::string> names;
    StopRecord record;
    // Records are numbered from 1, and the first result other than ResultFound ends the list.
    for (int n = 1; plik.ReadStopRecord(n, record) == TPlik::ResultFound; ++n) {
        const auto [known, added] = names.emplace(record.StopNumber(), record.Name());
        if (added)
            stops.push_back(record.StopNumber());
        else
            numberTaken.push_back(Utf8FromCp1250(record.Name()) + " (" + std::to_string(record.StopNumber()) +
                                  ", the number of " + Utf8FromCp1250(known->second) + ")");
    }
    // Nothing is written while some file to be written cannot be: what
    // stands at its path is not a poster's to replace.
    std::string refused;
    for (const std::int32_t number : stops) {
        // The names are still in Windows-1250 here, as is poster.stopName in the writing loop.
        // Both loops must arrive at the same file name, or the check would look at a path that is
        // not the one written.
        const QString file = QDir(folder).filePath(PosterFileName(number, names[number]));
        PosterWriteFailure failure;
        // A blocked path matters only when its stop has departures, since no file is written
        // otherwise. The poster is built only after the path has failed, which spares the work for
        // the usual stop. The refusals are gathered, so one run names them all.
        if (!PosterPathReplaceable(file, &failure) && !PosterOf(plik, number).tables.empty())
            refused += "\n  " + FailureText(file, failure);
    }
    if (!refused.empty())
        throw std::runtime_error("no poster written, since some cannot be:" + refused);

    // The bar is drawn only when standard error is a terminal, so a log file gets no carriage
    // returns; the results go to standard output.
    const bool terminal = isatty(fileno(stderr)) != 0;
    std::size_t posters = 0;
    std::size_t pages = 0;
    std::vector<std::string> overflowing;
    std::vector<std::string> withoutDepartures;  // only arrivals, or no line at all
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const TPlakat poster = PosterOf(plik, stops[i]);
        // Each stop is counted either in posters or in withoutDepartures, so the two add up to the
        // stops gone through, and the progress moves on in both cases.
        if (!poster.tables.empty()) {
            const PosterLayout layout = LayOutPoster(poster, paper);
            Write(QDir(folder).filePath(PosterFileName(poster.stopNumber, poster.stopName)), poster, layout, paper);
            ++posters;
            pages += layout.pages.size();
            if (!layout.overflowing.empty())
                overflowing.push_back(Utf8FromCp1250(poster.stopName));
        } else {
            withoutDepartures.push_back(Utf8FromCp1250(poster.stopName));
        }
        if (terminal)
            Progress(i + 1, stops.size());
    }
    // The strings Count returns live until the end of the whole call, so their c_str() pointers
    // hold while printf reads them.
    std::printf("%s\n%s\n", Count(posters, "stop poster").c_str(), Count(pages, "page").c_str());
    if (overflowing.empty()) {
        std::printf("every table fitted its page\n");
    } else {
        std::printf("%s did not fit a page at the smallest type and went on over a further page:\n",
                    Count(overflowing.size(), "stop").c_str());
        for (const std::string& name : overflowing)
            std::printf("  %s\n", name.c_str());
    }
    // These stops never entered the loop above, so they are listed apart from those that have a
    // number of their own but no departures.
    if (!numberTaken.empty()) {
        std::printf("%s without a poster of its own, its number taken by an earlier stop:\n",
                    Count(numberTaken.size(), "stop").c_str());
        for (const std::string& name : numberTaken)
            std::printf("  %s\n", name.c_str());
    }
    if (!withoutDepartures.empty()) {
        std::printf("%s without a poster, no line leaving from there:\n",
                    Count(withoutDepartures.size(), "stop").c_str());
        for (const std::string& name : withoutDepartures)
            std::printf("  %s\n", name.c_str());
    }
}
