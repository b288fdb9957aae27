#pragma once
// Persistent, in the form documents keep: int16 (written as 1, read and ignored), then the
// option as int32. An attribute is journaled with its story's runs, not on its own.

#include "ITBMergeCellsCellAttrib.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBMergeCellsCellAttrib : public CPMUnknown<ITBMergeCellsCellAttrib> {
public:
    explicit TBMergeCellsCellAttrib(IPMUnknown* boss) : CPMUnknown<ITBMergeCellsCellAttrib>(boss) {}

    TBTableCellOptions::eMergeOption Get() const override { return fOption; }
    void SetMergeOption(TBTableCellOptions::eMergeOption option) override { fOption = option; }

    void ReadWrite(IPMStream* stream, ImplementationID impl);

private:
    TBTableCellOptions::eMergeOption fOption = TBTableCellOptions::eDontMerge;
};
