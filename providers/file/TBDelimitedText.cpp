#include "TBDelimitedText.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>

namespace TBDelimitedText {

namespace {

bool IsContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Characters (code points) of valid UTF-8 between `from` and `to`.
int64_t CountCharacters(std::string_view text, size_t from, size_t to)
{
    int64_t count = 0;
    for (size_t i = from; i < to && i < text.size(); ++i)
        if (!IsContinuationByte(static_cast<unsigned char>(text[i]))) ++count;
    return count;
}

// Line and column of `at`, a line ending in LF, CRLF or a lone CR; for text that may not be
// valid UTF-8 beyond `at`, only what lies before it is read (and the byte just after a CR).
Error PlaceOf(std::string_view text, size_t at, const char* what)
{
    Error error;
    error.fLine = 1;
    size_t start = 0;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++error.fLine;
            start = i + 1;
        }
    }
    error.fColumn = 1 + CountCharacters(text, start, at);
    error.fWhat = what;
    return error;
}

constexpr const char* kNoHeaderLine = "the file has no header line";
constexpr const char* kQuoteNotClosed = "a quoted field is not closed";
constexpr const char* kNulCharacter = "a NUL character: the file is not text, or UTF-16 without its byte order mark";

// Any zero byte among the eight.
bool HasZeroByte(uint64_t word)
{
    return ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0;
}

// `valid`, when given, takes the length of the text before the fault.
bool CheckUTF8(std::string_view text, Error& error, size_t* valid = nullptr)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    if (text.size() > static_cast<size_t>(INT32_MAX)) {
        error = Error{1, 1, "the file is too large"};
        return false;
    }
    int32_t i = 0;
    while (i < length) {
        // Plain ASCII runs are the common case: skip them eight bytes at a time.
        while (i + 8 <= length) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            if ((word & 0x8080808080808080ull) || HasZeroByte(word)) break;
            i += 8;
        }
        if (i >= length) break;
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c <= 0) {
            if (valid) *valid = static_cast<size_t>(start);
            error = PlaceOf(text, static_cast<size_t>(start), c == 0 ? kNulCharacter : "invalid UTF-8");
            return false;
        }
    }
    return true;
}

bool UTF16ToUTF8(std::string_view bytes, bool bigEndian, std::string& utf8, Error& error)
{
    const size_t units = bytes.size() / 2;
    std::u16string text(units, u'\0');
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t u = 0; u < units; ++u) {
        const uint16_t high = raw[2 * u + (bigEndian ? 0 : 1)];
        const uint16_t low = raw[2 * u + (bigEndian ? 1 : 0)];
        text[u] = static_cast<char16_t>((high << 8) | low);
    }
    utf8.clear();
    utf8.reserve(units);
    const int32_t length = static_cast<int32_t>(std::min<size_t>(units, INT32_MAX));
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U16_NEXT(text.data(), i, length, c);
        if (U_IS_SURROGATE(c) || c == 0) {
            // utf8 holds everything before the bad unit: its place is the end of that text.
            error = PlaceOf(utf8, utf8.size(), c == 0 ? kNulCharacter : "invalid UTF-16");
            return false;
        }
        uint8_t encoded[4];
        int32_t n = 0;
        U8_APPEND_UNSAFE(encoded, n, c);
        utf8.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(n));
    }
    if (bytes.size() % 2 != 0) {
        error = PlaceOf(utf8, utf8.size(), "invalid UTF-16");
        return false;
    }
    return true;
}

}  // namespace

std::string_view Table::Cell(size_t row, size_t column) const
{
    const size_t index = row * fColumns + column;
    if (column >= fColumns || index >= fEnds.size()) return {};
    const uint64_t begin = index == 0 ? 0 : fEnds[index - 1];
    return std::string_view(fText).substr(begin, fEnds[index] - begin);
}

bool DecodeToUTF8(std::string_view bytes, std::string& utf8, Error& error)
{
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE)
        return UTF16ToUTF8(bytes.substr(2), false, utf8, error);
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF)
        return UTF16ToUTF8(bytes.substr(2), true, utf8, error);
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (!CheckUTF8(bytes, error)) return false;
    utf8.assign(bytes);
    return true;
}

