#pragma once
// The node a serialiser event is about: an element, or a text, comment or processing
// instruction node. Valid for the length of the event only.

#include "base/WideString.h"

class IIDXMLDOMNode {
public:
    enum NodeType { kElement = 1, kText = 3, kCDATA = 4, kProcessingInstruction = 7, kComment = 8 };

    virtual NodeType GetNodeType() const = 0;
    // The local name of an element or the target of an instruction; empty for the others.
    virtual WideString GetLocalName() const = 0;
    // The local name of the element that holds the node; empty at the top of the document.
    virtual WideString GetParentLocalName() const = 0;

protected:
    ~IIDXMLDOMNode() = default;
};
