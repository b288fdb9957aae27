#include "TBDelimitedText.h"

#include "TBDelimitedScan.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr const char* kTooLarge = "the file is too large";

// `valid`, when given, takes the length of the text before the fault. The text before `from`
// was checked already.
bool CheckUTF8(std::string_view text, Error& error, size_t* valid = nullptr, size_t from = 0)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    if (text.size() > static_cast<size_t>(INT32_MAX)) {
        error = Error{1, 1, kTooLarge};
        return false;
    }
    auto i = static_cast<int32_t>(from);
    while (i < length) {
        // Plain ASCII runs are the common case: skipped as wide a look at a time as there is.
        i += static_cast<int32_t>(TBDelimitedScan::PlainASCIIPrefix(text.data() + i, static_cast<size_t>(length - i)));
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

namespace {

// What the text before the one read now held, for the places of errors: the lines it ended and
// the characters of its last line where that line goes on into the text read now.
struct Before {
    int64_t fLines = 0;
    int64_t fColumns = 0;
};

// Line breaks as PlaceOf counts them (below).
int64_t CountLineBreaks(std::string_view text);

// The place PlaceOf gives in the text read now, as a place in all the text.
Error PlaceAfter(const Before& before, Error error)
{
    if (error.fLine == 1) error.fColumn += before.fColumns;
    error.fLine += before.fLines;
    return error;
}

}  // namespace

// Where a text's line breaks (CR, LF) stand, as bits of a 64-bit mask for each 64 bytes, made
// 4 KiB at a time as they are asked for: a synchronisation offers each row's bytes to its
// filter up to the first line break, and a look at 16 bytes at a time for it, ended at a
// different count for each row, took most of the reading's own time.
class LineBreakScan {
public:
    static constexpr size_t kWindow = 64;
    static constexpr size_t kWindows = 64;

    void Reset(const char* data, size_t size)
    {
        fData = data;
        fSize = size;
        fBase = kNone;
    }
    // The first CR or LF at or after `at`, or the text's size.
    size_t Next(size_t at)
    {
        while (at < fSize) {
            const size_t window = at & ~(kWindow - 1);
            const uint64_t bits = MaskOf(window) & (~uint64_t{0} << (at % kWindow));
            if (bits) return window + static_cast<size_t>(__builtin_ctzll(bits));
            at = window + kWindow;
        }
        return fSize;
    }

private:
    static constexpr size_t kNone = SIZE_MAX - kWindow * kWindows;

    uint64_t MaskOf(size_t window)
    {
        const size_t index = (window - fBase) / kWindow;
        if (__builtin_expect(index < kWindows, 1)) return fMasks[index];
        Load(window);
        return fMasks[0];
    }
    void Load(size_t window)
    {
        fBase = window;
        const size_t whole = window < fSize ? std::min(kWindows, (fSize - window) / kWindow) : 0;
        TBDelimitedScan::LineBreakMasks(fData + window, whole, fMasks);
        for (size_t w = whole; w < kWindows; ++w) fMasks[w] = PartOfWindow(window + w * kWindow);
    }
    // The bytes of a window the text ends in, or past it: none read past the end.
    uint64_t PartOfWindow(size_t start) const
    {
        uint64_t mask = 0;
        for (size_t i = start; i < fSize && i < start + kWindow; ++i)
            if (fData[i] == '\n' || fData[i] == '\r') mask |= uint64_t{1} << (i - start);
        return mask;
    }

    const char* fData = nullptr;
    size_t fSize = 0;
    size_t fBase = kNone;
    uint64_t fMasks[kWindows] = {};
};

// One pass over the text, row by row. The text may be a part that more text follows (not
// `final`): then a row is read only once the text holds all of it and the byte after it, and
// reading stops before the first row it does not, for Rebase to go on with more.
class Reader {
public:
    enum class Step { kDone, kNeedMore, kFailed, kStopped };

    Reader(std::string_view text, Table& table, const RowSink* sink = nullptr)
        : fText(text), fTable(table), fSink(sink), fViewing(sink && (sink->fCells || sink->fCellsOfRow))
    {
    }

    // The first line that is not blank, as the table's header.
    bool RunHeader(char delimiter, Error& error)
    {
        SkipBlankLines();
        if (fAt >= fText.size()) {
            if (!fFinal) return NeedMore(fAt);
            error = Error{1, 1, kNoHeaderLine};
            return false;
        }
        const size_t start = fAt;
        bool toTheEnd = false;
        fDelimiter = delimiter == kAuto ? GuessDelimiter(toTheEnd) : delimiter;
        // The guess reads to the header line's end, which may lie beyond a part.
        if (toTheEnd && !fFinal) return NeedMore(start);
        fTable.fDelimiter = fDelimiter;
        std::vector<std::string> header;
        const bool read = ReadRow(&header, error, &fHeaderEnded);
        if (fNeedMore || (read && PastThePart())) return NeedMore(start);
        if (!read) return false;
        fTable.fHeader = std::move(header);
        fTable.fColumns = fTable.fHeader.size();
        return true;
    }
    // A line break ended the header line.
    bool HeaderEnded() const { return fHeaderEnded; }

    // Rows read from a row's start, the header read before (and not given again).
    void StartAt(const RowsStart& start)
    {
        fTable.fColumns = start.fColumns;
        fDelimiter = start.fDelimiter;
        fTable.fDelimiter = start.fDelimiter;
        fHeaderRead = true;
    }
    // Resume stops (kStopped) at the first row that starts at or after `stop`.
    void StopAt(size_t stop) { fStop = stop; }
    // Past the blank lines from where reading stands: false where they may go on past the text.
    bool SkipBlankLinesWithin()
    {
        SkipBlankLines();
        return fAt < fText.size();
    }

    // All of a text that is all there is.
    bool Run(char delimiter, Error& error)
    {
        if (!fSink) fTable.fText.reserve(fText.size());
        return Resume(delimiter, error) == Step::kDone;
    }

    // The same text from `at` on, now `text` (the part before `at` kept as it was) with what
    // came before it; `final` when no more text follows.
    void Rebase(std::string_view text, size_t at, const Before& before, bool final)
    {
        fText = text;
        fAt = at;
        fBefore = before;
        fFinal = final;
    }
    // Where reading goes on: after a kNeedMore, the start of the row not yet read.
    size_t Position() const { return fAt; }
    bool HeaderRead() const { return fHeaderRead; }
    // The line breaks it passed over since it was made, those of rows it is to read again not
    // counted: known only where the rows' cells are handed on as they lie (nil otherwise).
    const int64_t* LineBreaksRead() const { return fViewing ? &fLineBreaks : nullptr; }
    // No byte of text[from, to) is a NUL or has its top bit set, as far as the viewed rows' scan
    // saw: false where that is not known.
    bool KnownPlainASCII(size_t from, size_t to) const { return fViewing && fScan.KnownPlainASCII(from, to); }

    // Reads on from where the last step stopped.
    Step Resume(char delimiter, Error& error)
    {
        fNeedMore = false;
        if (!fHeaderRead) {
            if (!RunHeader(delimiter, error)) return fNeedMore ? Step::kNeedMore : Step::kFailed;
            fHeaderRead = true;
            if (fSink)
                fSink->fHeader(fTable.fHeader);
            else
                ReserveCells();
        }
        if (fViewing) fScan.Reset(fText.data(), fText.size(), fDelimiter);
        if (fViewing && fSink->fSettleRow) fLineEnds.Reset(fText.data(), fText.size());
        while (true) {
            SkipBlankLines();
            if (fAt >= fText.size()) return fFinal ? Step::kDone : Step::kNeedMore;
            if (fAt >= fStop) return Step::kStopped;
            if (fViewing && fSink->fSettleRow) {
                const size_t lineEnd = fLineEnds.Next(fAt);
                if (lineEnd < fText.size() && SettleRow(fText.substr(fAt, lineEnd - fAt))) {
                    fAt = lineEnd;
                    ConsumeLineEnd();
                    continue;
                }
            }
            const size_t before = fTable.fEnds.size();
            const size_t textBefore = fTable.fText.size();
            const int64_t linesBefore = fLineBreaks;
            const size_t rowStart = fAt;
            bool lineEnded = false;
            size_t fields = 0;
            const bool read = fViewing ? ReadViewedRow(error, &lineEnded, &fields)
                                       : ReadRow(nullptr, error, &lineEnded, &fields);
            if (fNeedMore || (read && PastThePart())) {
                // Read again whole from its start once the part holds it.
                fTable.fEnds.resize(before);
                fTable.fText.resize(textBefore);
                fLineBreaks = linesBefore;
                fRewritten.clear();
                NeedMore(rowStart);
                return Step::kNeedMore;
            }
            if (!read) return Step::kFailed;
            // A short row is padded, but not one the text ends in without its line break:
            // that is what a file cut inside its last row looks like.
            if (fields < fTable.fColumns && !lineEnded) {
                error = Place(rowStart, "");
                error.fWhat = "the last row has " + std::to_string(fields) + " of the header's " +
                              std::to_string(fTable.fColumns) + " fields and no line break: the file seems cut short";
                return Step::kFailed;
            }
            if (fViewing) {
                GiveCells(lineEnded ? fText.substr(rowStart, fRowEnd - rowStart) : std::string_view());
                fTable.fText.clear();
                continue;
            }
            while (fTable.fEnds.size() - before < fTable.fColumns) fTable.fEnds.push_back(fTable.fText.size());
            if (!fSink) continue;
            fSink->fRow(fTable);
            fTable.fText.clear();
            fTable.fEnds.clear();
        }
    }

private:
    // The sink's offer of a row's bytes, through its plain function where it has one (set as
    // late as its header's call).
    bool SettleRow(std::string_view row) const
    {
        if (fSink->fSettleRowCall) return fSink->fSettleRowCall(fSink->fSettleRowContext, row, fDelimiter);
        return fSink->fSettleRow(row, fDelimiter);
    }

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

    Error Place(size_t at, const char* what) const { return PlaceAfter(fBefore, PlaceOf(fText, at, what)); }

    // The part ends before what was read could be told complete: a field, a line break (a CR
    // may be followed by its LF) or a doubled quote may go on in the text that follows.
    bool PastThePart() const { return !fFinal && fAt >= fText.size(); }
    // Reading stops; it goes on at `at` once there is more text.
    bool NeedMore(size_t at)
    {
        fNeedMore = true;
        fAt = at;
        return false;
    }

    // Where the field from `at` ends: its delimiter, a line break or the end of the text. Most
    // fields are shorter than 16 bytes: one look at 16 finds the end of the most.
    size_t EndOfPlainField(const char* data, size_t at, size_t size) const
    {
#if defined(__SSE2__)
        const __m128i delimiter = _mm_set1_epi8(fDelimiter);
        const __m128i lineFeed = _mm_set1_epi8('\n');
        const __m128i carriageReturn = _mm_set1_epi8('\r');
        for (; at + 16 <= size; at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, delimiter),
                                              _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed),
                                                           _mm_cmpeq_epi8(bytes, carriageReturn)));
            if (const int found = _mm_movemask_epi8(ends)) return at + static_cast<size_t>(__builtin_ctz(found));
        }
