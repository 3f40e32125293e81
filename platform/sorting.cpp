#include "platform/sorting.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/inparts.h"
#include "platform/keyorder.h"
#include "text/cp1250.h"
#include "timetable/processors.h"

#if TRB_HAVE_ICU
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>
#endif

QCollator NameCollator()
{
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        locale = QLocale(QLocale::Polish, QLocale::Poland);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

namespace {

// The sort keys of names[begin, end) and those indexes in collated order (a
// stable sort), with a collator of its own.
struct SortedPart {
    std::vector<QCollatorSortKey> keys;  // index - begin -> its sort key
    std::vector<qsizetype> order;        // begin..end - 1, collated
};

SortedPart SortPart(const QStringList& names, qsizetype begin, qsizetype end)
{
    const QCollator collator = NameCollator();
    SortedPart part;
    part.keys.reserve(static_cast<std::size_t>(end - begin));
    for (qsizetype i = begin; i < end; ++i)
        part.keys.push_back(collator.sortKey(names[i]));
    part.order.resize(static_cast<std::size_t>(end - begin));
    for (std::size_t i = 0; i < part.order.size(); ++i)
        part.order[i] = begin + static_cast<qsizetype>(i);
    std::stable_sort(part.order.begin(), part.order.end(), [&part, begin](qsizetype a, qsizetype b) {
        return part.keys[static_cast<std::size_t>(a - begin)].compare(part.keys[static_cast<std::size_t>(b - begin)]) <
               0;
    });
    return part;
}

// From this many names on, parts of the list are collated at once on
// processors of their own (up to kMostParts) and merged: the sort keys and
// their comparisons are most of what a list of every stop of a large city
// costs to fill.
constexpr qsizetype kParallelFrom = 20000;
constexpr unsigned kMostParts = 4;

// How many parts work is done in at once: one on each processor, up to kMostParts.
unsigned ProcessorParts()
{
    return std::clamp(UsableProcessors(), 1U, kMostParts);
}

}  // namespace

std::vector<qsizetype> CollatedOrder(const QStringList& names)
{
    const qsizetype n = names.size();
    const unsigned parts = ProcessorParts();
    if (n < kParallelFrom || parts < 2)
        return SortPart(names, 0, n).order;
    // Part i holds names[bounds[i], bounds[i + 1]).
    std::vector<qsizetype> bounds;
    for (unsigned i = 0; i <= parts; ++i)
        bounds.push_back(n * static_cast<qsizetype>(i) / static_cast<qsizetype>(parts));
    std::vector<SortedPart> sorted(parts);
    InParts(parts, [&](unsigned i) {
        sorted[i] = SortPart(names, bounds[i], bounds[i + 1]);
        return true;
    });
    const auto keyOf = [&](qsizetype index) -> const QCollatorSortKey& {
        const auto part =
            static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), index) - bounds.begin() - 1);
        return sorted[part].keys[static_cast<std::size_t>(index - bounds[part])];
    };
    // Merged stably, part after part: on equal keys the earlier part, holding
    // the lower indexes, comes first.
    std::vector<qsizetype> order = std::move(sorted[0].order);
    std::vector<qsizetype> merged;
    for (unsigned i = 1; i < parts; ++i) {
        merged.resize(order.size() + sorted[i].order.size());
        std::merge(order.begin(), order.end(), sorted[i].order.begin(), sorted[i].order.end(), merged.begin(),
                   [&keyOf](qsizetype a, qsizetype b) { return keyOf(a).compare(keyOf(b)) < 0; });
        order.swap(merged);
    }
    return order;
}

void SortNames(QStringList& names)
{
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : CollatedOrder(names))
        sorted.append(names[i]);
    names = std::move(sorted);
}

// --- Windows-1250 names ---

