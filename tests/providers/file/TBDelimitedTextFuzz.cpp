// Any bytes, with any of the delimiters, are read or refused without reading past the
// input, a table that was read is rectangular with cells inside its text, and reading the
// bytes a part at a time gives the same rows or the same error as reading them whole.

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
    void Ended(bool read, const TBDelimitedText::Error& error)
    {
        if (!read) fError = std::to_string(error.fLine) + ":" + std::to_string(error.fColumn) + " " + error.fWhat;
    }
};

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
    return 0;
}
