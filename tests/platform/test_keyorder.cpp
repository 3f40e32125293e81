// The order of rows by their keys: a stable sort by the keys compared byte
// for byte, the same whether the keys are in one buffer or in parts, and
// whether the rows are sorted whole or in ranges at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/keyorder.h"

namespace {

// Keys of the prefix and then up to `longest` bytes of the alphabet: many
// are equal, many begin alike, and some end where others go on. With a
// prefix of two bytes or more every key has the same first two, and all
// rows fall in one part.
std::vector<std::string> Keys(std::size_t count, const std::string& alphabet, std::size_t longest,
                              const std::string& prefix, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        std::string key = prefix;
        for (std::size_t k = random() % (longest + 1); k > 0; --k)
            key.push_back(alphabet[random() % alphabet.size()]);
        keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace

TEST(OrderOfKeys, IsAStableSortByTheKeysWholeOrInParts)
{
    struct Case {
        const char* name;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"short keys, the empty one among them", Keys(30000, "\x01\x02\xFF", 3, "", 1)},
        {"long keys alike for 16 bytes and more", Keys(25000, "\x05\x06", 40, std::string(20, '\x07'), 2)},
        {"every key with the same first two bytes", Keys(40000, "\x09\x0A\x0B", 6, "\x08\x08", 3)},
        {"spread over every byte", Keys(
                                       50000,
                                       [] {
                                           std::string all;
                                           for (int b = 1; b < 256; ++b)
                                               all.push_back(static_cast<char>(b));
                                           return all;
                                       }(),
                                       5, "", 4)},
        {"too few to part", Keys(500, "\x01\x02", 4, "", 5)},
    };
    for (const Case& c : cases) {
        RowKeys keys;
        for (const std::string& key : c.keys) {
            keys.bytes.insert(keys.bytes.end(), key.begin(), key.end());
            keys.EndRow();
        }
        std::vector<int> expected(c.keys.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&c](int a, int b) {
            // Byte for byte, as unsigned bytes.
            const std::string& x = c.keys[static_cast<std::size_t>(a)];
            const std::string& y = c.keys[static_cast<std::size_t>(b)];
            return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
                return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
            });
        });
        EXPECT_EQ(OrderOfKeys(keys), expected) << c.name;
        // The same rows in parts of their own: three uneven ones and an empty one.
        std::vector<RowKeys> parts(4);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            RowKeys& part = parts[i < c.keys.size() / 7 ? 0 : i < c.keys.size() / 2 ? 2 : 3];
            part.bytes.insert(part.bytes.end(), c.keys[i].begin(), c.keys[i].end());
            part.EndRow();
        }
        for (const unsigned threads : {0U, 1U, 2U, 3U, 4U, 7U, 300U}) {
            EXPECT_EQ(OrderOfKeys(std::vector<RowKeys>{keys}, threads), expected) << c.name << ", " << threads;
            EXPECT_EQ(OrderOfKeys(parts, threads), expected) << c.name << ", in parts, " << threads;
        }
    }
}
