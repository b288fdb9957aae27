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
    virtual void SetMergeOption(TBTableCellOptions::eMergeOption option) = 0;
};
