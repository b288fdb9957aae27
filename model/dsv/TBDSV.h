#pragma once
// ITBDSV on the view boss: keeps no state; each operation delegates to its siblings.

#include "ITBDSV.h"
#include "ITBDSVSortOptions.h"
#include "objectmodel/CPMUnknown.h"

class ITBDSVFieldViewList;

class TBDSV : public CPMUnknown<ITBDSV> {
public:
    explicit TBDSV(IPMUnknown* boss);

    void Initialise(bool16 synchroniseWithDocument) override;
    bool16 IsEditable() override { return kTrue; }
    bool16 CanShowNone() override { return kTrue; }
    bool16 CanHideField(const PMString& name) override;
    void GetGroupNamesForRowAttributesDialog(K2Vector<PMString>& names) override;
    void GetGroupNames(K2Vector<PMString>& names) override;
    PMString GetBaseMenuName() const override;
    void PreDeleteCleanup() override {}
    ITBFieldDefinitionList* QueryFieldDefinitions() override;
    bool16 IsLoaded() override;
    void DeselectAll() override;
    void ShowHideField(const PMString& name, bool16 show, bool16 redraw) override;
    void ApplyFilter() override;
    void ShowAll() override;
    void Empty() override;
    bool16 IsUsingFieldDefinition(ITBFieldDefinition* definition) override;
    bool16 Select(int32 first, int32 last, PMString* fieldName) override;
    bool16 Sort(const PMString& fieldName, bool16 ascending, bool16 addToExisting) override;
    bool16 UsesPathFieldNames() override { return kFalse; }
    int32 GetFullyQualifiedFieldNameList(K2Vector<PMString>& names) override;
    void SortColumns() override;
    void SortColumnsByAppearance() override;
    bool16 CanSortColumnsByAppearance() override;
    bool16 LUASort(const PMString& fieldName, bool16 ascending, bool16 addToExisting) override;
    bool16 CanInitialise() override { return kTrue; }

    // The view's columns, one reference; nil without them.
    ITBDSVFieldViewList* QueryViewFields();
    // Fills the view again through the populate command.
    void RespondToDocumentFocusChange();

private:
    // The view's criteria with the field's appended (or the field's alone); false when the
    // field or the sort options are missing.
    bool16 NewCriteria(const PMString& fieldName, bool16 ascending, bool16 addToExisting,
                       K2Vector<ITBDSVSortOptions::SortCriteria>& criteria);
    // Reorders a copy of the columns with `reorder` and makes it the view's as one step.
    template <class Reorder>
    void ReorderColumns(Reorder&& reorder);
};
