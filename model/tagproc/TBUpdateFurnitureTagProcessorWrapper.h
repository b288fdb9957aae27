#pragma once
// The product a furniture frame shows: a flat wrapper over the positions its kind chose,
// whose field lookups answer from the first position whose record still resolves. The
// positions belong to the furniture processor, which must outlive the wrapper.

#include "TBProductGroupWrapperCommon.h"

#include "base/K2Vector.h"

struct PositionInfo;

class TBUpdateFurnitureTagProcessorWrapper : public TBProductGroupWrapperCommon {
public:
    explicit TBUpdateFurnitureTagProcessorWrapper(const K2Vector<PositionInfo*>& positions);

    int32 GetType() const override { return kRecordWrapper; }
    PMString GetTypeName() const override { return PMString("TBUpdateFurnitureTagProcessorWrapper"); }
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
    // The index is not used: the first position whose record resolves answers.
    ITBProject* GetProjectForFieldByIndex(uint32) const override;
    ITBRecord* GetRecordForFieldByIndex(uint32) const override;
    ITBField* GetNthSelectedField(int32) const override { return nullptr; }

    const K2Vector<PositionInfo*>& GetPositions() const { return fPositions; }

private:
    K2Vector<PositionInfo*> fPositions;
};