namespace {

// The names [first, second) of part `part` of `parts` about equal parts of `count`.
std::pair<std::size_t, std::size_t> PartOf(std::size_t count, unsigned part, unsigned parts)
{
    return {count * part / parts, count * (part + 1) / parts};
}

// The UTF-16 unit of each Windows-1250 byte; false when a byte does not
// decode to exactly one unit (the keys below rest on that).
bool UnitsOfBytes(std::array<char16_t, 256>& units)
{
    for (int b = 0; b < 256; ++b) {
        const QString text = FromCp1250(std::string(1, static_cast<char>(b)));
        if (text.size() != 1)
            return false;
        units[static_cast<std::size_t>(b)] = text.front().unicode();
    }
    return true;
}

std::vector<int> CollatedOrderByCollator(const std::vector<std::string_view>& names)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string_view name : names)
        texts.append(FromCp1250(name));
    const std::vector<qsizetype> order = CollatedOrder(texts);
    return std::vector<int>(order.begin(), order.end());
}

#if TRB_HAVE_ICU

struct CloseCollator {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CloseCollator>;

// The collator as QCollator's ICU back end opens it for the reference's
// locale and settings; null when ICU cannot open it.
Collator OpenLikeQCollator(const QCollator& reference)
{
    QString locale = reference.locale().bcp47Name();
    locale.replace(u'-', u'_');
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(locale.toLatin1().constData(), &status));
    if (U_FAILURE(status) || !collator)
        return nullptr;
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH,
                      reference.caseSensitivity() == Qt::CaseSensitive ? UCOL_DEFAULT_STRENGTH : UCOL_SECONDARY,
                      &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, reference.numericMode() ? UCOL_ON : UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING,
                      reference.ignorePunctuation() ? UCOL_SHIFTED : UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status))
        return nullptr;
    return collator;
}

// Whether the keys (row i: probe i) order the probes as the reference
// collator's sort keys do, equal ones alike. Both are total orders with
// ties: they are one order when every two neighbours in the one compare
// alike in the other.
bool OrdersAlike(const QCollator& reference, const std::vector<QString>& probes, const RowKeys& ours)
{
    std::vector<QCollatorSortKey> theirs;
    theirs.reserve(probes.size());
    for (const QString& probe : probes)
        theirs.push_back(reference.sortKey(probe));
    const auto ourCompare = [&ours](std::size_t a, std::size_t b) {
        const std::basic_string_view<std::uint8_t> x(ours.bytes.data() + ours.starts[a],
                                                     ours.starts[a + 1] - ours.starts[a]);
        const std::basic_string_view<std::uint8_t> y(ours.bytes.data() + ours.starts[b],
                                                     ours.starts[b + 1] - ours.starts[b]);
        return x.compare(y);
    };
    std::vector<std::size_t> sorted(probes.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = i;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&theirs](std::size_t a, std::size_t b) { return theirs[a].compare(theirs[b]) < 0; });
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        const int their = theirs[sorted[i]].compare(theirs[sorted[i + 1]]);
        const int our = ourCompare(sorted[i], sorted[i + 1]);
        if ((their == 0) != (our == 0) || our > 0)
            return false;
    }
    return true;
}

