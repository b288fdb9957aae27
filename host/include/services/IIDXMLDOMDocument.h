#pragma once
// A parsed or transformed XML (or HTML) document of the XML services. Made by the parser
// or the transformer with one reference for the caller; the tree does not change after.

#include "objectmodel/IPMUnknown.h"
#include "services/ServicesIDs.h"

class IIDXMLDOMDocument : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIDXMLDOMDOCUMENT;
    // The tree in the XML library's own form, for the services that read it.
    virtual void* GetNativeDocument() const = 0;
};
