// The program measured as a user meets it, one fresh process per sample; the
// driver (bench/outside.py) starts it, times it from outside and takes the
// medians. Modes:
//
//   trb_probe city N DIR     writes the generated city of N stops into DIR
//   trb_probe largest DIR    writes the largest pair of files the program
//                            opens into DIR (19,843 lines, 190,649 stops)
//   trb_probe start          the main window on l.dat/p.dat of the working
//                            directory; prints "painted" once its stop list
//                            has been painted for the first time and
//                            "answers" when the event loop gets to an event
//                            posted then, as it would to a key pressed at
//                            the first paint (what the first paint left
//                            for the event loop is done by then); then opens
//                            the first line of the first stop and prints
//                            "rss <peak kB>"; with --typeahead it waits half a
//                            second, types prefixes into the stop list and
//                            prints "typeahead_first <µs>" (the first letter),
//                            "typeahead <median µs>" and "typeahead_paused
//                            <median µs>" (letters each after a pause)
//   trb_probe minimal        a minimal Qt Widgets program: a window with a
//                            short list; prints "painted" after its first
//                            paint and "answers" as the program does
//   trb_probe core DIR       the core operations on the city in DIR with
//                            random keys, caches warm and cold; prints
//                            "<name> <median µs>" per operation
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/big_network.h"
#include "bench/caches.h"
#include "main/glowna.h"
#include "network/network.h"
#include "platform/afterpaint.h"
#include "platform/application.h"
#include "platform/listbox.h"
#include "platform/namelistbox.h"
#include "search/polaczenia.h"
#include "timetable/obiekty.h"
#include "timetable/plik.h"

