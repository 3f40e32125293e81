/*
 * Runs a print job through QPainter, either on the system's default printer or into a PDF file.
 * The constructor settles which, and the later calls branch on that choice. For a file, a QPrinter
 * set to PDF answers questions about page size, resolution and title, while the pages are drawn
 * through a QPdfWriter into a PdfFile. BeginDoc picks the folder and a free name and starts the
 * painter; the caller draws, then passes the same painter to EndDoc, which ends the job and
 * reports whether it succeeded. Either call leaves a sentence for the user in m_failure when the
 * job fails.
 */
#include "platform/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cerrno>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/pdffile.h"

using namespace Qt::StringLiterals;

namespace {

// A PDF page stands for a common office printer: 600 dots per inch, A4, and
// the whole sheet printable.
constexpr int kPdfResolution = 600;

// Given both to the QPrinter that answers PageSize() and to the QPdfWriter that is painted on. The
// two must agree, or a page laid out by the first would not fit the second.
QPageLayout PdfPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A file name without the characters that some file system refuses.
QString SafeFileName(const QString& name)
{
    // Replacing comes before trimming, so a leading tab becomes an underscore and stays. For
    // example " ../a:b" turns into " .._a_b", is trimmed to ".._a_b" and loses its dots to give
    // "_a_b".
    QString safe;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || u"/\\:*?\"<>|"_s.contains(c))
            safe += u'_';
        else
            safe += c;
    }
    safe = safe.trimmed();
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    return safe.isEmpty() ? u"Rozkład jazdy"_s : safe;
}

// "name.pdf" in the directory, or "name (2).pdf" and so on when it is taken.
QString FreshFile(const QDir& directory, const QString& baseName)
{
    QString path = directory.filePath(baseName + u".pdf"_s);
    // The count starts at 2 because the name without a number is the first.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = directory.filePath(baseName + u" ("_s + QString::number(n) + u").pdf"_s);
    return path;
}

// Whether new files can be made in the folder, made first when missing.
bool WritableFolder(const QString& folder)
{
    // mkpath also succeeds for a folder that is already there, so this test has the side effect of
    // making a missing one.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Whether the folder is the user's own: not the data folder of an installed
// timetable, nor another's.
bool UsersOwnFolder(const QString& folder, const QString& installedData)
{
    // The canonical path resolves links, so a link to the installed data is recognised too. It is
    // empty for a folder that does not exist, which is therefore turned down.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    const QString installed = QFileInfo(installedData).canonicalFilePath();
    if (!installed.isEmpty() && canonical == installed)
        return false;
#ifndef _WIN32
    // A shared folder such as one owned by root is refused here even when everyone may write to
    // it.
    if (QFileInfo(canonical).ownerId() != ::geteuid())
        return false;
#endif
    return true;
}

}  // namespace

QString InstalledDataFolder()
{
    // applicationDirPath() needs the application object. The empty result makes UsersOwnFolder
    // skip its comparison.
    if (!QCoreApplication::instance())
        return {};
    // A program in /usr/bin gives /usr/share/tramrok.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/tramrok"_s);
}

PdfPlace ChoosePdfPlace(const QString& documents, const QString& home, const QString& working,
                        const QString& installedData)
{
    const auto native = [](const QString& folder) { return QDir::toNativeSeparators(folder); };
    if (WritableFolder(documents))
        return {documents, {}};
    const QString noDocuments = documents.isEmpty()
                                    ? u"Nie ma folderu Dokumenty"_s
                                    : u"W folderze Dokumenty („%1”) nie można zapisać pliku"_s.arg(native(documents));
    // arg() applies to the literal before the strings are joined, so a "%1" within a folder's name
    // in noDocuments is left as it is.
    if (WritableFolder(home))
        return {home, noDocuments + u", więc plik jest w folderze domowym:\n%1"_s.arg(native(home))};
    const QString neither = noDocuments + u" ani w folderze domowym („%1”)"_s.arg(native(home));
    // Ownership is asked first, so that WritableFolder does not make a working folder that has
    // gone.
    if (UsersOwnFolder(working, installedData) && WritableFolder(working))
        return {working, neither + u", więc plik jest w folderze, w którym program został uruchomiony:\n%1"_s.arg(
                                       native(working))};
    const QString temporary = QDir::tempPath();
    return {temporary, neither + u", więc plik jest w folderze plików tymczasowych, który system może kiedyś "
                                 u"opróżnić:\n%1"_s.arg(native(temporary))};
}

