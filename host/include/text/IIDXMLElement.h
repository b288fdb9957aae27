#pragma once
// An element of a document's XML structure: its tag, its attributes in the order they
// were given, its children in text order, and the two marker characters that bracket its
// content in a story. The story root holds the story's top elements and has no markers.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/XMLIDs.h"
#include "text/XMLReference.h"

class IIDXMLElement : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIDXMLELEMENT;

    virtual PMString GetTagString() const = 0;
    virtual int32 GetAttributeCount() const = 0;
    virtual PMString GetAttributeNameAt(int32 n) const = 0;
    virtual PMString GetAttributeValueAt(int32 n) const = 0;
    virtual int32 GetChildCount() const = 0;
    virtual XMLReference GetNthChild(int32 n) const = 0;
    virtual XMLReference GetParent() const = 0;
    virtual XMLReference GetXMLReference() const = 0;
    // The story whose text holds the element.
    virtual UID GetTextModelUID() const = 0;
};
