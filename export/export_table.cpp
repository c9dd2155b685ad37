// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_table.h"

#include <algorithm>
#include <string>

#include "delimited_writer.h"
#include "work_threads.h"

namespace korvane {

std::string DelimitedText(const ExportTable& table, ExportFormat format)
{
    std::string text;
    WriteDelimited(table, format, [&](std::string_view bytes) {
        text.append(bytes);
        return true;
    });
    return text;
}

namespace {

// Rows [from, to) through one writer; false when the sink refused.
bool WriteRows(const ExportTable& table, ExportFormat format, std::size_t from, std::size_t to,
               const std::function<bool(std::string_view)>& sink)
{
    DelimitedWriter writer(format, sink);
    std::vector<TextView> row(table.header.size());
    for (std::size_t r = from; r < to; ++r) {
        table.RowsWritten(r);
        for (std::size_t c = 0; c < row.size(); ++c)
            row[c] = table.cell(r, c);
        writer.Row(row);
    }
    return writer.Finish();
}

}  // namespace

bool WriteDelimited(const ExportTable& table, ExportFormat format, const std::function<bool(std::string_view)>& sink)
{
    DelimitedWriter header(format, sink);
    header.Row(table.header);
    if (!header.Finish())
        return false;
    // A large table without progress to tell (korvane-extract's) is written
    // in batches of pieces on several threads, each piece into its own
    // text, handed on in order; the memory stays one batch.
    constexpr std::size_t kPieceRows = 1 << 16;
    const std::size_t threads = table.progress ? 1 : ThreadsUpTo(8);
    if (threads == 1 || table.rows < 2 * kPieceRows) {
        const bool written = WriteRows(table, format, 0, table.rows, sink);
        table.AllRowsWritten();
        return written;
    }
    bool written = true;
    std::vector<std::string> pieces(threads);
    for (std::size_t start = 0; start < table.rows && written; start += threads * kPieceRows) {
        RunAtOnce(threads, [&](std::size_t t) {
            const std::size_t from = std::min(table.rows, start + t * kPieceRows);
            const std::size_t to = std::min(table.rows, from + kPieceRows);
            pieces[t].clear();
            WriteRows(table, format, from, to, [&piece = pieces[t]](std::string_view bytes) {
                piece.append(bytes);
                return true;
            });
        });
        for (std::size_t t = 0; t < threads; ++t)
            written = written && sink(pieces[t]);
    }
    return written;
}

}  // namespace korvane
