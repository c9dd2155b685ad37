// SPDX-License-Identifier: GPL-3.0-or-later
#include "ascii_report.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <optional>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "large_buffer.h"
#include "line_cut.h"
#include "spreadsheet_cells.h"
#include "text.h"

namespace korvane {

namespace {

// No byte of 0x80 or above and no NUL, tested eight bytes at a time.
bool IsPlainAscii(std::string_view bytes)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
    std::size_t at = 0;
    std::uint64_t high = 0, zero = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        high |= word;
        zero |= (word - kOnes) & ~word;
    }
    for (; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        high |= byte;
        zero |= byte == 0 ? 0x80 : 0;
    }
    return ((high | zero) & kHigh) == 0;
}

// A line's bytes, whether it holds a '>', and the bits of its blanks when
// it is short enough for a mask (64 bytes at most).
struct ScannedLine {
    std::string_view bytes;
    bool interval = false;
    std::optional<std::uint64_t> blanks;
};

// The bits of the 64 bytes of `bytes` from `at` that matter for finding and
// cutting lines, and those of bytes this path does not take (0x80 or
// above, NUL); where fewer are left, as if the rest were line ends.
struct LineBits {
    std::uint64_t lineEnd = 0, mark = 0, blank = 0;
    bool notPlain = false;

    LineBits(std::string_view bytes, std::size_t at)
    {
        const std::size_t left = at < bytes.size() ? bytes.size() - at : 0;
        char tail[64];
        const char* block = bytes.data() + std::min(at, bytes.size());
        if (left < 64) {
            std::memset(tail, '\n', sizeof tail);
            std::memcpy(tail, block, left);
            block = tail;
        }
        const Block64 chars(block);
        lineEnd = chars.Bits('\n', '\r');
        mark = chars.Bits('>');
        blank = chars.Bits(' ');
        notPlain = chars.AnyHighOrNul();
    }
};

// Calls line(ScannedLine) for every line of `bytes`, and tells whether all
// of them were plain ASCII (no byte of 0x80 or above, no NUL). A line ends
// at CR LF, at LF or at a lone CR; a last line without an end counts. The
// bytes are looked at 64 at a time, each once, as bits: a line's end is
// the first line end bit after its start.
template <typename Line>
bool ForEachLine(std::string_view bytes, Line&& line)
{
    std::size_t block = 0;  // the 64-byte block `bits` hold, and the next
    LineBits bits[2] = {LineBits(bytes, 0), LineBits(bytes, 64)};
    bool notPlain = bits[0].notPlain;
    // The 64 bits from `at` of one of the masks, `at` in block `block`.
    const auto window = [&](std::uint64_t LineBits::*mask, std::size_t at) {
        const std::size_t shift = at - block;
        const std::uint64_t low = bits[0].*mask, high = bits[1].*mask;
        return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
    };
    for (std::size_t from = 0; from < bytes.size();) {
        if (from >= block + 64) {
            if (from < block + 128) {
                bits[0] = bits[1];
                block += 64;
            } else {
                block = from / 64 * 64;
                bits[0] = LineBits(bytes, block);
            }
            notPlain |= bits[0].notPlain;
            bits[1] = LineBits(bytes, block + 64);
        }
        const std::uint64_t ends = window(&LineBits::lineEnd, from);
        std::size_t end;
        if (ends != 0) {
            end = from + static_cast<std::size_t>(std::countr_zero(ends));
            const std::uint64_t own = line_cut::Bits(0, end - from);
            line({std::string_view(bytes.data() + from, end - from), (window(&LineBits::mark, from) & own) != 0,
                  window(&LineBits::blank, from) & own});
        } else {
            // A line of 64 bytes or more.
            end = std::min(FindAnyOf3(bytes, '\r', '\n', '\n', from), bytes.size());
            const std::string_view text = bytes.substr(from, end - from);
            notPlain |= !IsPlainAscii(text);
            line({text, text.find('>') != std::string_view::npos, std::nullopt});
        }
        from = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    }
    // The block the last line ends in, when it was not looked at as the
    // first of the two.
    if (bytes.size() > block + 64)
        notPlain |= bits[1].notPlain;
    return !notPlain;
}

// The line cut at the column ends; bytes up to `readableEnd` may be read.
LineFields<char> CutLine(const ScannedLine& line, const AsciiReportCut& cut, const char* readableEnd)
{
    return line.blanks ? CutMaskedLine(line.bytes, *line.blanks, cut.end1, cut.end2)
                       : CutReportLine(line.bytes, cut.end1, cut.end2, readableEnd);
}

