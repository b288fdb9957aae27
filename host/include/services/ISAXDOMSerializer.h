#pragma once
// The XML services' serialiser (service kXMLSerializerService): walks a DOM document in
// document order and hands each node to a handler as an event.

#include "objectmodel/IPMUnknown.h"
#include "services/ServicesIDs.h"

class IIDXMLDOMDocument;
class ISAXDOMSerializerHandler;

class ISAXDOMSerializer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISAXDOMSERIALIZER;
    // kFailure when the document or the handler is missing.
    virtual ErrorCode Serialize(IIDXMLDOMDocument* document, ISAXDOMSerializerHandler* handler) = 0;
};