#endif
        for (; at < size; ++at) {
            const char c = data[at];
            if (c == fDelimiter || c == '\n' || c == '\r') break;
        }
        return at;
    }

    bool AtLineEnd(size_t at) const { return at >= fText.size() || fText[at] == '\n' || fText[at] == '\r'; }
    // Past the line break at fAt (LF, CRLF or a lone CR); false when there is none.
    bool ConsumeLineEnd()
    {
        const size_t start = fAt;
        if (fAt < fText.size() && fText[fAt] == '\r') ++fAt;
        if (fAt < fText.size() && fText[fAt] == '\n') ++fAt;
        if (fAt == start) return false;
        ++fLineBreaks;
        return true;
    }
    void SkipBlankLines()
    {
        while (fAt < fText.size() && AtLineEnd(fAt)) ConsumeLineEnd();
    }

    // `toTheEnd` tells that no line break ended the header line before the text's end.
    char GuessDelimiter(bool& toTheEnd) const
    {
        size_t counts[3] = {0, 0, 0};
        constexpr char kCandidates[3] = {',', ';', '\t'};
        bool quoted = false;
        toTheEnd = true;
        for (size_t i = fAt; i < fText.size(); ++i) {
            const char c = fText[i];
            if (c == '"') quoted = !quoted;
            if (quoted) continue;
            if (c == '\n' || c == '\r') {
                toTheEnd = false;
                break;
            }
            for (int k = 0; k < 3; ++k)
                if (c == kCandidates[k]) ++counts[k];
        }
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (counts[k] > counts[best]) best = k;
        return kCandidates[best];
    }

    // One field's text is added to the table (or to `header`); fAt then stands on the
    // delimiter, the line end or the end of the text. Small enough to go inline into the row's
    // loop: most fields are plain.
    bool ReadField(std::string* out, Error& error)
    {
        if (fAt < fText.size() && fText[fAt] == '"') return ReadQuotedField(out, error);
        const size_t end = EndOfPlainField(fText.data(), fAt, fText.size());
        (out ? *out : fTable.fText).append(fText.data() + fAt, end - fAt);
        fAt = end;
        return true;
    }

    bool ReadQuotedField(std::string* out, Error& error)
    {
        std::string& sink = out ? *out : fTable.fText;
        const size_t opening = fAt++;
        while (true) {
            const size_t quote = fText.find('"', fAt);
            if (quote == std::string_view::npos) return QuoteNotClosed(opening, error);
            sink.append(fText.data() + fAt, quote - fAt);
            fAt = quote + 1;
            if (fAt < fText.size() && fText[fAt] == '"') {
                sink.push_back('"');
                ++fAt;
                continue;
            }
            break;
        }
        if (fAt < fText.size() && fText[fAt] != fDelimiter && !AtLineEnd(fAt)) {
            error = Place(fAt, "text after the closing quote of a field");
            return false;
        }
        return true;
    }

    // `lineEnded`, when given, tells whether a line break ended the row, `count` how many fields
    // it had. Cells handed on as they lie need no ends.
    bool ReadRow(std::vector<std::string>* header, Error& error, bool* lineEnded = nullptr, size_t* count = nullptr)
    {
        if (!header && fViewing) return ReadViewedRow(error, lineEnded, count);
        size_t fields = 0;
        while (true) {
            if (!header && fields == fTable.fColumns) {
                error = Place(fAt, "");
                error.fWhat = "more fields than the header's " + std::to_string(fTable.fColumns);
                return false;
            }
            if (header) header->emplace_back();
            if (!ReadField(header ? &header->back() : nullptr, error)) return false;
            if (!header && !fViewing) fTable.fEnds.push_back(fTable.fText.size());
            ++fields;
            if (fAt < fText.size() && fText[fAt] == fDelimiter) {
                ++fAt;
                continue;
            }
            fRowEnd = fAt;
            const bool ended = ConsumeLineEnd();
            if (lineEnded) *lineEnded = ended;
            if (count) *count = fields;
            return true;
        }
    }

    // ReadRow for a row whose cells are handed on as they lie, the common case of a large file:
    // the place read is kept in a local, which the cells' views written could otherwise alias.
    // Each field's end is found in the scan's masks; the row's cells are written in place, as
    // many as the header's, those the row lacks empty.
    bool ReadViewedRow(Error& error, bool* lineEnded, size_t* count)
    {
        const char* const data = fText.data();
        const size_t size = fText.size();
        const size_t columns = fTable.fColumns;
        const char delimiter = fDelimiter;
        if (fCells.size() != columns) fCells.resize(columns);
        std::string_view* const cells = fCells.data();
        size_t at = fAt;
        size_t fields = 0;
        // The ends at or after `at` in its window: a plain field ends at the first of them.
        size_t window = 0;
        uint64_t ends = fScan.EndsFrom(at, window);
        while (true) {
            if (fields == columns) {
                fAt = at;
                error = Place(fAt, "");
                error.fWhat = "more fields than the header's " + std::to_string(columns);
                return false;
            }
            if (at < size && data[at] == '"') {
                fAt = at;
                if (!ReadViewedQuotedField(fields, error)) return false;
                at = fAt;
                // The byte at `at` is passed either way: a delimiter, a line break or the end.
                ends = fScan.EndsFrom(at + 1, window);
            } else {
                while (!ends) {
                    window += TBDelimitedScan::kWindow;
                    if (window >= size) break;
                    ends = fScan.EndsIn(window);
                }
                const size_t end = ends ? window + static_cast<size_t>(__builtin_ctzll(ends)) : size;
                ends &= ends - 1;
                cells[fields] = std::string_view(data + at, end - at);
                at = end;
            }
            ++fields;
            if (at < size && data[at] == delimiter) {
                ++at;
                continue;
            }
            for (size_t k = fields; k < columns; ++k) cells[k] = std::string_view();
            fAt = at;
            fRowEnd = at;
            const bool ended = ConsumeLineEnd();
            if (lineEnded) *lineEnded = ended;
            if (count) *count = fields;
            return true;
        }
    }

    // A quoted field of a viewed row, as ReadQuotedField reads it, as the row's `cell`: where it
    // lies between its quotes, or written out into the row's text where it holds doubled quotes.
    // The quotes are walked in the scan's masks.
    bool ReadViewedQuotedField(size_t cell, Error& error)
    {
        const char* const data = fText.data();
        const size_t size = fText.size();
        const size_t opening = fAt;
        size_t window = 0;
        uint64_t quotes = fScan.QuotesFrom(opening + 1, window);
        const auto nextQuote = [&]() {
            while (!quotes) {
                window += TBDelimitedScan::kWindow;
                if (window >= size) return size;
                quotes = fScan.QuotesIn(window);
            }
            const size_t quote = window + static_cast<size_t>(__builtin_ctzll(quotes));
            quotes &= quotes - 1;
            return quote;
        };
        size_t from = opening + 1;
        size_t quote = nextQuote();
        if (quote >= size) return QuoteNotClosed(opening, error);
        if (quote + 1 >= size || data[quote + 1] != '"') {
            fCells[cell] = std::string_view(data + from, quote - from);
        } else {
            std::string& text = fTable.fText;
            const size_t written = text.size();
            while (true) {
                // The text with the first of the two quotes; the second is passed over.
                text.append(data + from, quote + 1 - from);
                from = quote + 2;
                nextQuote();
                quote = nextQuote();
                if (quote >= size) return QuoteNotClosed(opening, error);
                if (quote + 1 >= size || data[quote + 1] != '"') break;
            }
            text.append(data + from, quote - from);
            fRewritten.push_back({cell, written, text.size() - written});
        }
        CountQuotedLineBreaks(opening + 1, quote);
        fAt = quote + 1;
        if (fAt < size && data[fAt] != fDelimiter && !AtLineEnd(fAt)) {
            error = Place(fAt, "text after the closing quote of a field");
            return false;
        }
        return true;
    }
    // The line breaks of text[from, to), inside a quoted field, are among the field ends the
    // scan found there, which are few.
    void CountQuotedLineBreaks(size_t from, size_t to)
    {
        const char* const data = fText.data();
        size_t window = 0;
        uint64_t ends = fScan.EndsFrom(from, window);
        while (true) {
            while (!ends) {
                window += TBDelimitedScan::kWindow;
                if (window >= to) return;
                ends = fScan.EndsIn(window);
            }
            const size_t end = window + static_cast<size_t>(__builtin_ctzll(ends));
            if (end >= to) return;
            ends &= ends - 1;
            if (data[end] == '\n' || (data[end] == '\r' && data[end + 1] != '\n')) ++fLineBreaks;
        }
    }
    bool QuoteNotClosed(size_t opening, Error& error)
    {
        if (!fFinal) return NeedMore(opening);
        error = Place(opening, kQuoteNotClosed);
        return false;
    }

    // The row's cells to the sink: where they lie in the text, or in the row's text, which is
    // complete only now.
    void GiveCells(std::string_view row)
    {
        for (const Rewritten& cell : fRewritten)
            fCells[cell.fCell] = std::string_view(fTable.fText).substr(cell.fOffset, cell.fLength);
        if (fSink->fCellsOfRow)
            fSink->fCellsOfRow(fCells, row, fDelimiter);
        else
            fSink->fCells(fCells);
        fRewritten.clear();
    }

    // A cell with doubled quotes, written out into the row's text.
    struct Rewritten {
        size_t fCell = 0;
        size_t fOffset = 0;
        size_t fLength = 0;
    };

    std::string_view fText;
    Table& fTable;
    const RowSink* fSink;
    bool fViewing;
    std::vector<std::string_view> fCells;
    std::vector<Rewritten> fRewritten;
    TBDelimitedScan fScan;  // of fText, for the viewed rows
    LineBreakScan fLineEnds;  // of fText, for the rows offered to be settled
    size_t fAt = 0;
    size_t fStop = SIZE_MAX;
    size_t fRowEnd = 0;  // where the fields of the row read last ended
    char fDelimiter = ',';
    bool fHeaderEnded = false;
    bool fHeaderRead = false;
    bool fFinal = true;
    bool fNeedMore = false;
    int64_t fLineBreaks = 0;
    Before fBefore;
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

