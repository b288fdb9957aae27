#include "TBXMLNode.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "TBXMLAttribute.h"
#include "base/IPMStream.h"
#include "base/IXMLOutStream.h"
#include "base/WideString.h"

extern "C" {
#include <b64/cdecode.h>
#include <b64/cencode.h>
}

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Where a text goes decides what must be escaped: inside a quoted attribute value tab,
// line feed and carriage return would be folded into spaces by a reader, and in content
// a carriage return would be folded into a line feed.
enum class TextPlace { kAttributeValue, kContent, kCDATA };

// The UTF-8 bytes of a text, or nothing when it holds an unpaired surrogate.
std::string ToUTF8(const PMString& text)
{
    std::unique_ptr<char[]> utf8(TBStringUtils::ConvertStringToUTF8(text));
    return utf8 ? std::string(utf8.get()) : std::string();
}

// The parser's own limit on element nesting.
constexpr int32 kMaxRecordDepth = 1000;

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// XML 1.0 cannot carry C0 controls other than tab, line feed and carriage return, nor
// U+FFFE and U+FFFF, not even as references: they become U+FFFD so that the document stays
// readable.
bool IsForbiddenControl(unsigned char byte)
{
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

bool IsNonCharacterAt(const std::string& utf8, size_t i)
{
    return i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i]) == 0xEF &&
           static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
           (static_cast<unsigned char>(utf8[i + 2]) == 0xBE || static_cast<unsigned char>(utf8[i + 2]) == 0xBF);
}

std::string_view EscapeFor(char c, TextPlace place)
{
    if (place == TextPlace::kCDATA) return {};
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '\r':
            return "&#13;";
        default:
            break;
    }
    if (place != TextPlace::kAttributeValue) return {};
    switch (c) {
        case '"':
            return "&quot;";
        case '\t':
            return "&#9;";
        case '\n':
            return "&#10;";
        default:
            return {};
    }
}

// Only what XML itself needs is escaped; every other character goes out as its UTF-8
// bytes, so the plug-in's own parser (which knows no HTML entity names) reads it back.
std::string EscapeXML(const std::string& utf8, TextPlace place)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (IsForbiddenControl(static_cast<unsigned char>(c))) {
            out += kReplacementCharacter;
            continue;
        }
        if (IsNonCharacterAt(utf8, i)) {
            out += kReplacementCharacter;
            i += 2;
            continue;
        }
        const std::string_view escaped = EscapeFor(c, place);
        if (escaped.empty()) {
            out += c;
        } else {
            out += escaped;
        }
    }
    return out;
}

// A CDATA section ends at the first "]]>", so content holding one is split over two
// sections between "]]" and ">". A reader folds a carriage return inside a section into a
// line feed, so each one goes between two sections as a character reference.
std::string CDATASections(const std::string& utf8)
{
    const std::string body = EscapeXML(utf8, TextPlace::kCDATA);
    std::string out = "<![CDATA[";
    size_t start = 0;
    for (size_t end = body.find("]]>"); end != std::string::npos; end = body.find("]]>", start)) {
        out.append(body, start, end + 2 - start);
        out += "]]><![CDATA[";
        start = end + 2;
    }
    out.append(body, start, std::string::npos);
    out += "]]>";
    std::string kept;
    kept.reserve(out.size());
    for (const char c : out) {
        if (c == '\r') {
            kept += "]]>&#13;<![CDATA[";
        } else {
            kept += c;
        }
    }
    return kept;
}

void WriteBytes(IPMStream* stream, const std::string& bytes)
{
    if (bytes.empty()) return;
    stream->XferBytes(const_cast<char*>(bytes.data()), static_cast<int32>(bytes.size()));
}

void SetText(PMString& target, const PMString& text, PMString::TranslateFlag translate)
{
    target = text;
    if (translate != PMString::kTranslateDuringCall) {
        target.SetTranslatable(kFalse);
        return;
    }
    target.SetTranslatable(kTrue);
    target.Translate();
}

}  // namespace

TBXMLNode::TBXMLNode(const PMString& name) : fName(name) {}

