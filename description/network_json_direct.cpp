// Reading the description straight from its text, in one pass, without a JSON
// value of it: for a city of 100,000 stops, making and freeing the value took
// longer than everything else that `trbdat build` does. It takes the forms
// that the writer writes and those a person usually writes. At anything else,
// a fault or a form it leaves alone (a key out of the usual order, a negative
// zero, an escaped surrogate pair), it gives up, and the reader of the JSON
// value reads the text again and names the fault with its place: the checks
// here only decide whether to give up, so every message stays that reader's.
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "description/departure_text.h"
#include "description/flat_index.h"
#include "description/network_json.h"
#include "text/cp1250.h"

namespace {

// Thrown where the direct reading gives up; it never leaves this file.
struct GiveUp {};

[[noreturn]] void GiveUpHere()
{
    throw GiveUp{};
}

// The same limits as the reader of the JSON value.
constexpr std::int64_t kMaxOffset = 24 * 60 - 1;
constexpr std::size_t kMaxDepartureText = 64;
constexpr std::int64_t kMaxNumber = std::numeric_limits<std::int32_t>::max();

// The end of the UTF-8 character that starts at `p` with a byte of 0x80 or
// above, taken as the JSON library takes them (RFC 3629); gives up at any
// other byte sequence.
const char* Utf8CharacterEnd(const char* p, const char* end)
{
    const auto byte = [&](std::ptrdiff_t i) -> unsigned { return end - p > i ? static_cast<unsigned char>(p[i]) : 0u; };
    const auto follows = [&](std::ptrdiff_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    const unsigned first = byte(0);
    if (first >= 0xC2 && first <= 0xDF && follows(1))
        return p + 2;
    if (first == 0xE0 && follows(1, 0xA0) && follows(2))
        return p + 3;
    if (((first >= 0xE1 && first <= 0xEC) || first == 0xEE || first == 0xEF) && follows(1) && follows(2))
        return p + 3;
    if (first == 0xED && follows(1, 0x80, 0x9F) && follows(2))
        return p + 3;
    if (first == 0xF0 && follows(1, 0x90) && follows(2) && follows(3))
        return p + 4;
    if (first >= 0xF1 && first <= 0xF3 && follows(1) && follows(2) && follows(3))
        return p + 4;
    if (first == 0xF4 && follows(1, 0x80, 0x8F) && follows(2) && follows(3))
        return p + 4;
    GiveUpHere();
}

void AppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The JSON text, token by token, as strictly as the JSON library reads it.
class Cursor {
public:
    explicit Cursor(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    // The next character after white space; NUL at the end, which no token starts with.
    char Peek()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
        return m_at < m_end ? *m_at : '\0';
    }
    bool AtEnd() { return Peek() == '\0' && m_at == m_end; }
    void Take(char c)
    {
        if (Peek() != c)
            GiveUpHere();
        ++m_at;
    }
    bool TakeIf(char c)
    {
        if (Peek() != c)
            return false;
        ++m_at;
        return true;
    }
    bool TakeNull()
    {
        if (Peek() != 'n' || m_end - m_at < 4 || std::memcmp(m_at, "null", 4) != 0)
            return false;
        m_at += 4;
        return true;
    }

    // A string's value: a view of the text where it has no escapes, else of `scratch`.
    std::string_view String(std::string& scratch)
    {
        Take('"');
        const char* start = m_at;
        const char* p = m_at;
        for (;;) {
            if (p == m_end)
                GiveUpHere();
            const auto byte = static_cast<unsigned char>(*p);
            if (byte == '"') {
                m_at = p + 1;
                return {start, static_cast<std::size_t>(p - start)};
            }
            if (byte == '\\')
                break;
            if (byte < 0x20)
                GiveUpHere();
            p = byte < 0x80 ? p + 1 : Utf8CharacterEnd(p, m_end);
        }
        scratch.assign(start, p);
        for (;;) {
            if (p == m_end)
                GiveUpHere();
            const auto byte = static_cast<unsigned char>(*p);
            if (byte == '"') {
                m_at = p + 1;
                return scratch;
            }
            if (byte < 0x20)
                GiveUpHere();
            if (byte >= 0x80) {
                const char* next = Utf8CharacterEnd(p, m_end);
                scratch.append(p, next);
                p = next;
                continue;
            }
            if (byte != '\\') {
                scratch += *p++;
                continue;
            }
            if (m_end - p < 2)
                GiveUpHere();
            switch (p[1]) {
            case '"': scratch += '"'; break;
            case '\\': scratch += '\\'; break;
            case '/': scratch += '/'; break;
            case 'b': scratch += '\b'; break;
            case 'f': scratch += '\f'; break;
            case 'n': scratch += '\n'; break;
            case 'r': scratch += '\r'; break;
            case 't': scratch += '\t'; break;
            case 'u': {
                if (m_end - p < 6)
                    GiveUpHere();
                unsigned code = 0;
                for (int i = 2; i < 6; ++i) {
                    const char c = p[i];
                    const int digit = c >= '0' && c <= '9'   ? c - '0'
                                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                             : -1;
                    if (digit < 0)
                        GiveUpHere();
                    code = code * 16 + static_cast<unsigned>(digit);
                }
                if (code >= 0xD800 && code <= 0xDFFF)
                    GiveUpHere();
                AppendUtf8(scratch, code);
                p += 6;
                continue;
            }
            default: GiveUpHere();
            }
            p += 2;
        }
    }

    // A whole number from 0 to `high` written as digits alone; anything else
    // there (a sign, a fraction, an exponent, a leading zero) gives up.
    std::int64_t Whole(std::int64_t high)
    {
        Peek();
        const char* p = m_at;
        std::int64_t value = 0;
        while (p < m_end && *p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            if (value > high)
                GiveUpHere();
            ++p;
        }
        if (p == m_at || (*m_at == '0' && p - m_at > 1) || (p < m_end && (*p == '.' || *p == 'e' || *p == 'E')))
            GiveUpHere();
        m_at = p;
        return value;
    }

    // Any one value, passed over: its text, for the JSON library to read.
    // Only its extent is found here; the library checks the rest.
    std::string_view Value()
    {
        std::string scratch;
        const char first = Peek();
        const char* start = m_at;
        if (first == '"') {
            String(scratch);
        } else if (first == '[' || first == '{') {
            int depth = 0;
            do {
                if (m_at == m_end)
                    GiveUpHere();
                const char c = *m_at;
                if (c == '"') {
                    String(scratch);
                    continue;
                }
                if (c == '[' || c == '{')
                    ++depth;
                else if (c == ']' || c == '}')
                    --depth;
                ++m_at;
            } while (depth > 0);
        } else {
            while (m_at < m_end && std::strchr(",]} \t\r\n", *m_at) == nullptr)
                ++m_at;
            if (m_at == start)
                GiveUpHere();
        }
        return {start, static_cast<std::size_t>(m_at - start)};
    }

    // The members of an array, each read by `each`.
    template <typename Each>
    void Items(Each each)
    {
        Take('[');
        if (TakeIf(']'))
            return;
        do
            each();
        while (TakeIf(','));
        Take(']');
    }

    // The members of an object, each read by `each` given its key.
    template <typename Each>
    void Members(Each each)
    {
        Take('{');
        if (TakeIf('}'))
            return;
        std::string scratch;
        do {
            const std::string_view key = String(scratch);
            Take(':');
            each(key);
        } while (TakeIf(','));
        Take('}');
    }

private:
    const char* m_at;
    const char* m_end;
};

class DirectReader {
public:
    explicit DirectReader(std::string_view text) : m_text(text) {}

    Network Read()
    {
        Cursor cursor(m_text);
        bool stopsRead = false;
        bool linesRead = false;
        cursor.Members([&](std::string_view key) {
            if (key == "stops" && !stopsRead && !linesRead) {
                stopsRead = true;
                ReadStops(cursor);
            } else if (key == "lines" && !linesRead) {
                linesRead = true;
                ReadHeader();
                ReadLines(cursor);
            } else if (!linesRead &&
                       (key == "version" || key == "date" || key == "notes" || key == "marks" || key == "stopFile")) {
                std::string name(key);
                if (m_head.contains(name))
                    GiveUpHere();
                const std::string_view value = cursor.Value();
                try {
                    m_head[name] = nlohmann::ordered_json::parse(value);
                } catch (const nlohmann::json::exception&) {
                    GiveUpHere();
                }
            } else {
                GiveUpHere();
            }
        });
        if (!cursor.AtEnd())
            GiveUpHere();
        if (!linesRead)
            ReadHeader();
        ReadStopLines();
        return std::move(m_network);
    }

private:
    // The header, from the reader of the JSON value: it is small.
    void ReadHeader()
    {
        Network header = NetworkFromJson(m_head);
        m_network.header = std::move(header.header);
        m_network.stopHeader = std::move(header.stopHeader);
    }

    // A text as Windows-1250 bytes that fit a field of `width` bytes.
    static std::string Cp1250(std::string_view utf8, std::size_t width)
    {
        static const std::string kNoPlace;
        if (utf8.find('\0') != std::string_view::npos)
            GiveUpHere();
        std::string bytes = ToCp1250Strict(utf8, kNoPlace);
        if (bytes.size() > width)
            GiveUpHere();
        return bytes;
    }

    std::int32_t Identifier(Cursor& cursor)
    {
        const std::int64_t number = cursor.Whole(kMaxNumber);
        if (number < 1)
            GiveUpHere();
        return static_cast<std::int32_t>(number);
    }

    void ReadStops(Cursor& cursor)
    {
        cursor.Items([&] { ReadStop(cursor); });
    }

    void ReadStop(Cursor& cursor)
    {
        StopData stop;
        bool number = false, name = false, lines = false;
        std::string_view utf8;
        std::string scratch;
        cursor.Members([&](std::string_view key) {
            if (key == "number" && !number) {
                number = true;
                stop.number = Identifier(cursor);
            } else if (key == "name" && !name) {
                name = true;
                utf8 = cursor.String(scratch);
            } else if (key == "lines" && !lines) {
                lines = true;
                cursor.Items([&] {
                    if (stop.lines.size() == static_cast<std::size_t>(kMaxStopLines))
                        GiveUpHere();
                    stop.lines.push_back(Identifier(cursor));
                });
            } else {
                GiveUpHere();
            }
        });
        if (!number || !name)
            GiveUpHere();
        stop.name = Cp1250(utf8, StopRecord::kNameWidth);
        if (stop.name.empty())
            GiveUpHere();
        if (!scratch.empty())
            utf8 = m_escapedNames.emplace_back(std::move(scratch));
        const auto index = static_cast<std::uint32_t>(m_network.stops.size());
        const std::uint32_t numberHash = HashOf(stop.number);
        const std::uint32_t nameHash = HashOf(std::string_view(stop.name));
        const std::uint32_t utf8Hash = HashOf(utf8);
        if (m_byNumber.Find(numberHash, [&](std::uint32_t i) { return m_network.stops[i].number == stop.number; }) !=
                FlatIndex::kNone ||
            m_byName.Find(nameHash, [&](std::uint32_t i) { return m_network.stops[i].name == stop.name; }) !=
                FlatIndex::kNone)
            GiveUpHere();
        m_byNumber.Insert(numberHash, index);
        m_byName.Insert(nameHash, index);
        // A route finds a stop by its name as written here; one that writes
        // it otherwise (escaped differently) is left to the reader of the
        // value, which finds it by its bytes.
        if (m_byUtf8.Find(utf8Hash, [&](std::uint32_t i) { return m_utf8Names[i] == utf8; }) == FlatIndex::kNone)
            m_byUtf8.Insert(utf8Hash, index);
        m_utf8Names.push_back(utf8);
        m_linesGiven.push_back(lines);
        m_network.stops.push_back(std::move(stop));
    }

    void ReadLines(Cursor& cursor)
    {
        cursor.Items([&] { ReadLine(cursor); });
    }

    void ReadLine(Cursor& cursor)
    {
        LineData line;
        bool number = false, name = false, endStops = false, routeDescription = false, notes = false, route = false,
             departures = false;
        std::string scratch;
        const auto text = [&](bool& seen, std::string& field, std::size_t width) {
            if (seen)
                GiveUpHere();
            seen = true;
            field = Cp1250(cursor.String(scratch), width);
        };
        cursor.Members([&](std::string_view key) {
            if (key == "number" && !number) {
                number = true;
                line.number = Identifier(cursor);
            } else if (key == "name") {
                text(name, line.name, LineRecord::kNameWidth);
            } else if (key == "endStops") {
                text(endStops, line.endStops, LineRecord::kNameWidth);
            } else if (key == "routeDescription") {
                text(routeDescription, line.routeDescription, LineRecord::kNameWidth);
            } else if (key == "notes" && !notes) {
                notes = true;
                if (cursor.Peek() == '"') {
                    line.notes = Cp1250(cursor.String(scratch), LineRecord::kNotesWidth);
                } else {
                    std::string joined;
                    bool first = true;
                    cursor.Items([&] {
                        joined += first ? "" : "\r\n";
                        joined += cursor.String(scratch);
                        first = false;
                    });
                    line.notes = Cp1250(joined, LineRecord::kNotesWidth);
                }
            } else if (key == "route" && !route) {
                route = true;
                ReadRoute(cursor, line);
            } else if (key == "departures" && route && !departures) {
                departures = true;
                ReadDepartures(cursor, line);
            } else {
                GiveUpHere();
            }
        });
        if (!number || !name || !route || line.name.empty() || !m_lineNumbers.insert(line.number).second)
            GiveUpHere();
        m_network.lines.push_back(std::move(line));
    }

    std::int32_t RouteStop(Cursor& cursor, std::string& scratch)
    {
        if (cursor.Peek() == '"') {
            const std::string_view name = cursor.String(scratch);
            const std::uint32_t index =
                m_byUtf8.Find(HashOf(name), [&](std::uint32_t i) { return m_utf8Names[i] == name; });
            if (index == FlatIndex::kNone)
                GiveUpHere();
            return m_network.stops[index].number;
        }
        const std::int32_t number = Identifier(cursor);
        if (m_byNumber.Find(HashOf(number), [&](std::uint32_t i) { return m_network.stops[i].number == number; }) ==
            FlatIndex::kNone)
            GiveUpHere();
        return number;
    }

    struct VariantProgress {
        bool ended = false;
        std::int32_t lastOffset = -1;
    };

    // One row per route position: the stop, then the cell of each variant,
    // as many as the first row has.
    void ReadRoute(Cursor& cursor, LineData& line)
    {
        std::array<VariantProgress, kVariantRows> progress{};
        std::size_t variantCount = 0;
        std::size_t p = 0;
        std::string scratch;
        cursor.Items([&] {
            if (p == static_cast<std::size_t>(kMaxRouteStops))
                GiveUpHere();
            cursor.Take('[');
            line.route.push_back(RouteStop(cursor, scratch));
            std::size_t v = 0;
            while (cursor.TakeIf(',')) {
                if (p == 0 && v < static_cast<std::size_t>(kVariantRows))
                    line.variants.emplace_back();
                else if (p == 0 || v >= variantCount)
                    GiveUpHere();
                ReadRouteCell(cursor, p, progress[v], line.variants[v], scratch);
                ++v;
            }
            cursor.Take(']');
            if (p == 0) {
                if (v == 0)
                    GiveUpHere();
                variantCount = v;
            }
            // A missing cell is null: the row ends there.
            for (; v < variantCount; ++v)
                if (!progress[v].ended)
                    progress[v].ended = true;
            ++p;
        });
        if (p == 0)
            GiveUpHere();
        for (std::size_t v = 0; v < variantCount; ++v)
            if (progress[v].lastOffset < 0)
                GiveUpHere();
    }

    void ReadRouteCell(Cursor& cursor, std::size_t p, VariantProgress& progress, std::vector<std::int32_t>& row,
                       std::string& scratch)
    {
        const bool null = cursor.TakeNull();
        if (progress.ended) {
            if (!null)
                GiveUpHere();
            return;
        }
        if (null) {
            if (p == 0)
                GiveUpHere();
            progress.ended = true;
            return;
        }
        if (cursor.Peek() == '"') {
            if (cursor.String(scratch) != "-")
                GiveUpHere();
            row.push_back(kNotServed);
            return;
        }
        const auto offset = static_cast<std::int32_t>(cursor.Whole(kMaxOffset));
        if (offset < progress.lastOffset)
            GiveUpHere();
        progress.lastOffset = offset;
        row.push_back(offset);
    }

    void ReadDepartures(Cursor& cursor, LineData& line)
    {
        std::array<bool, kDayTypeCount> seen{};
        std::string scratch;
        cursor.Members([&](std::string_view key) {
            const auto day =
                static_cast<DayType>(std::find(std::begin(kDayKeys), std::end(kDayKeys), key) - std::begin(kDayKeys));
            if (day >= kDayTypeCount || seen[static_cast<std::size_t>(day)])
                GiveUpHere();
            seen[static_cast<std::size_t>(day)] = true;
            std::vector<HourEntry>& table = line.departures[static_cast<std::size_t>(day)];
            const auto capacity = static_cast<std::size_t>(DayTableCapacity(day));
            cursor.Items([&] {
                if (table.size() == capacity)
                    GiveUpHere();
                table.push_back(Departure(cursor.String(scratch), line));
            });
        });
    }

    // "7:05", "7:05 b" or "7:05 b ns", as the reader's pattern takes them.
    HourEntry Departure(std::string_view text, const LineData& line) const
    {
        if (text.size() > kMaxDepartureText)
            GiveUpHere();
        const std::optional<departure_text::Clock> clock = departure_text::ReadClock(text);
        if (!clock)
            GiveUpHere();
        HourEntry entry = clock->entry;
        std::size_t i = clock->end;
        // The words after the time, each after one space or more.
        const auto word = [&] {
            if (i == text.size())
                return std::string_view();
            if (text[i] != ' ')
                GiveUpHere();
            while (i < text.size() && text[i] == ' ')
                ++i;
            const std::size_t start = i;
            while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ' && text[i] != 0x7F)
                ++i;
            if (i == start || (i < text.size() && text[i] != ' '))
                GiveUpHere();
            return text.substr(start, i - start);
        };
        const std::string_view variant = word();
        const std::string_view marks = word();
        if (i != text.size())
            GiveUpHere();
        if (!variant.empty()) {
            const int index = departure_text::VariantIndex(variant[0]);
            if (variant.size() != 1 || index < 0 || static_cast<std::size_t>(index) >= line.variants.size())
                GiveUpHere();
            entry.variant = static_cast<std::uint8_t>(index);
        }
        const auto& table = m_network.header.marks;
        for (const char letter : Cp1250(marks, kMaxDepartureText)) {
            const auto it = std::find_if(table.begin(), table.end(), [&](const MarkData& mark) {
                return mark.letter == letter && mark != MarkData{};
            });
            if (it == table.end())
                GiveUpHere();
            entry.marks |= static_cast<std::uint8_t>(1u << (it - table.begin()));
        }
        return entry;
    }

    // Once every line is known: a stop's lines are either given or derived from the routes.
    void ReadStopLines()
    {
        StopLines derived = LinesCallingEachStop(m_network.lines);
        for (std::size_t i = 0; i < m_network.stops.size(); ++i) {
            StopData& stop = m_network.stops[i];
            if (m_linesGiven[i]) {
                for (auto it = stop.lines.begin(); it != stop.lines.end(); ++it)
                    if (!m_lineNumbers.contains(*it) || std::find(stop.lines.begin(), it, *it) != it)
                        GiveUpHere();
                continue;
            }
            if (const auto it = derived.find(stop.number); it != derived.end())
                stop.lines = std::move(it->second);
            if (stop.lines.size() > static_cast<std::size_t>(kMaxStopLines))
                GiveUpHere();
        }
    }

    std::string_view m_text;
    Network m_network;
    nlohmann::ordered_json m_head = nlohmann::ordered_json::object();  // the header's members
    FlatIndex m_byNumber;                                              // stops by number
    FlatIndex m_byName;                                                // stops by Windows-1250 name
    FlatIndex m_byUtf8;                                                // stops by name as written
    std::vector<std::string_view> m_utf8Names;                         // by stop index
    std::deque<std::string> m_escapedNames;                            // names written with escapes
    std::vector<bool> m_linesGiven;                                    // by stop index
    std::unordered_set<std::int32_t> m_lineNumbers;
};

}  // namespace

std::optional<Network> NetworkFromJsonTextDirect(std::string_view text)
{
    try {
        return DirectReader(text).Read();
    } catch (const GiveUp&) {
        return std::nullopt;
    } catch (const std::runtime_error&) {
        // A text without a Windows-1250 form, a fault of the header.
        return std::nullopt;
    }
}
