#include "platform/printer.h"

#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// A PDF page stands for a common office printer: 600 dots per inch, A4, and
// the whole sheet printable.
constexpr int kPdfResolution = 600;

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

}  // namespace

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
    m_printer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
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
    if (m_toFile) {
        const QDir directory(PdfDirectory());
        if (!directory.exists() && !QDir().mkpath(directory.path()))
            return false;
        m_outputFile = FreshFile(directory, SafeFileName(fileName));
        m_printer->setOutputFileName(m_outputFile);
    }
    return painter.begin(m_printer.get());
}

bool Printer::EndDoc(QPainter& painter)
{
    if (!painter.isActive())
        return false;
    return painter.end();
}