ITBXMLNode* TBXMLNode::NewChild(const PMString& name)
{
    auto* child = new TBXMLNode(name);
    child->SetParent(this);
    return child;
}

void TBXMLNode::AddChild(ITBXMLNode* child)
{
    fChildren.Append(child);
}

ITBXMLNode* TBXMLNode::GetUniqueChildNode(const PMString& name, bool16 create)
{
    ITBXMLNode* child = GetNthChild(0, name);
    if (child || create != kTrue) return child;
    return NewChild(name);
}

ITBXMLNode* TBXMLNode::GetNthChild(int32 index) const
{
    if (index < 0) return nullptr;
    return fChildren.GetAt(static_cast<uint32>(index));
}

void TBXMLNode::RemoveChild(int32 index)
{
    if (index < 0) return;
    fChildren.Remove(static_cast<uint32>(index));
}

int32 TBXMLNode::NoOfChildren(const PMString& name) const
{
    int32 count = 0;
    for (int32 i = 0; i < fChildren.Length(); ++i) {
        if (fChildren.GetAt(static_cast<uint32>(i))->GetName() == name) ++count;
    }
    return count;
}

ITBXMLNode* TBXMLNode::GetNthChild(int32 n, const PMString& name) const
{
    int32 seen = 0;
    for (int32 i = 0; i < fChildren.Length(); ++i) {
        ITBXMLNode* child = fChildren.GetAt(static_cast<uint32>(i));
        if (!name.IsEmpty() && !(child->GetName() == name)) continue;
        if (seen == n) return child;
        ++seen;
    }
    return nullptr;
}

int32 TBXMLNode::CollectNodes(const PMString& name, TBRefCountedList<ITBXMLNode>& nodes) const
{
    nodes.EmptyList();
    const int32 count = fChildren.Length();
    for (int32 i = 0; i < count; ++i) {
        ITBXMLNode* child = fChildren.GetAt(static_cast<uint32>(i));
        if (child->GetName() == name) nodes.Append(child);
    }
    return count;
}

void TBXMLNode::SetAttribute(const PMString& name, int32 value)
{
    SetAttribute(name, PMString::AsNumber(value), PMString::kDontTranslateDuringCall);
}

void TBXMLNode::SetAttribute(const PMString& name, const PMString& value, PMString::TranslateFlag translate)
{
    if (ITBXMLAttribute* attribute = GetAttributeByName(name)) {
        attribute->SetValue(value, translate);
        return;
    }
    fAttributes.Append(new TBXMLAttribute(name, value, translate));
}

void TBXMLNode::AddAttribute(ITBXMLAttribute* attribute)
{
    fAttributes.Append(attribute);
}

ITBXMLAttribute* TBXMLNode::GetNthAttribute(int32 index) const
{
    if (index < 0) return nullptr;
    return fAttributes.GetAt(static_cast<uint32>(index));
}

ITBXMLAttribute* TBXMLNode::GetAttributeByName(const PMString& name) const
{
    for (int32 i = 0; i < fAttributes.Length(); ++i) {
        ITBXMLAttribute* attribute = fAttributes.GetAt(static_cast<uint32>(i));
        if (attribute->GetName() == name) return attribute;
    }
    return nullptr;
}

bool16 TBXMLNode::GetAttributeValueByName(const PMString& name, PMString& value) const
{
    ITBXMLAttribute* attribute = GetAttributeByName(name);
    if (!attribute) return kFalse;
    value = attribute->GetValue();
    return kTrue;
}

void TBXMLNode::SetParent(ITBXMLNode* parent)
{
    fParent = parent;
    if (parent) parent->AddChild(this);
}

int32 TBXMLNode::ConvertToAttributes(ITBFieldDefinitionList* definitions, ITBRecord* record)
{
    if (!definitions || !record) return 0;
    int32 appended = 0;
    const int32 count = definitions->Length();
    for (int32 i = 0; i < count; ++i) {
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        // Records index their fields with 16 bits; past that no record has a field.
        const ITBField* field = i <= INT16_MAX ? record->GetFieldByIndex(static_cast<int16>(i)) : nullptr;
        if (!definition || !field) continue;
        fAttributes.Append(
            new TBXMLAttribute(definition->GetName(), field->GetContent(), PMString::kDontTranslateDuringCall));
        ++appended;
    }
    return appended;
}