// Appends the collator's own sort keys of the names, written straight into
// the buffers rather than into a QCollatorSortKey each: the bytes that
// QCollator's key holds, without its closing zero (an ICU sort key has no
// other), so that they compare as QCollatorSortKey::compare compares them.
// The names are keyed in as many parts as there are buffers, one after
// another, each part but the first on a thread of its own with a collator
// of its own. False when that cannot be made, or when the keys of the
// single characters do not order them as QCollator's do.
bool AppendSortKeys(const std::vector<std::string_view>& names, std::vector<RowKeys>& parts)
{
    const QCollator reference = NameCollator();
    const auto append = [](const UCollator* collator, const QString& text, std::vector<std::uint8_t>& key,
                           RowKeys& into) {
        const auto* units = reinterpret_cast<const UChar*>(text.utf16());
        const auto length = static_cast<std::int32_t>(text.size());
        std::int32_t size = ucol_getSortKey(collator, units, length, key.data(), static_cast<std::int32_t>(key.size()));
        if (size > static_cast<std::int32_t>(key.size())) {
            key.resize(static_cast<std::size_t>(size));
            size = ucol_getSortKey(collator, units, length, key.data(), static_cast<std::int32_t>(key.size()));
        }
        if (size < 1 || key[static_cast<std::size_t>(size - 1)] != 0)
            return false;
        into.bytes.insert(into.bytes.end(), key.begin(), key.begin() + (size - 1));
        into.EndRow();
        return true;
    };
    // A copy of the collator for each part, made here: a copy may finish
    // the making of the collator it copies. The first part is keyed on the
    // calling thread, after the check that the collator is the one QCollator
    // uses.
    const std::vector<QCollator> likes(parts.size(), reference);
    const auto parted = static_cast<unsigned>(parts.size());
    return InParts(parted, [&](unsigned part) {
        const Collator collator = OpenLikeQCollator(likes[part]);
        if (!collator)
            return false;
        std::vector<std::uint8_t> key(256);
        if (part == 0) {
            std::vector<QString> probes;
            RowKeys probeKeys;
            for (int b = 0; b < 256; ++b) {
                probes.push_back(FromCp1250(std::string(1, static_cast<char>(b))));
                if (!append(collator.get(), probes.back(), key, probeKeys))
                    return false;
            }
            if (!OrdersAlike(reference, probes, probeKeys))
                return false;
        }
        const auto [begin, end] = PartOf(names.size(), part, parted);
        parts[part].starts.reserve(end - begin + 1);
        for (std::size_t i = begin; i < end; ++i)
            if (!append(collator.get(), FromCp1250(names[i]), key, parts[part]))
                return false;
        return true;
    });
}

// The weights by which the name collator orders texts of Windows-1250
// characters, taken from the collator's own data, so that a name's key is
// made by looking up its bytes.
//
// Why the order is the same. With the settings of the name collator
// (secondary strength, no case level, no backward accents, no reordering of
// scripts, no character ignored as punctuation) ICU orders two texts by the
// sequence of the primary weights of their collation elements, then by the
// sequence of their secondary weights, zero weights left out, a sequence
// before the longer ones that begin with it; the collator's sort key is
// those two sequences, compressed in a way that keeps the order. Every
// Windows-1250 character is one UTF-16 unit that starts a combining
// sequence (none is a combining mark), so normalization leaves a text of
// them as it is, and the elements of the text are those of its characters
// one after another, except where a contraction or a prefix rule of the
// collator spans several of them (as "l·" does in the root collation). The
// key here is the two sequences, each weight replaced by its rank among the
// weights that occur (from 2; 1 parts the two): the same order. A name that
// holds a contraction is keyed from the collator's elements of the whole name.
class ByteWeights {
public:
    // Null when the collator is not one whose order the table can give.
    static std::shared_ptr<const ByteWeights> Make(const QCollator& reference);

    // Appends the key of a name; false when a weight of the name is not in
    // the table, which then cannot key the list.
    bool AppendKey(std::string_view name, RowKeys& keys) const
    {
        if (mayHoldContraction(name))
            for (const std::string& contraction : m_contractions)
                if (name.find(contraction) != std::string_view::npos)
                    return appendKeyOfElements(name, keys);
        // Written through a pointer into room for the longest key, the
        // thread's own (made larger when a name needs it, never cleared):
        // every byte's weights are copied whole (kMostElements bytes), and
        // the next byte's overwrite what lies past its own.
        thread_local std::vector<std::uint8_t> room;
        room.resize(std::max(room.size(), (2 * name.size() + 1) * kMostElements + kMostElements));
        std::uint8_t* out = room.data();
        for (const unsigned char b : name) {
            std::memcpy(out, m_primary[b].data(), kMostElements);
            out += m_primaryCount[b];
        }
        *out++ = 1;
        for (const unsigned char b : name) {
            std::memcpy(out, m_secondary[b].data(), kMostElements);
            out += m_secondaryCount[b];
        }
        keys.bytes.insert(keys.bytes.end(), room.data(), out);
        return true;
    }

