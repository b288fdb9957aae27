#pragma once
// A view's lock flag (the view's IIntData) as the XML attribute "enabled" and as a value one
// view can take from another. It keeps nothing of its own.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBXMLClassMapper;

class ITBDSVLockState : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVLOCKSTATE;

    // Writes the flag, or reads it when the node has the attribute; nothing without a node or
    // a lock flag.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // This view's lock flag becomes the other's; nothing when either has none.
    virtual void Clone(ITBDSVLockState* other) = 0;
};
