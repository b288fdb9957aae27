#pragma once
// A flat, childless record node whose field look-ups its source answers (see
// ITBWrapperFieldSource): no children, no name, no fields by position, and in every other
// operation the behaviour all wrapper nodes share.

#include "ITBWrapperFieldSource.h"
#include "TBProductGroupWrapperCommon.h"

#include <memory>

class TBFieldSourceWrapper : public TBProductGroupWrapperCommon {
public:
    explicit TBFieldSourceWrapper(std::unique_ptr<ITBWrapperFieldSource> source);

    int32 GetType() const override { return kRecordWrapper; }
    PMString GetTypeName() const override;
    int32 Length() const override { return 0; }
    ITBProductGroupWrapper* GetByIndex(uint32) const override { return nullptr; }
    void Append(ITBProductGroupWrapper*) override {}
    bool16 RemoveByIndex(int32) override { return kFalse; }
    ITBProductGroupWrapper* GetFirstRecordWrapper() override { return this; }
    PMString GetGroupName() const override { return PMString(); }
    void SetGroupName(const PMString&) override {}
    PMString GetName() const override { return PMString(); }
    int32 TotalLength() const override { return 0; }
    int32 IndexPosition() const override { return 0; }

    ITBField* GetFieldByName(const PMString& name) const override;
    // White space in the name counts.
    ITBField* GetFieldByNameIgnoringWhiteSpace(const PMString& name) const override { return GetFieldByName(name); }
    ITBProject* GetProjectForField(const PMString& name) const override;
    ITBRecord* GetRecordForField(const PMString& name) const override;

    int32 GetNumberOfFields() const override { return 0; }
    ITBField* GetFieldByIndex(uint32) const override { return nullptr; }
    ITBProject* GetProjectForFieldByIndex(uint32 index) const override;
    ITBRecord* GetRecordForFieldByIndex(uint32 index) const override;
    ITBField* GetNthSelectedField(int32) const override { return nullptr; }
    ITBRecord* GetNthSelectedFieldRecord(int32) const override { return nullptr; }
    ITBProject* GetNthSelectedFieldProject(int32) const override { return nullptr; }
    // The source belongs to this node alone: there is no copy to make.
    ITBProductGroupWrapper* Clone() const override { return nullptr; }

private:
    const std::unique_ptr<ITBWrapperFieldSource> fSource;
};