    // Two bytes of the key that AppendKey appends, as one number (zeros
    // past its end, which no key byte is): those after the primary weights
    // of the name's first `skip` bytes, which hold no contraction; -1 where
    // it would append none. Read from the table, without making the key.
    // `checked`: the name is known to hold no contraction.
    int KeyHead(std::string_view name, std::size_t skip, bool checked) const
    {
        std::array<std::uint8_t, 2> head{};
        std::size_t made = 0;
        if (!checked && mayHoldContraction(name)) {
            RowKeys key;
            if (skip != 0 || !AppendKey(name, key))
                return -1;
            for (; made < head.size() && made < key.bytes.size(); ++made)
                head[made] = key.bytes[made];
            return head[0] << 8 | head[1];
        }
        const auto add = [&head, &made](const std::array<std::uint8_t, kMostElements>& weights, std::uint8_t count) {
            for (std::uint8_t k = 0; k < count && made < head.size(); ++k)
                head[made++] = weights[k];
        };
        for (std::size_t i = skip; i < name.size() && made < head.size(); ++i) {
            const auto b = static_cast<unsigned char>(name[i]);
            add(m_primary[b], m_primaryCount[b]);
        }
        if (made < head.size())
            head[made++] = 1;  // where the two sequences part
        for (std::size_t i = 0; i < name.size() && made < head.size(); ++i) {
            const auto b = static_cast<unsigned char>(name[i]);
            add(m_secondary[b], m_secondaryCount[b]);
        }
        return head[0] << 8 | head[1];
    }

    // Whether the name may hold a contraction of the collator's.
    bool MayHoldContraction(std::string_view name) const { return mayHoldContraction(name); }

private:
    struct Element {
        std::uint32_t primary;
        std::uint16_t secondary;
    };
    static constexpr std::size_t kMostElements = 8;  // of one character
    static constexpr std::size_t kMostRanks = 254;   // ranks 2..255

    // The collation elements of a text as the collator makes them.
    bool elementsOf(const char16_t* text, std::int32_t length, std::vector<Element>& elements) const
    {
        UErrorCode status = U_ZERO_ERROR;
        UCollationElements* iterator =
            ucol_openElements(m_collator.get(), reinterpret_cast<const UChar*>(text), length, &status);
        if (U_FAILURE(status))
            return false;
        // The iterator gives each element as one or two 32-bit halves: the
        // first with the upper 16 bits of the primary weight and the upper
        // byte of the secondary, a continuation (0xC0 in its lowest byte)
        // with the lower 16 bits of the primary and the lower byte of the
        // secondary.
        std::vector<std::uint32_t> halves;
        for (std::int32_t half = 0; (half = ucol_next(iterator, &status)) != UCOL_NULLORDER && U_SUCCESS(status);)
            halves.push_back(static_cast<std::uint32_t>(half));
        ucol_closeElements(iterator);
        if (U_FAILURE(status))
            return false;
        for (std::size_t i = 0; i < halves.size(); ++i) {
            const std::uint32_t first = halves[i];
            if ((first & 0xC0U) == 0xC0U)
                return false;
            std::uint32_t rest = 0;
            if (i + 1 < halves.size() && (halves[i + 1] & 0xC0U) == 0xC0U)
                rest = halves[++i];
            elements.push_back({(first & 0xFFFF0000U) | rest >> 16,
                                static_cast<std::uint16_t>((first & 0xFF00U) | ((rest >> 8) & 0xFFU))});
        }
        return true;
    }

    bool mayHoldContraction(std::string_view name) const
    {
        if (m_contractions.empty())
            return false;
        for (const unsigned char b : name)
            if (m_continuesContraction[b])
                return true;
        return false;
    }

