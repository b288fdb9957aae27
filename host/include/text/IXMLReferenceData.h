#pragma once
// On a story: the element its XML structure starts from; kInvalidXMLReference while the
// story has none. The reference is set by the tagging command.

#include "objectmodel/IPMUnknown.h"
#include "text/XMLIDs.h"
#include "text/XMLReference.h"

class IXMLReferenceData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IXMLREFERENCEDATA;

    virtual XMLReference GetReference() const = 0;
};
