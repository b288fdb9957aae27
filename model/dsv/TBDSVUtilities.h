#pragma once
// ITBDSVUtilities on the utility boss; keeps no state.

#include "ITBDSVUtilities.h"
#include "objectmodel/CPMUnknown.h"

class TBDSVUtilities : public CPMUnknown<ITBDSVUtilities> {
public:
    explicit TBDSVUtilities(IPMUnknown* boss);

    void RebuildDSVsAfterDocFocusChange() override;
    void RebuildAllDSVs(bool16 notify) override;
    bool16 DoesNamedDSVExist(const PMString& name) override;
    void GetProjectDSVs(const UIDRef& project, UIDList& views) const override;
    PMString GetUniqueDSVName(const PMString& name) const override;
    bool16 FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field, ITBDSVFilter::eOperand operand,
                        ITBField* other) const override;
    bool16 FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field, ITBDSVFilter::eOperand operand,
                        const PMString& value) const override;
    bool16 GetSelectedProducts(TBRefCountedList<ITBRecord>& records, UIDRef& project, UIDRef& view) override;
    ITBProductGroupWrapper* QueryProductGroupWrapper(UIDRef& project, UIDRef& view,
                                                    ITBProductGroupWrapperFactory::eQueryWrapperFlags flags) override;
    ITBProductGroupWrapper* QueryProductGroupWrapperAll(UIDRef& project, UIDRef& view) override;
    void ShowMe(ITBProject* project, const int16& synchroniseStatus, const int16& placedStatus,
                const int16& fieldStatus) override;
    void PopulateUsingIdler(const UIDList& items, ITBProductGroupWrapper* wrapper, const UIDRef& target) override;
    ITBTableController* QueryTableControllerWithSelection() const override;
    bool16 GetSelectedProjectAndDSV(UIDRef& project, UIDRef& view) const override;
    K2Vector<ITBDSVGroupOptions::GroupCriteria> GetGroupCriteria(const PMString& text,
                                                                ITBProductGroupWrapper* wrapper) const override;
    K2Vector<ITBDSVSortOptions::SortCriteria> GetSortCriteria(const PMString& text,
                                                             ITBProductGroupWrapper* wrapper) const override;
    int16 GetSortOrderFromFieldName(const PMString& name) const override;

    // The item `n` (from 0) of a criteria string, doubled colons made single; an empty
    // item gives an empty string. Nil for an empty text or too few items. The caller owns it.
    PMString* GetEscapedItem(const PMString& text, int32 n) const;
    // A colon that is the last character or not followed by another colon.
    bool16 IsDelimiter(const PMString& text, int32 index) const;
};
