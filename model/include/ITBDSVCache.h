#pragma once
// The row cache of a data source view, on the view. Its state tells whether the rows it
// holds are a filtered subset (state 1) of the view's project.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVCache : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVCACHE;

    virtual void SetState(int16 state) = 0;
    virtual int16 GetState() const = 0;
};
