#pragma once
// One element of the plug-in's own XML tree: a name, ordered attributes, ordered child
// elements and one content string (all character data of the element, concatenated: there
// are no text nodes and no mixed content). A node holds one reference on each child and
// attribute; the parent pointer is a borrowed back pointer.
//
// Getters hand out borrowed pointers, valid while the tree holds the object. Name
// comparisons are exact and case-sensitive. Nothing here reports failure: lookups answer
// nil or 0 and out-of-range indexes are ignored.

#include "ITBRefCountedObject.h"
#include "TBRefCountedList.h"
#include "base/PMString.h"

class IPMStream;
class IXMLOutStream;
class ITBXMLAttribute;
class ITBFieldDefinitionList;
class ITBRecord;

class ITBXMLNode : public ITBRefCountedObject {
public:
    virtual const PMString& GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;

    // A new node with that name as the last child (attached through SetParent); owned by
    // this node.
    virtual ITBXMLNode* NewChild(const PMString& name) = 0;
    // Takes a reference and appends; the child's parent pointer is left as it is.
    virtual void AddChild(ITBXMLNode* child) = 0;
    virtual int32 NoOfChildren() const = 0;
    // The first child of that name (an empty name takes the first child of any name);
    // when there is none and create is 1, a new one made by NewChild; else nil.
    virtual ITBXMLNode* GetUniqueChildNode(const PMString& name, bool16 create) = 0;
    virtual ITBXMLNode* GetNthChild(int32 index) const = 0;
    virtual void RemoveChild(int32 index) = 0;
    // Children whose name equals `name` (an empty name counts only unnamed children).
    virtual int32 NoOfChildren(const PMString& name) const = 0;
    // The n-th (from 0) child named `name`, counting every child when the name is empty.
    virtual ITBXMLNode* GetNthChild(int32 n, const PMString& name) const = 0;
    virtual void RemoveAllChildren() = 0;
    // Empties `nodes`, then appends every child named `name`; answers the number of
    // children examined.
    virtual int32 CollectNodes(const PMString& name, TBRefCountedList<ITBXMLNode>& nodes) const = 0;

    // Decimal, not translated.
    virtual void SetAttribute(const PMString& name, int32 value) = 0;
    // Replaces the value of the first attribute of that name in place, or appends one.
    virtual void SetAttribute(const PMString& name, const PMString& value,
                              PMString::TranslateFlag translate = PMString::kDontTranslateDuringCall) = 0;
    // Takes a reference and appends, whether or not the name exists already.
    virtual void AddAttribute(ITBXMLAttribute* attribute) = 0;
    virtual int32 NoOfAttributes() const = 0;
    virtual ITBXMLAttribute* GetNthAttribute(int32 index) const = 0;
    virtual ITBXMLAttribute* GetAttributeByName(const PMString& name) const = 0;
    // Copies the value and answers 1 when found; else answers 0 and leaves `value` alone.
    virtual bool16 GetAttributeValueByName(const PMString& name, PMString& value) const = 0;

    virtual ITBXMLNode* GetParent() const = 0;
    // Stores the pointer and, when it is not nil, appends this node to the parent's
    // children. An earlier parent keeps its reference.
    virtual void SetParent(ITBXMLNode* parent) = 0;

    // Appends one attribute per field definition that the record has a field for at the
    // same index (named by the definition, valued by the field's raw content); always
    // appends, even for names already present. Answers how many were appended.
    virtual int32 ConvertToAttributes(ITBFieldDefinitionList* definitions, ITBRecord* record) = 0;

    // A readable dump of the subtree, indented four spaces per depth, lines ending in CR.
    virtual void Trace(PMString& text, int32 depth) const = 0;
    // The subtree (names, attributes, children; no content) in host persistence.
    virtual void ReadWrite(IPMStream* stream) = 0;
    // Through the host's XML output stream: content (when writeContent) and children.
    virtual void WriteToStream(IXMLOutStream* stream, bool16 writeContent) const = 0;
    // As UTF-8 XML bytes without declaration: children, or else content (when writeContent).
    virtual void WriteToStream(IPMStream* stream, bool16 writeContent) const = 0;

    // Sets the CDATA flag (never cleared again) and replaces the content.
    virtual void SetCDATAContent(const PMString& content) = 0;
    // The content becomes the base64 text of the bytes (a line feed after every 72
    // characters and at the end) and the CDATA flag is set.
    virtual void EncodeBase64Content(const uchar* bytes, int32 length) = 0;
    // Decodes the content into a new buffer (malloc; the caller frees it) and answers the
    // number of bytes.
    virtual int32 DecodeBase64Content(uchar** bytes) const = 0;
    virtual void SetContent(const PMString& content,
                            PMString::TranslateFlag translate = PMString::kDontTranslateDuringCall) = 0;
    virtual void AddContent(const PMString& text,
                            PMString::TranslateFlag translate = PMString::kDontTranslateDuringCall) = 0;
    virtual const PMString& GetContent() const = 0;
};
