#pragma once
// ITBDSVUtils on the view boss: the view's project (found by the name the view holds among
// the workspace's open projects), its table controller, and the population of the table:
// records → status filters → current filter → record rows → organiser.

#include "ITBDSVUtils.h"
#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

class TBDSVUtils : public CPMUnknown<ITBDSVUtils> {
public:
    explicit TBDSVUtils(IPMUnknown* boss);

    ITBProject* QueryProject() const override;
    ITBTableController* QueryTableController() const override;
    void StartupPanel(bool16 keepSelection, bool16 draw, bool16 synchroniseWithDocument) override;
    bool16 IsStarted() const override { return fStarted; }
    void PopulateWith(ITBRecordList* records, bool16 applyAdvancedFilter, bool16 applyFilter, bool16 sort,
                      bool16 keepSearch) override;

    bool16 IsGrouped() const override;
    bool16 IsFiltered() const override;
    void Ungroup() override;
    void AdoptFieldDefinitions(ITBFieldDefinitionList* definitions) override;
    bool16 SynchronizeGroupGeometry() override;
    bool16 IsCombined() const override;
    void Draw() override;
    void ApplySort() override;
    void ApplyFilter() override;
    void ShowAll() override;
    void ShowNone() override;
    void ShowHideField(const PMString& name, bool16 show, bool16 redraw) override;
    void RebuildColumns() override;
    void HidePlaceHolderOnlyFields() override;
    void GetSelectedFieldNames(K2Vector<PMString>& names) const override;
    void GetSearchableFieldDefinitions(TBRefCountedList<ITBFieldDefinition>& definitions) const override;
    void Cache() override;
    void CacheRecordsPermanently() override;
    void DoUpdates(int32 flags) override;
    void RenameField(const PMString& oldName, const PMString& newName) override;
    // TBDSVUtilsAdopt.cpp.
    void Adopt(ITBDSVGroupOptions* source, int16 byCommand) override;
    void Adopt(ITBDSVFieldViewList* source, int16 byCommand) override;
    void Adopt(ITBDSVFilter* source, int16 byCommand) override;
    void Adopt(ITBDSVAdvancedFilterOptions* source, int16 byCommand) override;
    void Adopt(ITBDSVFilterList* source, int16 byCommand) override;
    void Adopt(ITBDSVSortOptions* source, int16 byCommand) override;
    ErrorCode FlushCache() override;
    bool16 Close(int16 confirm, int16 closeProject) override;

private:
    // Runs `rebuild` between saving the table's selection and expanded groups and putting
    // them back.
    template <class Rebuild>
    void KeepingSelection(Rebuild&& rebuild);
    // Saves the rows into the view's cache with `state` (1 permanent, 2 ordinary) as one command.
    void UpdateCache(UIDRef& view, int16 state);
    // Closes the field under every record row that shows it opened.
    void RemoveComponentRowsForField(const PMString& name);

    bool16 fStarted = kFalse;
};
