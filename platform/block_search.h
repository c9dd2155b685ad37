// SPDX-License-Identifier: GPL-3.0-or-later
// Finding characters in long texts a block at a time: the first of three
// characters in a text, and the bytes of given values among 64. Each comes
// in a portable form and a form for the processor's vector instructions;
// the one used is chosen at compile time, and the suite runs both on the
// same blocks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {

namespace block_search {

// Position of the first of `a`, `b` or `c` at or after `from`, npos when none.
template <typename Char>
std::size_t FindAnyOf3Portable(std::basic_string_view<Char> text, Char a, Char b, Char c, std::size_t from = 0)
{
    for (std::size_t at = from; at < text.size(); ++at)
        if (text[at] == a || text[at] == b || text[at] == c)
            return at;
    return std::basic_string_view<Char>::npos;
}

#if defined(__GNUC__)
inline constexpr bool kVectorFind = true;
// Sixteen bytes of characters, compared all at once with the compiler's
// vector types; a found character's place read from the compare bits.
template <typename Char>
std::size_t FindAnyOf3Vector(std::basic_string_view<Char> text, Char a, Char b, Char c, std::size_t from = 0)
{
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    using Units = std::uint16_t __attribute__((vector_size(16)));
    using Halves = std::uint64_t __attribute__((vector_size(16)));
    using Block = std::conditional_t<sizeof(Char) == 1, Bytes, Units>;
    using Unit = std::conditional_t<sizeof(Char) == 1, std::uint8_t, std::uint16_t>;
    constexpr std::size_t kBlock = sizeof(Block) / sizeof(Char);
    const Block wantA = Block{} + static_cast<Unit>(a);
    const Block wantB = Block{} + static_cast<Unit>(b);
    const Block wantC = Block{} + static_cast<Unit>(c);
    std::size_t at = from;
    for (; at + kBlock <= text.size(); at += kBlock) {
        Block chars;
        std::memcpy(&chars, text.data() + at, sizeof chars);
        const auto halves = (Halves)((chars == wantA) | (chars == wantB) | (chars == wantC));
        if constexpr (std::endian::native == std::endian::little) {
            if (halves[0] != 0)
                return at + static_cast<std::size_t>(std::countr_zero(halves[0])) / (8 * sizeof(Char));
            if (halves[1] != 0)
                return at + (64 + static_cast<std::size_t>(std::countr_zero(halves[1]))) / (8 * sizeof(Char));
        } else if (halves[0] | halves[1]) {
            break;
        }
    }
    return FindAnyOf3Portable(text, a, b, c, at);
}
#else
inline constexpr bool kVectorFind = false;
#endif

// 64 bytes, for finding the bytes of a given value or two among them all
// at once: bit i of a mask stands for byte i.
class Block64Portable {
public:
    explicit Block64Portable(const char* bytes) { std::memcpy(bytes_, bytes, 64); }
    std::uint64_t Bits(char c) const { return Bits(c, c); }
    std::uint64_t Bits(char a, char b) const
    {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < 64; ++i)
            bits |= std::uint64_t(bytes_[i] == a || bytes_[i] == b) << i;
        return bits;
    }
    // Whether any byte is 0x80 or above, or NUL.
    bool AnyHighOrNul() const
    {
        for (std::size_t i = 0; i < 64; ++i)
            if (bytes_[i] == 0 || static_cast<unsigned char>(bytes_[i]) >= 0x80)
                return true;
        return false;
    }

private:
    char bytes_[64];
};

#if defined(__SSE2__)
inline constexpr bool kSse2Blocks = true;
class Block64Sse2 {
public:
    explicit Block64Sse2(const char* bytes)
    {
        for (int i = 0; i < 4; ++i)
            quarters_[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
    }
    std::uint64_t Bits(char c) const { return Bits(c, c); }
    std::uint64_t Bits(char a, char b) const
    {
        std::uint64_t bits = 0;
        const __m128i wantA = _mm_set1_epi8(a), wantB = _mm_set1_epi8(b);
        for (int i = 0; i < 4; ++i) {
            const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(quarters_[i], wantA), _mm_cmpeq_epi8(quarters_[i], wantB));
            bits |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(found))) << (16 * i);
        }
        return bits;
    }
    bool AnyHighOrNul() const
    {
        const __m128i zero = _mm_setzero_si128();
        __m128i any = zero;
        for (int i = 0; i < 4; ++i)
            any = _mm_or_si128(any, _mm_or_si128(quarters_[i], _mm_cmpeq_epi8(quarters_[i], zero)));
        return _mm_movemask_epi8(any) != 0;
    }

private:
    __m128i quarters_[4];
};
#else
inline constexpr bool kSse2Blocks = false;
#endif

}  // namespace block_search

// The forms this build uses.
template <typename Char>
inline std::size_t FindAnyOf3(std::basic_string_view<Char> text, Char a, Char b, Char c, std::size_t from = 0)
{
#if defined(__GNUC__)
    return block_search::FindAnyOf3Vector(text, a, b, c, from);
#else
    return block_search::FindAnyOf3Portable(text, a, b, c, from);
#endif
}

#if defined(__SSE2__)
using Block64 = block_search::Block64Sse2;
#else
using Block64 = block_search::Block64Portable;
#endif

}  // namespace korvane
