#pragma once
// RunsLoader: the runs of the timetable (journey/runs.h), built once, at the
// first window that asks for them, on a thread of its own with a file
// accessor of its own, so that neither the start-up nor the user-interface
// thread waits for them. The main window owns one and hands it to the
// departure board and the "Podróż" window; each asks Runs() and, while it is
// null, waits for Ready.

#include <QObject>
#include <QString>
#include <memory>
#include <string>

class JourneyRuns;
class QThread;

class RunsLoader : public QObject {
    Q_OBJECT

public:
    RunsLoader(std::string lineFileName, std::string stopFileName, QObject* parent = nullptr);
    // Waits for a build under way.
    ~RunsLoader() override;

    // Starts the build when it has not started; nothing once it has.
    void Request();
    // The runs once built; null before, and when the build failed.
    std::shared_ptr<const JourneyRuns> Runs() const { return m_runs; }
    // Why the build failed, for the user; empty while it has not.
    QString Failure() const { return m_failure; }
    // True once the build has ended, built or failed.
    bool Done() const { return m_done; }
    // Blocks until the build has ended and Ready has been sent (for tests and
    // for a window that cannot go on without the runs).
    void Wait();

signals:
    // The build has ended: Runs() or Failure() tells how.
    void Ready();

private:
    void Finished();

    std::string m_lineFileName;  // the files, opened again by the build
    std::string m_stopFileName;
    QThread* m_thread = nullptr;                 // the build under way; null before and after it
    std::shared_ptr<const JourneyRuns> m_built;  // written by the build's thread, read after it has ended
    QString m_builtFailure;                      // the same for a failure
    std::shared_ptr<const JourneyRuns> m_runs;   // what Runs() gives
    QString m_failure;
    bool m_done = false;
};
