#pragma once
// Polish words that the windows, the printouts and the screen-reader texts
// build from numbers and from the files' day types, written once.

#include <QString>
#include <cstdint>

// The form of a noun after a count: `one` for 1, `few` for 2-4 (but not
// 12-14), `many` for every other count. The sign of the count is ignored.
QString CountNoun(std::int64_t count, const QString& one, const QString& few, const QString& many);

// "Dni robocze", "Soboty", "Niedziele", "Święta" for day tables 0..3; empty
// for a value that names no table.
QString DayTypeTitle(int day);

// What a window says when the data files changed under the running program
// (cut short or written over in place, so that their data can no longer be
// trusted): which of them, and what to do.
QString ChangedDataFilesText(bool lineFile, bool stopFile);
