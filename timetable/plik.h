#pragma once
// TPlik: the one reader of the two timetable files.
//
// Both files are opened when the accessor is made and stay open until it is
// destroyed. They are opened for reading only and shared with other readers:
// the program never writes them, and a timetable installed read-only must
// open. The files are mapped into memory rather than copied (see
// MappedFile), and lookups by number and by name use indexes built once;
// every answer is exactly that of a fresh linear scan of the file, including
// the first match in file order and the way a short last record is read over
// the bytes of the record before it. A file that changes while it is open
// (cut short, or written over in place) never ends the program and is never
// read as garbage: every read of its bytes is followed by a look at the
// file's length and modification time, and from the first read that finds
// the file changed on, it holds no records (ResultEnd, ResultMissing). A
// read past the file's end is a missing record, never zeros.
//
// One thread at a time: the reads share a working buffer.
//
// Only a regular file (or a link to one) of at most kMaxFileSize bytes is
// opened: a directory, a pipe, a device or a socket has no records, and a
// larger file is no timetable, whatever its header says. Refusing it keeps
// every walk over the records (the stop list, the lookups) bounded.

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "timetable/records.h"

// The fields of a line record that a list of lines shows, as the views of
// LineRecordView give them.
struct LineListing {
    std::int32_t lineNumber = 0;
    std::string_view name;
    std::string_view endStops;
    std::string_view routeDescription;
};

// A place where a line's route passes one of two stops, as the direct
// connection search reads it: a route position (of the route's stops
// before its first -1, of the first 99 slots) whose stop is one of them.
struct RoutePassage {
    std::uint8_t position = 0;  // from 0
    bool second = false;        // the second stop's; the first's otherwise, and always when the two are one
    // Bit v set when variant row v serves the position: of the rows before
    // the first whose first cell is -1 (at most 10), its cell there is not
    // -2, and no -1 comes at or before it.
    std::uint16_t rows = 0;
};

// What the search reads of a line: where its route passes the two stops,
// in route order, and the fields its result shows. Views valid during the
// call that gives it only.
struct LinePassages {
    std::int32_t lineNumber = 0;
    std::span<const RoutePassage> passages;
    std::string_view name;
    std::string_view endStops;
};

class TPlik {
public:
    static constexpr int ResultFound = -1000;   // the record was read, or found and copied out
    static constexpr int ResultMissing = -100;  // no such record, or the files are closed
    static constexpr int ResultEnd = 10;        // no bytes at that position (past the last record)

    // 128 MiB: some twenty thousand lines or nearly two hundred thousand stops,
    // far more than the timetable of any city.
    static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{128} << 20;

    // Opens the line file, then the stop file. Throws EFOpenError naming the
    // file when one is missing, is not a regular file, is larger than
    // kMaxFileSize or cannot be read.
    TPlik(const std::string& lineFileName, const std::string& stopFileName);
    ~TPlik();
    TPlik(const TPlik&) = delete;
    TPlik& operator=(const TPlik&) = delete;

    // Closes both files; every record operation answers ResultMissing after it.
    void Close();

    // A large line file's walk over every record for its indexes is left
    // out of the opening (the stop list needs none of it), and with few
    // processors not even started then, so that it does not slow the
    // program's start: this starts it on a thread of its own, unless it is
    // made or under way. Any read of a line waits for it, and makes it
    // where it was not started; the line header and LineFileChanged never do.
    void IndexLinesAside();
    bool IsOpen() const { return m_open; }

    // Record n (from 1) by position. A record cut short by the end of the file
    // fills only the start of the buffer; the rest keeps what it held.
    int ReadLineRecord(int n, LineRecord& buffer) const;
    int ReadStopRecord(int n, StopRecord& buffer) const;

    // The first record in file order with that number, or with exactly that
    // name (byte for byte, case-sensitive). On any other result than
    // ResultFound the buffer is left untouched.
    int FindLine(std::int32_t lineNumber, LineRecord& buffer) const;
    int FindStop(std::int32_t stopNumber, StopRecord& buffer) const;
    int FindStopByName(std::string_view name, StopRecord& buffer) const;

    // Calls read with the record that FindLine or FindStop would copy, read
    // in place rather than copied, for the operations that read a few fields
    // of many records; ResultFound after it. ResultMissing when there is no
    // such record, or when the file shrank while it was read: what read made
    // of the record must then be dropped.
    int ReadLineInPlace(std::int32_t lineNumber, const std::function<void(const LineRecordView&)>& read) const;
    int ReadStopInPlace(std::int32_t stopNumber, const std::function<void(const StopRecordView&)>& read) const;

    // Calls visit with every line record in file order, as ReadLineRecord
    // reads them one after another into one buffer (a short last record over
    // the one before), in place rather than copied; the view is valid during
    // the call only. Returns how many records were read whole: when the file
    // shrank under the walk, it ends at the first record that it no longer
    // holds whole (where ReadLineRecord stops), and what visit made of the
    // records from that one on must be dropped.
    int ForEachLineRecord(const std::function<void(const LineRecordView&)>& visit) const;

