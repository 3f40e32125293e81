#include "planner/runs_loader.h"

#include <QThread>
#include <exception>

#include "journey/runs.h"
#include "timetable/plik.h"

using namespace Qt::StringLiterals;

RunsLoader::RunsLoader(std::string lineFileName, std::string stopFileName, QObject* parent)
    : QObject(parent), m_lineFileName(std::move(lineFileName)), m_stopFileName(std::move(stopFileName))
{
}

RunsLoader::~RunsLoader()
{
    if (m_thread != nullptr) {
        m_thread->wait();
        delete m_thread;
    }
}

void RunsLoader::Request()
{
    if (m_thread != nullptr || m_done)
        return;
    // The thread writes only m_built and m_builtFailure; this object reads
    // them once the thread has finished.
    m_thread = QThread::create([this] {
        try {
            const TPlik plik(m_lineFileName, m_stopFileName);
            std::shared_ptr<const JourneyRuns> built = JourneyRuns::Build(plik);
            // The riding bounds too, which a search of more than 3 changes
            // would otherwise build at its first query, on the window's thread.
            built->Bounds();
            m_built = std::move(built);
        } catch (const std::exception& error) {
            m_builtFailure = QString::fromUtf8(error.what());
        }
        if (m_built == nullptr && m_builtFailure.isEmpty())
            m_builtFailure = u"Nie udało się odczytać rozkładów."_s;
    });
    connect(m_thread, &QThread::finished, this, &RunsLoader::Finished);
    m_thread->start();
}

void RunsLoader::Wait()
{
    Request();
    if (m_thread != nullptr) {
        m_thread->wait();
        Finished();
    }
}

void RunsLoader::Finished()
{
    if (m_thread == nullptr)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_runs = m_built;
    m_failure = m_builtFailure;
    m_done = true;
    emit Ready();
}