Printer::Printer(Destination destination, const QString& pdfDirectory) : m_pdfDirectory(pdfDirectory)
{
    if (destination == Destination::CurrentPrinter) {
        const QPrinterInfo current = QPrinterInfo::defaultPrinter();
        if (!current.isNull()) {
            m_printer = std::make_unique<QPrinter>(current, QPrinter::HighResolution);
            if (m_printer->isValid() && m_printer->outputFormat() == QPrinter::NativeFormat)
                return;
        }
    }
    // Reached when there is no default printer, or when it is not valid or does not print
    // natively.
    m_toFile = true;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setResolution(kPdfResolution);
    m_printer->setPageLayout(PdfPageLayout());
}

Printer::~Printer() = default;

void Printer::SetTitle(const QString& title)
{
    m_printer->setDocName(title);
}

QString Printer::Title() const
{
    return m_printer->docName();
}

QString Printer::Name() const
{
    return m_toFile ? QString() : m_printer->printerName();
}

QSize Printer::PageSize() const
{
    return {m_printer->width(), m_printer->height()};
}

int Printer::ResolutionX() const
{
    return m_printer->logicalDpiX();
}

int Printer::ResolutionY() const
{
    return m_printer->logicalDpiY();
}

QString Printer::PdfDirectory() const
{
    // Worked out anew at each call, and with no directory given to the constructor it may make the
    // Documents folder on the way.
    return PdfFolder().directory;
}

PdfPlace Printer::PdfFolder() const
{
    if (!m_pdfDirectory.isEmpty())
        return {m_pdfDirectory, {}};
    return ChoosePdfPlace(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath(),
                          QDir::currentPath(), InstalledDataFolder());
}

bool Printer::BeginDoc(QPainter& painter, const QString& fileName)
{
    m_failure.clear();
    if (!m_toFile) {
        if (painter.begin(m_printer.get()))
            return true;
        m_failure = u"Drukarka „%1” nie przyjęła wydruku."_s.arg(m_printer->printerName());
        return false;
    }
    const PdfPlace place = PdfFolder();
    m_outputNote = place.note;
    const QDir directory(place.directory);
    if (!directory.exists() && !QDir().mkpath(directory.path())) {
        m_failure = u"Nie można utworzyć folderu „%1”."_s.arg(QDir::toNativeSeparators(directory.path()));
        return false;
    }
    // A new file, never one that is there: a name taken in the meantime
    // moves on to the next.
    m_output = std::make_unique<PdfFile>();
    for (;;) {
        m_outputFile = FreshFile(directory, SafeFileName(fileName));
        if (m_output->Create(m_outputFile))
            break;
        if (m_output->Error() != EEXIST) {
            FailPdf(directory.path(), m_output->Error());
            m_output.reset();
            return false;
        }
        m_output = std::make_unique<PdfFile>();
    }
    m_pdf = std::make_unique<QPdfWriter>(m_output.get());
    m_pdf->setResolution(kPdfResolution);
    m_pdf->setPageLayout(PdfPageLayout());
    // The title is copied now, so SetTitle must come before BeginDoc to reach the PDF.
    m_pdf->setTitle(m_printer->docName());
    m_pdf->setCreator(m_printer->creator());
    if (painter.begin(m_pdf.get()))
        return true;
    m_output->Remove();
    // The writer holds a pointer to the device, so it goes first.
    m_pdf.reset();
    m_output.reset();
    m_failure = PdfWriteFailure(directory.path(), 0);
    return false;
}

bool Printer::EndDoc(QPainter& painter)
{
    // After a failed BeginDoc the painter is inactive, and its reason in m_failure is kept.
    if (!painter.isActive())
        return false;
    if (m_toFile)
        return EndPdf(painter);
    // A job that the printer system refused ends in the printer's error state.
    if (painter.end() && m_printer->printerState() != QPrinter::Error)
        return true;
    m_failure = u"Drukarka „%1” nie przyjęła wydruku."_s.arg(m_printer->printerName());
    return false;
}

bool Printer::EndPdf(QPainter& painter)
{
    // QPainter::end() reports success even when the writes failed: the
    // device's own record of every write says whether the file is whole.
    const bool ended = painter.end();
    // The writer must be gone before the device it writes to is finished and released.
    m_pdf.reset();
    const bool finished = m_output->Finish();
    if (ended && finished) {
        m_output.reset();
        return true;
    }
    const QString directory = QFileInfo(m_outputFile).absolutePath();
    // The error is read before the device is released. When only the painter failed it is 0, which
    // gives the sentence without a reason.
    FailPdf(directory, m_output->Error());
    m_output->Remove();
    m_output.reset();
    return false;
}

void Printer::FailPdf(const QString& directory, int error)
{
    m_failure = PdfWriteFailure(directory, error);
}
