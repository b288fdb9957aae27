#pragma once
// ITBDSVFieldViewList on the view boss (persistent) and on the dirty-field-view-list
// command. The stream keeps each column's name, width and visible flag; the run-time
// force-invisible flag is not stored.

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "TBRefCountedList.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDSVFieldViewList : public CPMUnknown<ITBDSVFieldViewList> {
public:
    explicit TBDSVFieldViewList(IPMUnknown* boss);

    void Append(ITBDSVFieldView* view) override;
    void Clone(const ITBDSVFieldViewList* other) override;
    int32 Length() const override { return fColumns.Length(); }
    ITBDSVFieldView* GetByIndex(int32 index) const override;
    ITBDSVFieldView* GetByName(const PMString& name) const override;
    int32 GetHeaderCount() const override { return fHeaderCount; }
    void SetHeaderCount(int32 count) override;
    void EmptyList() override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    TBRefCountedList<ITBDSVFieldView> fColumns;
    int32 fHeaderCount = 0;
};
