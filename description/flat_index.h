#pragma once
// An open-addressing table of indexes into a list, found by a hash and a test
// of the entry, for the stops of a network by number and by name: one array
// probed, where a map of nodes missed the cache several times for each of
// the 200,000 route rows of a large city. It grows as entries come, keeping
// 32 bits of each hash.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

class FlatIndex {
public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    template <typename Same>
    std::uint32_t Find(std::uint32_t hash, const Same& same) const
    {
        if (m_slots.empty())
            return kNone;
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.index == kNone)
                return kNone;
            if (slot.hash == hash && same(slot.index))
                return slot.index;
        }
    }

    // For an entry that Find does not find.
    void Insert(std::uint32_t hash, std::uint32_t index)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        Place({hash, index});
        ++m_count;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = kNone;
    };

    void Place(Slot slot)
    {
        std::size_t i = slot.hash & m_mask;
        while (m_slots[i].index != kNone)
            i = (i + 1) & m_mask;
        m_slots[i] = slot;
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        m_mask = m_slots.size() - 1;
        for (const Slot& slot : old)
            if (slot.index != kNone)
                Place(slot);
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

inline std::uint32_t HashOf(std::string_view text)
{
    const std::uint64_t hash = std::hash<std::string_view>{}(text);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

inline std::uint32_t HashOf(std::int32_t number)
{
    return static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(number)) * 0x9E3779B97F4A7C15ull) >> 32);
}
