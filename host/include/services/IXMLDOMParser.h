#pragma once
// The XML services' parser (service kXMLParserService). Reads no document type
// definition and nothing from the network: a document that declares a document type
// still parses, but its external parts are never fetched and its entities never expanded.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "services/ServicesIDs.h"

class IIDXMLDOMDocument;
class IPMStream;

class IXMLDOMParser : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IXMLDOMPARSER;
    // The document read from the stream's position to its end, with one reference for the
    // caller; null when it is not well-formed XML, `error` (when given) then says why.
    virtual IIDXMLDOMDocument* Parse(IPMStream* stream, PMString* error = nullptr) = 0;
};
