#include "TBSpreadsheetProvider.h"

#include "TBCDataProvider.h"
#include "TBRecordTableBuilder.h"
#include "TBSpreadsheetProviderID.h"
#include "TBWorkbookReader.h"

#include "ITBCellFormattingOptions.h"
#include "ITBClassFactory.h"
#include "ITBHTMLTable.h"
#include "ITBTabularData.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"

#include <xlsxwriter.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

PMString ProviderText(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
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
struct CellFormats {
    lxw_format* fHeader = nullptr;
    lxw_format* fGroup = nullptr;
    lxw_format* fPlaced = nullptr;
    lxw_format* fOutOfDate = nullptr;

    explicit CellFormats(lxw_workbook* workbook)
    {
        if (!workbook) return;
        const auto make = [workbook](bool bold, lxw_color_t fill) {
            lxw_format* format = workbook_add_format(workbook);
            if (!format) return format;
            if (bold) format_set_bold(format);
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, fill);
            return format;
        };
        fHeader = make(true, 0xC0C0C0);
        fGroup = make(true, 0xE0E0E0);
        fPlaced = make(false, 0xC6EFCE);
        fOutOfDate = make(false, 0xFFC7CE);
    }
    lxw_format* For(const ITBTabularData::ICell* cell) const
    {
        const ITBCellFormattingOptions* options = cell ? cell->GetFormattingOptions() : nullptr;
        switch (options ? options->GetStyleCode() : 0) {
            case 1:
                return fHeader;
            case 2:
                return fOutOfDate;
            case 3:
                return fPlaced;
            case 6:
                return fGroup;
            default:
                return nullptr;
        }
    }
};

class TBSpreadsheetServiceProvider : public CServiceProvider {
public:
    explicit TBSpreadsheetServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) const override
    {
        if (name) *name = ProviderText("Excel");
    }
    ServiceID GetServiceID() const override { return kTBDataProviderService; }
};

class TBSpreadsheetDataProvider : public TBCDataProvider {
public:
    explicit TBSpreadsheetDataProvider(IPMUnknown* boss) : TBCDataProvider(boss) {}