void TBXMLNode::Trace(PMString& text, int32 depth) const
{
    const PMString indent(std::u16string(static_cast<size_t>(depth > 0 ? depth : 0) * 4, u' '));
    text += indent;
    text += "<";
    text += fName;
    for (int32 i = 0; i < fAttributes.Length(); ++i) {
        ITBXMLAttribute* attribute = fAttributes.GetAt(static_cast<uint32>(i));
        text += " ";
        text += attribute->GetName();
        text += " = '";
        text += attribute->GetValue();
        text += "'";
    }
    if (fChildren.Length() > 0) {
        text += ">\r";
        for (int32 i = 0; i < fChildren.Length(); ++i) fChildren.GetAt(static_cast<uint32>(i))->Trace(text, depth + 1);
        text += indent;
        text += "</";
        text += fName;
        text += ">\r";
        return;
    }
    if (fContent.IsEmpty()) {
        text += "/>\r";
        return;
    }
    text += ">";
    text += fContent;
    text += "</";
    text += fName;
    text += ">\r";
}

void TBXMLNode::ReadWrite(IPMStream* stream)
{
    ReadWriteRecord(stream, 0);
}

void TBXMLNode::ReadWriteRecord(IPMStream* stream, int32 depth)
{
    int16 version = 1;
    stream->XferInt16(version);
    fName.ReadWrite(stream);
    if (stream->IsReading()) fName.SetTranslatable(kFalse);

    // Counts come first, then one record each; read records are appended to what the
    // node already holds.
    int32 attributeCount = stream->IsWriting() ? fAttributes.Length() : 0;
    stream->XferInt32(attributeCount);
    for (int32 i = 0; i < attributeCount; ++i) {
        if (stream->IsWriting()) {
            fAttributes.GetAt(static_cast<uint32>(i))->ReadWrite(stream);
            continue;
        }
        // A damaged count must not make thousands of empty attributes.
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) return;
        auto* attribute = new TBXMLAttribute;
        AddAttribute(attribute);
        attribute->ReadWrite(stream);
    }

    int32 childCount = stream->IsWriting() ? fChildren.Length() : 0;
    stream->XferInt32(childCount);
    for (int32 i = 0; i < childCount; ++i) {
        if (stream->IsWriting()) {
            fChildren.GetAt(static_cast<uint32>(i))->ReadWrite(stream);
            continue;
        }
        if (stream->GetStreamState() != IPMStream::kStreamStateGood) return;
        // Reading, and later destroying, a tree recurses once per level: a damaged record
        // nesting deeper than any document the parser accepts fails the stream instead of
        // overflowing the stack.
        if (depth >= kMaxRecordDepth) {
            stream->SetStreamState(IPMStream::kStreamStateFailure);
            return;
        }
        auto* child = new TBXMLNode;
        child->SetParent(this);
        child->ReadWriteRecord(stream, depth + 1);
    }
}

void TBXMLNode::WriteToStream(IXMLOutStream* stream, bool16 writeContent) const
{
    // The stream owns layout and escaping; the flags are (line end after, escape, inline).
    stream->Write(WideString(PMString("<") + fName), kFalse, kFalse, kFalse);
    for (int32 i = 0; i < fAttributes.Length(); ++i) {
        ITBXMLAttribute* attribute = fAttributes.GetAt(static_cast<uint32>(i));
        stream->Write(WideString(" "), kFalse, kTrue, kTrue);
        stream->WriteAttributeName(WideString(attribute->GetName()), kFalse);
        stream->Write(WideString(" = "), kFalse, kTrue, kTrue);
        stream->WriteAttributeValue(WideString(attribute->GetValue()), kFalse);
    }

    const WideString endTag(PMString("</") + fName + PMString(">"));
    if (writeContent && !fContent.IsEmpty()) {
        stream->Write(WideString(">"), kFalse, kFalse, kFalse);
        if (fIsCDATA) {
            stream->Write(WideString("<![CDATA["), kFalse, kFalse, kFalse);
            stream->Write(WideString(fContent), kFalse, kFalse, kFalse);
            stream->Write(WideString("]]>"), kFalse, kFalse, kFalse);
        } else {
            stream->Write(WideString(fContent), kFalse, kTrue, kTrue);
        }
        stream->IndentLevel(kTrue);
        for (int32 i = 0; i < fChildren.Length(); ++i)
            fChildren.GetAt(static_cast<uint32>(i))->WriteToStream(stream, writeContent);
        stream->IndentLevel(kFalse);
        stream->Write(endTag, kTrue, kFalse, kFalse);
        return;
    }
    if (fChildren.Length() > 0) {
        stream->Write(WideString(">"), kTrue, kFalse, kFalse);
        stream->IndentLevel(kTrue);
        for (int32 i = 0; i < fChildren.Length(); ++i)
            fChildren.GetAt(static_cast<uint32>(i))->WriteToStream(stream, writeContent);
        stream->IndentLevel(kFalse);
        stream->Write(endTag, kTrue, kFalse, kFalse);
        return;
    }
    stream->Write(WideString("/>"), kTrue, kFalse, kFalse);
}

