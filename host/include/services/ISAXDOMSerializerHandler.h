#pragma once
// Receives the events of a serialiser walking a DOM document (ISAXDOMSerializer): the
// document's start and end, every element with its attributes, character data, comments
// and processing instructions, in document order.

#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "services/ServicesIDs.h"

class IIDXMLDOMNode;
class ISAXAttributeList;

class ISAXDOMSerializerHandler : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISAXDOMSERIALIZERHANDLER;

    virtual void StartDocument() = 0;
    virtual void EndDocument() = 0;
    virtual void StartElement(const WideString& namespaceURI, const WideString& localName,
                              const WideString& qualifiedName, ISAXAttributeList* attributes, IIDXMLDOMNode* node) = 0;
    virtual void EndElement(const WideString& namespaceURI, const WideString& localName,
                            const WideString& qualifiedName, IIDXMLDOMNode* node) = 0;
    // Text and CDATA content, unescaped; `node` is the text node.
    virtual void Characters(const WideString& text, IIDXMLDOMNode* node) = 0;
    virtual void Comment(const WideString& text, IIDXMLDOMNode* node) = 0;
    virtual void ProcessingInstruction(const WideString& target, const WideString& data, IIDXMLDOMNode* node) = 0;
    // Non-zero: the element (with everything it holds) is passed over.
    virtual int32 SkipElement(IIDXMLDOMNode* node) = 0;
};