// One pass over the text, row by row.
class Reader {
public:
    Reader(std::string_view text, Table& table, const RowSink* sink = nullptr)
        : fText(text), fTable(table), fSink(sink), fViewing(sink && sink->fCells)
    {
    }

    // The first line that is not blank, as the table's header.
    bool RunHeader(char delimiter, Error& error)
    {
        SkipBlankLines();
        if (fAt >= fText.size()) {
            error = Error{1, 1, kNoHeaderLine};
            return false;
        }
        fDelimiter = delimiter == kAuto ? GuessDelimiter() : delimiter;
        fTable.fDelimiter = fDelimiter;
        std::vector<std::string> header;
        if (!ReadRow(&header, error, &fHeaderEnded)) return false;
        fTable.fHeader = std::move(header);
        fTable.fColumns = fTable.fHeader.size();
        return true;
    }
    // A line break ended the header line.
    bool HeaderEnded() const { return fHeaderEnded; }

    bool Run(char delimiter, Error& error)
    {
        if (!fSink) fTable.fText.reserve(fText.size());
        if (!RunHeader(delimiter, error)) return false;
        if (fSink)
            fSink->fHeader(fTable.fHeader);
        else
            ReserveCells();
        while (true) {
            SkipBlankLines();
            if (fAt >= fText.size()) return true;
            const size_t before = fTable.fEnds.size();
            const size_t rowStart = fAt;
            bool lineEnded = false;
            if (!ReadRow(nullptr, error, &lineEnded)) return false;
            const size_t fields = fTable.fEnds.size() - before;
            // A short row is padded, but not one the text ends in without its line break:
            // that is what a file cut inside its last row looks like.
            if (fields < fTable.fColumns && !lineEnded) {
                error = PlaceOf(fText, rowStart, "");
                error.fWhat = "the last row has " + std::to_string(fields) + " of the header's " +
                              std::to_string(fTable.fColumns) + " fields and no line break: the file seems cut short";
                return false;
            }
            while (fTable.fEnds.size() - before < fTable.fColumns) fTable.fEnds.push_back(fTable.fText.size());
            if (!fSink) continue;
            if (fViewing) {
                GiveCells();
            } else {
                fSink->fRow(fTable);
            }
            fTable.fText.clear();
            fTable.fEnds.clear();
        }
    }

private:
    // Growing the cell ends by doubling copies them again and again and touches fresh
    // pages each time: for a large file that costs more than the reading. A row takes at
    // least one line break, so their number bounds the rows; reserving what stays unused
    // costs no memory that is ever touched. The bound is capped so a wide header over a
    // field full of line breaks asks for no more than a few times the text's size.
    void ReserveCells()
    {
        const char* end = fText.data() + fText.size();
        const auto count = [this, end](char lineEnd) {
            size_t found = 0;
            for (const char* p = fText.data() + fAt;
                 (p = static_cast<const char*>(std::memchr(p, lineEnd, static_cast<size_t>(end - p)))) != nullptr; ++p)
                ++found;
            return found;
        };
        size_t lineBreaks = count('\n');
        if (lineBreaks == 0) lineBreaks = count('\r');
        const size_t rows = lineBreaks + 1;
        const size_t cap = fText.size() / 2 + fTable.fColumns;
        const size_t cells = rows > cap / std::max<size_t>(fTable.fColumns, 1) ? cap : rows * fTable.fColumns;
        fTable.fEnds.reserve(cells);
    }

    bool AtLineEnd(size_t at) const { return at >= fText.size() || fText[at] == '\n' || fText[at] == '\r'; }
    // Past the line break at fAt (LF, CRLF or a lone CR); false when there is none.
    bool ConsumeLineEnd()
    {
        const size_t start = fAt;
        if (fAt < fText.size() && fText[fAt] == '\r') ++fAt;
        if (fAt < fText.size() && fText[fAt] == '\n') ++fAt;
        return fAt != start;
    }
    void SkipBlankLines()
    {
        while (fAt < fText.size() && AtLineEnd(fAt)) ConsumeLineEnd();
    }

    char GuessDelimiter() const
    {
        size_t counts[3] = {0, 0, 0};
        constexpr char kCandidates[3] = {',', ';', '\t'};
        bool quoted = false;
        for (size_t i = fAt; i < fText.size(); ++i) {
            const char c = fText[i];
            if (c == '"') quoted = !quoted;
            if (quoted) continue;
            if (c == '\n' || c == '\r') break;
            for (int k = 0; k < 3; ++k)
                if (c == kCandidates[k]) ++counts[k];
        }
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (counts[k] > counts[best]) best = k;
        return kCandidates[best];
    }

