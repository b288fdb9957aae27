#pragma once
// The group node of a wrapper tree: its children, one reference each, and the name of the
// field it groups by. Field questions go to its first record leaf.

#include "TBProductGroupWrapperCommon.h"
#include "TBRefCountedList.h"

class TBGroupWrapper : public TBProductGroupWrapperCommon {
public:
    explicit TBGroupWrapper(bool16 hasGeometry) : TBProductGroupWrapperCommon(hasGeometry) {}
    ~TBGroupWrapper() override;

    int32 GetType() const override { return kGroupWrapper; }
    PMString GetTypeName() const override { return PMString("group", PMString::kDontTranslateDuringCall); }
    int32 Length() const override { return fChildren.Length(); }
    ITBProductGroupWrapper* GetByIndex(uint32 index) const override { return fChildren.GetAt(index); }
    void Append(ITBProductGroupWrapper* child) override;
    bool16 RemoveByIndex(int32 index) override;
    ITBProductGroupWrapper* GetFirstRecordWrapper() override;
    PMString GetGroupName() const override { return fGroupName; }
    void SetGroupName(const PMString& name) override { fGroupName = name; }
    PMString GetName() const override { return PMString(); }

    ITBField* GetFieldByName(const PMString& name) const override;
    ITBProject* GetProjectForField(const PMString& name) const override;
    ITBRecord* GetRecordForField(const PMString& name) const override;
    ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const override;
    int32 GetNumberOfFields() const override;
    ITBField* GetFieldByIndex(uint32 index) const override;
    ITBProject* GetProjectForFieldByIndex(uint32 index) const override;
    ITBRecord* GetRecordForFieldByIndex(uint32 index) const override;
    ITBField* GetNthSelectedField(int32 n) const override;

    // The children list itself (a record node has none).
    TBRefCountedList<ITBProductGroupWrapper>* GetChildren() { return &fChildren; }

private:
    ITBProductGroupWrapper* FirstRecord() const;

    TBRefCountedList<ITBProductGroupWrapper> fChildren;
    PMString fGroupName;
};