    bool appendKeyOfElements(std::string_view name, RowKeys& keys) const
    {
        const QString text = FromCp1250(name);
        std::vector<Element> elements;
        {
            const std::lock_guard lock(m_collatorLock);
            if (!elementsOf(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::int32_t>(text.size()),
                            elements))
                return false;
        }
        std::vector<std::uint8_t> secondaries;
        for (const Element& element : elements) {
            if (element.primary != 0) {
                const auto it = std::lower_bound(m_primaries.begin(), m_primaries.end(), element.primary);
                if (it == m_primaries.end() || *it != element.primary)
                    return false;
                keys.bytes.push_back(static_cast<std::uint8_t>(2 + (it - m_primaries.begin())));
            }
            if (element.secondary != 0) {
                const auto it = std::lower_bound(m_secondaries.begin(), m_secondaries.end(), element.secondary);
                if (it == m_secondaries.end() || *it != element.secondary)
                    return false;
                secondaries.push_back(static_cast<std::uint8_t>(2 + (it - m_secondaries.begin())));
            }
        }
        keys.bytes.push_back(1);
        keys.bytes.insert(keys.bytes.end(), secondaries.begin(), secondaries.end());
        return true;
    }

    bool make(const QCollator& reference);
    bool agreesWith(const QCollator& reference, const std::array<char16_t, 256>& units) const;

    Collator m_collator;  // for names that hold a contraction
    mutable std::mutex m_collatorLock;
    std::array<std::array<std::uint8_t, kMostElements>, 256> m_primary{};  // byte -> ranks of its primary weights
    std::array<std::uint8_t, 256> m_primaryCount{};
    std::array<std::array<std::uint8_t, kMostElements>, 256> m_secondary{};
    std::array<std::uint8_t, 256> m_secondaryCount{};
    std::vector<std::uint32_t> m_primaries;          // the weights that occur, ascending: rank - 2 -> weight
    std::vector<std::uint16_t> m_secondaries;        // the same for secondary weights
    std::vector<std::string> m_contractions;         // of Windows-1250 characters only, as bytes
    std::array<bool, 256> m_continuesContraction{};  // a byte after the first of a contraction
};

std::shared_ptr<const ByteWeights> ByteWeights::Make(const QCollator& reference)
{
    auto weights = std::make_shared<ByteWeights>();
    if (!weights->make(reference))
        return nullptr;
    return weights;
}

