#pragma once
// The population data of a table (see ITBTablePopulationData). The "tbscript" text form and
// the cell labels are read and written here; TBTablePopulationDataTables.cpp puts tabular
// data into tables with these settings.

#include "ITBTablePopulationData.h"
#include "objectmodel/CPMUnknown.h"

class ITBXMLClassMapper;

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
    bool16 ReplaceTableWithNewTabularField(ITableModel* table, ITBTabularData* data) override;
    bool16 ReplaceAndPopulateFR(ITableModel* table, const PMString& ruleName, ITBTabularData* data) override;
    bool16 Assign(ITableModel* table) override;
    int32 UpdateTORVICK(const PMString& firstLanguage, const PMString& secondLanguage, ITableModel* table,
                        ITBProductGroupWrapper* wrapper) override;

    // One element each, in the mapper's direction.
    virtual void ReadWrite_HTMLTABLE_Tag(ITBXMLClassMapper* mapper);
    virtual void ReadWrite_General(ITBXMLClassMapper* mapper);
    virtual void ReadWrite_DesignDriven(ITBXMLClassMapper* mapper);
    virtual void ReadWrite_TabularField(ITBXMLClassMapper* mapper);

private:
    PMString fPopulationText;
    int32 fType = kSimpleTable;
    HTMLTableSettings fHTMLTableSettings;
    int32 fExpansion = kExpandVertically;
    TableSettings fTableSettings;
    TabularFieldSettings fTabularFieldSettings;
};
