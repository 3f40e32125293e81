#include "poster/plakat_pdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <memory>

#include "platform/pdffile.h"
#include "poster/plakat.h"
#include "text/cp1250.h"

using namespace Qt::StringLiterals;

bool PosterPathReplaceable(const QString& file, PosterWriteFailure* failure)
{
    namespace fs = std::filesystem;
    const fs::path path(QFile::encodeName(file).toStdString());
    std::error_code ec;
    fs::file_type standing = fs::symlink_status(path, ec).type();
    if (standing == fs::file_type::not_found || standing == fs::file_type::regular)
        return true;
    if (standing == fs::file_type::symlink) {
        standing = fs::status(path, ec).type();
        // A link to nothing is replaced as any link is; a loop of links is no file either.
        if (standing == fs::file_type::regular || (standing == fs::file_type::not_found && ec.value() == ENOENT))
            return true;
    }
    if (failure) {
        *failure = {};
        if (standing == fs::file_type::none || standing == fs::file_type::not_found) {
            failure->error = ec.value();
        } else {
            failure->notAFile = true;
            failure->standing = standing;
        }
    }
    return false;
}

QString PosterWriteFailureText(const QString& file, const PosterWriteFailure& failure)
{
    const QString shown = QDir::toNativeSeparators(file);
    if (failure.notAFile) {
        QString what;
        switch (failure.standing) {
        case std::filesystem::file_type::directory: what = u"folder"_s; break;
        case std::filesystem::file_type::fifo: what = u"kolejka FIFO"_s; break;
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character: what = u"urządzenie"_s; break;
        case std::filesystem::file_type::socket: what = u"gniazdo"_s; break;
        default: what = u"nie zwykły plik"_s; break;
        }
        return u"Nie zapisano pliku PDF „%1”: w tym miejscu jest %2, nie plik, i plakat go nie zastąpi. "
               u"Wybierz inną nazwę pliku."_s.arg(shown, what);
    }
    QString text = u"Nie udało się zapisać pliku PDF „%1”"_s.arg(shown);
    return text + (failure.error == 0 ? u"."_s : u": "_s + WriteFailureReason(failure.error) + u'.');
}

bool WritePosterPdf(const QString& file, const TPlakat& poster, const PosterLayout& layout, PosterPaper paper,
                    PosterWriteFailure* failure)
{
    const auto fail = [&](int reason) {
        if (failure) {
            *failure = {};
            failure->error = reason;
        }
        return false;
    };
    if (!PosterPathReplaceable(file, failure))
        return false;
    // A new file beside the chosen one, renamed over it only when whole: a
    // failed write leaves what was there, and a link in its place is
    // replaced, never written through. Its name is short, so that it fits
    // the file system wherever the chosen name does.
    const QFileInfo target(file);
    auto output = std::make_unique<PdfFile>();
    for (int n = 1;; ++n) {
        const QString temporary =
            target.absoluteDir().filePath(u".plakat-%1-%2.tmp"_s.arg(QCoreApplication::applicationPid()).arg(n));
        if (output->Create(temporary))
            break;
        if (output->Error() != EEXIST || n == 100)
            return fail(output->Error());
        output = std::make_unique<PdfFile>();
    }
    bool drawn = false;
    {
        QPdfWriter writer(output.get());
        writer.setResolution(72);
        writer.setPageSize(PageSizeOf(paper));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(u"Rozkład jazdy - "_s + FromCp1250(poster.stopName));
        writer.setCreator(u"Tramrok"_s);
        QPainter painter;
        if (painter.begin(&writer)) {
            bool first = true;
            for (const PosterPage& page : layout.pages) {
                if (!first)
                    writer.newPage();
                first = false;
                DrawPosterPage(painter, poster, page, paper);
            }
            drawn = painter.end();
        }
    }
    // QPainter::end() says nothing of failed writes: the device does.
    if (!output->Finish() || !drawn) {
        const int reason = output->Error();
        output->Remove();
        return fail(reason);
    }
    // Looked at again just before the rename: what came to stand there
    // meanwhile is left alone too.
    if (!PosterPathReplaceable(file, failure)) {
        output->Remove();
        return false;
    }
    std::error_code renamed;
    std::filesystem::rename(QFile::encodeName(output->Path()).toStdString(), QFile::encodeName(file).toStdString(),
                            renamed);
    if (renamed) {
        output->Remove();
        return fail(renamed.value());
    }
    return true;
}
