#pragma once
// The value of a cell's merge option attribute (horizontal or vertical; the attribute's class
// tells which).

#include "TBID.h"
#include "TBTableCellOptions.h"
#include "objectmodel/IPMUnknown.h"

class ITBMergeCellsCellAttrib : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBMERGECELLSCELLATTRIB;

    virtual TBTableCellOptions::eMergeOption Get() const = 0;
    // An equal value changes nothing.
    virtual void SetMergeOption(TBTableCellOptions::eMergeOption option) = 0;
    // The same, from the integer every option attribute is written with.
    void Set(int32 option) { SetMergeOption(static_cast<TBTableCellOptions::eMergeOption>(option)); }
};
