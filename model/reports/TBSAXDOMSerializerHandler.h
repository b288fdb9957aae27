#pragma once
// Writes the page a report's stylesheet made, as the host serialises it, to the XML output
// stream of the transform in progress (SetOutStream). Elements are written as they come,
// never in the empty-element form, without line breaks or indentation; HTML's elements that
// hold nothing ("br", "meta") have no end tag. Text is escaped but inside "style"
// elements, whose style rules must reach the browser as written.

#include "objectmodel/CPMUnknown.h"
#include "services/ISAXDOMSerializerHandler.h"

class IXMLOutStream;

class TBSAXDOMSerializerHandler : public CPMUnknown<ISAXDOMSerializerHandler> {
public:
    explicit TBSAXDOMSerializerHandler(IPMUnknown* boss) : CPMUnknown<ISAXDOMSerializerHandler>(boss) {}

    // The stream of the transform in progress, borrowed; one transform runs at a time.
    static void SetOutStream(IXMLOutStream* stream);

    void StartDocument() override {}
    void EndDocument() override {}
    void StartElement(const WideString& namespaceURI, const WideString& localName, const WideString& qualifiedName,
                      ISAXAttributeList* attributes, IIDXMLDOMNode* node) override;
    void EndElement(const WideString& namespaceURI, const WideString& localName, const WideString& qualifiedName,
                    IIDXMLDOMNode* node) override;
    void Characters(const WideString& text, IIDXMLDOMNode* node) override;
    void Comment(const WideString&, IIDXMLDOMNode*) override {}
    void ProcessingInstruction(const WideString&, const WideString&, IIDXMLDOMNode*) override {}
    int32 SkipElement(IIDXMLDOMNode*) override { return 0; }
};
