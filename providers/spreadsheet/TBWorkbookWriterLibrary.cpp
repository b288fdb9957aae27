// The workbook writing library's calls, taken from the library when the first of them is made:
// only an export to a workbook writes one, and most runs (a file's load, a document's layout)
// write none. Linked at start, the library and the crypto library it brings were 1.6 MiB of
// the process's resident memory, mapped and relocated as the plug-in was loaded.
//
// Every call of the provider reaches the library through these definitions, hidden inside the
// provider. Where the library cannot be loaded, each call fails as the library's own calls fail
// (no workbook, an error code), so the export says the workbook could not be written, and the
// first failure says on standard error which library and why.

#include <xlsxwriter.h>

#include <cstdio>
#include <string>

#include "TBLoadedLibrary.h"

namespace {

// The library's ABI name.
constexpr const char* kLibraryName = "libxlsxwriter.so.4";

struct TBWorkbookWriterLibrary {
    decltype(&workbook_new) fWorkbookNew = nullptr;
    decltype(&workbook_add_worksheet) fAddWorksheet = nullptr;
    decltype(&workbook_add_format) fAddFormat = nullptr;
    decltype(&workbook_close) fClose = nullptr;
    decltype(&format_set_bold) fSetBold = nullptr;
    decltype(&format_set_pattern) fSetPattern = nullptr;
    decltype(&format_set_bg_color) fSetBackground = nullptr;
    decltype(&format_set_num_format) fSetNumberFormat = nullptr;
    decltype(&worksheet_write_number) fWriteNumber = nullptr;
    decltype(&worksheet_write_string) fWriteString = nullptr;
    decltype(&worksheet_write_blank) fWriteBlank = nullptr;
    decltype(&lxw_strerror) fStrerror = nullptr;

    bool fLoaded = false;
    std::string fError;

    TBWorkbookWriterLibrary()
    {
        TBLoadedLibrary library(kLibraryName);
        library.Take(fWorkbookNew, "workbook_new");
        library.Take(fAddWorksheet, "workbook_add_worksheet");
        library.Take(fAddFormat, "workbook_add_format");
        library.Take(fClose, "workbook_close");
        library.Take(fSetBold, "format_set_bold");
        library.Take(fSetPattern, "format_set_pattern");
        library.Take(fSetBackground, "format_set_bg_color");
        library.Take(fSetNumberFormat, "format_set_num_format");
        library.Take(fWriteNumber, "worksheet_write_number");
        library.Take(fWriteString, "worksheet_write_string");
        library.Take(fWriteBlank, "worksheet_write_blank");
        library.Take(fStrerror, "lxw_strerror");
        fLoaded = library.Loaded();
        fError = library.Why();
        if (!fLoaded) std::fprintf(stderr, "%s: workbooks cannot be written\n", fError.c_str());
    }
};

const TBWorkbookWriterLibrary& Writer()
{
    static const TBWorkbookWriterLibrary library;
    return library;
}

}  // namespace

// Hidden, so that they bind to the provider's own callers only.
#pragma GCC visibility push(hidden)
extern "C" {

lxw_workbook* workbook_new(const char* file)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    return writer.fLoaded ? writer.fWorkbookNew(file) : nullptr;
}

lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* name)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    return writer.fLoaded ? writer.fAddWorksheet(workbook, name) : nullptr;
}

lxw_format* workbook_add_format(lxw_workbook* workbook)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    return writer.fLoaded ? writer.fAddFormat(workbook) : nullptr;
}

lxw_error workbook_close(lxw_workbook* workbook)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    return writer.fLoaded ? writer.fClose(workbook) : LXW_ERROR_CREATING_XLSX_FILE;
}

void format_set_bold(lxw_format* format)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    if (writer.fLoaded) writer.fSetBold(format);
}

void format_set_pattern(lxw_format* format, uint8_t index)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    if (writer.fLoaded) writer.fSetPattern(format, index);
}

void format_set_bg_color(lxw_format* format, lxw_color_t colour)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    if (writer.fLoaded) writer.fSetBackground(format, colour);
}

void format_set_num_format(lxw_format* format, const char* code)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    if (writer.fLoaded) writer.fSetNumberFormat(format, code);
}

lxw_error worksheet_write_number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, double number,
                                 lxw_format* format)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    return writer.fLoaded ? writer.fWriteNumber(sheet, row, column, number, format) : LXW_ERROR_CREATING_XLSX_FILE;
}

lxw_error worksheet_write_string(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const char* text,
                                 lxw_format* format)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    return writer.fLoaded ? writer.fWriteString(sheet, row, column, text, format) : LXW_ERROR_CREATING_XLSX_FILE;
}

lxw_error worksheet_write_blank(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, lxw_format* format)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    return writer.fLoaded ? writer.fWriteBlank(sheet, row, column, format) : LXW_ERROR_CREATING_XLSX_FILE;
}

char* lxw_strerror(lxw_error error)
{
    const TBWorkbookWriterLibrary& writer = Writer();
    return writer.fLoaded ? writer.fStrerror(error) : const_cast<char*>(writer.fError.c_str());
}

}  // extern "C"
#pragma GCC visibility pop