bool ByteWeights::make(const QCollator& reference)
{
    std::array<char16_t, 256> units{};
    if (!UnitsOfBytes(units))
        return false;
    std::map<char16_t, std::uint8_t> byteOfUnit;
    for (int b = 0; b < 256; ++b)
        if (!byteOfUnit.emplace(units[static_cast<std::size_t>(b)], static_cast<std::uint8_t>(b)).second)
            return false;

    m_collator = OpenLikeQCollator(reference);
    if (!m_collator)
        return false;
    UCollator* collator = m_collator.get();
    UErrorCode status = U_ZERO_ERROR;
    if (ucol_getAttribute(collator, UCOL_STRENGTH, &status) != UCOL_SECONDARY ||
        ucol_getAttribute(collator, UCOL_NUMERIC_COLLATION, &status) != UCOL_OFF ||
        ucol_getAttribute(collator, UCOL_ALTERNATE_HANDLING, &status) != UCOL_NON_IGNORABLE ||
        ucol_getAttribute(collator, UCOL_FRENCH_COLLATION, &status) != UCOL_OFF ||
        ucol_getAttribute(collator, UCOL_CASE_LEVEL, &status) != UCOL_OFF || U_FAILURE(status))
        return false;
    if (ucol_getReorderCodes(collator, nullptr, 0, &status) != 0)
        return false;
    status = U_ZERO_ERROR;

    // The contractions and prefix rules made only of Windows-1250 characters.
    std::unique_ptr<USet, void (*)(USet*)> set(uset_openEmpty(), uset_close);
    ucol_getContractionsAndExpansions(collator, set.get(), nullptr, true, &status);
    if (U_FAILURE(status))
        return false;
    for (std::int32_t i = 0; i < uset_getItemCount(set.get()); ++i) {
        UChar32 first = 0;
        UChar32 last = 0;
        std::array<UChar, 256> text{};
        const std::int32_t length =
            uset_getItem(set.get(), i, &first, &last, text.data(), static_cast<std::int32_t>(text.size()), &status);
        if (U_FAILURE(status))
            return false;
        std::string bytes;
        for (std::int32_t k = 0; k < length; ++k) {
            const auto found = byteOfUnit.find(static_cast<char16_t>(text[static_cast<std::size_t>(k)]));
            if (found == byteOfUnit.end()) {
                bytes.clear();
                break;
            }
            bytes.push_back(static_cast<char>(found->second));
        }
        if (bytes.size() < 2)
            continue;  // a single character, or one outside Windows-1250
        for (std::size_t k = 1; k < bytes.size(); ++k)
            m_continuesContraction[static_cast<unsigned char>(bytes[k])] = true;
        m_contractions.push_back(std::move(bytes));
    }

    // The elements of every character, and of every contraction.
    std::array<std::vector<Element>, 256> elements;
    for (std::size_t b = 0; b < 256; ++b)
        if (!elementsOf(&units[b], 1, elements[b]) || elements[b].size() > kMostElements)
            return false;
    for (const std::string& contraction : m_contractions) {
        const QString text = FromCp1250(contraction);
        std::vector<Element> more;
        if (!elementsOf(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::int32_t>(text.size()), more))
            return false;
        for (const Element& element : more) {
            m_primaries.push_back(element.primary);
            m_secondaries.push_back(element.secondary);
        }
    }
    for (const std::vector<Element>& list : elements)
        for (const Element& element : list) {
            m_primaries.push_back(element.primary);
            m_secondaries.push_back(element.secondary);
        }
    std::sort(m_primaries.begin(), m_primaries.end());
    m_primaries.erase(std::unique(m_primaries.begin(), m_primaries.end()), m_primaries.end());
    m_primaries.erase(std::remove(m_primaries.begin(), m_primaries.end(), 0U), m_primaries.end());
    std::sort(m_secondaries.begin(), m_secondaries.end());
    m_secondaries.erase(std::unique(m_secondaries.begin(), m_secondaries.end()), m_secondaries.end());
    m_secondaries.erase(std::remove(m_secondaries.begin(), m_secondaries.end(), 0), m_secondaries.end());
    if (m_primaries.size() > kMostRanks || m_secondaries.size() > kMostRanks)
        return false;
    for (std::size_t b = 0; b < 256; ++b) {
        for (const Element& element : elements[b]) {
            if (element.primary != 0)
                m_primary[b][m_primaryCount[b]++] = static_cast<std::uint8_t>(
                    2 +
                    (std::lower_bound(m_primaries.begin(), m_primaries.end(), element.primary) - m_primaries.begin()));
            if (element.secondary != 0)
                m_secondary[b][m_secondaryCount[b]++] = static_cast<std::uint8_t>(
                    2 + (std::lower_bound(m_secondaries.begin(), m_secondaries.end(), element.secondary) -
                         m_secondaries.begin()));
        }
    }
    return agreesWith(reference, units);
}

// Whether the keys order the single characters and the contractions as the
// reference collator's sort keys do, equal ones alike: a check that this is
// the collator that QCollator uses (a Qt built without ICU collates otherwise).
bool ByteWeights::agreesWith(const QCollator& reference, const std::array<char16_t, 256>& units) const
{
    std::vector<std::string> probes;
    for (int b = 0; b < 256; ++b)
        probes.emplace_back(1, static_cast<char>(b));
    probes.insert(probes.end(), m_contractions.begin(), m_contractions.end());
    std::vector<QString> texts;
    RowKeys ours;
    for (const std::string& probe : probes) {
        QString text;
        for (const unsigned char b : probe)
            text.append(QChar(units[b]));
        texts.push_back(text);
        if (!AppendKey(probe, ours))
            return false;
        ours.EndRow();
    }
    return OrdersAlike(reference, texts, ours);
}