namespace {

// Line breaks in `text` as PlaceOf counts them (LF, CRLF, a lone CR); `text` does not end in a
// CR, whose LF may follow. Every byte of a file read in parts passes here once.
int64_t CountLineBreaks(std::string_view text)
{
    return TBDelimitedScan::LineBreaks(text.data(), text.size());
}

// `before` moved on past `dropped`, which does not end in a CR; `counted`, where given, is its
// line breaks as the rows read from its start counted them.
void MoveOn(Before& before, std::string_view dropped, const int64_t* counted = nullptr)
{
    const int64_t lines = counted ? *counted : CountLineBreaks(dropped);
    size_t lineStart = 0;
    if (lines > 0) {
        before.fLines += lines;
        before.fColumns = 0;
        lineStart = dropped.find_last_of("\r\n") + 1;
    }
    before.fColumns += CountCharacters(dropped, lineStart, dropped.size());
}

// The end of the whole characters of `text`: a sequence begun in its last three bytes and not
// complete there waits for the next part, so that each is checked as the whole text has it.
size_t WholeCharactersEnd(std::string_view text)
{
    const size_t size = text.size();
    for (size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(text[size - back]);
        if (IsContinuationByte(c)) continue;
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

// The bytes of a source in a buffer that slides over them, checked as UTF-8 as they come.
class Parts {
public:
    Parts(const ByteSource& source, size_t partBytes) : fSource(source), fBuffer(std::max<size_t>(partBytes, 16), '\0')
    {
    }

    std::string_view Filled() const { return std::string_view(fBuffer.data(), fFilled); }
    std::string_view Checked() const { return std::string_view(fBuffer.data(), fChecked); }
    // Everything was read, and is in the buffer.
    bool Ended() const { return fEnded; }
    const Before& BeforeBuffer() const { return fBefore; }

    void ReadMore()
    {
        if (fFilled == fBuffer.size()) fBuffer.resize(fBuffer.size() * 2);
        const size_t read = fSource.fRead(fBuffer.data() + fFilled, fBuffer.size() - fFilled);
        fEnded = read == 0;
        fFilled += read;
        fTotal += read;
    }
    void ReadAll()
    {
        // Room for all of a file of known size at once, and for the read that finds its end.
        if (fSource.fSize != ByteSource::kUnknownSize && fSource.fSize < SIZE_MAX - 1 && fSource.fSize + 1 > fBuffer.size())
            fBuffer.resize(static_cast<size_t>(fSource.fSize + 1));
        while (!fEnded) ReadMore();
    }
    // The bytes come from a row's start on, after `start.fBytesBefore` of the text.
    void Continue(const RowsStart& start)
    {
        fTotal = start.fBytesBefore;
        fKnownSize = start.fTextSize;
        fBefore = Before{start.fLinesBefore, 0};
    }
    // The first `count` bytes go, as a mark the text does not hold.
    void DropMark(size_t count)
    {
        fBuffer.erase(0, count);
        fBuffer.resize(fBuffer.size() + count);
        fFilled -= count;
        fTotal -= count;
        fKnownSize = fSource.fSize == ByteSource::kUnknownSize || fSource.fSize < count ? fSource.fSize
                                                                                           : fSource.fSize - count;
    }
    // The bytes read and not yet checked are, up to their whole characters; with the reason
    // a whole text read at once would give when they hold a fault, or more than a text can.
    bool Check(Error& error)
    {
        const uint64_t size = fKnownSize == ByteSource::kUnknownSize ? fTotal : std::max(fKnownSize, fTotal);
        if (size > static_cast<uint64_t>(INT32_MAX)) {
            error = Error{1, 1, kTooLarge};
            return false;
        }
        const size_t end = fEnded ? fFilled : WholeCharactersEnd(Filled());
        if (!CheckUTF8(std::string_view(fBuffer.data(), end), error, nullptr, fChecked)) {
            error = PlaceAfter(fBefore, error);
            return false;
        }
        fChecked = end;
        return true;
    }
    // The bytes before `at` (checked) are done with; answers where the bytes kept begin, which
    // is `at` or the CR just before it. `counted`, where given, is the line breaks of the bytes
    // before `at`, which ends in an LF.
    size_t Drop(size_t at, const int64_t* counted = nullptr)
    {
        const bool afterLineFeed = at > 0 && fBuffer[at - 1] == '\n';
        if (at > 0 && fBuffer[at - 1] == '\r') --at;
        MoveOn(fBefore, std::string_view(fBuffer.data(), at), afterLineFeed ? counted : nullptr);
        std::memmove(fBuffer.data(), fBuffer.data() + at, fFilled - at);
        fFilled -= at;
        fChecked -= at;
        // A row longer than half the buffer would be read again for every few bytes added.
        if (fFilled > fBuffer.size() / 2) fBuffer.resize(fBuffer.size() * 2);
        return at;
    }

private:
    const ByteSource& fSource;
    std::string fBuffer;
    size_t fFilled = 0;
    size_t fChecked = 0;
    bool fEnded = false;
    uint64_t fTotal = 0;
    uint64_t fKnownSize = ByteSource::kUnknownSize;
    Before fBefore;
};

// Reads the rows of the parts on from where `reader` stands.
bool ReadParts(Parts& parts, Reader& reader, char delimiter, Error& error);

}  // namespace

bool ReadRows(const ByteSource& source, char delimiter, const RowSink& sink, Error& error, size_t partBytes)
{
    Parts parts(source, partBytes);
    // Enough to tell the encoding by its mark.
    while (!parts.Ended() && parts.Filled().size() < 3) parts.ReadMore();
    bool bigEndian = false;
    if (IsUTF16(parts.Filled(), bigEndian)) {
        parts.ReadAll();
        return ReadRows(parts.Filled(), delimiter, sink, error);
    }
    parts.DropMark(parts.Filled().substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
    Table row;
    Reader reader(std::string_view(), row, &sink);
    return ReadParts(parts, reader, delimiter, error);
}

bool ReadRowsFrom(const ByteSource& source, const RowsStart& start, const RowSink& sink, Error& error, size_t partBytes)
{
    Parts parts(source, partBytes);
    parts.Continue(start);
    Table row;
    Reader reader(std::string_view(), row, &sink);
    reader.StartAt(start);
    return ReadParts(parts, reader, start.fDelimiter, error);
}

namespace {

bool ReadParts(Parts& parts, Reader& reader, char delimiter, Error& error)
{
    // After a fault in the rows, the rest is still checked: a fault in the encoding anywhere is
    // what reading the whole text gives.
    bool reading = true;
    Error rowsFault;
    size_t at = 0;
    while (true) {
        if (!parts.Check(error)) return false;
        const bool final = parts.Ended();
        size_t done = parts.Checked().size();
        // The reader counts the line breaks it passes: read from the part's start, its header
        // before, those are the part's up to where it stopped, which then need no count of their
        // own (a pass over every byte of the file).
        const int64_t* counted = nullptr;
        int64_t countedBefore = 0;
        if (reading) {
            counted = at == 0 && reader.HeaderRead() ? reader.LineBreaksRead() : nullptr;
            if (counted) countedBefore = *counted;
            reader.Rebase(parts.Checked(), at, parts.BeforeBuffer(), final);
            const Reader::Step step = reader.Resume(delimiter, rowsFault);
            if (step == Reader::Step::kDone) return true;
            reading = step == Reader::Step::kNeedMore;
            if (reading) done = reader.Position();
        }
        if (final) {
            error = rowsFault;
            return false;
        }
        const int64_t lines = reading && counted ? *counted - countedBefore : 0;
        const size_t dropped = parts.Drop(done, reading && counted ? &lines : nullptr);
        at = reading ? reader.Position() - dropped : 0;
        parts.ReadMore();
    }
}

}  // namespace

bool HeaderOfPart(std::string_view text, char delimiter, std::vector<std::string>& header, RowsStart& start)
{
    Table table;
    Reader reader(text, table);
    reader.Rebase(text, 0, Before{}, false);
    Error error;
    if (!reader.RunHeader(delimiter, error) || !reader.HeaderEnded() || !reader.SkipBlankLinesWithin()) return false;
    const size_t at = reader.Position();
    if (!CheckUTF8(text.substr(0, at), error)) return false;
    header = table.Header();
    start.fColumns = header.size();
    start.fDelimiter = table.Delimiter();
    start.fLinesBefore = CountLineBreaks(text.substr(0, at));
    start.fBytesBefore = at;
    return true;
}

PartRead ReadRowsOfPart(std::string_view text, size_t at, size_t stop, bool final, const RowsStart& start,
                        const RowSink& sink, size_t& end, int64_t& lines)
{
    Table row;
    Reader reader(text, row, &sink);
    reader.StartAt(start);
    reader.Rebase(text, at, Before{start.fLinesBefore, 0}, final);
    reader.StopAt(stop);
    Error error;
    const Reader::Step step = reader.Resume(start.fDelimiter, error);
    if (step == Reader::Step::kFailed) return PartRead::kFailed;
    end = reader.Position();
    // The rows' line breaks were counted as they were read, those in quoted fields too.
    const int64_t* counted = reader.LineBreaksRead();
    // Blank lines read to the text's end may end in a CR whose LF follows: it is read again
    // with what follows, as one line break.
    const bool crBefore = step == Reader::Step::kNeedMore && end > at && text[end - 1] == '\r';
    if (crBefore) --end;
    const std::string_view read = text.substr(at, end - at);
    lines = counted ? *counted - (crBefore ? 1 : 0) : CountLineBreaks(read);
    if (!reader.KnownPlainASCII(at, end) && !CheckUTF8(read, error)) return PartRead::kFailed;
    if (step == Reader::Step::kNeedMore) return PartRead::kCut;
    return step == Reader::Step::kStopped ? PartRead::kStopped : PartRead::kEnded;
}

}  // namespace TBDelimitedText
