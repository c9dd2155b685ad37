// SPDX-License-Identifier: GPL-3.0-or-later
// Turns fuzzer bytes into the program's Text: pairs of bytes as 16-bit
// characters, so every code unit, lone surrogates included, can appear.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text.h"

inline korvane::Text TextFromBytes(const std::uint8_t* data, std::size_t size)
{
    korvane::Text text;
    text.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    return text;
}

// Plain bytes widened one by one: most inputs then look like report text.
inline korvane::Text WidenedBytes(const std::uint8_t* data, std::size_t size)
{
    return korvane::Text(data, data + size);
}

#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            __builtin_trap();                                                                 \
        }                                                                                     \
    } while (false)
