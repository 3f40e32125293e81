#pragma once
// The stop poster's PDF file: the one place poster files are written, and
// what may stand where one is written.

#include <QString>
#include <filesystem>

#include "poster/plakat_rysuj.h"

// Why a poster file was not written, for the caller to say in its own language.
struct PosterWriteFailure {
    // What stands at the path is not a regular file or a link to one (a
    // device, a FIFO, a folder, a socket): it is left alone, never replaced.
    bool notAFile = false;
    std::filesystem::file_type standing = std::filesystem::file_type::none;  // what stands there, at a link's end
    int error = 0;                                                           // else the errno of the failure; 0 unknown
};

// Whether a poster may take the place of what stands at the path: nothing, a
// regular file, or a link (to a regular file or to nothing), which is
// replaced, never written through.
bool PosterPathReplaceable(const QString& file, PosterWriteFailure* failure = nullptr);

// Writes the pages as a vector PDF, fonts embedded, into a new file beside
// the path, renamed over it when whole. Returns false, with the reason, when
// the file could not be written or the path is not PosterPathReplaceable.
// All of the program's poster files are written here.
bool WritePosterPdf(const QString& file, const TPlakat& poster, const PosterLayout& layout, PosterPaper paper,
                    PosterWriteFailure* failure = nullptr);

// The failure as a sentence for the program's windows, in Polish:
// "Nie udało się zapisać pliku PDF „…”: brak miejsca na dysku."
QString PosterWriteFailureText(const QString& file, const PosterWriteFailure& failure);
