#pragma once
// A structured field: an element with its own name, child fields and name/value
// attributes. Its complex data follows the plain field's stream form.

#include "ITBAttribute.h"
#include "TBField.h"
#include "TBRefCountedList.h"

class TBComplexField : public TBField {
public:
    TBComplexField();

    // The definition's name when there is one, else the field's own.
    const PMString& GetName() const override;
    void SetName(const PMString& name) override { fName = name; }

    // Only the numbers of attributes are compared; nothing is copied.
    bool16 ContentIsSame(const ITBField* other) const override;
    void CopyContent(const ITBField*) override {}

    void AddAttribute(const PMString& name, const PMString& value) override;
    // Only the first attribute of that name goes.
    void RemoveAttribute(const PMString& name) override;
    int32 GetAttributeCount() const override { return fAttributes.Length(); }
    ITBAttribute* GetAttribute(int32 index) const override;
    // The first attribute of that name; nothing when there is none.
    void SetAttributeValue(const PMString& name, const PMString& value) override;
    void RemoveAllAttributes() override { fAttributes.EmptyList(); }

    void AddChild(ITBField* child) override;
    ITBField* GetChild(int32 index) const override;
    int32 GetChildCount() const override { return fChildren.Length(); }
    void RemoveAllChildren() override { fChildren.EmptyList(); }
    // The attributes as XML attributes of `node`; the children as its child elements,
    // with their raw content, attributes and children.
    void AddAttributes(ITBXMLNode* node) override;
    void AddChildren(ITBXMLNode* node) override;
    int32 CreateStructureAsXML(PMString& xml) override;
    char* AllocateStructureBufffer(uint64& length) override;

    // Name, children (plain form then their own complex data) and attributes. Reading
    // appends to the lists.
    virtual void ReadWrite_ComplexFieldData(IPMStream* stream);

private:
    // Children deeper than this mark the stream as damaged: each level costs the reader a call.
    static constexpr int32 kMaxReadDepth = 1000;
    void ReadComplexFieldData(IPMStream* stream, int32 depth);
    void WriteComplexFieldData(IPMStream* stream);

    PMString fName;
    TBRefCountedList<ITBField> fChildren;
    TBRefCountedList<ITBAttribute> fAttributes;
};
