#pragma once
// The formatting-rule data stored on a rule box, handed to tag processors with the box.
// Its contents belong to the rule placement subsystem, which gives it its operations.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

// Kept beside the interface until the rule placement subsystem names them with its other IDs.
constexpr PMIID IID_ITBRULEPERSISTDATA{0x53599};                 // the formatting-rule data stored on a rule box
constexpr ImplementationID kTBRulePersistDataImpl{0x191630};     // ITBRulePersistData, on page items

class ITBRulePersistData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBRULEPERSISTDATA;
};
