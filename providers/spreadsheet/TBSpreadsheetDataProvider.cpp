#include "TBSpreadsheetDataProvider.h"

#include "TBRecordTableBuilder.h"
#include "TBSpreadsheetProvider.h"
#include "TBSpreadsheetProviderID.h"

#include "ITBCellFormattingOptions.h"
#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBTabularData.h"
#include "ITBXMLClassMapper.h"
#include "TBRefCountedPtr.h"

#include "base/FileReplacer.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <map>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace {

PMString ProviderText(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A folder of this process's own (only its owner may enter it) for what the workbook library
// writes, removed with what it holds.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / "tz-workbook-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            fPath = pattern;
        else
            fFailure = std::strerror(errno);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!fPath.empty()) std::filesystem::remove_all(fPath, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return fPath; }
    const std::string& Failure() const { return fFailure; }

private:
    std::filesystem::path fPath;
    std::string fFailure;
};

// The bytes of `file` written to `out`; false with the reason in `why` when it cannot be read
// or the stream fails.
bool CopyInto(const std::filesystem::path& file, IPMStream& out, std::string& why)
{
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    std::vector<char> buffer(size_t{1} << 16);
    size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), in)) > 0 &&
           out.GetStreamState() == IPMStream::kStreamStateGood)
        out.XferBytes(buffer.data(), static_cast<int32>(count));
    const bool read = std::ferror(in) == 0;
    if (!read) why = std::strerror(errno);
    std::fclose(in);
    return read;
}

bool IsHexDigit(char16_t unit)
{
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}

// A cell's text as the library takes it, a C string. U+0000 would end that string and the
// sheet's XML cannot hold it, so it is written in the workbook's escape for characters XML
// cannot hold, "_x0000_", as the library writes the other control characters; a text that
// reads as such an escape gets its "_" escaped in turn, so that every text reads back as it was.
std::string WorkbookCellText(const PMString& content)
{
    const std::u16string& units = content.Units();
    std::u16string escaped;
    escaped.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit == u'\0') {
            escaped += u"_x0000_";
            continue;
        }
        const bool readsAsEscape = unit == u'_' && i + 6 < units.size() && (units[i + 1] == u'x') &&
                                   IsHexDigit(units[i + 2]) && IsHexDigit(units[i + 3]) && IsHexDigit(units[i + 4]) &&
                                   IsHexDigit(units[i + 5]) && units[i + 6] == u'_';
        if (readsAsEscape) {
            escaped += u"_x005F_";
            continue;
        }
        escaped.push_back(unit);
    }
    return PMString(std::u16string_view(escaped)).GetUTF8String();
}

// The look of the style codes the tabular reports give their cells: headers and group
// headings bold on grey, placed values on green, out-of-date values on red.
class CellFormats {
public:
    explicit CellFormats(lxw_workbook* workbook) : fWorkbook(workbook) {}

    // The look of the cell's style code, with the number format that shows `decimals` places
    // (none for 0); null for a cell of neither.
    lxw_format* For(const ITBTabularData::ICell* cell, int decimals = 0)
    {
        const ITBCellFormattingOptions* options = cell ? cell->GetFormattingOptions() : nullptr;
        int32 code = options ? options->GetStyleCode() : 0;
        if (code != 1 && code != 2 && code != 3 && code != 6) code = 0;
        if (code == 0 && decimals == 0) return nullptr;
        lxw_format*& format = fMade[{code, decimals}];
        if (format || !fWorkbook) return format;
        format = workbook_add_format(fWorkbook);
        if (!format) return format;
        const auto fill = [format](bool bold, lxw_color_t colour) {
            if (bold) format_set_bold(format);
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, colour);
        };
        switch (code) {
            case 1:
                fill(true, 0xC0C0C0);
                break;
            case 2:
                fill(false, 0xFFC7CE);
                break;
            case 3:
                fill(false, 0xC6EFCE);
                break;
            case 6:
                fill(true, 0xE0E0E0);
                break;
            default:
                break;
        }
        if (decimals > 0) format_set_num_format(format, ("0." + std::string(static_cast<size_t>(decimals), '0')).c_str());
        return format;
    }

private:
    lxw_workbook* fWorkbook;
    std::map<std::pair<int32, int>, lxw_format*> fMade;
};

const WideString kSheetKey("Sheet");
const WideString kKeyFieldsKey("KeyFields");

