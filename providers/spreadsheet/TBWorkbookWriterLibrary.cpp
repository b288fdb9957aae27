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

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <type_traits>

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
        // Kept loaded until the process ends, as a library linked at start would be.
        void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            Refuse(std::string("could not be loaded: ") + (why ? why : "unknown reason"));
            return;
        }
        bool all = true;
        const auto take = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            if (!call && all) {
                Refuse(std::string("lacks ") + name);
                all = false;
            }
        };
        take(fWorkbookNew, "workbook_new");
        take(fAddWorksheet, "workbook_add_worksheet");
        take(fAddFormat, "workbook_add_format");
        take(fClose, "workbook_close");
        take(fSetBold, "format_set_bold");
        take(fSetPattern, "format_set_pattern");
        take(fSetBackground, "format_set_bg_color");
        take(fSetNumberFormat, "format_set_num_format");
        take(fWriteNumber, "worksheet_write_number");
        take(fWriteString, "worksheet_write_string");
        take(fWriteBlank, "worksheet_write_blank");
        take(fStrerror, "lxw_strerror");
        fLoaded = all;
    }

    void Refuse(const std::string& why)
    {
        fError = std::string(kLibraryName) + " " + why;
        std::fprintf(stderr, "%s: workbooks cannot be written\n", fError.c_str());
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
