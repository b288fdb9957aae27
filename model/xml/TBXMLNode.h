#pragma once
// The plug-in's XML element. Created with reference count 0; the first holder (a parent's
// child list, a parser's root, a TBRefCountedPtr) takes the first reference. Destroying a
// node releases its children and attributes and leaves its parent alone.

#include "ITBXMLAttribute.h"
#include "ITBXMLNode.h"
#include "TTBRefCountedObject.h"

class TBXMLNode : public TTBRefCountedObject<ITBXMLNode> {
public:
    TBXMLNode() = default;
    explicit TBXMLNode(const PMString& name);
    ~TBXMLNode() override = default;

    TBXMLNode(const TBXMLNode&) = delete;
    TBXMLNode& operator=(const TBXMLNode&) = delete;

    const PMString& GetName() const override { return fName; }
    void SetName(const PMString& name) override { fName = name; }

    ITBXMLNode* NewChild(const PMString& name) override;
    void AddChild(ITBXMLNode* child) override;
    int32 NoOfChildren() const override { return fChildren.Length(); }
    ITBXMLNode* GetUniqueChildNode(const PMString& name, bool16 create) override;
    ITBXMLNode* GetNthChild(int32 index) const override;
    void RemoveChild(int32 index) override;
    int32 NoOfChildren(const PMString& name) const override;
    ITBXMLNode* GetNthChild(int32 n, const PMString& name) const override;
    void RemoveAllChildren() override { fChildren.EmptyList(); }
    int32 CollectNodes(const PMString& name, TBRefCountedList<ITBXMLNode>& nodes) const override;

    void SetAttribute(const PMString& name, int32 value) override;
    void SetAttribute(const PMString& name, const PMString& value,
                      PMString::TranslateFlag translate = PMString::kDontTranslateDuringCall) override;
    void AddAttribute(ITBXMLAttribute* attribute) override;
    int32 NoOfAttributes() const override { return fAttributes.Length(); }
    ITBXMLAttribute* GetNthAttribute(int32 index) const override;
    ITBXMLAttribute* GetAttributeByName(const PMString& name) const override;
    bool16 GetAttributeValueByName(const PMString& name, PMString& value) const override;

    ITBXMLNode* GetParent() const override { return fParent; }
    void SetParent(ITBXMLNode* parent) override;

    int32 ConvertToAttributes(ITBFieldDefinitionList* definitions, ITBRecord* record) override;

    void Trace(PMString& text, int32 depth) const override;
    void ReadWrite(IPMStream* stream) override;
    void WriteToStream(IXMLOutStream* stream, bool16 writeContent) const override;
    void WriteToStream(IPMStream* stream, bool16 writeContent) const override;

    void SetCDATAContent(const PMString& content) override;
    void EncodeBase64Content(const uchar* bytes, int32 length) override;
    int32 DecodeBase64Content(uchar** bytes) const override;
    void SetContent(const PMString& content,
                    PMString::TranslateFlag translate = PMString::kDontTranslateDuringCall) override;
    void AddContent(const PMString& text,
                    PMString::TranslateFlag translate = PMString::kDontTranslateDuringCall) override;
    const PMString& GetContent() const override { return fContent; }

private:
    // ReadWrite at a known depth below the record being read.
    void ReadWriteRecord(IPMStream* stream, int32 depth);

    PMString fName;
    bool fIsCDATA = false;
    ITBXMLNode* fParent = nullptr;
    TBRefCountedList<ITBXMLNode> fChildren;
    TBRefCountedList<ITBXMLAttribute> fAttributes;
    PMString fContent;
};