// From this many names on, a list is keyed from the table: making it (the
// collator's contractions most of all) costs about what the collator's sort
// keys of that many names cost.
constexpr std::size_t kKeyedFrom = 20000;
// From this many names on, a shorter list's sort keys are made in parts at
// once, one on each processor.
constexpr std::size_t kSortKeysInPartsFrom = 4000;

// The table for the collator's locale, made once. The tables are kept in a
// static made on first use, after what Qt makes for the collator, so that at
// the end of the process it goes first: a making still under way is waited
// for while what it uses is still there.
std::shared_future<std::shared_ptr<const ByteWeights>> WeightsFor(const QCollator& collator, std::launch how)
{
    static std::mutex lock;
    static std::map<QString, std::shared_future<std::shared_ptr<const ByteWeights>>> made;
    const std::lock_guard locked(lock);
    const QString locale = collator.locale().bcp47Name();
    const auto found = made.find(locale);
    if (found != made.end())
        return found->second;
    auto weights = std::async(how, [collator, how] {
                       // Made ahead, beside the window's start.
                       if (how == std::launch::async)
                           RunBehindTheWindow();
                       return ByteWeights::Make(collator);
                   }).share();
    made.emplace(locale, weights);
    return weights;
}

#endif

}  // namespace

std::vector<int> CollatedOrderOfCp1250(const std::vector<std::string_view>& names)
{
#if TRB_HAVE_ICU
    if (names.size() < kKeyedFrom) {
        std::vector<RowKeys> keys(names.size() >= kSortKeysInPartsFrom ? ProcessorParts() : 1);
        if (AppendSortKeys(names, keys))
            return OrderOfKeys(keys, 1);
        return CollatedOrderByCollator(names);
    }
    if (const std::shared_ptr<const ByteWeights> weights = WeightsFor(NameCollator(), std::launch::deferred).get()) {
        // Keyed in parts at once, one on each processor, and sorted in as
        // many: most of what a list of every stop of a large city costs.
        const unsigned parts = ProcessorParts();
        std::vector<RowKeys> keys(parts);
        const auto keyPart = [&names, &weights, &keys, parts](unsigned part) {
            const auto [begin, end] = PartOf(names.size(), part, parts);
            std::size_t total = 0;
            for (std::size_t i = begin; i < end; ++i)
                total += names[i].size();
            RowKeys& into = keys[part];
            into.starts.reserve(end - begin + 1);
            into.bytes.reserve(2 * total + (end - begin) + 256);
            for (std::size_t i = begin; i < end; ++i) {
                if (!weights->AppendKey(names[i], into))
                    return false;
                into.EndRow();
            }
            return true;
        };
        if (InParts(parts, keyPart))
            return OrderOfKeys(keys, parts);
    }
#endif
    return CollatedOrderByCollator(names);
}

