#pragma once
// The printer: the system's current printer, reached without a printer
// dialog, with its page size and resolution in device pixels. A machine with
// no printer installed still prints: each job becomes a PDF file of one A4
// page in the user's Documents folder (see ChoosePdfPlace), under a name
// that overwrites no earlier printout, and the caller is told which file it
// was, and why in another folder where it was. A PDF file is
// made new and checked at every write; one that cannot be written whole is
// removed, and the caller is told why.

#include <QSize>
#include <QString>
#include <memory>

class PdfFile;

// Where PDF files go, and why there when it is not the Documents folder.
struct PdfPlace {
    QString directory;
    QString note;  // for the user, naming the folder; empty for the Documents folder or a given one
};

// The user's Documents folder (made when missing); where nothing can be
// written there, the home folder; where neither can, the working directory
// when it is the user's own (never the data folder of an installed
// timetable, `installedData`, which is not the user's, nor a folder of
// another owner); else the system's folder of temporary files.
PdfPlace ChoosePdfPlace(const QString& documents, const QString& home, const QString& working,
                        const QString& installedData);

// The data folder of the installed program's timetable: share/tramrok beside
// the folder of the program.
QString InstalledDataFolder();
class QPainter;
class QPdfWriter;
class QPrinter;

class Printer {
public:
    enum class Destination {
        CurrentPrinter,  // the system's default printer, or a PDF file when there is none
        PdfFile,         // always a PDF file
    };

    // `pdfDirectory` is where PDF files go; the user's Documents folder when empty.
    explicit Printer(Destination destination = Destination::CurrentPrinter, const QString& pdfDirectory = {});
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The title of every print job.
    void SetTitle(const QString& title);
    QString Title() const;

    // True when the jobs go to PDF files instead of a printer.
    bool PrintsToFile() const { return m_toFile; }
    // The printer's name; empty for PDF files.
    QString Name() const;
    // The printable area in device pixels, with the painter's origin at its top-left corner.
    QSize PageSize() const;
    // Device pixels per inch, across and down.
    int ResolutionX() const;
    int ResolutionY() const;

    // Starts a job on the painter. A PDF job goes to a new file named after
    // `fileName` (made safe for the file system), which overwrites nothing.
    // False when the job cannot start; the painter is then not active.
    bool BeginDoc(QPainter& painter, const QString& fileName = {});
    // Ends the job; false when it failed, and a PDF file of it is removed.
    bool EndDoc(QPainter& painter);
    // Why the last job failed, as a sentence for the user; empty when it did
    // not fail or nothing more is known.
    QString FailureReason() const { return m_failure; }
    // The PDF file of the last job; empty when the jobs go to a printer.
    QString OutputFile() const { return m_outputFile; }
    // The directory that PDF files go to, and why there.
    QString PdfDirectory() const;
    PdfPlace PdfFolder() const;
    // Why the PDF file of the last job is not in the Documents folder, naming
    // its folder; empty when it is there, or in the folder given.
    QString OutputNote() const { return m_outputNote; }

private:
    // Ends a PDF job: the file whole on disk, or removed.
    bool EndPdf(QPainter& painter);
    void FailPdf(const QString& directory, int error);

    std::unique_ptr<QPrinter> m_printer;  // the printer; for PDF files, the page's metrics
    std::unique_ptr<PdfFile> m_output;    // the PDF file of the job under way
    std::unique_ptr<QPdfWriter> m_pdf;    // the job under way, painting into m_output
    QString m_failure;                    // why the last job failed
    QString m_pdfDirectory;               // empty: the user's Documents folder
    QString m_outputFile;                 // the PDF file of the last job
    QString m_outputNote;                 // why the last job's file is in its folder (PdfPlace::note)
    bool m_toFile = false;
};
