/*
 * Keeps a tree of named fields, each with a list of attributes, and moves it to and from two
 * forms: a binary stream and XML text. The stream form is recursive, and its reader and writer
 * must transfer the same items in the same order. The XML form is built as a node tree first, then
 * written to memory and handed out as a buffer or a string. Attributes are looked up by a linear
 * search on their name.
 */
#include "TBComplexField.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBXMLNode.h"
#include "TBAttribute.h"

#include "base/IPMStream.h"
#include "base/IXMLOutStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "objectmodel/Utils.h"

#include <cstring>

TBComplexField::TBComplexField()
{
    SetFormattedFlags(GetFlags() | kComplexField);
}

// The definition's name wins over the stored one; the stream carries fName, while the XML root
// takes this name.
const PMString& TBComplexField::GetName() const
{
    return GetFieldDefinition() ? GetFieldDefinition()->GetName() : fName;
}

bool16 TBComplexField::ContentIsSame(const ITBField* other) const
{
    if (!other) return kFalse;
    return other->GetAttributeCount() == GetAttributeCount() ? kTrue : kFalse;
}

// Appends without looking for the name, so a name can occur twice; removing or setting by name
// then reaches the first one only.
void TBComplexField::AddAttribute(const PMString& name, const PMString& value)
{
    auto* attribute = new TBAttribute(name, value);
    fAttributes.Append(attribute);
}

void TBComplexField::RemoveAttribute(const PMString& name)
{
    for (int32 i = 0; i < fAttributes.Length(); ++i) {
        if (!(fAttributes.GetAt(static_cast<uint32>(i))->GetName() == name)) continue;
        fAttributes.Remove(static_cast<uint32>(i));
        // Returning here also ends the loop before the removal can shift the indexes under it.
        return;
    }
}

ITBAttribute* TBComplexField::GetAttribute(int32 index) const
{
    return index < 0 ? nullptr : fAttributes.GetAt(static_cast<uint32>(index));
}

void TBComplexField::SetAttributeValue(const PMString& name, const PMString& value)
{
    for (int32 i = 0; i < fAttributes.Length(); ++i) {
        ITBAttribute* attribute = fAttributes.GetAt(static_cast<uint32>(i));
        if (attribute->GetName() == name) {
            attribute->SetValue(value);
            return;
        }
    }
}

void TBComplexField::AddChild(ITBField* child)
{
    if (child) fChildren.Append(child);
}

ITBField* TBComplexField::GetChild(int32 index) const
{
    return index < 0 ? nullptr : fChildren.GetAt(static_cast<uint32>(index));
}

void TBComplexField::ReadWrite_ComplexFieldData(IPMStream* stream)
{
    if (stream->IsReading())
        ReadComplexFieldData(stream, 0);
    else
        WriteComplexFieldData(stream);
}

// Layout: name, child count, each child's own data followed by its complex data, attribute count,
// attributes. ReadComplexFieldData relies on this order.
void TBComplexField::WriteComplexFieldData(IPMStream* stream)
{
    fName.ReadWrite(stream);
    int32 children = fChildren.Length();
    stream->XferInt32(children);
    for (int32 i = 0; i < children; ++i) {
        ITBField* child = fChildren.GetAt(static_cast<uint32>(i));
        child->ReadWrite(stream);
        // A child that is not complex still takes the place of an empty complex child.
        auto* complex = dynamic_cast<TBComplexField*>(child);
        if (complex) {
            complex->WriteComplexFieldData(stream);
        } else {
            // The reader expects complex data after every child, so a plain child gets an empty
            // name and two zero counts; without them the next child would be read from the wrong
            // place.
            TBComplexField empty;
            empty.WriteComplexFieldData(stream);
        }
    }
    int32 attributes = fAttributes.Length();
    stream->XferInt32(attributes);
    for (int32 i = 0; i < attributes; ++i) fAttributes.GetAt(static_cast<uint32>(i))->ReadWrite(stream);
}

