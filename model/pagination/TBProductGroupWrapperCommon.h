#pragma once
// What every node of a product/group wrapper tree shares: the parent back pointer, the
// wrapper flag (may carry a geometry file), the selection, the view, the column selection
// and the tree's project, which a node without its own asks its parent for; and the
// operations that read a tree the same way whatever its nodes are (paths, selection
// searches, record sets, special field names, sorting, XML export and trace).
//
// The defaults of the shape operations are a childless record's; the group node gives its own.

#include "ITBProductGroupWrapper.h"
#include "TTBRefCountedObject.h"

#include <optional>

class TBProductGroupWrapperCommon : public TTBRefCountedObject<ITBProductGroupWrapper> {
public:
    explicit TBProductGroupWrapperCommon(bool16 hasGeometry) : fHasGeometry(hasGeometry ? kTrue : kFalse) {}
    // A copy of `other`'s context for a clone: parent, flags, view, project and own column
    // lists; the index, row and all-children flag start afresh.
    explicit TBProductGroupWrapperCommon(const TBProductGroupWrapperCommon* other);
    ~TBProductGroupWrapperCommon() override;
    TBProductGroupWrapperCommon(const TBProductGroupWrapperCommon&) = delete;
    TBProductGroupWrapperCommon& operator=(const TBProductGroupWrapperCommon&) = delete;

    bool16 operator==(const ITBProductGroupWrapper& other) const override;
    ITBProductGroupWrapper* GetNthRecordWrapper(int32) override { return nullptr; }
    iterator erase(iterator) override { return nullptr; }
    iterator begin() override { return nullptr; }
    iterator end() override { return nullptr; }
    const_iterator begin() const override { return nullptr; }
    const_iterator end() const override { return nullptr; }
    bool16 HasGeometry() const override { return fHasGeometry; }
    bool16 GetGeometryFile(ITBProject*, IDFile&, bool16) const override { return kFalse; }
    bool16 HasSiblings() const override;
    void SetParent(ITBProductGroupWrapper* parent) override { fParent = parent; }
    void Log() const override;
    void Trace(int32 indent) const override;
    int32 TotalLength() const override;
    int32 IndexPosition() const override;
    bool16 IsFirstIndexPosition() const override { return IndexPosition() == 0; }
    bool16 IsLastIndexPosition() const override;
    void SetSelected(bool16 selected) override { fSelected = selected ? kTrue : kFalse; }
    bool16 GetSelected() const override { return fSelected; }
    int32 CountSelectedFields() const override;
    void SetSelectedColumns(const K2Vector<int32>& columns) override;
    int32 GetNthSelectedFieldIndex(int32 n) const override;
    void SetSelectedColumnWidths(const K2Vector<int32>& widths) override;
    int32 GetNthSelectedColumnWidth(int32 n) const override;
    void GetDataPaths(K2Vector<PMString>& paths, const PMString& prefix) const override;
    void GetDataPaths(K2Vector<PMString>& paths) const override { GetDataPaths(paths, PMString()); }
    PMString GetUniqueIdentifier() const override { return GetName(); }
    ITBProductGroupWrapper* FindChildByUniqueIdentifier(const PMString& identifier) const override;
    ITBProductGroupWrapper* GetParent() const override { return fParent; }
    bool16 ContainsOtherGroups() const override;
    void GetPath(PMString& path) const override;
    int32 Location(const ITBProductGroupWrapper* node) const override { return node == this ? 0 : -1; }
    void SetRootProject(ITBProject* project) override;
    ITBProject* GetRootProject() const override;
    ITBProductGroupWrapper* FindFirstSelectedWrapper() override;
    TBRefCountedList<ITBProductGroupWrapper>* GetListOfSelectedWrappers(
        TBRefCountedList<ITBProductGroupWrapper>* list) override;
    int32 GetSpecialFieldNameContent(const PMString& name, PMString& text, PMReal& number,
                                     PMString* error) const override;
    int32 GetFieldType(const PMString& name, bool16 flag) const override;
    void SortByFieldName(const PMString& field, bool16 ascending) override;
    void Sort(const K2Vector<ITBDSVGroupOptions::GroupCriteria>& groupCriteria,
              const K2Vector<ITBDSVSortOptions::SortCriteria>& sortCriteria) override;
    void SetIndexInParent(int32 index) override { fIndexInParent = index; }
    int32 GetIndexInParent() const override { return fIndexInParent; }
    bool16 IsValidFieldName(const PMString& name) const override { return GetFieldByName(name) ? kTrue : kFalse; }
    ITBDSV* GetDSV() const override;
    void SetDSV(ITBDSV* view) override;
    TBRecordSet* GetRecordSet() const override;
    TBRecordSets* GetRecordSetsForSelection() override;
    void GetRecordSets_AddParentGroups(TBRecordSet& set) const override;
    void GetRecordSets_AddThisAndChildren(TBRecordSet& set) const override;
    int32 GetRecordSetsHasSelection(TBRecordSets& sets) const override;
    uint64 GetLatestModificationTime() const override;
    ITBProductGroupWrapper* QueryWrapperForRecordSet(const TBRecordSet& set) override;
    ITBField* GetRelationalFieldByName_LookingUp(const PMString&) const override { return nullptr; }
    ITBField* GetRelationalFieldByName_LookingDown(const PMString&) const override { return nullptr; }
    void SetAllChildrenWereSelected(bool16 selected) override { fAllChildrenWereSelected = selected ? kTrue : kFalse; }
    bool16 GetAllChildrenWereSelected() const override { return fAllChildrenWereSelected; }
    void WalkWrapper(ITBXMLNode* node) override;
    void SetDSVRowID(int32 row) override { fDSVRowID = row; }
    int32 GetDSVRowID() const override { return fDSVRowID; }
    void BuildRefCountVector(K2Vector<int32>& counts) const override;
    void Detach() override;

    // The fields with their contents, to the debug log.
    virtual void TraceFields() const;
    // The inherited column selection, as selectedfields='2,5,7'.
    void TraceSelectedFields() const;
    void LogSelectedFields() const { TraceSelectedFields(); }
    void TraceChildren(int32 indent) const;
    void LogChildren() const;
    // The group nodes anywhere below `node` that group by `groupName`.
    static int32 CountLevelsBelowWithSameName(const ITBProductGroupWrapper* node, const PMString& groupName);

protected:
    // The node's own project and view, without asking the parent.
    ITBProject* GetOwnRootProject() const { return fRootProject; }
    ITBDSV* GetOwnDSV() const { return fDSV; }

private:
    ITBProductGroupWrapper* fParent = nullptr;
    bool16 fHasGeometry;
    bool16 fSelected = kFalse;
    int32 fIndexInParent = -1;
    ITBDSV* fDSV = nullptr;  // counted
    bool16 fAllChildrenWereSelected = kFalse;
    int32 fDSVRowID = -1;
    std::optional<K2Vector<int32>> fSelectedColumns;       // absent: the parent's
    std::optional<K2Vector<int32>> fSelectedColumnWidths;  // absent: the parent's
    ITBProject* fRootProject = nullptr;                    // counted
};
