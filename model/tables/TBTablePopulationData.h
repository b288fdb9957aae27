#pragma once
// The population data of a table (see ITBTablePopulationData). The "tbscript" text form and
// the cell labels are read and written here; TBTablePopulationDataTables.cpp puts tabular
// data into tables with these settings.

#include "ITBTablePopulationData.h"
#include "objectmodel/CPMUnknown.h"

class ITBHTMLTable;
class ITBXMLClassMapper;
class ITBXMLNode;

class TBTablePopulationData : public CPMUnknown<ITBTablePopulationData> {
public:
    explicit TBTablePopulationData(IPMUnknown* boss);

    const PMString& GetScriptLabel() const override { return fPopulationText; }
    void SetScriptLabel(const PMString& label) override;
    void Copy(const ITBTablePopulationData* other) override;
    int32 GetType() const override { return fType; }
    void SetType(int32 type) override { fType = type; }
    int32 Read(PMString& error) override;
    int32 Write(PMString& error) override;
    TableSettings& GetTableSettings() override { return fTableSettings; }
    HTMLTableSettings& GetHTMLTableSettings() override { return fHTMLTableSettings; }
    int32& GetExpansion() override { return fExpansion; }
    TabularFieldSettings& GetTabularFieldSettings() override { return fTabularFieldSettings; }
    bool16 ReadCellData(const PMString& label, CellData& data) override;
    bool16 WriteCellData(PMString& label, CellData& data) override;
    int32 WriteToTable(ITableModel* table, const PMString& dataSource, const PMString& recordKey,
                       const PMString& fieldName) override;
    int32 PopulateTableFromTabularField(ITableModel* table, ITBProductGroupWrapper* wrapper, PMString& error) override;
    bool16 IsSourceTabularField(ITBProductGroupWrapper* wrapper) const override;
    bool16 ReplaceTableWithNewTabularField(ITableModel* table, ITBTabularData* data) override;
    bool16 ReplaceAndPopulateFR(ITableModel* table, const PMString& ruleName, ITBTabularData* data) override;
    bool16 Assign(ITableModel* table) override;
    int32 UpdateTORVICK(const PMString& firstLanguage, const PMString& secondLanguage, ITableModel* table,
                        ITBProductGroupWrapper* wrapper) override;
    int32 UpdateTORVICK2(const PMString& fromStylesheet, const PMString& toStylesheet, ITableModel* table,
                         ITBProductGroupWrapper* wrapper) override;
    int32 GetSourceXML(ITBProductGroupWrapper* wrapper, PMString& xml, PMString& error) override;
    int32 ApplyXSL(const PMString& xml, PMString& result, PMString& error) override;
    bool16 ShowInBrowser(const PMString& fileName, const PMString& content) override;
    int32 ExecuteQuery(ITBProductGroupWrapper* wrapper, PMString& result, PMString& error) override;

    // A query whose text starts with "[connection]", run by the data provider registered as
    // "ODBC"; "[NOHEADERS]" after the start cuts the query there and leaves out the names.
    int32 ExecuteExternalQuery(ITBProductGroupWrapper* wrapper, PMString& result, PMString& error);
    // Each "{Name}" of the query becomes the formatted content of the wrapper's field Name
    // (empty without a wrapper). Inside apostrophes a value loses its own outer apostrophes
    // and its inner ones are doubled; outside them only a number is taken. 0, or 1 with
    // `error` saying why.
    static int32 PrepareQuery(const PMString& query, PMString& prepared, ITBProductGroupWrapper* wrapper,
                              PMString& error);
    // Groups as "group" elements, records as the wrapper writes them.
    static void WalkWrapper(ITBProductGroupWrapper* wrapper, ITBXMLNode* node);

    // One element each, in the mapper's direction.
    virtual void ReadWrite_HTMLTABLE_Tag(ITBXMLClassMapper* mapper);
    virtual void ReadWrite_General(ITBXMLClassMapper* mapper);
    virtual void ReadWrite_DesignDriven(ITBXMLClassMapper* mapper);
    virtual void ReadWrite_TabularField(ITBXMLClassMapper* mapper);

    // The data table's row whose first cell's digits occur in `text`, or -1.
    static int32 GetOrderNumberIndex(ITBHTMLTable* data, const PMString& text);
    // The data table's column whose row-0 name and row-1 unit match (case, quotes and
    // ignorable characters aside), or -1.
    static int32 GetFieldNameIndex(ITBHTMLTable* data, const PMString& name, const PMString& unit);

private:
    // ReplaceAndPopulateFR with the reason of a failure in `error` (when given).
    bool16 ReplaceAndPopulateFR(ITableModel* table, const PMString& ruleName, ITBTabularData* data, PMString* error);
    // The wrapper's records as XML through `sheet`, entities decoded; false after an alert.
    bool GetFeatureTable(const PMString& sheet, ITBProductGroupWrapper* wrapper, ITBHTMLTable* data);
    // The placed table's feature names and units from the `from` language's into the `to`'s.
    bool SwopHeaders(const PMString& from, const PMString& to, ITableModel* table, ITBProductGroupWrapper* wrapper);

    PMString fPopulationText;
    int32 fType = kSimpleTable;
    HTMLTableSettings fHTMLTableSettings;
    int32 fExpansion = kExpandVertically;
    TableSettings fTableSettings;
    TabularFieldSettings fTabularFieldSettings;
};