// A cell's text that a number cell holds as it is: an optional "-", digits without a leading
// zero, an optional fraction and exponent, at most 15 digits (what a number cell keeps exactly).
// "007", "1,5", "+3" or a long article number stay texts. `decimals` are the places the text
// shows after its point (none with an exponent), so that "1.50" is shown as it was.
bool AsNumber(const PMString& content, double& number, int& decimals)
{
    decimals = 0;
    const std::string text = content.GetUTF8String();
    size_t at = text.size() > 1 && text[0] == '-' ? 1 : 0;
    const auto digitsFrom = [&text](size_t from) {
        size_t to = from;
        while (to < text.size() && text[to] >= '0' && text[to] <= '9') ++to;
        return to - from;
    };
    const size_t whole = digitsFrom(at);
    if (whole == 0 || (whole > 1 && text[at] == '0')) return false;
    at += whole;
    size_t significant = whole;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = digitsFrom(at + 1);
        if (fraction == 0) return false;
        significant += fraction;
        decimals = static_cast<int>(fraction);
        at += 1 + fraction;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t sign = at + 1 < text.size() && (text[at + 1] == '-' || text[at + 1] == '+') ? 1 : 0;
        const size_t exponent = digitsFrom(at + 1 + sign);
        if (exponent == 0 || exponent > 3) return false;
        decimals = 0;
        at += 1 + sign + exponent;
    }
    if (at != text.size() || significant > 15) return false;
    const auto [stop, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    return failure == std::errc() && stop == text.data() + text.size() && std::isfinite(number);
}

}  // namespace

TBSpreadsheetDataProvider::TBSpreadsheetDataProvider(IPMUnknown* boss) : TBCDataProvider(boss) {}

int32 TBSpreadsheetDataProvider::LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                             ITBProject::eSynchronizeType, PMString* error)
{
    PMString failure;
    if (Deliver(records, definitions, true, failure)) return 0;
    SetLastErrorText(failure);
    if (error) *error = failure;
    return 6;
}

bool TBSpreadsheetDataProvider::DeliverFields(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                              PMString& error) const
{
    return Deliver(records, definitions, false, error);
}

bool TBSpreadsheetDataProvider::CheckReadable(PMString& error) const
{
    TBWorkbookReader::Sheet sheet;
    if (ReadWorkbook(sheet, error)) return true;
    error.SetTranslatable(kFalse);
    return false;
}

bool TBSpreadsheetDataProvider::Deliver(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                        bool withRecords, PMString& failure) const
{
    TBWorkbookReader::Sheet sheet;
    const TBWorkbookReader::Rows& rows = sheet.fRows;
    if (ReadWorkbook(sheet, failure)) {
        if (rows.empty() || rows.front().empty()) {
            failure = ProviderText("The " + SheetDescription() + " of the workbook " + WorkbookPath() +
                                   " has no row naming its fields.");
        } else {
            std::vector<PMString> header;
            for (size_t c = 0; c < rows.front().size() && failure.IsEmpty(); ++c) {
                if (rows.front()[c].empty())
                    failure = ProviderText("The first row of the " + SheetDescription() + " of the workbook " +
                                           WorkbookPath() + " names no field for column " + std::to_string(c + 1) +
                                           ".");
                header.push_back(ProviderText(rows.front()[c]));
            }
            if (failure.IsEmpty()) {
                TBRecordTableBuilder builder(std::move(header), KeyFieldNames(fKeyFields));
                // A number cell is a number, not a text to read through the system's separators.
                builder.ReadAsPlainNumbers(sheet.fNumberColumns);
                for (size_t r = 1; withRecords && r < rows.size(); ++r) {
                    std::vector<PMString> cells;
                    for (const std::string& cell : rows[r]) cells.push_back(ProviderText(cell));
                    builder.AddRow(std::move(cells));
                }
                if (builder.Deliver(records, definitions, failure)) return true;
            }
        }
    }
    failure.SetTranslatable(kFalse);
    return false;
}

