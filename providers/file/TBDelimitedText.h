#pragma once
// Delimited text (RFC 4180 and its common variants) read into a table of UTF-8 texts. The
// engine knows no host: it takes the file's bytes and answers a table or an error with its
// place, so it can be fuzzed and measured on its own.
//
// Rules: the first non-blank line names the fields; a field in double quotes may hold
// delimiters, doubled quotes and line breaks; lines end in LF, CRLF or a lone CR; blank
// lines are skipped; a short row gets empty fields, unless it is the last one and the text
// ends without its line break (a cut file); a row with more fields than the header is an
// error. Input is UTF-8 with or without its byte order mark, or UTF-16 with its mark; a
// NUL character is an error.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace TBDelimitedText {

// The field delimiter; 0 (kAuto) takes the most frequent of comma, semicolon and tab in
// the header line, comma when there is none.
constexpr char kAuto = 0;

// Where and why reading stopped: 1-based line and column, the column counted in characters.
struct Error {
    int64_t fLine = 0;
    int64_t fColumn = 0;
    std::string fWhat;
};

// The fields, one row after another, every row exactly as wide as the header.
class Table {
public:
    const std::vector<std::string>& Header() const { return fHeader; }
    size_t Columns() const { return fHeader.size(); }
    size_t Rows() const { return fColumns ? fEnds.size() / fColumns : 0; }
    std::string_view Cell(size_t row, size_t column) const;
    char Delimiter() const { return fDelimiter; }

private:
    friend class Reader;
    std::vector<std::string> fHeader;
    size_t fColumns = 0;
    char fDelimiter = ',';
    std::string fText;            // every cell's text, back to back
    std::vector<uint64_t> fEnds;  // where each cell ends in fText
};

// The bytes as UTF-8 without a byte order mark: UTF-8 is checked, UTF-16 (by its mark)
// converted. False with the place of the first bad sequence or NUL character.
bool DecodeToUTF8(std::string_view bytes, std::string& utf8, Error& error);

// Reads UTF-8 text. False with the error; `table` is then of no use.
bool Parse(std::string_view utf8, char delimiter, Table& table, Error& error);

// Both steps.
bool Read(std::string_view bytes, char delimiter, Table& table, Error& error);

// Both steps, row by row instead of into one table, so that the cells need not be held all
// at once: `header` takes the field names, then `row` each row as a table of that row alone
// (as wide as the header, valid during the call). False with the error, which may come after
// rows were given.
// With `cells` given, each row goes there instead, as the row's texts (valid during the call),
// most of them where they lie in `bytes`.
struct RowRun;
struct RowSink {
    std::function<void(const std::vector<std::string>& header)> fHeader;
    std::function<void(const Table& row)> fRow;
    std::function<void(const std::vector<std::string_view>& cells)> fCells;
    // Where set, in place of fCells: the row's cells with its bytes up to its line break and the
    // delimiter (an empty view where the row ended without one).
    std::function<void(const std::vector<std::string_view>& cells, std::string_view row, char delimiter)> fCellsOfRow;
    // Where set, offered the bytes of a row up to the first line break, where the part read holds
    // that break, before the row is read: true passes over them and the break unread. The bytes
    // end inside a quoted field where it holds a line break.
    std::function<bool(std::string_view row, char delimiter)> fSettleRow;
    // Where set beside fSettleRow, the same offer as a plain function of `fSettleRowContext`,
    // which the reading of rows one by one calls in its place: it is made for every row.
    using SettleRowCall = bool (*)(void* context, std::string_view row, char delimiter);
    SettleRowCall fSettleRowCall = nullptr;
    void* fSettleRowContext = nullptr;
    // Where set beside fCellsOfRow, a reading ahead (ReadRowsAhead) gives it, in place of the
    // calls of fSettleRow and fCellsOfRow one by one, runs of those calls in their order; the
    // sink settles and passes over rows itself. ReadRows makes the calls one by one.
    std::function<void(const RowRun& run)> fRowRun;
    // Where set beside fRowRun, a reading ahead takes this hash of each row's bytes (as
    // fCellsOfRow would be given them) on its own thread, as it reads the row, and gives the
    // row's cells' call the hash in place of the bytes, which are then not copied. It must be
    // safe to call on any thread.
    using RowHash = uint64_t (*)(std::string_view row, char delimiter);
    RowHash fRowHash = nullptr;
    // Where set beside fRowRun, a reading ahead calls it once, on the sink's thread, when the
    // rows still to come are only those of the blocks already read.
    std::function<void()> fNearingEnd;
};