void TBXMLNode::WriteToStream(IPMStream* stream, bool16 writeContent) const
{
    const std::string name = ToUTF8(fName);
    std::string head = "<" + name;
    for (int32 i = 0; i < fAttributes.Length(); ++i) {
        ITBXMLAttribute* attribute = fAttributes.GetAt(static_cast<uint32>(i));
        head += " " + ToUTF8(attribute->GetName()) + "=\"" +
                EscapeXML(ToUTF8(attribute->GetValue()), TextPlace::kAttributeValue) + "\"";
    }
    const std::string endTag = "</" + name + ">\n";

    if (fChildren.Length() > 0) {
        WriteBytes(stream, head + ">\n");
        for (int32 i = 0; i < fChildren.Length(); ++i)
            fChildren.GetAt(static_cast<uint32>(i))->WriteToStream(stream, writeContent);
        WriteBytes(stream, endTag);
        return;
    }
    if (writeContent && !fContent.IsEmpty()) {
        const std::string content = ToUTF8(fContent);
        WriteBytes(stream,
                   head + ">" + (fIsCDATA ? CDATASections(content) : EscapeXML(content, TextPlace::kContent)) + endTag);
        return;
    }
    WriteBytes(stream, head + "/>\n");
}

void TBXMLNode::SetCDATAContent(const PMString& content)
{
    fIsCDATA = true;
    fContent = Untranslatable(content);
}

void TBXMLNode::EncodeBase64Content(const uchar* bytes, int32 length)
{
    // The encoder puts a line feed after every 72 characters and one at the end.
    const size_t encoded = 4 * ((static_cast<size_t>(length > 0 ? length : 0) + 2) / 3);
    std::string text(encoded + encoded / 72 + 5, '\0');
    base64_encodestate state;
    base64_init_encodestate(&state);
    int count = base64_encode_block(reinterpret_cast<const char*>(bytes), length > 0 ? length : 0, text.data(), &state);
    count += base64_encode_blockend(text.data() + count, &state);
    text.resize(static_cast<size_t>(count));
    SetCDATAContent(PMString(text));
}

int32 TBXMLNode::DecodeBase64Content(uchar** bytes) const
{
    const std::string text = fContent.GetPlatformString();
    // The decoder stores a partial byte one position ahead before it knows whether the
    // byte completes, so three spare bytes keep truncated input inside the buffer.
    auto* buffer = static_cast<char*>(std::malloc(text.size() * 3 / 4 + 3));
    base64_decodestate state;
    base64_init_decodestate(&state);
    const int count = base64_decode_block(text.data(), static_cast<int>(text.size()), buffer, &state);
    *bytes = reinterpret_cast<uchar*>(buffer);
    return count;
}

void TBXMLNode::SetContent(const PMString& content, PMString::TranslateFlag translate)
{
    SetText(fContent, content, translate);
}

void TBXMLNode::AddContent(const PMString& text, PMString::TranslateFlag translate)
{
    PMString piece;
    SetText(piece, text, translate);
    fContent += piece;
    fContent.SetTranslatable(kFalse);
}
