/*
 * Declares a leaf of the wrapper tree: it has no children, and its field queries are answered from
 * a single record. The calls that would add or remove children or set a group name do nothing, so
 * code can treat it like any other node. The record and project pointers it hands out stay owned
 * by the node.
 */
#pragma once
// The record node of a wrapper tree: one record of one project, a reference held on each.

#include "TBProductGroupWrapperCommon.h"

class TBProductWrapper : public TBProductGroupWrapperCommon {
public:
    TBProductWrapper(ITBProject* project, ITBRecord* record, bool16 hasGeometry);
    // A copy for a clone: the same record and project, the context copied.
    explicit TBProductWrapper(const TBProductWrapper* other);
    ~TBProductWrapper() override;

    int32 GetType() const override { return kRecordWrapper; }
    PMString GetTypeName() const override { return PMString("record", PMString::kDontTranslateDuringCall); }
    int32 Length() const override { return 0; }
    ITBProductGroupWrapper* GetByIndex(uint32) const override { return nullptr; }
    // The pointer is not kept, so the caller still has to deal with the node it tried to add.
    void Append(ITBProductGroupWrapper*) override {}
    bool16 RemoveByIndex(int32) override { return kFalse; }
    bool16 GetGeometryFile(ITBProject* project, IDFile& file, bool16 create) const override;
    // The new node shares the record and project but holds its own references.
    ITBProductGroupWrapper* Clone() const override { return new TBProductWrapper(this); }
    // The index is ignored because there is only one record; a result does not show that the field
    // exists.
    ITBRecord* GetNthSelectedFieldRecord(int32) const override { return fRecord; }
    ITBProject* GetNthSelectedFieldProject(int32) const override { return fProject; }
    // The search for a record ends here, as the node is itself one.
    ITBProductGroupWrapper* GetFirstRecordWrapper() override { return this; }
    PMString GetGroupName() const override { return PMString(); }
    void SetGroupName(const PMString&) override {}
    PMString GetName() const override;

    ITBField* GetFieldByName(const PMString& name) const override;
    ITBProject* GetProjectForField(const PMString& name) const override;
    ITBRecord* GetRecordForField(const PMString& name) const override;
    ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const override;
    int32 GetNumberOfFields() const override;
    ITBField* GetFieldByIndex(uint32 index) const override;
    ITBProject* GetProjectForFieldByIndex(uint32) const override { return fProject; }
    ITBRecord* GetRecordForFieldByIndex(uint32) const override { return fRecord; }
    ITBField* GetNthSelectedField(int32 n) const override;

    // Borrowed.
    ITBRecord* GetRecord() const { return fRecord; }
    ITBProject* GetProject() const { return fProject; }

private:
    // Either pointer may be null, so test it before use.
    ITBRecord* fRecord = nullptr;
    ITBProject* fProject = nullptr;
};