    // One field's text is added to the table (or to `header`); fAt then stands on the
    // delimiter, the line end or the end of the text.
    bool ReadField(std::string* out, Error& error)
    {
        // Cells handed on as they lie in the text are not copied: only a field with doubled
        // quotes is written out, into the row's text.
        const bool viewing = !out && fViewing;
        std::string& sink = out ? *out : fTable.fText;
        const size_t written = sink.size();
        if (fAt < fText.size() && fText[fAt] == '"') {
            const size_t opening = fAt++;
            bool asItLies = viewing;
            while (true) {
                const size_t quote = fText.find('"', fAt);
                if (quote == std::string_view::npos) {
                    error = PlaceOf(fText, opening, kQuoteNotClosed);
                    return false;
                }
                if (asItLies && !(quote + 1 < fText.size() && fText[quote + 1] == '"')) {
                    fCells.push_back({fText.data() + fAt, quote - fAt});
                    fAt = quote + 1;
                    break;
                }
                if (asItLies) {
                    asItLies = false;
                    fCells.push_back({nullptr, written});
                }
                sink.append(fText.data() + fAt, quote - fAt);
                fAt = quote + 1;
                if (fAt < fText.size() && fText[fAt] == '"') {
                    sink.push_back('"');
                    ++fAt;
                    continue;
                }
                break;
            }
            if (viewing && fCells.back().fData == nullptr) fCells.back().fLength = sink.size() - written;
            if (fAt < fText.size() && fText[fAt] != fDelimiter && !AtLineEnd(fAt)) {
                error = PlaceOf(fText, fAt, "text after the closing quote of a field");
                return false;
            }
            return true;
        }
        const size_t start = fAt;
        const char* data = fText.data();
        const size_t size = fText.size();
        size_t i = fAt;
        while (i < size) {
            const char c = data[i];
            if (c == fDelimiter || c == '\n' || c == '\r') break;
            ++i;
        }
        if (viewing)
            fCells.push_back({data + start, i - start});
        else
            sink.append(data + start, i - start);
        fAt = i;
        return true;
    }

    // `lineEnded`, when given, tells whether a line break ended the row.
    bool ReadRow(std::vector<std::string>* header, Error& error, bool* lineEnded = nullptr)
    {
        size_t fields = 0;
        while (true) {
            if (!header && fields == fTable.fColumns) {
                error = PlaceOf(fText, fAt, "");
                error.fWhat = "more fields than the header's " + std::to_string(fTable.fColumns);
                return false;
            }
            if (header) header->emplace_back();
            if (!ReadField(header ? &header->back() : nullptr, error)) return false;
            if (!header) fTable.fEnds.push_back(fTable.fText.size());
            ++fields;
            if (fAt < fText.size() && fText[fAt] == fDelimiter) {
                ++fAt;
                continue;
            }
            const bool ended = ConsumeLineEnd();
            if (lineEnded) *lineEnded = ended;
            return true;
        }
    }

    // The row's cells to the sink: where they lie in the text, or in the row's text.
    void GiveCells()
    {
        fViews.resize(fTable.fColumns);
        for (size_t c = 0; c < fTable.fColumns; ++c) {
            if (c >= fCells.size()) {
                fViews[c] = std::string_view();
                continue;
            }
            const CellAt& cell = fCells[c];
            fViews[c] = cell.fData ? std::string_view(cell.fData, cell.fLength)
                                   : std::string_view(fTable.fText).substr(cell.fOffset, cell.fLength);
        }
        fSink->fCells(fViews);
        fCells.clear();
    }

    struct CellAt {
        CellAt(const char* data, size_t length) : fData(data), fLength(length) {}
        CellAt(std::nullptr_t, size_t offset) : fOffset(offset) {}
        const char* fData = nullptr;  // nil: at fOffset in the row's text
        size_t fLength = 0;
        size_t fOffset = 0;
    };

    std::string_view fText;
    Table& fTable;
    const RowSink* fSink;
    bool fViewing;
    std::vector<CellAt> fCells;
    std::vector<std::string_view> fViews;
    size_t fAt = 0;
    char fDelimiter = ',';
    bool fHeaderEnded = false;
};

