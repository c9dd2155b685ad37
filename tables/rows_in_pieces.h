// SPDX-License-Identifier: GPL-3.0-or-later
// A large table's rows written in pieces on several threads: writing the
// numbers is most of a large table's time.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "text.h"
#include "text_rows.h"
#include "work_threads.h"

namespace korvane {

// Rows 0 to count - 1 under `header`, row i written by write(i, table).
// Each piece writes with a copy of `write`, whose texts it reuses row by
// row (no thread_local: MinGW's destroys them after their thread's
// storage).
template <typename Write>
TextRows RowsInPieces(const std::vector<Text>& header, std::size_t count, std::size_t charsPerRow, const Write& write)
{
    const std::size_t pieces = PiecesFor(count);
    std::vector<TextRows> written(pieces, TextRows(header));
    InPieces(count, pieces, [&](std::size_t piece, std::size_t from, std::size_t to) {
        Write writer = write;
        written[piece].Reserve(to - from, (to - from) * charsPerRow);
        for (std::size_t i = from; i < to; ++i)
            writer(i, written[piece]);
    });
    for (std::size_t piece = 1; piece < written.size(); ++piece)
        written[0].Append(std::move(written[piece]));
    return std::move(written[0]);
}

// A volume as FormatQuantity writes it; none, or one too large for a
// number, is left empty.
inline void WriteQuantity(const std::optional<double>& value, int decimals, Text& out)
{
    out.clear();
    if (value && std::isfinite(*value))
        FormatQuantityTo(*value, decimals, out);
}

// A value as FormatFixed writes it; none, or one too large for a number,
// is left empty.
inline void WriteFixed(const std::optional<double>& value, int decimals, Text& out)
{
    out.clear();
    if (value && std::isfinite(*value))
        FormatFixedTo(*value, decimals, out);
}

}  // namespace korvane