    void SetOptions(int16) override {}
    // The first sheet: its first row names the fields, the first column is the key, every
    // further row is a record.
    int32 LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions, ITBProject::eSynchronizeType,
                      PMString* error) override
    {
        TBWorkbookReader::Rows rows;
        PMString failure;
        if (ReadWorkbook(rows, failure)) {
            if (rows.empty() || rows.front().empty()) {
                failure = ProviderText("The workbook's first sheet has no row naming its fields.");
            } else {
                std::vector<PMString> header;
                for (size_t c = 0; c < rows.front().size() && failure.IsEmpty(); ++c) {
                    if (rows.front()[c].empty())
                        failure = ProviderText("The workbook's first row names no field for column " +
                                               std::to_string(c + 1) + ".");
                    header.push_back(ProviderText(rows.front()[c]));
                }
                if (failure.IsEmpty()) {
                    TBRecordTableBuilder builder(std::move(header), {});
                    for (size_t r = 1; r < rows.size(); ++r) {
                        std::vector<PMString> cells;
                        for (const std::string& cell : rows[r]) cells.push_back(ProviderText(cell));
                        builder.AddRow(std::move(cells));
                    }
                    if (builder.Deliver(records, definitions, failure)) return 0;
                }
            }
        }
        failure.SetTranslatable(kFalse);
        SetLastErrorText(failure);
        if (error) *error = failure;
        return 6;
    }
    // Every cell of the first sheet, rows as the sheet has them.
    ITBTabularData* QueryTabularData(PMString& error) override
    {
        TBWorkbookReader::Rows rows;
        if (!ReadWorkbook(rows, error)) return nullptr;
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
    int32 Reserved1(void*, void*, void*, void*) override { return 0; }
    int32 SaveRecords(ITBRecordList*, eSaveOptions) override { return 1; }
    PMString GetSpecifier() override { return fSpecifier; }
    void SetSpecifier(const PMString& specifier) override { fSpecifier = specifier; }
    void SetQuery(const PMString& query) override { SetSpecifier(query); }
    bool16 ReadWriteConfiguration(IPMStream*) override { return kTrue; }
    bool16 ReadWriteXML(ITBXMLClassMapper*) override { return kTrue; }
    const char* GetName() override { return "Excel"; }
    void GetDisplayName(PMString& name) override { name = ProviderText("Spreadsheet"); }
    bool16 Reserved2() override { return kTrue; }
    bool16 Reserved3() override { return kFalse; }
    void Reserved4(bool16) override {}

    // One sheet, every cell as text in the look of its style code. The workbook is written beside the file and moved
    // over it only when complete, so a failed export leaves an earlier file as it was.
    bool16 ExportTabularData(const IDFile& file, ITBTabularData* data, PMString& error) override
    {
        namespace fs = std::filesystem;
        if (!data || !file.HasPath()) {
            error = ProviderText("There is no table to write.");
            return kFalse;
        }
        const fs::path target = file.GetPath();
        const fs::path partial = target.string() + ".partial";
        lxw_workbook* workbook = workbook_new(partial.c_str());
        lxw_worksheet* sheet = workbook ? workbook_add_worksheet(workbook, nullptr) : nullptr;
        bool written = sheet != nullptr;
        const CellFormats formats(workbook);
        for (int32 r = 0; written && r < data->RowCount(); ++r)
            for (int32 c = 0; written && c < data->ColCount(); ++c) {
                const ITBTabularData::ICell* cell = data->CanGetCell(r, c) ? data->GetCell(r, c) : nullptr;
                lxw_format* format = formats.For(cell);
                const auto row = static_cast<lxw_row_t>(r);
                const auto column = static_cast<lxw_col_t>(c);
                if (cell && !cell->GetContent().IsEmpty())
                    written = worksheet_write_string(sheet, row, column, WorkbookCellText(cell->GetContent()).c_str(),
                                                     format) == LXW_NO_ERROR;
                else if (format)
                    written = worksheet_write_blank(sheet, row, column, format) == LXW_NO_ERROR;
            }
        if (workbook) written = workbook_close(workbook) == LXW_NO_ERROR && written;
        std::error_code failed;
        if (written) fs::rename(partial, target, failed);
        if (!written || failed) {
            fs::remove(partial, failed);
            error = ProviderText("The workbook could not be written to " + target.string() + ".");
            return kFalse;
        }
        return kTrue;
    }

private:
    // The workbook the specifier names, a host path or a POSIX one.
    bool ReadWorkbook(TBWorkbookReader::Rows& rows, PMString& error) const
    {
        IDFile file;
        if (fSpecifier.IsEmpty() || !FileUtils::PMStringToIDFile(fSpecifier, file) || file.IsEmpty()) {
            error = ProviderText("No workbook is named: the specifier is empty or no path.");
            return false;
        }
        std::string why;
        if (TBWorkbookReader::ReadFirstSheet(file.GetPath(), rows, why)) return true;
        error = ProviderText(why);
        return false;
    }

    PMString fSpecifier;
};

InterfaceFactory*& SpreadsheetFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

const PlugInResources& SpreadsheetProviderResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kTBSpreadsheetProviderPluginID;
        r.fName = "Tabrova Zodi Spreadsheet Provider";
        r.fClasses.push_back({kTBSpreadsheetProviderBoss,
                              kTBProjectBoss,
                              {{IID_IK2SERVICEPROVIDER, kTBSpreadsheetServiceProviderImpl},
                               {IID_ITBDATAPROVIDER, kTBSpreadsheetDataProviderImpl}}});
        return r;
    }();
    return resources;
}

}  // namespace

TZ_DEFINE_IMPLEMENTATION_(SpreadsheetFactoryList, TBSpreadsheetServiceProvider, kTBSpreadsheetServiceProviderImpl,
                          nullptr)
TZ_DEFINE_IMPLEMENTATION_(SpreadsheetFactoryList, TBSpreadsheetDataProvider, kTBSpreadsheetDataProviderImpl, nullptr)

PlugIn* TBSpreadsheetProviderPlugIn()
{
    static PlugIn plugIn(&SpreadsheetProviderResources, &SpreadsheetFactoryList);
    return &plugIn;
}