namespace {

void Say(const std::string& text)
{
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

long PeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Operation>
double MedianMicroseconds(int samples, bool cold, std::mt19937& random, Operation operation)
{
    std::vector<double> times;
    for (int i = 0; i < samples; ++i) {
        if (cold)
            EvictCaches();
        const auto key = random();
        const auto start = std::chrono::steady_clock::now();
        operation(key);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return Median(times);
}

int Core(const std::string& dir, int stopCount)
{
    const TPlik plik(dir + "/l.dat", dir + "/p.dat");
    // The lines of the city are numbered 1..; the hubs (99 lines each) are the
    // first stops of their groups' routes.
    std::vector<std::int32_t> lines;
    LineRecord line;
    for (int n = 1; plik.ReadLineRecord(n, line) == TPlik::ResultFound; ++n)
        lines.push_back(line.LineNumber());
    std::vector<std::pair<std::int32_t, std::int32_t>> hubs;  // H_g, D_g of full groups
    for (std::size_t g = 0; (g + 1) * 99 <= lines.size(); ++g) {
        plik.FindLine(static_cast<std::int32_t>(g * 99 + 1), line);
        hubs.emplace_back(line.RouteStop(0), line.RouteStop(49));
    }
    std::mt19937 random(12345);
    TLinia linia(plik);
    for (const bool cold : {false, true}) {
        const std::string suffix = cold ? "_cold" : "_warm";
        const int samples = cold ? 300 : 3000;
        Say("LoadLine" + suffix + " " +
            std::to_string(MedianMicroseconds(samples, cold, random,
                                              [&](std::uint32_t key) { linia.LoadLine(lines[key % lines.size()]); })));
        // As the main window and the search window call them, into lists
        // they keep; then into a new list each time.
        std::vector<ElementListyLinii> kept;
        Say("LinesAtStop99" + suffix + " " +
            std::to_string(MedianMicroseconds(samples, cold, random, [&](std::uint32_t key) {
                ListLinesAtStop(hubs[key % hubs.size()].first, kept, plik);
            })));
        Say("LinesAtStop99_new_list" + suffix + " " +
            std::to_string(MedianMicroseconds(samples, cold, random, [&](std::uint32_t key) {
                std::vector<ElementListyLinii> list;
                LinesAtStop(hubs[key % hubs.size()].first, list, plik);
            })));
        std::vector<Znalezione> results;
        const auto search = [&](std::uint32_t key, std::vector<Znalezione>& found) {
            const auto& hub = hubs[key % hubs.size()];
            StopRecord from, to;
            plik.FindStop(hub.first, from);
            plik.FindStop(hub.second, to);
            FindDirectConnections(plik, from, to, found);
            if (found.size() != 99)
                std::abort();
        };
        Say("Search99" + suffix + " " +
            std::to_string(
                MedianMicroseconds(samples, cold, random, [&](std::uint32_t key) { search(key, results); })));
        Say("Search99_new_list" + suffix + " " +
            std::to_string(MedianMicroseconds(samples, cold, random, [&](std::uint32_t key) {
                std::vector<Znalezione> found;
                search(key, found);
            })));
        Say("FindStop" + suffix + " " +
            std::to_string(MedianMicroseconds(samples, cold, random, [&](std::uint32_t key) {
                StopRecord stop;
                plik.FindStop(static_cast<std::int32_t>(1 + key % static_cast<std::uint32_t>(stopCount)), stop);
            })));
    }
    return 0;
}

// Posts an event to the window at once and, when the event loop gets to
// it, says "answers" and goes on: what the window still had queued at the
// first paint (laying out, the work left for after it) comes first, as it
// would before a key pressed then.
void AnswerThenGoOn(QWidget* window, std::function<void()> next)
{
    class Answer : public QObject {
    public:
        Answer(QObject* parent, std::function<void()> next) : QObject(parent), m_next(std::move(next)) {}

    protected:
        bool event(QEvent* event) override
        {
            if (event->type() != QEvent::User)
                return QObject::event(event);
            Say("answers");
            m_next();
            return true;
        }

    private:
        std::function<void()> m_next;
    };
    QCoreApplication::postEvent(new Answer(window, std::move(next)), new QEvent(QEvent::User));
}

void OpenAStopAndALine(TfrmGlowna* window, bool typeahead);

int Start(bool typeahead)
{
    // The window opens on the working directory's files, as the program does.
    auto* window = new TfrmGlowna;
    if (window->StartupFailed())
        return 1;
    AfterFirstPaint(window->lbPrzystanki->viewport(), window, [window, typeahead] {
        Say("painted");
        AnswerThenGoOn(window, [window, typeahead] { OpenAStopAndALine(window, typeahead); });
    });
    window->show();
    return QApplication::exec();
}

void OpenAStopAndALine(TfrmGlowna* window, bool typeahead)
{
    {
        window->lbPrzystanki->setCurrentRow(0);
        window->lbPrzystankiClick();
        if (window->lbLinie->count() > 0) {
            window->lbLinie->setCurrentRow(0);
            window->lbLinieClick();
        }
        QApplication::processEvents();
        Say("rss " + std::to_string(PeakKilobytes()));
        if (typeahead) {
            // Half a second, as a person takes to start typing once the window is up.
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 500)
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            // Two-letter prefixes of random stop names, typed at the list.
            std::mt19937 random(777);
            std::vector<double> times;
            NameListBox* list = window->lbPrzystanki;
            for (int i = 0; i < 200; ++i) {
                const QString name = list->model()
                                         ->index(static_cast<int>(random() % static_cast<unsigned>(list->count())), 0)
                                         .data()
                                         .toString();
                for (int k = 0; k < 2 && k < name.size(); ++k) {
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, name.mid(k, 1));
                    QElapsedTimer timer;
                    timer.start();
                    QApplication::sendEvent(list, &press);
                    list->viewport()->repaint();
                    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
                }
                QApplication::processEvents();
                // The next name starts a search afresh.
                list->keyboardSearch(QString());
            }
            // The first letter after start-up: besides what any letter does it
            // leaves the line shown, so the route, its tabs and the departures
            // are emptied and repainted, and it comes after a pause.
            Say("typeahead_first " + std::to_string(times.front()));
            Say("typeahead " + std::to_string(Median(times)));
            // Letters typed one at a time, each after a pause as a person
            // makes between searches: the caches have cooled meanwhile.
            std::vector<double> paused;
            for (int i = 0; i < 9; ++i) {
                waited.start();
                while (waited.elapsed() < 300)
                    QApplication::processEvents(QEventLoop::AllEvents, 50);
                const QString name = list->model()
                                         ->index(static_cast<int>(random() % static_cast<unsigned>(list->count())), 0)
                                         .data()
                                         .toString();
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, name.left(1));
                QElapsedTimer timer;
                timer.start();
                QApplication::sendEvent(list, &press);
                list->viewport()->repaint();
                paused.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
                QApplication::processEvents();
                list->keyboardSearch(QString());
            }
            Say("typeahead_paused " + std::to_string(Median(paused)));
        }
        std::fflush(stdout);
        std::_Exit(0);
    }
}

int Minimal(int argc, char** argv)
{
    QApplication app(argc, argv);
    QListWidget list;
    for (int i = 0; i < 20; ++i)
        list.addItem(QStringLiteral("Przystanek %1").arg(i));
    AfterFirstPaint(list.viewport(), &list, [&list] {
        Say("painted");
        AnswerThenGoOn(&list, [] {
            Say("rss " + std::to_string(PeakKilobytes()));
            std::_Exit(0);
        });
    });
    list.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "city" && argc == 4) {
        WriteNetwork(MakeBigNetwork(std::stoi(argv[2])).network, argv[3]);
        return 0;
    }
    if (mode == "largest" && argc == 3) {
        WriteLargestPair(argv[2]);
        return 0;
    }
    if (mode == "core" && argc == 4)
        return Core(argv[2], std::stoi(argv[3]));
    if (mode == "minimal")
        return Minimal(argc, argv);
    if (mode == "start") {
        const bool typeahead = argc > 2 && std::strcmp(argv[2], "--typeahead") == 0;
        // As the program starts.
        TfrmGlowna::OpenDataFilesAhead();
        Application app(argc, argv);
        return Start(typeahead);
    }
    std::fprintf(stderr, "usage: trb_probe city N DIR | largest DIR | core DIR N | start [--typeahead] | minimal\n");
    return 2;
}
