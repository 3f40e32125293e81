#include "platform/printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A PDF page stands for a common office printer: 600 dots per inch, A4, and
// the whole sheet printable.
constexpr int kPdfResolution = 600;

QPageLayout PdfPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A file name without the characters that some file system refuses.
QString SafeFileName(const QString& name)
{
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
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = directory.filePath(baseName + u" ("_s + QString::number(n) + u").pdf"_s);
    return path;
}

// What a failed write of a file comes to, in the user's words.
QString WriteFailure(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return u"brak miejsca na dysku"_s;
    case EACCES:
    case EPERM: return u"brak prawa zapisu"_s;
    case EROFS: return u"dysk jest tylko do odczytu"_s;
    default: return u"błąd zapisu (%1)"_s.arg(QString::fromStdString(std::generic_category().message(error)));
    }
}

}  // namespace

// A new PDF file written through a descriptor of its own: every write is
// checked, and the first failure is kept with its reason.
class PdfOutput : public QIODevice {
public:
    // Makes the file, which must not exist yet; false with Error() when it cannot.
    bool Create(const QString& path)
    {
        const QByteArray native = QFile::encodeName(path);
#ifdef _WIN32
        m_descriptor = ::_open(native.constData(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, 0644);
#else
        m_descriptor = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
        if (m_descriptor < 0) {
            m_error = errno;
            return false;
        }
        m_path = path;
        return open(QIODevice::WriteOnly);
    }

    // Makes the written bytes durable and closes the file; false with
    // Error() when any write failed.
    bool Finish()
    {
        close();
        if (m_descriptor < 0)
            return m_error == 0;
#ifdef _WIN32
        const bool closed = ::_close(m_descriptor) == 0;
#else
        const bool synced = ::fsync(m_descriptor) == 0;
        if (!synced && m_error == 0)
            m_error = errno;
        const bool closed = ::close(m_descriptor) == 0;
#endif
        if (!closed && m_error == 0)
            m_error = errno;
        m_descriptor = -1;
        return m_error == 0;
    }

    // Removes the file, made by this device.
    void Remove()
    {
        Finish();
        if (!m_path.isEmpty())
            QFile::remove(m_path);
        m_path.clear();
    }

    int Error() const
    {
        return m_error;
    }

    ~PdfOutput() override
    {
        Finish();
    }

protected:
    qint64 readData(char*, qint64) override
    {
        return -1;
    }

    qint64 writeData(const char* data, qint64 length) override
    {
        if (m_error != 0)
            return -1;
        qint64 done = 0;
        while (done < length) {
#ifdef _WIN32
            const auto n = ::_write(m_descriptor, data + done, static_cast<unsigned>(length - done));
#else
            const auto n = ::write(m_descriptor, data + done, static_cast<size_t>(length - done));
#endif
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_error = n < 0 ? errno : ENOSPC;
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    QString m_path;         // the file made
    int m_descriptor = -1;  // open while the job runs
    int m_error = 0;        // the first failure's errno; 0 while all is well
};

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
    if (!m_pdfDirectory.isEmpty())
        return m_pdfDirectory;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return documents;
    const QString home = QDir::homePath();
    if (QFileInfo(home).isWritable())
        return home;
    return QDir::currentPath();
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
    const QDir directory(PdfDirectory());
    if (!directory.exists() && !QDir().mkpath(directory.path())) {
        m_failure = u"Nie można utworzyć folderu „%1”."_s.arg(QDir::toNativeSeparators(directory.path()));
        return false;
    }
    // A new file, never one that is there: a name taken in the meantime
    // moves on to the next.
    m_output = std::make_unique<PdfOutput>();
    for (;;) {
        m_outputFile = FreshFile(directory, SafeFileName(fileName));
        if (m_output->Create(m_outputFile))
            break;
        if (m_output->Error() != EEXIST) {
            FailPdf(directory.path(), m_output->Error());
            m_output.reset();
            return false;
        }
        m_output = std::make_unique<PdfOutput>();
    }
    m_pdf = std::make_unique<QPdfWriter>(m_output.get());
    m_pdf->setResolution(kPdfResolution);
    m_pdf->setPageLayout(PdfPageLayout());
    m_pdf->setTitle(m_printer->docName());
    m_pdf->setCreator(m_printer->creator());
    if (painter.begin(m_pdf.get()))
        return true;
    m_output->Remove();
    m_pdf.reset();
    m_output.reset();
    m_failure = u"Nie udało się zapisać pliku PDF w folderze „%1”."_s.arg(QDir::toNativeSeparators(directory.path()));
    return false;
}

bool Printer::EndDoc(QPainter& painter)
{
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
    m_pdf.reset();
    const bool finished = m_output->Finish();
    if (ended && finished) {
        m_output.reset();
        return true;
    }
    const QString directory = QFileInfo(m_outputFile).absolutePath();
    FailPdf(directory, m_output->Error());
    m_output->Remove();
    m_output.reset();
    return false;
}

void Printer::FailPdf(const QString& directory, int error)
{
    if (error == 0) {
        m_failure = u"Nie udało się zapisać pliku PDF w folderze „%1”."_s.arg(QDir::toNativeSeparators(directory));
        return;
    }
    m_failure = u"Nie udało się zapisać pliku PDF w folderze „%1”: %2."_s.arg(QDir::toNativeSeparators(directory),
                                                                              WriteFailure(error));
}