bool Parse(std::string_view utf8, char delimiter, Table& table, Error& error)
{
    table = Table();
    Reader reader(utf8, table);
    return reader.Run(delimiter, error);
}

namespace {

// `parse` over the bytes as UTF-8.
template <class ParseUTF8>
bool WithUTF8(std::string_view bytes, Error& error, ParseUTF8 parse)
{
    // UTF-8 needs no conversion: reading it in place spares a copy of the whole file.
    const bool utf16 =
        bytes.size() >= 2 && ((static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) ||
                              (static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF));
    if (!utf16) {
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        if (!CheckUTF8(bytes, error)) return false;
        return parse(bytes);
    }
    std::string utf8;
    if (!DecodeToUTF8(bytes, utf8, error)) return false;
    return parse(std::string_view(utf8));
}

}  // namespace

bool Read(std::string_view bytes, char delimiter, Table& table, Error& error)
{
    return WithUTF8(bytes, error, [&](std::string_view utf8) { return Parse(utf8, delimiter, table, error); });
}

bool ReadRows(std::string_view bytes, char delimiter, const RowSink& sink, Error& error)
{
    return WithUTF8(bytes, error, [&](std::string_view utf8) {
        Table row;
        Reader reader(utf8, row, &sink);
        return reader.Run(delimiter, error);
    });
}

namespace {

bool IsUTF16(std::string_view bytes, bool& bigEndian)
{
    if (bytes.size() < 2) return false;
    const auto first = static_cast<uint8_t>(bytes[0]), second = static_cast<uint8_t>(bytes[1]);
    bigEndian = first == 0xFE && second == 0xFF;
    return bigEndian || (first == 0xFF && second == 0xFE);
}

// The length of `bytes` up to and with its last line break, 0 without one: a part cut there
// ends neither inside a character nor inside a line.
size_t EndOfLastLine(std::string_view bytes)
{
    bool bigEndian = false;
    if (!IsUTF16(bytes, bigEndian)) {
        const size_t last = bytes.find_last_of("\r\n");
        return last == std::string_view::npos ? 0 : last + 1;
    }
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t units = (bytes.size() - 2) / 2; units > 0; --units) {
        const size_t at = 2 + 2 * (units - 1);
        const uint16_t unit = bigEndian ? static_cast<uint16_t>(raw[at] << 8 | raw[at + 1])
                                        : static_cast<uint16_t>(raw[at + 1] << 8 | raw[at]);
        if (unit == u'\n' || unit == u'\r') return at + 2;
    }
    return 0;
}

}  // namespace

HeaderRead ReadHeader(std::string_view bytes, bool whole, char delimiter, std::vector<std::string>& header,
                      Error& error)
{
    if (!whole) {
        const size_t end = EndOfLastLine(bytes);
        if (end == 0) return HeaderRead::kNeedMore;
        bytes = bytes.substr(0, end);
    }
    // The text up to its first fault is read: a fault past the header line is the rows' own.
    Error fault;
    bool faulty = false;
    std::string converted;
    std::string_view text;
    bool bigEndian = false;
    if (IsUTF16(bytes, bigEndian)) {
        // The conversion keeps everything before a bad unit.
        faulty = !UTF16ToUTF8(bytes.substr(2), bigEndian, converted, fault);
        text = converted;
    } else {
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        size_t valid = bytes.size();
        faulty = !CheckUTF8(bytes, fault, &valid);
        text = bytes.substr(0, valid);
    }
    Table table;
    Reader reader(text, table);
    const bool read = reader.RunHeader(delimiter, error);
    if (faulty) {
        if (read && reader.HeaderEnded()) {
            header = table.Header();
            return HeaderRead::kRead;
        }
        // The fault lies in the header line (or before it): Read would stop there too.
        error = fault;
        return HeaderRead::kFailed;
    }
    if (read) {
        header = table.Header();
        return HeaderRead::kRead;
    }
    // Only these two can come of the part's end: a header line, or a quoted name's line
    // break, may lie beyond it.
    if (!whole && (error.fWhat == kNoHeaderLine || error.fWhat == kQuoteNotClosed)) return HeaderRead::kNeedMore;
    return HeaderRead::kFailed;
}

}  // namespace TBDelimitedText