void TBComplexField::ReadComplexFieldData(IPMStream* stream, int32 depth)
{
    // The root is read at depth 0 and each level adds one, so nested data cannot recurse without
    // bound. The failure state set here also stops the loops of all the callers above.
    if (depth > kMaxReadDepth) {
        stream->SetStreamState(IPMStream::kStreamStateFailure);
        return;
    }
    fName.ReadWrite(stream);
    int32 children = 0;
    stream->XferInt32(children);
    // The count comes from the stream, so the state is tested before each child: a large count
    // ends at the first failed read.
    for (int32 i = 0; i < children && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        auto* child = new TBComplexField;
        // Appended before it is read, so a child whose reading fails stays in the list.
        fChildren.Append(child);
        child->ReadWrite(stream);
        child->ReadComplexFieldData(stream, depth + 1);
    }
    int32 attributes = 0;
    stream->XferInt32(attributes);
    for (int32 i = 0; i < attributes && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        auto* attribute = new TBAttribute;
        fAttributes.Append(attribute);
        attribute->ReadWrite(stream);
    }
}

void TBComplexField::AddAttributes(ITBXMLNode* node)
{
    if (!node) return;
    for (int32 i = 0; i < fAttributes.Length(); ++i) {
        const ITBAttribute* attribute = fAttributes.GetAt(static_cast<uint32>(i));
        node->SetAttribute(attribute->GetName(), attribute->GetValue());
    }
}

void TBComplexField::AddChildren(ITBXMLNode* node)
{
    if (!node) return;
    for (int32 i = 0; i < fChildren.Length(); ++i) {
        ITBField* child = fChildren.GetAt(static_cast<uint32>(i));
        ITBXMLNode* element = node->NewChild(child->GetName());
        // Without an element the child is left out together with everything below it.
        if (!element) continue;
        element->SetContent(child->GetContent(), PMString::kDontTranslateDuringCall);
        child->AddAttributes(element);
        child->AddChildren(element);
    }
}

// Returns a new[] buffer the caller must delete[], or null with length 0 on failure.
char* TBComplexField::AllocateStructureBufffer(uint64& length)
{
    length = 0;
    Utils<ITBClassFactory> factory;
    ITBXMLNode* root = factory ? factory->NewXMLNode() : nullptr;
    if (!root) return nullptr;
    root->AddRef();
    root->SetName(GetName());
    AddAttributes(root);
    AddChildren(root);

    MemoryStream* target = StreamUtil::CreateMemoryStreamWrite();
    IXMLOutStream* xml = target ? XMLStreamUtils::CreateXMLOutStream(target) : nullptr;
    char* buffer = nullptr;
    if (xml) {
        xml->DocHeader(WideString("1.0"), kFalse);
        root->WriteToStream(xml, kTrue);
        const bool written = xml->Close() == kSuccess;
        xml->Release();
        const std::vector<uint8>& bytes = target->GetBytes();
        if (written && !bytes.empty()) {
            // One byte more for a closing zero that length leaves out: 120 bytes of XML give a
            // buffer of 121 and a length of 120.
            buffer = new char[bytes.size() + 1];
            std::memcpy(buffer, bytes.data(), bytes.size());
            buffer[bytes.size()] = 0;
            length = bytes.size();
        }
    }
    // Released only after the copy, since bytes refers to data held by the stream.
    if (target) target->Release();
    root->Release();
    return buffer;
}

// Returns 1 when xml received text, else 0; without a buffer xml is left as it was.
int32 TBComplexField::CreateStructureAsXML(PMString& xml)
{
    uint64 length = 0;
    char* buffer = AllocateStructureBufffer(length);
    if (!buffer) return 0;
    xml.SetUTF8String(std::string_view(buffer, static_cast<size_t>(length)));
    xml.SetTranslatable(kFalse);
    delete[] buffer;
    return xml.IsEmpty() ? 0 : 1;
}
