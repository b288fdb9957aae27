#pragma once
// The "Excel" data provider: a data source read from one sheet of a workbook (.xlsx, read by
// TBWorkbookReader), named by its path (the specifier), and tabular data written as a
// workbook with libxlsxwriter. Options, from the preferences scope "Excel" or set by scripts:
// "Sheet" (the sheet's name; empty, the first sheet) and "KeyFields" (comma-separated field
// names; empty, the first column).

#include "TBCDataProvider.h"
#include "TBWorkbookReader.h"

#include <string>
#include <vector>

class TBSpreadsheetDataProvider : public TBCDataProvider {
public:
    explicit TBSpreadsheetDataProvider(IPMUnknown* boss);

    void SetOptions(int16) override {}
    // The sheet's first row names the fields, every further row is a record. 0, or 6 with the
    // reason in `error` and as the last error; nothing is appended then.
    int32 LoadRecords(ITBRecordList* records, ITBFieldDefinitionList* definitions, ITBProject::eSynchronizeType type,
                      PMString* error) override;
    // Every cell of the sheet, rows as the sheet has them.
    ITBTabularData* QueryTabularData(PMString& error) override;
    // One sheet: numbers as number cells, every other cell as text, in the look of its style
    // code. The workbook is written beside the file and moved over it only when complete, so a
    // failed export leaves an earlier file as it was.
    bool16 ExportTabularData(const IDFile& file, ITBTabularData* data, PMString& error) override;
    int32 Reserved1(void*, void*, void*, void*) override { return 0; }
    int32 SaveRecords(ITBRecordList*, eSaveOptions) override { return 1; }
    PMString GetSpecifier() override { return fSpecifier; }
    void SetSpecifier(const PMString& specifier) override { fSpecifier = specifier; }
    void SetQuery(const PMString& query) override { SetSpecifier(query); }
    bool16 ReadWriteConfiguration(IPMStream* stream) override;
    bool16 ReadWriteXML(ITBXMLClassMapper* mapper) override;
    bool16 SetOption(const WideString& key, const WideString& value) override;
    bool16 GetOption(const WideString& key, WideString& value) override;
    void GetAvailableOptions(K2Vector<Option>& options) override;
    const char* GetName() override { return "Excel"; }
    void GetDisplayName(PMString& name) override;
    bool16 Reserved2() override { return kTrue; }
    bool16 Reserved3() override { return kFalse; }
    void Reserved4(bool16) override {}

    // The field definitions of the sheet's first row, the key fields flagged, appended to
    // `definitions` without a record; false with the reason, and nothing appended.
    bool DeliverFields(ITBRecordList* records, ITBFieldDefinitionList* definitions, PMString& error) const;
    // Whether the workbook's sheet can be read; false with the reason.
    bool CheckReadable(PMString& error) const;
    // Each repeated key with the sheet's rows that hold it.
    PMString DescribeRecordsOfKeys(const K2Vector<PMString>& keys) override;

private:
    // The field names and records of the sheet, through `builder`; false with the reason.
    bool Deliver(ITBRecordList* records, ITBFieldDefinitionList* definitions, bool withRecords,
                 PMString& error) const;
    std::string SheetDescription() const;
    // The workbook's path as the file system names it.
    std::string WorkbookPath() const;
    // The workbook the specifier names, a host path or a POSIX one: its sheet of the options.
    bool ReadWorkbook(TBWorkbookReader::Sheet& sheet, PMString& error) const;

    PMString fSpecifier;
    WideString fSheet;
    WideString fKeyFields;
};