PMString TBSpreadsheetDataProvider::DescribeRecordsOfKeys(const K2Vector<PMString>& keys)
{
    // Asked once a load found a key repeated: the sheet is read again for the rows.
    TBWorkbookReader::Sheet sheet;
    PMString unread;
    if (keys.empty() || !ReadWorkbook(sheet, unread) || sheet.fRows.empty()) return PMString();
    std::map<std::string, std::vector<size_t>> rowsOf;
    for (const PMString& key : keys) rowsOf[key.GetUTF8String()];
    const std::vector<std::string>& header = sheet.fRows.front();
    const std::vector<PMString> named = KeyFieldNames(fKeyFields);
    std::vector<size_t> columns;
    for (size_t c = 0; c < header.size(); ++c)
        if (named.empty() ? c == 0 : std::find(named.begin(), named.end(), ProviderText(header[c])) != named.end())
            columns.push_back(c);
    for (size_t r = 1; r < sheet.fRows.size(); ++r) {
        std::string key;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c) key += "||";
            if (columns[c] < sheet.fRows[r].size()) key += sheet.fRows[r][columns[c]];
        }
        const auto found = rowsOf.find(key);
        if (found != rowsOf.end()) found->second.push_back(r + 1);
    }
    std::string text;
    for (const auto& [key, at] : rowsOf) {
        if (at.size() < 2) continue;
        if (!text.empty()) text += "\n";
        text += WorkbookPath() + ", " + SheetDescription() + ": the key \"" + key + "\" is on rows ";
        for (size_t i = 0; i < at.size(); ++i)
            text += (i == 0 ? "" : i + 1 == at.size() ? " and " : ", ") + std::to_string(at[i]);
    }
    return ProviderText(text);
}

ITBTabularData* TBSpreadsheetDataProvider::QueryTabularData(PMString& error)
{
    TBWorkbookReader::Sheet sheet;
    if (!ReadWorkbook(sheet, error)) return nullptr;
    const TBWorkbookReader::Rows& rows = sheet.fRows;
    Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBHTMLTable> table(factory ? factory->NewHTMLTable() : nullptr, kTrue);
    ITBTabularData* data = factory ? factory->NewTabularData() : nullptr;
    if (!table || !data) {
        error = ProviderText("The workbook's table cannot be made: the model's class factory is not available.");
        return nullptr;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        // A row without cells is still a row of the sheet.
        table->GetCell(0, static_cast<int32>(r));
        for (size_t c = 0; c < rows[r].size(); ++c)
            table->GetCell(static_cast<int32>(c), static_cast<int32>(r)).fText = ProviderText(rows[r][c]);
    }
    data->AddRef();
    data->IngestTable(table.get());
    return data;
}

bool16 TBSpreadsheetDataProvider::ReadWriteConfiguration(IPMStream* stream)
{
    if (!stream) return kFalse;
    PMString sheet(fSheet), keys(fKeyFields);
    fSpecifier.ReadWrite(stream);
    sheet.ReadWrite(stream);
    keys.ReadWrite(stream);
    if (stream->IsReading()) {
        fSpecifier.SetTranslatable(kFalse);
        fSheet = WideString(sheet);
        fKeyFields = WideString(keys);
    }
    return kTrue;
}

// A data source kept before its workbook was kept with it has none of these: it reads no
// workbook, as it did.
bool16 TBSpreadsheetDataProvider::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return kFalse;
    mapper->ReadWriteAttribute(ProviderText("path"), fSpecifier, kFalse);
    mapper->ReadWriteAttribute(ProviderText("sheet"), fSheet, kFalse);
    mapper->ReadWriteAttribute(ProviderText("keyfields"), fKeyFields, kFalse);
    if (mapper->IsReading()) fSpecifier.SetTranslatable(kFalse);
    return kTrue;
}

bool16 TBSpreadsheetDataProvider::SetOption(const WideString& key, const WideString& value)
{
    if (key == kSheetKey) fSheet = value;
    else if (key == kKeyFieldsKey) fKeyFields = value;
    else return kFalse;
    return kTrue;
}

bool16 TBSpreadsheetDataProvider::GetOption(const WideString& key, WideString& value)
{
    if (key == kSheetKey) value = fSheet;
    else if (key == kKeyFieldsKey) value = fKeyFields;
    else return kFalse;
    return kTrue;
}

void TBSpreadsheetDataProvider::GetAvailableOptions(K2Vector<Option>& options)
{
    TBCDataProvider::GetAvailableOptions(options);
    options.push_back(Option(kSheetKey, WideString(""), WideString("The sheet's name; empty, the first sheet")));
    options.push_back(Option(kKeyFieldsKey, WideString(""), WideString("The key fields; empty, the first column")));
}

void TBSpreadsheetDataProvider::GetDisplayName(PMString& name)
{
    name = ProviderText("Spreadsheet");
}

