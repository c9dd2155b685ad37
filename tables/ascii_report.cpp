// SPDX-License-Identifier: GPL-3.0-or-later
#include "ascii_report.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <optional>
#include <new>
#include <system_error>
#include <vector>

#include "large_buffer.h"
#include "line_cut.h"
#include "report_lines.h"
#include "report_tables.h"
#include "field_rule.h"
#include "spreadsheet_cells.h"
#include "text.h"
#include "work_threads.h"

namespace korvane {

namespace {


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

    // The field as every delimited writer writes it (field_rule.h).
    char* Put(std::string_view field, char* at) const
    {
        WriteField(
            field, csv_, [&at](char mark) { *at++ = mark; },
            [&](std::string_view run) {
                // A field of a report line is short: sixteen bytes copied at
                // once, where they may be read and written, cost less than a
                // copy of its own length.
                if (run.empty())
                    return;
                if (run.size() <= 16 && end_ - at >= 16 && SixteenReadableAt(run.data()))
                    std::memcpy(at, run.data(), 16);
                else
                    std::memcpy(at, run.data(), run.size());
                at += run.size();
            });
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
        const LineFields<char> f = CutScannedLine(line, cut.end1, cut.end2, pieceEnd);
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
    RunAtOnce(count, [&](std::size_t i) { fits[i] = cut(i); });
    return std::find(fits.begin(), fits.end(), 0) == fits.end();
}

// An unfinished line longer than this is too long to keep whatever it holds.
constexpr std::size_t kLongestPending = 8 << 20;

}  // namespace

AsciiReportCutter::AsciiReportCutter(const AsciiReportCut& cut) : cut_(cut)
{
    // The headings of the tables' own list, plain ASCII as they are.
    const auto ascii = [](const char16_t* heading) {
        std::string bytes;
        for (const char16_t* c = heading; *c; ++c)
            bytes.push_back(static_cast<char>(*c));
        return bytes;
    };
    RowText row(cut_.format, parts_.emplace_back());
    if (cut_.volume) {
        const std::string depth = ascii(kVolumeHeadings[0]), volume = ascii(kVolumeHeadings[1]);
        row.Row({depth, volume});
    } else {
        const std::string initial = ascii(kRecordHeadings[0]), end = ascii(kRecordHeadings[1]),
                          cutVolume = ascii(kRecordHeadings[2]), fill = ascii(kRecordHeadings[3]);
        row.Row({initial, end, cutVolume, fill});
    }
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
    std::vector<DecimalCommaTally> tallies(pieces.size());
    const bool fits = CutPiecesAtOnce(pieces.size(), [&](std::size_t i) {
        bool pieceFits = true;
        const bool plain = ForEachLine(pieces[i], [&](const ScannedLine& line) {
            if (!line.interval || !pieceFits)
                return;
            if (line.bytes.size() > cut_.longestIntervalLine) {
                pieceFits = false;
                return;
            }
            const LineFields<char> f = CutScannedLine(line, cut_.end1, cut_.end2, pieces[i].data() + pieces[i].size());
            VolumeRecord& record = records[i].emplace_back(VolumeRecord{f.initialDepth, std::nullopt, std::nullopt});
            tallies[i].Add(f.initialDepth, f.endDepth, f.cutVolume, f.fillVolume);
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
    for (const DecimalCommaTally& tally : tallies)
        commaTally_.Add(tally);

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
    total_.WriteText();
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
            if (records_ > 0 && !total_.AddInTenths(previousCutTenths_)) {
                totals.resize(p + 1);
                result.piece = p;
                result.record = r;
                return result;
            }
            ++records_;
            totals[p].push_back(*total_.Tenths());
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
            if (++records_ > 1 && !total_.Add(previousCut_, previousCutTenths_)) {
                overflowed_ = true;
                return;
            }
            row.Row({records[p][r].depth, std::string_view(total_.Text())});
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