    // ForEachLineRecord for the fields a list of lines shows, with the same
    // answers and the same count returned: served from the copy of them
    // made at opening while the file is as it was then (its length and
    // modification time), without reading the records again; otherwise from
    // the records.
    int ForEachLineListing(const std::function<void(const LineListing&)>& visit) const;

    // The name of the stop that FindStop would find (StopRecord::Name), from
    // the names kept when the file was opened; ResultMissing when there is none.
    int FindStopName(std::int32_t stopNumber, std::string& name) const;

    // ReadLineInPlace for each of the numbers in turn, in order, for the
    // operations that read a few fields of many lines, faster than one call
    // each (the lookups overlap): calls read(i, record) for each numbers[i]
    // that has a record. Returns how many of the numbers were answered: all
    // of them, or the index of the one whose read met a file shrunk under
    // it; what read made of that record must then be dropped, and it and
    // every later number count as missing (ReadLineInPlace answers
    // ResultMissing for each). 0 when the files are closed.
    std::size_t ReadLinesInPlace(std::span<const std::int32_t> lineNumbers,
                                 const std::function<void(std::size_t, const LineRecordView&)>& read) const;

    // The same, for a read that reads mostly the bytes from..to of each
    // record (offsets in the record): the memory pages that those bytes lie
    // on are found for all the lines first, at once, rather than one line
    // after another as each is read. The answers are those above.
    std::size_t ReadLinesInPlace(std::span<const std::int32_t> lineNumbers, std::size_t from, std::size_t to,
                                 const std::function<void(std::size_t, const LineRecordView&)>& read) const;

    // ReadLinesInPlace for the listing fields of each line only, with the
    // same answers and the same count returned: calls found(i, fields) for
    // each numbers[i] that has a record, the views valid during the call
    // only. Served from a copy of those fields made at opening, which spares
    // the reads of records spread over the whole file, as long as the file
    // is as it was then (its length and modification time); otherwise from
    // the records, as ReadLinesInPlace reads them.
    std::size_t ReadLineListings(std::span<const std::int32_t> lineNumbers,
                                 const std::function<void(std::size_t, const LineListing&)>& found) const;

    // ReadLinesInPlace for the search's fields of each line (LinePassages)
    // at the two stops, with the same answers and the same count returned:
    // calls found(i, passages) for each numbers[i] that has a record. Served
    // from a table of where every route passes every stop, made on the first
    // call (from the records as they are then, the file as it was opened),
    // while the file is as it was opened (its length and modification time),
    // so that only the two stops' entries are read rather than every
    // line's route; otherwise from the records.
    std::size_t ReadLinePassages(std::span<const std::int32_t> lineNumbers, std::int32_t firstStop,
                                 std::int32_t secondStop,
                                 const std::function<void(std::size_t, const LinePassages&)>& found) const;

    // FindStopName for each of the numbers, in order: calls found(i, name) for
    // each numbers[i] that has a name, the view valid during the call only.
    // Faster than one call each for a long list (the lookups overlap).
    void FindStopNames(std::span<const std::int32_t> stopNumbers,
                       const std::function<void(std::size_t, std::string_view)>& found) const;

    // Calls visit with the name of every stop record, in file order, as
    // ReadStopRecord and StopRecord::NameView give it; the view is valid
    // during the call only.
    void ForEachStopName(const std::function<void(std::string_view)>& visit) const;
    // The names ForEachStopName visits, one after another in joined, and
    // where each ends there (name i is joined[ends[i - 1], ends[i]), from 0
    // for the first): the same, copied at once.
    void CopyStopNames(std::string& joined, std::vector<std::uint32_t>& ends) const;

    // The 1888-byte header of each file. A file shorter than a header fills
    // only the start of the buffer.
    void ReadLineHeader(FileHeader& buffer) const;
    void ReadStopHeader(FileHeader& buffer) const;

    // Whether the line file, or the stop file, has been seen to differ from
    // what was opened: shorter, or written since (its length or its
    // modification time), so that it holds no records any more. Looks now,
    // with a system call; false once closed. A file replaced by another
    // under its name (renamed over it) is not changed: the open one is read.
    bool LineFileChanged() const;
    bool StopFileChanged() const;

    const std::string& LineFileName() const { return m_lineFileName; }
    const std::string& StopFileName() const { return m_stopFileName; }

private:
    class DataFile;

    // The line file, its indexes made.
    DataFile& Lines() const;

    std::unique_ptr<DataFile> m_lineFile;  // l.dat
    std::unique_ptr<DataFile> m_stopFile;  // p.dat
    std::string m_lineFileName;
    std::string m_stopFileName;
    bool m_open = false;
};

// Appends the name of every stop record, in file order, to the list.
void FillStopList(std::vector<std::string>& list, const TPlik& plik);