using TablePart = AsciiReportCutter::TablePart;

// Rows written into a part's room, then into its spill text, whose room
// grows ahead of them; so a row costs one check for room and a few copies.
// The part keeps what was written when the writer goes.
class RowText {
public:
    // Fields are read from `readable` when they lie in it.
    RowText(ExportFormat format, TablePart& part, std::string_view readable = {})
        : csv_(format == ExportFormat::Csv), part_(part), spilled_(!part.spill.empty()), readable_(readable)
    {
        if (spilled_) {
            at_ = end_ = part.spill.data() + part.spill.size();
        } else {
            at_ = part.room.data() + part.roomUsed;
            end_ = part.room.data() + part.room.size();
        }
    }
    ~RowText()
    {
        if (spilled_)
            part_.spill.resize(static_cast<std::size_t>(at_ - part_.spill.data()));
        else
            part_.roomUsed = static_cast<std::size_t>(at_ - part_.room.data());
    }
    RowText(const RowText&) = delete;
    RowText& operator=(const RowText&) = delete;

    template <std::size_t N>
    void Row(const std::string_view (&fields)[N])
    {
        std::size_t length = 2 * N;  // a delimiter and perhaps a text mark a field
        for (const std::string_view field : fields)
            length += field.size();
        if (csv_) {
            for (const std::string_view field : fields)
                length += 2 * (field.size() + 1);  // room for quotes, if any
        }
        if (static_cast<std::size_t>(end_ - at_) < length)
            Spill(length);
        char* at = at_;
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0)
                *at++ = csv_ ? ',' : '\t';
            at = Put(fields[i], at);
        }
        *at++ = '\n';
        at_ = at;
    }

    // A records row of the tab-separated table whose fields are sixteen
    // bytes at most and lie within `line`, a line of at most 64 bytes with
    // 80 readable from its start: each field is copied as sixteen bytes.
    void ShortTsvRow(const LineFields<char>& f, std::string_view line)
    {
        constexpr std::size_t kLongest = 4 * 17;
        if (static_cast<std::size_t>(end_ - at_) < kLongest)
            Spill(kLongest);
        char* at = at_;
        const auto put = [&](std::string_view field, char end) {
            // An empty field may have no bytes of its own to copy from.
            std::memcpy(at, field.empty() ? line.data() : field.data(), 16);
            at += field.size();
            *at++ = end;
        };
        put(f.initialDepth, '\t');
        put(f.endDepth, '\t');
        put(f.cutVolume, '\t');
        put(f.fillVolume, '\n');
        at_ = at;
    }

private:
    // Room for `length` more bytes in the spill text, which grows 64 KB at
    // a time and doubles its capacity when it runs out, so few rows cost
    // little and many cost few moves.
    void Spill(std::size_t length)
    {
        std::string& spill = part_.spill;
        std::size_t used = 0;
        if (spilled_) {
            used = static_cast<std::size_t>(at_ - spill.data());
        } else {
            part_.roomUsed = static_cast<std::size_t>(at_ - part_.room.data());
            spilled_ = true;
        }
        constexpr std::size_t kStep = 64 << 10;
        std::size_t size = used + std::max(length, kStep);
        if (size > spill.capacity())
            size = std::max(size, spill.capacity() * 2);
        spill.resize(size);
        at_ = spill.data() + used;
        end_ = spill.data() + spill.size();
    }

    // A field a spreadsheet would take for a formula gets the text mark,
    // inside the quotes when it has them.
    char* Put(std::string_view field, char* at) const
    {
        const bool marked = ReadsAsFormula(field);
        bool quoted = false;
        if (csv_)
            for (const char c : field)
                quoted = quoted || c == ',' || c == '"';
        if (!quoted) {
            if (marked)
                *at++ = kTextMark;
            // A field of a report line is short: sixteen bytes copied at
            // once, where they may be read and written, cost less than a
            // copy of its own length.
            if (field.empty())
                return at;
            if (field.size() <= 16 && end_ - at >= 16 && SixteenReadableAt(field.data()))
                std::memcpy(at, field.data(), 16);
            else
                std::memcpy(at, field.data(), field.size());
            return at + field.size();
        }
        *at++ = '"';
        if (marked)
            *at++ = kTextMark;
        for (const char c : field) {
            if (c == '"')
                *at++ = '"';
            *at++ = c;
        }
        *at++ = '"';
        return at;
    }

    bool SixteenReadableAt(const char* bytes) const
    {
        // Compared as numbers: a field need not lie in the readable bytes.
        const std::uintptr_t offset =
            reinterpret_cast<std::uintptr_t>(bytes) - reinterpret_cast<std::uintptr_t>(readable_.data());
        return readable_.size() >= 16 && offset <= readable_.size() - 16;
    }

    bool csv_;
    TablePart& part_;
    bool spilled_;
    std::string_view readable_;  // bytes that may be read, past a field's end too
    char* at_;   // where the next row goes
    char* end_;  // the end of the room it may take
};

