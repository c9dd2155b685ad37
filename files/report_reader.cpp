// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_reader.h"

#include <algorithm>
#include <system_error>

#include "file_bytes.h"
#include "file_text.h"

namespace korvane {

namespace {

[[noreturn]] void ThrowLineTooLong()
{
    throw FileError("it has a line of more than " + std::to_string(kMaxIntervalLineLength)
                    + " characters, which is no report line");
}

void RefuseNulBytes(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        throw FileError("it holds NUL bytes, so it is no text file");
}

}  // namespace

void IntervalLineKeeper::EndLine(TextView line, bool interval)
{
    if (!interval)
        return;
    if (line.size() > kMaxIntervalLineLength)
        ThrowLineTooLong();
    kept_.append(line).append(u"\r\n");
}

void IntervalLineKeeper::Pend(TextView start, bool interval)
{
    // Only as much of an overlong line is kept as tells that it is one.
    if (pendingTooLong_ || pending_.size() + start.size() > kMaxIntervalLineLength) {
        if (interval)
            ThrowLineTooLong();
        pendingTooLong_ = true;
        pending_.clear();
        return;
    }
    pending_.append(start);
}

void IntervalLineKeeper::Feed(TextView piece)
{
    std::size_t from = 0;
    if (afterCr_ && !piece.empty()) {
        if (piece.front() == u'\n')
            from = 1;
        afterCr_ = false;
    }
    // One pass finds both the line's end and whether it holds a '>'.
    bool interval = pendingIsInterval_;
    while (from < piece.size()) {
        std::size_t end = from;
        while ((end = FindAnyOf3(piece, u'\r', u'\n', u'>', end)) != TextView::npos && piece[end] == u'>') {
            interval = true;
            ++end;
        }
        if (end == TextView::npos) {
            Pend(piece.substr(from), interval);
            pendingIsInterval_ = interval;
            return;
        }
        const TextView rest = piece.substr(from, end - from);
        if (pending_.empty() && !pendingTooLong_) {
            EndLine(rest, interval);
        } else {
            Pend(rest, interval);
            EndLine(pending_, interval);
            pending_.clear();
            pendingTooLong_ = false;
        }
        interval = false;
        from = end + 1;
        if (piece[end] == u'\r') {
            if (from == piece.size())
                afterCr_ = true;
            else if (piece[from] == u'\n')
                ++from;
        }
    }
    pendingIsInterval_ = interval;
}

Text IntervalLineKeeper::Finish()
{
    if (!pending_.empty()) {
        EndLine(pending_, pendingIsInterval_);
        pending_.clear();
    }
    pendingIsInterval_ = pendingTooLong_ = false;
    return std::move(kept_);
}

Text ReadReportBytes(std::string_view bytes)
{
    RefuseNulBytes(bytes);
    IntervalLineKeeper keeper;
    keeper.Feed(DecodeFileText(bytes));
    return keeper.Finish();
}

namespace {

Text ReadReportFileAs(const std::filesystem::path& path, FileEncoding encoding,
                      const std::function<void(double read)>& progress)
{
    // The kept text grows with the interval lines found, never with the
    // file: a large file of other lines costs no more than its chunks.
    IntervalLineKeeper keeper;
    FileTextDecoder decoder(encoding);
    Text decoded;
    std::error_code unknown;
    const std::uintmax_t size = progress ? std::filesystem::file_size(path, unknown) : 0;
    std::uintmax_t read = 0;
    ReadFileChunks(path, [&](std::string_view chunk) {
        RefuseNulBytes(chunk);
        decoded.clear();
        decoder.Decode(chunk, decoded);
        keeper.Feed(decoded);
        read += chunk.size();
        if (progress && !unknown && size > 0)
            progress(std::min(1.0, static_cast<double>(read) / static_cast<double>(size)));
    });
    decoder.Finish();
    return keeper.Finish();
}

}  // namespace

Text ReadReportFile(const std::filesystem::path& path, const std::function<void(double read)>& progress)
{
    // Most reports are UTF-8 or plain ASCII and are read once; a file that
    // turns out not to be UTF-8 is read again as Windows-1252. The bytes are
    // never held whole beside the text.
    try {
        return ReadReportFileAs(path, FileEncoding::Utf8, progress);
    } catch (const FileTextDecoder::NotUtf8&) {
        return ReadReportFileAs(path, FileEncoding::Windows1252, progress);
    }
}

Text ReadReportHead(const std::filesystem::path& path, std::size_t bytes)
{
    // The first piece is all the head there is: reading stops there.
    struct Enough {};
    std::string head;
    try {
        ReadFileChunks(
            path,
            [&](std::string_view chunk) {
                head.append(chunk.substr(0, bytes - head.size()));
                if (head.size() >= bytes)
                    throw Enough{};
            },
            bytes);
    } catch (const Enough&) {
        // Whole lines only: a character cut at the end would make a UTF-8
        // head read as Windows-1252.
        const std::size_t lastLineEnd = head.find_last_of("\r\n");
        if (lastLineEnd != std::string::npos)
            head.resize(lastLineEnd + 1);
    }
    return DecodeFileText(head);
}

HeaderFacts ReportHeaderFacts(const std::filesystem::path& path)
{
    const Text head = ReadReportHead(path);
    return FindHeaderFacts(HeaderLines(head));
}

}  // namespace korvane
