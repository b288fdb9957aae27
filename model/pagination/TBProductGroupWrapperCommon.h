#pragma once
// What every node of a product/group wrapper tree shares: the parent back pointer, the
// wrapper flag (may carry a geometry file), the selection flag and the tree's project,
// which a node without its own asks its parent for.

#include "ITBProductGroupWrapper.h"
#include "TTBRefCountedObject.h"

#include <optional>

class TBProductGroupWrapperCommon : public TTBRefCountedObject<ITBProductGroupWrapper> {
public:
    explicit TBProductGroupWrapperCommon(bool16 hasGeometry) : fHasGeometry(hasGeometry ? kTrue : kFalse) {}
    ~TBProductGroupWrapperCommon() override;
    TBProductGroupWrapperCommon(const TBProductGroupWrapperCommon&) = delete;
    TBProductGroupWrapperCommon& operator=(const TBProductGroupWrapperCommon&) = delete;

    bool16 HasGeometry() const override { return fHasGeometry; }
    ITBProductGroupWrapper* GetParent() const override { return fParent; }
    void SetParent(ITBProductGroupWrapper* parent) override { fParent = parent; }
    int32 IndexPosition() const override;
    ITBProject* GetRootProject() const override;
    void SetRootProject(ITBProject* project) override;
    void SetSelected(bool16 selected) override { fSelected = selected ? kTrue : kFalse; }
    bool16 GetSelected() const override { return fSelected; }
    void SetIndex(int32 index) override { fIndex = index; }
    int32 GetIndex() const override { return fIndex; }
    void SetDSV(ITBDSV* view) override;
    ITBDSV* GetDSV() const override { return fView; }
    void SetDSVRowID(int32 row) override { fRowID = row; }
    int32 GetDSVRowID() const override { return fRowID; }
    void SetSelectedColumns(const K2Vector<int32>& columns) override;
    int32 CountSelectedFields() const override;
    int32 GetNthSelectedFieldIndex(int32 n) const override;
    void SetSelectedColumnWidths(const K2Vector<int32>& widths) override;
    int32 GetNthSelectedColumnWidth(int32 n) const override;
    ITBProductGroupWrapper* FindFirstSelectedWrapper() override;
    TBRefCountedList<ITBProductGroupWrapper>* GetListOfSelectedWrappers(
        TBRefCountedList<ITBProductGroupWrapper>* list) override;
    int32 GetFieldType(const PMString& name, int16 flag) const override;
    // No special names are known yet: every name fails, saying so.
    int32 GetSpecialFieldNameContent(const PMString& name, PMString& text, PMReal& number,
                                     PMString* error) const override;
    int32 TotalLength() const override;
    uint64 GetLatestModificationTime() const override;
    TBRecordSet* GetRecordSet() const override;
    TBRecordSets* GetRecordSetsForSelection() override;
    void WalkWrapper(ITBXMLNode* node) override;

protected:
    // The node's own project, without asking the parent.
    ITBProject* GetOwnRootProject() const { return fRootProject; }

private:
    ITBProductGroupWrapper* fParent = nullptr;
    bool16 fHasGeometry;
    bool16 fSelected = kFalse;
    ITBProject* fRootProject = nullptr;
    int32 fIndex = -1;
    ITBDSV* fView = nullptr;  // counted
    int32 fRowID = -1;
    std::optional<K2Vector<int32>> fSelectedColumns;  // absent: the parent's
    std::optional<K2Vector<int32>> fSelectedColumnWidths;  // absent: the parent's
};