bool16 TBSpreadsheetDataProvider::ExportTabularData(const IDFile& file, ITBTabularData* data, PMString& error)
{
    namespace fs = std::filesystem;
    if (!data || !file.HasPath()) {
        error = ProviderText("There is no table to write.");
        return kFalse;
    }
    const fs::path target = file.GetPath();
    const auto refuse = [&](std::string why) {
        std::error_code unknown;
        if (!fs::is_directory(target.parent_path().empty() ? fs::path(".") : target.parent_path(), unknown))
            why = "the folder " + target.parent_path().string() + " does not exist";
        error = ProviderText("The workbook could not be written to " + target.string() +
                             (why.empty() ? std::string(".") : ": " + why + "."));
        return kFalse;
    };
    // The file is replaced as every file is; the library writes its workbook in a folder of
    // this process's own, by a name it opens itself: nothing anybody else placed there can take
    // its bytes, and the library never meets the user's folder, so none of its own failure
    // messages reach the user (only this one does).
    FileReplacer replacer(file);
    if (!replacer.GetStream()) return refuse(replacer.GetFailure());
    const ScratchFolder scratch;
    if (scratch.Path().empty()) return refuse(scratch.Failure());
    const fs::path built = scratch.Path() / "workbook.xlsx";
    lxw_workbook* workbook = workbook_new(built.c_str());
    lxw_worksheet* sheet = workbook ? workbook_add_worksheet(workbook, nullptr) : nullptr;
    bool written = sheet != nullptr;
    CellFormats formats(workbook);
    for (int32 r = 0; written && r < data->RowCount(); ++r)
        for (int32 c = 0; written && c < data->ColCount(); ++c) {
            const ITBTabularData::ICell* cell = data->CanGetCell(r, c) ? data->GetCell(r, c) : nullptr;
            const auto row = static_cast<lxw_row_t>(r);
            const auto column = static_cast<lxw_col_t>(c);
            double number = 0;
            int decimals = 0;
            if (cell && AsNumber(cell->GetContent(), number, decimals)) {
                written = worksheet_write_number(sheet, row, column, number, formats.For(cell, decimals)) == LXW_NO_ERROR;
                continue;
            }
            lxw_format* format = formats.For(cell);
            if (cell && !cell->GetContent().IsEmpty())
                written = worksheet_write_string(sheet, row, column, WorkbookCellText(cell->GetContent()).c_str(),
                                                 format) == LXW_NO_ERROR;
            else if (format)
                written = worksheet_write_blank(sheet, row, column, format) == LXW_NO_ERROR;
        }
    std::string why;
    if (workbook) {
        const lxw_error closed = workbook_close(workbook);
        if (closed != LXW_NO_ERROR) why = lxw_strerror(closed);
        written = closed == LXW_NO_ERROR && written;
    }
    if (!written) return refuse(why);
    if (!CopyInto(built, *replacer.GetStream(), why)) return refuse(why);
    if (replacer.Commit() != kSuccess) return refuse(replacer.GetFailure());
    return kTrue;
}

std::string TBSpreadsheetDataProvider::SheetDescription() const
{
    return fSheet.empty() ? std::string("first sheet") : "sheet \"" + PMString(fSheet).GetUTF8String() + "\"";
}


std::string TBSpreadsheetDataProvider::WorkbookPath() const
{
    IDFile file;
    if (fSpecifier.IsEmpty() || !FileUtils::PMStringToIDFile(fSpecifier, file) || file.IsEmpty())
        return fSpecifier.GetUTF8String();
    return file.GetPath().string();
}

bool TBSpreadsheetDataProvider::ReadWorkbook(TBWorkbookReader::Sheet& sheet, PMString& error) const
{
    IDFile file;
    if (fSpecifier.IsEmpty() || !FileUtils::PMStringToIDFile(fSpecifier, file) || file.IsEmpty()) {
        error = ProviderText("No workbook is named: the specifier is empty or no path.");
        return false;
    }
    std::string why;
    if (TBWorkbookReader::ReadSheet(file.GetPath(), PMString(fSheet).GetUTF8String(), sheet, why)) return true;
    error = ProviderText(why);
    return false;
}

TZ_DEFINE_IMPLEMENTATION_(SpreadsheetFactoryList, TBSpreadsheetDataProvider, kTBSpreadsheetDataProviderImpl, nullptr)
