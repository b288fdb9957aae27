#pragma once
// A cell's merge option as a text attribute of its attribute character, and the equality the
// host keeps or joins attribute runs by. Persistent, in the form documents keep: int16
// (written as 1, read and ignored), then the option as int32. An attribute is journaled with
// its story's runs, not on its own.

#include "ITBMergeCellsCellAttrib.h"
#include "objectmodel/CPMUnknown.h"
#include "text/IAttrCompare.h"

class IPMStream;

class TBMergeCellsCellAttrib : public CPMUnknown<ITBMergeCellsCellAttrib> {
public:
    explicit TBMergeCellsCellAttrib(IPMUnknown* boss) : CPMUnknown<ITBMergeCellsCellAttrib>(boss) {}

    TBTableCellOptions::eMergeOption Get() const override { return fOption; }
    void SetMergeOption(TBTableCellOptions::eMergeOption option) override
    {
        if (option != fOption) fOption = option;
    }

    void ReadWrite(IPMStream* stream, ImplementationID impl);

private:
    TBTableCellOptions::eMergeOption fOption = TBTableCellOptions::eDontMerge;
};

// Orders merge attributes by their option: 1 when this one's is greater, -1 when smaller, 0
// when equal, for the same object and for an object without a merge option.
class TBMergeCellsAttrCompare : public CPMUnknown<IAttrCompare> {
public:
    explicit TBMergeCellsAttrCompare(IPMUnknown* boss) : CPMUnknown<IAttrCompare>(boss) {}
    bool16 Compare(IDataBase* db, const IPMUnknown* other) const override { return MemCmp(db, other) == 0; }
    int16 MemCmp(IDataBase* db, const IPMUnknown* other) const override;
};
