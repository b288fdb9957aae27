#pragma once
// ITBDSVUtils on the view boss. The view as an object of the workspace (lock, close, save,
// redraw, state queries) is in TBDSVUtils.cpp; filling and refreshing the rows in
// TBDSVUtilsPopulation.cpp; applying options in TBDSVUtilsApply.cpp; the panel's selection
// in TBDSVUtilsSelection.cpp; taking options over in TBDSVUtilsAdopt.cpp.

#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

class ITBDSVCache;
class ITBProductGroupWrapper;
class TBGroupRow;
class TBRecordRow;

class TBDSVUtils : public CPMUnknown<ITBDSVUtils> {
public:
    explicit TBDSVUtils(IPMUnknown* boss);

    int16 PasteSelection() override;
    bool16 CanPaste() override;
    void SetFiredUp(int16 firedUp) override { fFiredUp = firedUp; }
    void FireUpIfNeeded() override;
    bool16 IsLocked() override;
    bool16 IsCombined() override;
    bool16 IsLoaded() override;
    void SetLock(int16 lock) override;
    bool16 IsGrouped() const override;
    bool16 IsSorted() const override;
    void Ungroup() override;
    ITBRecordList* QuerySelectedRecords() override;
    void GetSelectedFieldNames(K2Vector<PMString>& names) override;
    void GetSearchableFieldDefinitions(TBRefCountedList<ITBFieldDefinition>& definitions) override;
    void ShowHideField(PMString name, int16 show, int16 redraw) override;
    ITBProject* QueryProject() override;
    ITBTableController* QueryTableController() const override;
    bool16 Close(int16 confirm, int16 closeProject) override;
    bool16 ForceClose() override;
    void RemoveSelection(int16 confirm) override;
    void Draw() override;
    void FlushCache() override;
    void Cache() override;
    void CacheRecordsPermanently() override;
    bool16 InsertSelection(PMString& errorText) override;
    bool16 InsertSelectionUsingSuite(ITBSelectionSuite* suite, PMString& errorText) override;
    void RespondToDocumentFocusChange() override;
    bool16 Reveal(const UIDRef& document, const PMString& projectName, const PMString& recordKey,
                  const PMString& fieldName, const PMString& text, int16 errorsOnly) override;
    void DoUpdates(int32 reasons) override;
    bool16 SaveAs(int32 flags) override;
    bool16 Save(const IDFile& file, int32 flags) override;
    const PMString& GetName() const override;
    void ResetFilters(int16 applyStatusFilters) override;
    bool16 IsFiltered() override;
    bool16 ReadWrite(IPMStream* stream) override;
    bool16 GetSelectedRowsAndColumns(TBRefCountedList<TBTableRow>& rows, K2Vector<int32>* fieldPositions,
                                     K2Vector<int32>* columns) override;
    bool16 CanInsertSelection() override;
    bool16 SynchronizeGroupGeometry() override;
    void AdoptFieldDefinitions(ITBFieldDefinitionList* definitions) override;
    bool16 HasSelection() override;
    ITBRecordList* QueryAllRecords() const override;
    void ApplySort() override;
    void ApplyGrouping() override;
    void ApplyFilter() override;
    void ApplyAdvancedFilter() override;
    void StartupPanel(int16 keepSelection, int16 draw, int16 synchroniseWithDocument) override;
    void RenameField(const PMString& oldName, const PMString& newName) override;
    void ShowAll() override;
    void ShowNone() override;
    void PopulateWith(ITBRecordList* records, int16 applyFilter, int16 applyStatusFilters, int16 organise,
                      int16 quiet) override;
    void CountRecordsAndGroups(int& records, int& groups) override;
    bool16 ContainsRecord(const PMString& uniqueIdentifier) override;
    void RebuildColumns() override;
    void Adopt(ITBDSVGroupOptions* source, int16 byCommand) override;
    void Adopt(ITBDSVFieldViewList* source, int16 byCommand) override;
    void Adopt(ITBDSVFilter* source, int16 byCommand) override;
    void Adopt(ITBDSVAdvancedFilterOptions* source, int16 byCommand) override;
    void Adopt(ITBDSVFilterList* source, int16 byCommand) override;
    void Adopt(ITBDSVSortOptions* source, int16 byCommand) override;
    void Adopt(ITBDSVLockState* source, int16 unused) override;
    bool16 CanRemoveFieldMarkersFromPanelSelection() const override;
    void DoRemoveFieldMarkersFromPanelSelection(const UIDRef& document) const override;
    void UpdateSelectionFromDocument(const UIDRef& document) override;
    void UpdateDocumentWithPanelSelection(const UIDRef& document, int16 downloadImages,
                                          eApplyPaginationRulesPrefs pagination) override;
    void MarkupSelection(int16 mode) override;
    void UpdateDocument(const UIDRef& document) override;
    void UpdateFieldFromDocument(const UIDRef& document, const PMString& fieldName) override;
    void UpdateDocumentFromField(const UIDRef& document, const PMString& fieldName) override;
    void UpdateGivenFields(const UIDRef& document, K2Vector<PMString>& fieldNames) override;
    ITBProductGroupWrapper* QueryProductGroupWrapper(int32 flags) const override;
    int32 GetNumberOfSelectedFields(ITBProductGroupWrapper* wrapper) const override;
    void GetTabularDataForFieldAndChildField(const PMString& fieldName, const PMString& childFieldName,
                                             TBRefCountedList<ITBTabularData>& out) override;
    void GetTabularSelections(TBRefCountedList<ITBTabularData>& out, int16 stopAtFirst) override;
    bool16 HaveTabularSelections() override;
    void UpdateDocumentTabularField(const UIDRef& document, const PMString& fieldName,
                                    const PMString& childFieldName) override;
    bool16 GetSingleSelectedField(TBProjectProductField& out) override;
    void HidePlaceHolderOnlyFields() override;
    void DeselectAll() override;
    void PopulateWith(TBRefCountedList<ITBRecord>& records) override;
    void GetRecords(TBRefCountedList<ITBRecord>& out) override;
    int32 GetPopulateCount() override { return fPopulateCount; }
    void NotifyVersionPanelUpdate() override {}
    int16 ShowOnlyFieldsWithErrors(int16 checkOnly) override;
    void HideEmptyColumns() override;
    void ShowAllColumns() const override;
    void ReorderColumns() const override;
    void ClearSelectedDocumentFields() override;
    void AddSelectedDocumentField(ITBRecord* record, ITBFieldDefinition* definition) override;
    DocumentFields& GetSelectedDocumentFields() override { return fSelectedDocumentFields; }

