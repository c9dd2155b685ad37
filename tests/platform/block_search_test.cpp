// SPDX-License-Identifier: GPL-3.0-or-later
// The vector forms of the block searches give what the portable forms give,
// on random blocks and at the edges that matter (a character at a block's
// first and last place, in the tail after the last whole block, bytes of
// 0x80 and above, NUL).
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "block_search.h"

using namespace korvane::block_search;

namespace {

// Texts over a small alphabet, so the searched characters are frequent.
template <typename Char>
std::basic_string<Char> RandomText(std::mt19937& random, std::size_t size)
{
    static const char alphabet[] = {' ', '1', '>', '\r', '\n', '.', '-', 'x', '\0', '\x7F'};
    std::basic_string<Char> text(size, Char(' '));
    for (Char& c : text)
        c = static_cast<Char>(static_cast<unsigned char>(alphabet[random() % sizeof alphabet]));
    return text;
}

template <typename Char>
void VectorFindMatchesPortable()
{
    if constexpr (kVectorFind) {
        std::mt19937 random(42);
        for (int round = 0; round < 2000; ++round) {
            const auto text = RandomText<Char>(random, random() % 100);
            const std::basic_string_view<Char> view(text);
            const std::size_t from = text.empty() ? 0 : random() % (text.size() + 1);
            for (const auto& [a, b, c] : {std::array<char, 3>{'\r', '\n', '>'}, std::array<char, 3>{'x', 'x', 'x'},
                                           std::array<char, 3>{'\0', '\x7F', '-'}})
                ASSERT_EQ(FindAnyOf3Vector<Char>(view, Char(a), Char(b), Char(c), from),
                          FindAnyOf3Portable<Char>(view, Char(a), Char(b), Char(c), from))
                    << "round " << round;
        }
        // One character at every place of texts around the block sizes.
        for (std::size_t size : {15u, 16u, 17u, 31u, 32u, 33u, 64u, 65u}) {
            for (std::size_t at = 0; at < size; ++at) {
                std::basic_string<Char> text(size, Char('1'));
                text[at] = Char('>');
                for (std::size_t from : {std::size_t(0), at, at + 1})
                    ASSERT_EQ(FindAnyOf3Vector<Char>(text, Char('>'), Char('\r'), Char('\n'), from),
                              FindAnyOf3Portable<Char>(text, Char('>'), Char('\r'), Char('\n'), from))
                        << size << " " << at << " " << from;
            }
        }
    } else {
        GTEST_SKIP() << "this compiler has no vector form";
    }
}

}  // namespace

TEST(BlockSearch, VectorFindOfBytesMatchesPortable) { VectorFindMatchesPortable<char>(); }
TEST(BlockSearch, VectorFindOfUtf16MatchesPortable) { VectorFindMatchesPortable<char16_t>(); }

TEST(BlockSearch, Sse2BlocksMatchPortable)
{
#if defined(__SSE2__)
    std::mt19937 random(7);
    const auto same = [](const char* bytes) {
        const Block64Portable portable(bytes);
        const Block64Sse2 sse2(bytes);
        for (const auto& [a, b] : {std::pair{' ', ' '}, std::pair{'\r', '\n'}, std::pair{'>', '\0'}})
            if (portable.Bits(a, b) != sse2.Bits(a, b))
                return false;
        return portable.AnyHighOrNul() == sse2.AnyHighOrNul();
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string bytes = RandomText<char>(random, 64);
        ASSERT_TRUE(same(bytes.data())) << "round " << round;
    }
    // A byte of 0x80 and above, or a NUL, at each place of plain text.
    for (const char odd : {'\0', '\x80', '\xFF'}) {
        for (std::size_t at = 0; at < 64; ++at) {
            std::string bytes(64, 'a');
            bytes[at] = odd;
            ASSERT_TRUE(same(bytes.data())) << at;
            ASSERT_TRUE(Block64Sse2(bytes.data()).AnyHighOrNul()) << at;
        }
    }
    EXPECT_FALSE(Block64Sse2(std::string(64, '~').data()).AnyHighOrNul());
#else
    GTEST_SKIP() << "this processor has no SSE2 form";
#endif
}