CollatedSteps CollatedOrderOfCp1250InSteps(std::vector<std::string_view> names, std::size_t firstRows)
{
    const auto atOnce = [&names] {
        CollatedSteps steps;
        steps.first = CollatedOrderOfCp1250(names);
        std::promise<std::vector<int>> all;
        all.set_value(steps.first);
        steps.all = all.get_future().share();
        return steps;
    };
#if TRB_HAVE_ICU
    if (names.size() < kKeyedFrom || names.size() <= firstRows)
        return atOnce();
    const std::shared_ptr<const ByteWeights> weights = WeightsFor(NameCollator(), std::launch::deferred).get();
    if (!weights)
        return atOnce();
    // The bytes that every name begins with (a word many stops' names
    // start with) begin every key alike: the keys are told apart from there
    // on, unless a name may hold a contraction, which could span them.
    std::size_t common = names.front().size();
    bool contractions = false;
    for (const std::string_view name : names) {
        common = static_cast<std::size_t>(
            std::mismatch(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(std::min(common, name.size())),
                          names.front().begin())
                .first -
            name.begin());
        contractions = contractions || weights->MayHoldContraction(name);
    }
    if (contractions)
        common = 0;
    // The names whose keys go on from there with the lowest two bytes, as
    // few as give the rows asked for, come first in the order, before
    // every other.
    constexpr std::size_t kHeads = std::size_t{1} << 16;
    std::vector<std::uint16_t> heads(names.size());
    std::vector<std::uint32_t> perHead(kHeads, 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int head = weights->KeyHead(names[i], common, !contractions);
        if (head < 0)
            return atOnce();
        heads[i] = static_cast<std::uint16_t>(head);
        ++perHead[heads[i]];
    }
    std::size_t highest = 0;
    std::size_t rows = perHead[0];
    while (rows < firstRows && highest + 1 < kHeads)
        rows += perHead[++highest];
    // Most of the list: sorted whole at once rather than twice.
    if (2 * rows > names.size())
        return atOnce();
    std::vector<int> candidates;
    RowKeys keys;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (heads[i] > highest)
            continue;
        if (!weights->AppendKey(names[i], keys))
            return atOnce();
        keys.EndRow();
        candidates.push_back(static_cast<int>(i));
    }
    CollatedSteps steps;
    for (const int row : OrderOfKeys(keys))
        steps.first.push_back(candidates[static_cast<std::size_t>(row)]);
    const auto whole = [names = std::move(names)] { return CollatedOrderOfCp1250(names); };
    try {
        steps.all = std::async(std::launch::async, whole).share();
    } catch (const std::system_error&) {
        steps.all = std::async(std::launch::deferred, whole).share();  // no thread to be had
    }
    return steps;
#else
    (void)firstRows;
    return atOnce();
#endif
}

void PrepareNameCollation(std::size_t names)
{
#if TRB_HAVE_ICU
    if (names >= kKeyedFrom && UsableProcessors() >= 2)
        WeightsFor(NameCollator(), std::launch::async);
#else
    (void)names;
#endif
}

std::vector<int> CaselessOrderOfCp1250(const std::vector<std::string_view>& names)
{
    // QStringView::compare without regard to case compares the case-folded
    // UTF-16 units one by one, then the lengths; each byte is one unit, so
    // the rank of its folded unit (from 1) keys it.
    std::array<char16_t, 256> units{};
    std::array<std::uint8_t, 256> rank{};
    bool ranked = UnitsOfBytes(units);
    if (ranked) {
        std::vector<char16_t> folded;
        for (const char16_t unit : units)
            folded.push_back(QChar::toCaseFolded(unit));
        std::vector<char16_t> distinct = folded;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        ranked = distinct.size() <= 255;
        for (std::size_t b = 0; ranked && b < 256; ++b)
            rank[b] = static_cast<std::uint8_t>(
                1 + (std::lower_bound(distinct.begin(), distinct.end(), folded[b]) - distinct.begin()));
    }
    if (ranked) {
        RowKeys keys;
        std::size_t total = 0;
        for (const std::string_view name : names)
            total += name.size();
        keys.starts.reserve(names.size() + 1);
        keys.bytes.reserve(total);
        for (const std::string_view name : names) {
            for (const unsigned char b : name)
                keys.bytes.push_back(rank[b]);
            keys.EndRow();
        }
        return OrderOfKeys(keys);
    }
    std::vector<QString> texts;
    texts.reserve(names.size());
    for (const std::string_view name : names)
        texts.push_back(FromCp1250(name));
    std::vector<int> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&texts](int a, int b) {
        return QStringView(texts[static_cast<std::size_t>(a)])
                   .compare(texts[static_cast<std::size_t>(b)], Qt::CaseInsensitive) < 0;
    });
    return order;
}
