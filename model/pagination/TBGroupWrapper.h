#pragma once
// The group node of a wrapper tree: its children, one reference each, and the name of the
// field it groups by. Field questions go to its first record leaf.

#include "TBProductGroupWrapperCommon.h"
#include "TBRefCountedList.h"

#include <unordered_map>

class TBGroupWrapper : public TBProductGroupWrapperCommon {
public:
    explicit TBGroupWrapper(bool16 hasGeometry) : TBProductGroupWrapperCommon(hasGeometry) {}
    ~TBGroupWrapper() override;

    ITBRecord* GetRecordForFieldByIndex(uint32 index) const override;
    ITBRecord* GetRecordForField(const PMString& name) const override;
    ITBProductGroupWrapper* GetNthRecordWrapper(int32 n) override;
    ITBProductGroupWrapper* GetByIndex(uint32 index) const override { return fChildren.GetAt(index); }
    bool16 RemoveByIndex(int32 index) override;
    ITBProductGroupWrapper* GetFirstRecordWrapper() override;
    iterator erase(iterator position) override;
    iterator begin() override;
    iterator end() override { return fChildren.end(); }
    const_iterator begin() const override { return fChildren.begin(); }
    const_iterator end() const override { return fChildren.end(); }
    int32 Length() const override { return fChildren.Length(); }
    int32 GetType() const override { return kGroupWrapper; }
    bool16 GetGeometryFile(ITBProject* project, IDFile& file, bool16 create) const override;
    PMString GetGroupName() const override { return fGroupName; }
    void SetGroupName(const PMString& name) override { fGroupName = name; }
    PMString GetName() const override;
    void Append(ITBProductGroupWrapper* child) override;
    ITBField* GetNthSelectedField(int32 n) const override;
    ITBRecord* GetNthSelectedFieldRecord(int32 n) const override;
    ITBProject* GetNthSelectedFieldProject(int32 n) const override;
    ITBField* GetFieldByName(const PMString& name) const override;
    ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const override;
    ITBProject* GetProjectForField(const PMString& name) const override;
    int32 Location(const ITBProductGroupWrapper* node) const override;
    ITBProductGroupWrapper* Clone() const override;
    int32 GetNumberOfFields() const override;
    ITBField* GetFieldByIndex(uint32 index) const override;
    ITBProject* GetProjectForFieldByIndex(uint32 index) const override;
    PMString GetTypeName() const override { return PMString("group", PMString::kDontTranslateDuringCall); }

    // The children list itself (a record node has none).
    TBRefCountedList<ITBProductGroupWrapper>* GetChildren() { return &fChildren; }

private:
    ITBProductGroupWrapper* FirstRecord() const;
    void ChildrenChanged() { fPositions.clear(); }

    TBRefCountedList<ITBProductGroupWrapper> fChildren;
    PMString fGroupName;
    // Every child's first position, made on the first question after a change, so that
    // asking each child for its position does not scan the list per child.
    mutable std::unordered_map<const ITBProductGroupWrapper*, int32> fPositions;
};
