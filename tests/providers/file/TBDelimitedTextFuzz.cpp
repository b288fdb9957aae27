// Any bytes, with any of the delimiters, are read or refused without reading past the
// input, a table that was read is rectangular with cells inside its text, and reading the
// bytes a part at a time gives the same rows or the same error as reading them whole; passing
// over the rows whose bytes are known (as a synchronisation does) gives them as read; read
// ahead on a thread of its own, the rows and the error are the same again, row by row or in
// runs of rows, their bytes given or hashed as read, and split in blocks on several threads.

#include "TBDelimitedRowsAhead.h"
#include "TBDelimitedText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The rows a sink was given, and the error reading stopped with, as texts to compare: rows
// given before an error may differ (read whole, a fault in the encoding stops before any).
struct Seen {
    std::string fRows;
    std::string fError;
    TBDelimitedText::RowSink Sink()
    {
        TBDelimitedText::RowSink sink;
        sink.fHeader = [this](const std::vector<std::string>& header) {
            for (const std::string& name : header) fRows += name + '\x1f';
            fRows += '\x1e';
        };
        sink.fCells = [this](const std::vector<std::string_view>& cells) {
            for (std::string_view cell : cells) (fRows += cell) += '\x1f';
            fRows += '\x1e';
        };
        return sink;
    }
    // Each row's cells as fRows holds them and its bytes to its line break (empty where it had none).
    std::vector<std::string> fRowTexts;
    std::vector<std::string> fRowBytes;
    std::vector<char> fDelimiters;
    TBDelimitedText::RowSink BytesSink()
    {
        TBDelimitedText::RowSink sink = Sink();
        sink.fCells = nullptr;
        sink.fCellsOfRow = [this](const std::vector<std::string_view>& cells, std::string_view row, char delimiter) {
            std::string text;
            for (std::string_view cell : cells) (text += cell) += '\x1f';
            text += '\x1e';
            fRows += text;
            fRowTexts.push_back(std::move(text));
            fRowBytes.emplace_back(row);
            fDelimiters.push_back(delimiter);
        };
        return sink;
    }
    void Ended(bool read, const TBDelimitedText::Error& error)
    {
        if (!read) fError = std::to_string(error.fLine) + ":" + std::to_string(error.fColumn) + " " + error.fWhat;
    }
};