// The records of one piece of whole lines, as table rows; false when a
// byte is not plain ASCII or an interval line is too long for this path.
bool CutRecords(std::string_view piece, const AsciiReportCut& cut, TablePart& out)
{
    bool fits = true;
    RowText row(cut.format, out, piece);
    const bool shortTsv = cut.format == ExportFormat::Tsv;
    const char* const pieceEnd = piece.data() + piece.size();
    const bool plain = ForEachLine(piece, [&](const ScannedLine& line) {
        if (!line.interval)
            return;
        if (line.bytes.size() > cut.longestIntervalLine) {
            fits = false;
            return;
        }
        const LineFields<char> f = CutLine(line, cut, pieceEnd);
        const bool shortRow = shortTsv && line.blanks && pieceEnd - line.bytes.data() >= 80
                              && std::max({f.initialDepth.size(), f.endDepth.size(), f.cutVolume.size(),
                                           f.fillVolume.size()}) <= 16
                              && !ReadsAsFormula(f.initialDepth) && !ReadsAsFormula(f.endDepth)
                              && !ReadsAsFormula(f.cutVolume) && !ReadsAsFormula(f.fillVolume);
        if (shortRow)
            row.ShortTsvRow(f, line.bytes);
        else
            row.Row({f.initialDepth, f.endDepth, f.cutVolume, f.fillVolume});
    });
    return plain && fits;
}

// The pieces a block is cut in at once: whole lines each, about equal.
std::vector<std::string_view> Pieces(std::string_view block, unsigned count)
{
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (unsigned i = 1; i <= count && from < block.size(); ++i) {
        std::size_t to = i == count ? block.size() : std::max(from, block.size() / count * i);
        if (to < block.size()) {
            const std::size_t lf = block.find('\n', to);
            to = lf == std::string_view::npos ? block.size() : lf + 1;
        }
        pieces.push_back(block.substr(from, to - from));
        from = to;
    }
    return pieces;
}

// The pieces of a block that are cut at once: a thread is worth its start
// for a megabyte of lines or more.
std::vector<std::string_view> PiecesFor(std::string_view block, unsigned threads)
{
    return Pieces(block, static_cast<unsigned>(std::clamp<std::size_t>(block.size() >> 20, 1, std::max(1u, threads))));
}

