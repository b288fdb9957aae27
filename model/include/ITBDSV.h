#pragma once
// A data source view: the model behind one data source panel, or a scratch view that
// belongs to no panel. So far it offers only what building a view needs; the view model
// gives it the rest of its operations.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSV : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSV;

    // Builds the view's rows and columns through its utilities.
    virtual void Initialise(bool16 synchroniseWithDocument) = 0;
    // Whether the view may be initialised; creators hand out a view only when it may.
    virtual bool16 CanInitialise() = 0;
};
