#pragma once
// The formatting-rule data stored on a rule box, handed to tag processors with the box.
// Its contents belong to the rule placement subsystem, which gives it its operations.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBRulePersistData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULEPERSISTDATA;
};