    // The records the view shows: the cached ones under a permanent cache, otherwise the
    // project's display records; the quick search is marked to run again. One reference.
    ITBRecordList* QueryDSVRecords();
    // Completes the groups of a filtered panel with every record of the project that
    // belongs to them.
    void ExpandAllGroups();
    // Both records fall into one group at every level, as grouping compares them.
    bool16 IsInSameGroup(ITBRecord* a, ITBRecord* b) const;
    void GetAllGroups(K2Vector<TBGroupRow*>& groups) const;
    // Group rows may be inserted as a table only when no group of the tree is selected.
    static bool16 ValidSelectionForTableInsertion(ITBProductGroupWrapper* wrapper);
    static ITBProductGroupWrapper* FindFirstSelectedRecord(ITBProductGroupWrapper* wrapper);
    // Deletes group rows left without children and record rows left outside a group.
    void RemoveOrphans();
    // Updates only the given tables' cells in the document, as one undoable step with a summary.
    void UpdateDocumentTabularData(const UIDRef& document, TBRefCountedList<ITBTabularData>& cells,
                                   eApplyPaginationRulesPrefs pagination);
    // Closes the field under every record row that shows it opened.
    void RemoveComponentRowsForField(const PMString& name);

    // The row as a record row, or nil for other rows.
    static TBRecordRow* AsRecordRow(TBTableRow* row);
    // The records and the field definitions, after a markup or a paste.
    static constexpr int32 kSaveAfterMarkup = 0x101;
    // Data changed from the panel or a document is saved at once; a save that fails is shown,
    // not taken for success.
    static void SaveAfterWriteBack(ITBProject* project, int32 flags);
    // True when no record has content in the field (white space counts as content); the
    // field is found in the first record, its names' white space ignored.
    int16 FieldIsEmpty(ITBRecordList* records, const PMString& name) const;

private:
    // Saves the rows into the view's cache with `state` (1 permanent, 2 ordinary) as one command.
    void UpdateCache(int16 state);
    // Gives sort criteria without a field name the name of the definition at their position.
    void NameUnnamedSortCriteria();
    // Fills the rows again from the view's records, the panel's state kept; false when the
    // view has no records to show.
    bool Repopulate();

    int16 fFiredUp = 0;
    int32 fPopulateCount = 0;
    // The last counts of records and groups, asked at every paint of a filtered panel: right
    // while the table is the same and no row list anywhere has changed since.
    const ITBTableController* fCountedTable = nullptr;
    uint64 fCountedStamp = 0;
    int fCountedRecords = 0;
    int fCountedGroups = 0;
    DocumentFields fSelectedDocumentFields;
    // The listed records and definitions are held, so a synchronise that replaces them
    // leaves no dangling pair behind.
    TBRefCountedList<ITBRecord> fHeldDocumentRecords;
    TBRefCountedList<ITBFieldDefinition> fHeldDocumentDefinitions;
};
