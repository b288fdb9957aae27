#pragma once
// Reads one sheet (the first, or one named) of an Office Open XML workbook (.xlsx): the zip package is opened
// with minizip, its parts are parsed with expat. No host types: the provider adapts at its
// edge.
//
// A cell's text is its value as the sheet stores it: shared and inline strings (rich text
// runs joined, phonetic runs left out, the "_xHHHH_" escapes of characters XML cannot hold
// turned back into them), numbers as written up to the 15 significant digits a spreadsheet
// shows (dates are numbers), TRUE or FALSE, error codes such as "#N/A", and a formula's last
// value. Number formats and styles are not applied.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TBWorkbookReader {
public:
    // The rows of the first sheet in the workbook's order, up to the last row that has a cell;
    // each row up to its last cell, with the cells it skips empty. UTF-8 texts.
    using Rows = std::vector<std::vector<std::string>>;

    // False with `error` (a sentence) when the file is no workbook the reader understands, a
    // part of it is larger than `partLimit` bytes once unpacked, its sheet spreads a few cells
    // over more places and rows than it has bytes, or the sheet's cells would hold more than
    // kSheetLimit bytes once read (shared strings counted in every cell that uses them).
    static bool ReadFirstSheet(const std::filesystem::path& file, Rows& rows, std::string& error,
                               std::uint64_t partLimit = kDefaultPartLimit);
    // The sheet named `sheetName` (the first one when it is empty), as ReadFirstSheet reads
    // the first; a name the workbook has no sheet of is an error listing the sheets it has.
    static bool ReadNamedSheet(const std::filesystem::path& file, const std::string& sheetName, Rows& rows,
                               std::string& error, std::uint64_t partLimit = kDefaultPartLimit);

    // Column letters of a cell reference ("B7", "AA3") as a column index from 0; -1 when the
    // reference does not begin with 1 to 3 letters.
    static int ColumnOfReference(const std::string& reference);
    // The text with each "_xHHHH_" escape replaced by the character it stands for.
    static std::string DecodeEscapes(const std::string& text);

    static constexpr std::uint64_t kDefaultPartLimit = 512ull * 1024 * 1024;
    static constexpr std::uint64_t kSheetLimit = 256ull * 1024 * 1024;
};