// Calls of a sink's fSettleRow and fCellsOfRow, in the order the reading made them, valid
// during the call that gives them. A row whose offer to fSettleRow is settled (true) has its
// cells' call next all the same, which the sink passes over, as the reading would have.
struct RowRun {
    struct Call {
        bool fSettle = false;     // an offer of fSettleRow, else a row's cells of fCellsOfRow
        std::string_view fBytes;  // the bytes offered, or the row's (empty where not known)
        bool fHashed = false;     // a row's cells: fHash is the sink's fRowHash of its bytes,
        uint64_t fHash = 0;       // which are not given (fBytes empty)
        char fDelimiter = 0;
        size_t fFirstCell = 0;    // a row's cells: cells[fFirstCell] on, fCells of them
        size_t fCells = 0;
    };
    const Call* fCalls = nullptr;
    size_t fCount = 0;
    // Nil where the run gives its cells a column at a time only (a batch of rows that are all
    // as wide, with no other call among them): each call's fFirstCell then means nothing.
    const std::string_view* fCells = nullptr;
    // Where set, the cells of the run's rows a column at a time as well: the k-th cell of the
    // r-th row at fColumnCells[k * fRows + r]. Every call of the run is then a row's cells, each
    // with as many.
    const std::string_view* fColumnCells = nullptr;
    size_t fRows = 0;
};
bool ReadRows(std::string_view bytes, char delimiter, const RowSink& sink, Error& error);

// Bytes read a part at a time: `fRead` puts up to `room` bytes at `into` and answers how many,
// 0 at the end (a failed read too: the caller tells the two apart). `fSize`, when known, is
// how many bytes there are in all.
struct ByteSource {
    static constexpr uint64_t kUnknownSize = UINT64_MAX;
    std::function<size_t(char* into, size_t room)> fRead;
    uint64_t fSize = kUnknownSize;
    // Where set, the same bytes from `at` on: up to `room` of them at `into`, 0 at the end (a
    // failed read too). Safe to call on any thread, at once, and apart from fRead.
    std::function<size_t(uint64_t at, char* into, size_t room)> fReadAt;
};
// The same rows, or the same error at the same place, as ReadRows of all the bytes at once,
// with only a part of them held at a time: about `partBytes`, more while a row is longer. The
// cells are valid during the call, as there; a UTF-16 text is read whole and converted.
constexpr size_t kPartBytes = size_t{1} << 20;
bool ReadRows(const ByteSource& source, char delimiter, const RowSink& sink, Error& error,
              size_t partBytes = kPartBytes);

// For a reading that splits one text's rows on several threads: what it knows at the start of
// a row, the header read before.
struct RowsStart {
    size_t fColumns = 0;
    char fDelimiter = ',';
    int64_t fLinesBefore = 0;  // line breaks before the row, which starts a line
    uint64_t fBytesBefore = 0; // bytes of the text before the row (its byte order mark not counted)
    uint64_t fTextSize = ByteSource::kUnknownSize;  // bytes of the whole text, when known
};
// The header line at the start of `text`, UTF-8 without its mark, which more text may follow:
// true when the text holds the whole line, its line break and the first byte of the row after
// the blank lines that follow, and is valid UTF-8 up to there; `start` then tells where that
// row starts (fBytesBefore) and what the rows' reading knows. False where any of it is not so,
// for the reading of the whole text to find out why.
bool HeaderOfPart(std::string_view text, char delimiter, std::vector<std::string>& header, RowsStart& start);
// The rows of `text` (a part of a text read in parts) from `at`, a row's start, to the first
// row that starts at or after `stop`, given to `sink` (fCellsOfRow) as ReadRows would give
// them. `final`: the text ends there. kStopped or kEnded (at the text's end, `final`) with `end`
// where the next row starts and `lines` the line breaks of text[at, end), the bytes of which
// are valid UTF-8; kCut, the same told of the text up to `end`, when the row that starts there
// or its line break may go on past the text; kFailed at a fault (whose place reading the whole
// text tells).
enum class PartRead { kStopped, kEnded, kCut, kFailed };
PartRead ReadRowsOfPart(std::string_view text, size_t at, size_t stop, bool final, const RowsStart& start,
                        const RowSink& sink, size_t& end, int64_t& lines);
// The rest of a text read in parts, `source` giving its bytes from a row's start on: the same
// calls of `sink` (no header's), answer and error as ReadRows of the whole text from there.
bool ReadRowsFrom(const ByteSource& source, const RowsStart& start, const RowSink& sink, Error& error,
                  size_t partBytes = kPartBytes);

// The field names alone, as Read would give them, from the file's first bytes: `bytes` is the
// whole file (`whole`) or its beginning, cut anywhere. kNeedMore when a beginning does not yet
// hold the header line; kFailed with the error. Nothing past the header line is checked.
enum class HeaderRead { kRead, kNeedMore, kFailed };
HeaderRead ReadHeader(std::string_view bytes, bool whole, char delimiter, std::vector<std::string>& header,
                      Error& error);

}  // namespace TBDelimitedText
