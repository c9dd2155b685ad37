#include "report_reader.h"

#include "file_bytes.h"
#include "file_text.h"

namespace korvane {

void IntervalLineKeeper::EndLine(TextView line)
{
    if (line.find(u'>') != TextView::npos)
        kept_.append(line).append(u"\r\n");
}

void IntervalLineKeeper::Feed(TextView piece)
{
    std::size_t from = 0;
    if (afterCr_ && !piece.empty()) {
        if (piece.front() == u'\n')
            from = 1;
        afterCr_ = false;
    }
    while (from < piece.size()) {
        const auto end = piece.find_first_of(u"\r\n", from);
        if (end == TextView::npos) {
            pending_.append(piece.substr(from));
            return;
        }
        const TextView rest = piece.substr(from, end - from);
        if (pending_.empty()) {
            EndLine(rest);
        } else {
            pending_.append(rest);
            EndLine(pending_);
            pending_.clear();
        }
        from = end + 1;
        if (piece[end] == u'\r') {
            if (from == piece.size())
                afterCr_ = true;
            else if (piece[from] == u'\n')
                ++from;
        }
    }
}

Text IntervalLineKeeper::Finish()
{
    if (!pending_.empty()) {
        EndLine(pending_);
        pending_.clear();
    }
    return std::move(kept_);
}

Text ReadReportBytes(std::string_view bytes)
{
    IntervalLineKeeper keeper(bytes.size());
    keeper.Feed(DecodeFileText(bytes));
    return keeper.Finish();
}

Text ReadReportFile(const std::filesystem::path& path)
{
    // Two passes over the file: the first decides the encoding, the second
    // decodes and keeps lines, so the bytes and the text are never held
    // whole side by side.
    FileEncodingProbe probe;
    const auto size = ReadFileChunks(path, [&](std::string_view chunk) { probe.Feed(chunk); });

    FileTextDecoder decoder(probe.Result());
    // Kept text is at most half again the file's size (LF becoming CR LF);
    // reserved pages that stay unused cost no memory.
    IntervalLineKeeper keeper(static_cast<std::size_t>(size + size / 2 + 2));
    Text decoded;
    try {
        ReadFileChunks(path, [&](std::string_view chunk) {
            decoded.clear();
            decoder.Decode(chunk, decoded);
            keeper.Feed(decoded);
        });
    } catch (const FileError&) {
        throw;
    } catch (const std::exception&) {
        throw FileError("the file changed while it was read");
    }
    return keeper.Finish();
}

}  // namespace korvane