// Any hash that tells bytes and delimiters apart (never 0, as a row's hash may be).
uint64_t HashOfRow(std::string_view row, char delimiter)
{
    uint64_t hash = 0xCBF29CE484222325ull ^ static_cast<uint8_t>(delimiter);
    for (const char c : row) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    return hash | 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    constexpr char kDelimiters[] = {TBDelimitedText::kAuto, ',', ';', '\t'};
    const char delimiter = kDelimiters[data[0] % 4];
    // The second byte, when there is one, chooses how much each read gives.
    const size_t most = size > 1 ? 1 + data[1] % 32 : 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    TBDelimitedText::Table table;
    TBDelimitedText::Error error;
    if (!TBDelimitedText::Read(bytes, delimiter, table, error)) {
        if (error.fLine < 1 || error.fColumn < 1 || error.fWhat.empty()) std::abort();
    } else {
        if (table.Columns() == 0) std::abort();
        for (size_t r = 0; r < table.Rows(); ++r)
            for (size_t c = 0; c < table.Columns(); ++c) (void)table.Cell(r, c).size();
    }

    Seen whole;
    TBDelimitedText::Error wholeError;
    whole.Ended(TBDelimitedText::ReadRows(bytes, delimiter, whole.Sink(), wholeError), wholeError);
    Seen parted;
    size_t offset = 0;
    TBDelimitedText::ByteSource source;
    source.fRead = [&](char* into, size_t room) {
        const size_t count = std::min({room, most, bytes.size() - offset});
        std::copy_n(bytes.data() + offset, count, into);
        offset += count;
        return count;
    };
    TBDelimitedText::Error partError;
    parted.Ended(TBDelimitedText::ReadRows(source, delimiter, parted.Sink(), partError, 16), partError);
    if (parted.fError != whole.fError || (whole.fError.empty() && parted.fRows != whole.fRows)) std::abort();
    Seen ahead;
    offset = 0;
    TBDelimitedText::Error aheadError;
    ahead.Ended(TBDelimitedText::ReadRowsAhead(source, delimiter, ahead.Sink(), aheadError, 16, most), aheadError);
    if (ahead.fError != parted.fError || ahead.fRows != parted.fRows) std::abort();
    // And in runs of rows: the same rows with the same bytes.
    Seen perRow;
    offset = 0;
    TBDelimitedText::Error perRowError;
    perRow.Ended(TBDelimitedText::ReadRowsAhead(source, delimiter, perRow.BytesSink(), perRowError, 16, most), perRowError);
    Seen runs;
    TBDelimitedText::RowSink runSink = runs.BytesSink();
    runSink.fRowRun = [&runs](const TBDelimitedText::RowRun& run) {
        for (size_t i = 0; i < run.fCount; ++i) {
            const TBDelimitedText::RowRun::Call& call = run.fCalls[i];
            if (call.fSettle) std::abort();
            std::string text;
            if (!run.fCells && (!run.fColumnCells || run.fRows != run.fCount)) std::abort();
            for (size_t k = 0; k < call.fCells; ++k)
                (text += run.fCells ? run.fCells[call.fFirstCell + k] : run.fColumnCells[k * run.fRows + i]) += '\x1f';
            runs.fRows += text + '\x1e';
            runs.fRowBytes.emplace_back(call.fBytes);
        }
    };
    offset = 0;
    TBDelimitedText::Error runError;
    runs.Ended(TBDelimitedText::ReadRowsAhead(source, delimiter, runSink, runError, 16, most), runError);
    if (runs.fError != perRow.fError || runs.fRows != perRow.fRows || runs.fRowBytes != perRow.fRowBytes) std::abort();
    // With the rows' bytes hashed as they are read, each row known by its bytes has the hash
    // of the bytes given one by one, and the rows are the same.
    Seen hashed;
    std::vector<uint64_t> hashes;
    TBDelimitedText::RowSink hashSink = hashed.BytesSink();
    hashSink.fRowHash = &HashOfRow;
    hashSink.fRowRun = [&](const TBDelimitedText::RowRun& run) {
        for (size_t i = 0; i < run.fCount; ++i) {
            const TBDelimitedText::RowRun::Call& call = run.fCalls[i];
            if (call.fSettle || (call.fHashed && !call.fBytes.empty())) std::abort();
            std::string text;
            if (!run.fCells && (!run.fColumnCells || run.fRows != run.fCount)) std::abort();
            for (size_t k = 0; k < call.fCells; ++k)
                (text += run.fCells ? run.fCells[call.fFirstCell + k] : run.fColumnCells[k * run.fRows + i]) += '\x1f';
            hashed.fRows += text + '\x1e';
            hashes.push_back(call.fHashed ? call.fHash : 0);
        }
    };
    offset = 0;
    TBDelimitedText::Error hashedError;
    hashed.Ended(TBDelimitedText::ReadRowsAhead(source, delimiter, hashSink, hashedError, 16, most), hashedError);
    if (hashed.fError != perRow.fError || hashed.fRows != perRow.fRows || hashes.size() != perRow.fRowBytes.size())
        std::abort();
    for (size_t r = 0; r < hashes.size(); ++r) {
        const std::string& rowBytes = perRow.fRowBytes[r];
        if (hashes[r] != (rowBytes.empty() ? 0 : HashOfRow(rowBytes, perRow.fDelimiters[r]))) std::abort();
    }

    // Split on several threads in blocks of a few bytes, the rows, their hashes and the error are
    // the same again (before a fault in the encoding, the rows given may differ).
    Seen split;
    std::vector<uint64_t> splitHashes;
    TBDelimitedText::RowSink splitSink = hashSink;
    splitSink.fHeader = split.Sink().fHeader;
    splitSink.fRowRun = [&](const TBDelimitedText::RowRun& run) {
        for (size_t i = 0; i < run.fCount; ++i) {
            const TBDelimitedText::RowRun::Call& call = run.fCalls[i];
            std::string text;
            // Given a column at a time only, the cells are read so.
            if (!run.fCells && (!run.fColumnCells || run.fRows != run.fCount)) std::abort();
            for (size_t k = 0; k < call.fCells; ++k)
                (text += run.fCells ? run.fCells[call.fFirstCell + k] : run.fColumnCells[k * run.fRows + i]) += '\x1f';
            split.fRows += text + '\x1e';
            splitHashes.push_back(call.fHashed ? call.fHash : 0);
        }
    };
    TBDelimitedText::ByteSource sized = source;
    sized.fSize = bytes.size();
    sized.fReadAt = [&](uint64_t at, char* into, size_t room) {
        if (at >= bytes.size()) return size_t{0};
        const size_t count = std::min({room, most, bytes.size() - static_cast<size_t>(at)});
        std::copy_n(bytes.data() + at, count, into);
        return count;
    };
    TBDelimitedText::Splitting splitting;
    splitting.fThreads = 3;
    splitting.fBlockBytes = most * 3;
    splitting.fLeastBytes = 0;
    offset = 0;
    TBDelimitedText::Error splitError;
    split.Ended(TBDelimitedText::ReadRowsAhead(sized, delimiter, splitSink, splitError, 16, most, splitting), splitError);
    const bool encoding = splitError.fWhat.find("UTF-8") != std::string::npos || splitError.fWhat.find("NUL") != std::string::npos;
    if (split.fError != hashed.fError) std::abort();
    if (!encoding && (split.fRows != hashed.fRows || splitHashes != hashes)) std::abort();

    // Read again a part at a time, passing over the rows offered with the bytes the first read
    // gave them (every other one, or all, as the second byte says): the known row's cells stand
    // in for it, so the rows come out as read and only a known row is ever passed over.
    Seen known;
    TBDelimitedText::Error knownError;
    known.Ended(TBDelimitedText::ReadRows(bytes, delimiter, known.BytesSink(), knownError), knownError);
    if (known.fError != whole.fError || known.fRows != whole.fRows) std::abort();
    const bool passAll = size > 1 && (data[1] & 0x20) != 0;
    Seen settled;
    size_t next = 0;
    TBDelimitedText::RowSink sink = settled.Sink();
    sink.fCells = nullptr;
    sink.fCellsOfRow = [&](const std::vector<std::string_view>& cells, std::string_view, char) {
        for (std::string_view cell : cells) (settled.fRows += cell) += '\x1f';
        settled.fRows += '\x1e';
        ++next;
    };
    sink.fSettleRow = [&](std::string_view row, char used) {
        if (next >= known.fRowBytes.size() || known.fRowBytes[next].empty() || row != known.fRowBytes[next]) return false;
        if (!passAll && next % 2 == 1) return false;
        if (delimiter != TBDelimitedText::kAuto && used != delimiter) std::abort();
        settled.fRows += known.fRowTexts[next++];
        return true;
    };
    offset = 0;
    TBDelimitedText::Error settledError;
    settled.Ended(TBDelimitedText::ReadRows(source, delimiter, sink, settledError, 16), settledError);
    if (settled.fError != whole.fError || (whole.fError.empty() && settled.fRows != whole.fRows)) std::abort();
    return 0;
}