// Runs cut(i) for pieces 0 to count-1, each on a thread of its own (on this
// one when no thread can be started, short of memory, say), and hands on
// the first failure once all have finished. True when every piece suited
// this path.
template <typename Cut>
bool CutPiecesAtOnce(std::size_t count, const Cut& cut)
{
    std::vector<char> fits(count, 1);
    std::vector<std::exception_ptr> failures(count);
    const auto work = [&](std::size_t i) {
        try {
            fits[i] = cut(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < count; ++i) {
            try {
                threads.emplace_back(work, i);
            } catch (const std::system_error&) {
                work(i);
            }
        }
        if (count > 0)
            work(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    return std::find(fits.begin(), fits.end(), 0) == fits.end();
}

// An unfinished line longer than this is too long to keep whatever it holds.
constexpr std::size_t kLongestPending = 8 << 20;

}  // namespace

AsciiReportCutter::AsciiReportCutter(const AsciiReportCut& cut) : cut_(cut)
{
    RowText row(cut_.format, parts_.emplace_back());
    if (cut_.volume)
        row.Row({"Depth", "Volume"});
    else
        row.Row({"Initial Depth", "End Depth", "Cut Volume", "Fill Volume"});
}

bool AsciiReportCutter::Feed(std::string_view bytes)
{
    // Short of memory, the general path, which keeps less at once, takes over.
    try {
        return FeedBytes(bytes);
    } catch (const std::bad_alloc&) {
        GiveUp();
        return false;
    }
}

void AsciiReportCutter::GiveUp()
{
    forThisPath_ = false;
    std::string().swap(pending_);
    std::vector<TablePart>().swap(parts_);
    std::vector<LargeBuffer>().swap(rooms_);
}

bool AsciiReportCutter::FeedBytes(std::string_view bytes)
{
    // Splitting a CR LF pair between two pieces only makes an empty line in
    // between, and an empty line is no interval line: any line end is a
    // place to cut.
    if (!forThisPath_)
        return false;
    if (skippingLine_) {
        // The rest of a line too long to keep: dropped up to its end, unless
        // it holds a '>', which makes it an interval line too long for this path.
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::string_view dropped = bytes.substr(0, end);
        if (!IsPlainAscii(dropped) || dropped.find('>') != std::string_view::npos)
            return forThisPath_ = false;
        if (end == std::string_view::npos)
            return true;
        skippingLine_ = false;
        bytes.remove_prefix(end + 1);
    }
    if (!pending_.empty()) {
        // The line begun in the last piece ends in this one.
        const std::size_t end = bytes.find_first_of("\r\n");
        pending_.append(bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1));
        if (end == std::string_view::npos)
            return Pend();
        CutBlock(pending_);
        pending_.clear();
        bytes.remove_prefix(end + 1);
    }
    // The whole lines are cut where they lie; the unfinished last one waits.
    const std::size_t last = bytes.find_last_of("\r\n");
    if (last != std::string_view::npos) {
        CutBlock(bytes.substr(0, last + 1));
        bytes.remove_prefix(last + 1);
    }
    pending_.assign(bytes);
    return Pend();
}

bool AsciiReportCutter::Pend()
{
    if (pending_.size() <= kLongestPending)
        return forThisPath_;
    // Only as much of an overlong line is kept as tells that it is one.
    if (!IsPlainAscii(pending_) || pending_.find('>') != std::string::npos)
        return forThisPath_ = false;
    pending_.clear();
    skippingLine_ = true;
    return forThisPath_;
}

void AsciiReportCutter::CutBlock(std::string_view block)
{
    if (cut_.volume) {
        CutVolumes(block);
        return;
    }
    // Each piece's rows are made on a thread of their own and kept in the
    // order of the pieces.
    const std::vector<std::string_view> pieces = PiecesFor(block, cut_.threads);
    // Three quarters of a piece's bytes: its rows seldom take more.
    std::vector<std::size_t> rooms;
    for (const std::string_view piece : pieces)
        rooms.push_back(piece.size() / 4 * 3);
    const std::size_t first = AddParts(rooms);
    if (!CutPiecesAtOnce(pieces.size(), [&](std::size_t i) { return CutRecords(pieces[i], cut_, parts_[first + i]); }))
        forThisPath_ = false;
}

std::size_t AsciiReportCutter::AddParts(std::span<const std::size_t> rooms)
{
    // Room the rows leave is never touched.
    std::size_t total = 0;
    for (const std::size_t room : rooms)
        total += room;
    const LargeBuffer& buffer = rooms_.emplace_back(total);
    const std::size_t first = parts_.size();
    std::size_t from = 0;
    for (const std::size_t room : rooms) {
        parts_.emplace_back().room = buffer.Span(from, room);
        from += room;
    }
    return first;
}

struct AsciiReportCutter::VolumeRecord {
    std::string_view depth;
    std::optional<double> cut;  // nothing when it does not fit a double
    std::optional<std::int64_t> cutTenths;  // when the cut volume is a plain number of tenths
};

void AsciiReportCutter::CutVolumes(std::string_view block)
{
    // The lines are cut and their cut volumes read on the threads; then the
    // running total, carried as the one-decimal text of each row, is taken
    // in the order of the records.
    const std::vector<std::string_view> pieces = PiecesFor(block, cut_.threads);
    VolumePieces records(pieces.size());
    const bool fits = CutPiecesAtOnce(pieces.size(), [&](std::size_t i) {
        bool pieceFits = true;
        const bool plain = ForEachLine(pieces[i], [&](const ScannedLine& line) {
            if (!line.interval || !pieceFits)
                return;
            if (line.bytes.size() > cut_.longestIntervalLine) {
                pieceFits = false;
                return;
            }
            const LineFields<char> f = CutLine(line, cut_, pieces[i].data() + pieces[i].size());
            VolumeRecord& record = records[i].emplace_back(VolumeRecord{f.initialDepth, std::nullopt, std::nullopt});
            try {
                record.cut = ParseLeadingNumber(f.cutVolume);
                record.cutTenths = PlainTenths(f.cutVolume);
            } catch (const ConversionError&) {
            }
        });
        return plain && pieceFits;
    });
    if (!fits) {
        forThisPath_ = false;
        return;
    }

    // As far as the total can be added up in tenths, the rows' texts are
    // written on the threads; from a record where it cannot, row by row.
    const bool startsReport = records_ == 0;
    const TenthsTotals inTenths = TotalInTenths(records);
    const auto& totals = inTenths.totals;
    // These rows are few bytes beside the records kept for them: their
    // texts grow as they are written, no room is set aside.
    const std::size_t first = parts_.size();
    parts_.resize(first + totals.size());
    CutPiecesAtOnce(totals.size(), [&](std::size_t i) {
        RowText row(cut_.format, parts_[first + i]);
        std::string volume;
        for (std::size_t r = 0; r < totals[i].size(); ++r) {
            if (startsReport && i == 0 && r == 0)
                volume = "0.0";
            else
                FormatTenthsTo(totals[i][r], volume);
            row.Row({records[i][r].depth, std::string_view(volume)});
        }
        return true;
    });
    const bool totalledInTenths = std::any_of(totals.begin(), totals.end(), [](const auto& t) { return !t.empty(); });
    if (totalledInTenths && records_ > 1)
        FormatTenthsTo(*volumeTenths_, volume_);
    TotalRowByRow(records, inTenths.piece, inTenths.record);
}

// The total added up in tenths as far as AddTenths allows; where that
// ended is the end of the records when it never did.
AsciiReportCutter::TenthsTotals AsciiReportCutter::TotalInTenths(const VolumePieces& records)
{
    TenthsTotals result;
    auto& totals = result.totals;
    totals.resize(records.size());
    for (std::size_t p = 0; p < records.size(); ++p) {
        totals[p].reserve(records[p].size());
        for (std::size_t r = 0; r < records[p].size(); ++r) {
            if (records_ > 0) {
                const auto total = volumeTenths_ && previousCutTenths_
                                       ? AddTenths(*volumeTenths_, *previousCutTenths_)
                                       : std::nullopt;
                if (!total) {
                    totals.resize(p + 1);
                    result.piece = p;
                    result.record = r;
                    return result;
                }
                volumeTenths_ = total;
            }
            ++records_;
            totals[p].push_back(*volumeTenths_);
            previousCut_ = records[p][r].cut;
            previousCutTenths_ = records[p][r].cutTenths;
        }
    }
    result.piece = records.size();
    return result;
}

// The running total from record `record` of piece `piece` on, each row's
// text read back and the next cut volume added to it.
void AsciiReportCutter::TotalRowByRow(const VolumePieces& records, std::size_t piece, std::size_t record)
{
    if (piece >= records.size())
        return;
    RowText row(cut_.format, parts_.emplace_back());
    for (std::size_t p = piece; p < records.size(); ++p) {
        for (std::size_t r = p == piece ? record : 0; r < records[p].size(); ++r) {
            if (overflowed_)
                return;
            if (++records_ > 1) {
                try {
                    if (!previousCut_)
                        throw ConversionError("cut volume too large for a double");
                    FormatOneDecimalTo(ParseLeadingNumber(std::string_view(volume_)) + *previousCut_, volume_);
                } catch (const ConversionError&) {
                    overflowed_ = true;
                    return;
                }
            }
            row.Row({records[p][r].depth, std::string_view(volume_)});
            volumeTenths_ = PlainTenths(volume_);
            previousCut_ = records[p][r].cut;
            previousCutTenths_ = records[p][r].cutTenths;
        }
    }
}

bool AsciiReportCutter::Complete()
{
    try {
        if (forThisPath_ && !skippingLine_ && !pending_.empty())
            CutBlock(pending_);
        pending_.clear();
    } catch (const std::bad_alloc&) {
        GiveUp();
    }
    return forThisPath_;
}

AsciiReportResult AsciiReportCutter::Finish(const std::function<bool(std::string_view)>& sink)
{
    Complete();
    if (!forThisPath_)
        return AsciiReportResult::NotForThisPath;
    if (cut_.volume && (records_ == 0 || overflowed_))
        return AsciiReportResult::NoValidData;
    for (const TablePart& part : parts_)
        for (const std::string_view text : {std::string_view(part.room.data(), part.roomUsed), std::string_view(part.spill)})
            if (!text.empty() && !sink(text))
                return AsciiReportResult::WriteFailed;
    return AsciiReportResult::Written;
}

AsciiReportResult CutAsciiReport(std::string_view report, const AsciiReportCut& cut,
                                 const std::function<bool(std::string_view)>& sink)
{
    AsciiReportCutter cutter(cut);
    cutter.Feed(report);
    return cutter.Finish(sink);
}

}  // namespace korvane
