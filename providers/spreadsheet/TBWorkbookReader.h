#pragma once
// Reads one sheet (the first, or one named) of an Office Open XML workbook (.xlsx): the zip package is opened
// with minizip, its parts are parsed with expat. No host types: the provider adapts at its
// edge.
//
// A cell's text is its value as the sheet stores it: shared and inline strings (rich text
// runs joined, phonetic runs left out, the "_xHHHH_" escapes of characters XML cannot hold
// turned back into them), numbers as written up to the 15 significant digits a spreadsheet
// shows, TRUE or FALSE, error codes such as "#N/A", and a formula's last value. A number whose
// number format shows a date or a time reads as that date or time in ISO form ("2024-05-06",
// "07:08:09", "2024-05-06T07:08:09"); other number formats and styles are not applied.
//
// What the reader builds is bounded as a whole: every entry of every part (relationships, sheet
// names, shared strings, styles, cells) is counted against one total, so that a small file of
// many empty entries is refused as a large one is.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TBWorkbookReader {
public:
    // The rows of the first sheet in the workbook's order, up to the last row that has a cell;
    // each row up to its last cell, with the cells it skips empty. UTF-8 texts.
    using Rows = std::vector<std::vector<std::string>>;

    struct Sheet {
        Rows fRows;
        // For each column, whether its cells from the second row on that hold a digit are all
        // number cells (dates aside), at least one: such a column's texts are numbers in the
        // form "1234.5", whatever separators the system uses.
        std::vector<bool> fNumberColumns;
    };

    struct Bounds {
        // The most bytes of one part once unpacked.
        std::uint64_t fPart = 512ull * 1024 * 1024;
        // The most bytes that what is read from all parts takes, each entry counted with what
        // holding it costs (shared strings counted in every cell that uses them).
        std::uint64_t fBuilt = 256ull * 1024 * 1024;
    };

    // False with `error` (a sentence naming the file) when the file is no workbook the reader
    // understands, a part of it is larger than the part bound once unpacked, holds a token (a
    // name, an attribute, a comment) longer than kLongestToken, its sheet spreads a few cells
    // over more places and rows than it has bytes, what it holds once read passes the built
    // bound, or there is not memory enough to read it. The sheet named `sheetName` (the first
    // one when it is empty); a name the workbook has no sheet of is an error listing the sheets
    // it has.
    static bool ReadSheet(const std::filesystem::path& file, const std::string& sheetName, Sheet& sheet,
                          std::string& error, const Bounds& bounds);
    static bool ReadSheet(const std::filesystem::path& file, const std::string& sheetName, Sheet& sheet,
                          std::string& error)
    {
        return ReadSheet(file, sheetName, sheet, error, Bounds());
    }
    // The same, for the rows alone.
    static bool ReadFirstSheet(const std::filesystem::path& file, Rows& rows, std::string& error,
                               std::uint64_t partLimit = kDefaultPartLimit);
    static bool ReadNamedSheet(const std::filesystem::path& file, const std::string& sheetName, Rows& rows,
                               std::string& error, std::uint64_t partLimit = kDefaultPartLimit);

    // Column letters of a cell reference ("B7", "AA3") as a column index from 0; -1 when the
    // reference does not begin with 1 to 3 letters.
    static int ColumnOfReference(const std::string& reference);
    // The text with each "_xHHHH_" escape replaced by the character it stands for.
    static std::string DecodeEscapes(const std::string& text);
    // Whether a number format shows a date, a time of day, or both: none for any other format
    // (elapsed times such as "[h]:mm" among them). `builtIn` is the format's number where the
    // workbook gives no code of its own for it.
    enum class DateKind { kNone, kDate, kTime, kDateTime };
    static DateKind DateKindOfFormat(int builtIn, const std::string& code);
    // A serial day number (of the 1900 date system, or of the 1904 one) as `kind` shows it in ISO
    // form; empty when the number is no day the date system has.
    static std::string DateOfSerial(double serial, DateKind kind, bool date1904);

    static constexpr std::uint64_t kDefaultPartLimit = 512ull * 1024 * 1024;
    // A token (a name, an attribute value, a comment, an instruction) no workbook needs to
    // make longer; the parser would read such a token again for every block of it.
    static constexpr std::uint64_t kLongestToken = 8ull * 1024 * 1024;
};
