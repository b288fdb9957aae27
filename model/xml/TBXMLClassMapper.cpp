#include "TBXMLClassMapper.h"

#include "ITBClassFactory.h"
#include "ITBXMLParser.h"
#include "TBStringUtils.h"
#include "TBTabrovaSettings.h"
#include "TBUntranslatable.h"
#include "TBXMLAttribute.h"
#include "TBXMLNode.h"
#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

namespace {

const PMString kDocumentElementName("tabrova", PMString::kDontTranslateDuringCall);
constexpr int32 kMajorVersion = 17;
constexpr int32 kMinorVersion = 0;
constexpr int32 kStepVersion = 0;
constexpr const char* kBuildText = "20211027(24841)";
constexpr const char* kDumpFileName = ":HighLevelDataProvider.txt";
// Longer dump pieces are cut at a character boundary below this many bytes.
constexpr size_t kDumpPieceBufferSize = 2048;

[[noreturn]] void Throw(const PMString& message)
{
    throw TBXMLClassMapper::RuleViolationException(message);
}

PMString MandatoryNodeMessage(const PMString& name, const char* ending)
{
    return PMString("Mandatory node <") + name + PMString(ending);
}

ITBXMLClassMapper::eMode ModeOf(const ITBXMLClassMapper& mapper)
{
    if (mapper.IsWriting()) return ITBXMLClassMapper::eWrite;
    if (mapper.IsDumping()) return ITBXMLClassMapper::eDump;
    return ITBXMLClassMapper::eRead;
}

// Children are made by the class factory of the running plug-in. A tree used without a
// host (a tool, a test of the tree alone) has no utility boss to ask, and gets the same
// classes directly. Running out of memory is reported as the mapper's own error.
ITBXMLNode* NewNode()
{
    try {
        Utils<ITBClassFactory> factory;
        return factory ? factory->NewXMLNode() : new TBXMLNode;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

ITBXMLClassMapper* NewMapper(ITBXMLNode* node, ITBXMLClassMapper::eMode mode)
{
    try {
        Utils<ITBClassFactory> factory;
        return factory ? factory->NewXMLClassMapper(node, mode) : new TBXMLClassMapper(node, mode);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// One reference for the caller of GetChildNodeMapper and CreateChildNodeMapper.
ITBXMLClassMapper* NewChildMapper(ITBXMLNode* node, ITBXMLClassMapper::eMode mode)
{
    ITBXMLClassMapper* mapper = NewMapper(node, mode);
    if (!mapper) Throw("Can't create child node wrapper");
    mapper->AddRef();
    return mapper;
}

// The cipher cannot tell a wrong key itself; what it gives back can. A value someone typed
// holds no control characters but tab and line ends, while deciphering with another key
// turns characters into C0 and C1 controls and DEL.
bool IsTypedText(const PMString& text)
{
    return std::none_of(text.Units().begin(), text.Units().end(), [](textchar unit) {
        const bool control = unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
        return control && unit != u'\t' && unit != u'\n' && unit != u'\r';
    });
}

std::string CutToBuffer(std::string piece)
{
    if (piece.size() < kDumpPieceBufferSize) return piece;
    size_t end = kDumpPieceBufferSize - 1;
    // Never leave half a UTF-8 sequence at the end.
    while (end > 0 && (static_cast<unsigned char>(piece[end]) & 0xC0) == 0x80) --end;
    piece.resize(end);
    return piece;
}

IDFile DumpFile()
{
    IDFile appFolder;
    if (!FileUtils::GetAppFolder(appFolder)) return IDFile();
    return FileUtils::PMStringToSysFile(FileUtils::SysFileToPMString(appFolder) + PMString(kDumpFileName));
}

// The file is opened and closed for every piece, so a crash loses at most one piece.
void AppendDumpPiece(const std::string& piece)
{
    const IDFile file = DumpFile();
    if (file.IsEmpty()) return;
    IPMStream* stream = StreamUtil::CreateFileStreamWrite(file.GetPath(), true);
    if (!stream) return;
    std::string bytes = CutToBuffer(piece);
    if (!bytes.empty()) stream->XferBytes(bytes.data(), static_cast<int32>(bytes.size()));
    stream->Close();
    stream->Release();
}

void AppendCodePoint(std::u16string& out, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

}  // namespace

const PMString TBXMLClassMapper::fKey(TBTabrovaSettings::GetBuiltInXMLAttributeKey());

TBXMLClassMapper::RuleViolationException::RuleViolationException(const PMString& message)
    : fMessage(Untranslatable(message))
{
}

TBXMLClassMapper::TBXMLClassMapper(ITBXMLNode* node, eMode mode) : fNode(node), fMode(mode)
{
    if (fNode) fName = fNode->GetName();
}

TBXMLClassMapper::TBXMLClassMapper(ITBXMLParser* parser, const PMString& elementName, eMode mode) : fMode(mode)
{
    if (!parser) Throw("No Parser");
    ITBXMLNode* root = parser->GetRootNode();
    if (!root) Throw("No Root Node");

    const bool16 create = mode == eWrite ? kTrue : kFalse;
    ITBXMLNode* document = root->GetUniqueChildNode(kDocumentElementName, create);
    if (!document) Throw(MandatoryNodeMessage(kDocumentElementName, "> is missing."));

    // Written for whoever reads the file later; no reader of ours compares them.
    if (mode == eWrite) {
        document->SetAttribute("major", kMajorVersion);
        document->SetAttribute("minor", kMinorVersion);
        document->SetAttribute("step", kStepVersion);
        document->SetAttribute("build", PMString(kBuildText), PMString::kDontTranslateDuringCall);
    }

    if (elementName.IsEmpty()) {
        fNode = document;
        fName = document->GetName();
        return;
    }
    fNode = document->GetUniqueChildNode(elementName, create);
    if (!fNode) Throw(MandatoryNodeMessage(elementName, "> is missing."));
    fName = elementName;
}

TBXMLClassMapper::TBXMLClassMapper(ITBXMLClassMapper* parent, const PMString& elementName)
{
    if (!parent) Throw("No Parent!!!");
    fMode = ModeOf(*parent);
    ITBXMLNode* parentNode = parent->GetNode();
    if (!parentNode) Throw("No Root Node Found");
    fNode = parentNode->GetUniqueChildNode(elementName, fMode == eWrite ? kTrue : kFalse);
    if (!fNode) Throw(MandatoryNodeMessage(elementName, "> not found"));
    fName = elementName;
}

ITBXMLNode* TBXMLClassMapper::RequireNode(const char* message) const
{
    if (!fNode) Throw(message);
    return fNode;
}

void TBXMLClassMapper::ThrowMissingMandatoryAttributeError(const PMString& name) const
{
    Throw(PMString("Mandatory attribute '") + name + PMString("' not found on <") + fNode->GetName() +
          PMString("> node"));
}

// ---- Attributes

void TBXMLClassMapper::ReadWriteAttribute(const PMString& name, PMString& value, bool16 mandatory, bool16 translatable)
{
    ITBXMLNode* node = RequireNode("No node");
    switch (fMode) {
        case eRead: {
            ITBXMLAttribute* attribute = node->GetAttributeByName(name);
            if (attribute) {
                value = attribute->GetValue();
            } else if (mandatory == kTrue) {
                ThrowMissingMandatoryAttributeError(name);
            }
            value.SetTranslatable(translatable);
            return;
        }
        case eWrite:
            node->SetAttribute(name, value, PMString::kDontTranslateDuringCall);
            return;
        case eDump:
            AppendDumpLine(name, value, mandatory);
            return;
    }
}

void TBXMLClassMapper::ReadWriteAttribute(const PMString& name, WideString& value, bool16 mandatory,
                                          bool16 translatable)
{
    PMString text(value);
    ReadWriteAttribute(name, text, mandatory, translatable);
    value = WideString(text);
}

void TBXMLClassMapper::ReadWriteAttribute(const PMString& name, bool16& value, bool16 mandatory)
{
    ITBXMLNode* node = RequireNode("No node");
    if (fMode != eRead) {
        PMString text(value == kTrue ? "true" : "false", PMString::kDontTranslateDuringCall);
        ReadWriteAttribute(name, text, mandatory, kFalse);
        return;
    }
    ITBXMLAttribute* attribute = node->GetAttributeByName(name);
    if (attribute) {
        value = attribute->GetValueAsBool();
        return;
    }
    if (mandatory == kTrue) ThrowMissingMandatoryAttributeError(name);
}

void TBXMLClassMapper::ReadWriteAttribute(const PMString& name, PMReal& value, bool16 mandatory)
{
    ITBXMLNode* node = RequireNode("No node");
    if (fMode != eRead) {
        PMString text = PMString::AsNumber(value, -1, kFalse, kFalse);
        ReadWriteAttribute(name, text, mandatory, kFalse);
        return;
    }
    ITBXMLAttribute* attribute = node->GetAttributeByName(name);
    if (!attribute && mandatory == kTrue) ThrowMissingMandatoryAttributeError(name);
    // A missing optional real reads as the number of an empty text: 0.
    value = PMReal(attribute ? attribute->GetValue().GetAsDouble() : PMString().GetAsDouble());
}

void TBXMLClassMapper::ReadWriteAttribute(const PMString& name, int32& value, bool16 mandatory)
{
    ITBXMLNode* node = RequireNode("No node");
    if (fMode != eRead) {
        PMString text;
        if (fEnumerations.empty()) {
            text = PMString::AsNumber(value);
        } else {
            for (const auto& [enumValue, enumName] : fEnumerations) {
                if (enumValue != value) continue;
                text = enumName;
                break;
            }
        }
        ReadWriteAttribute(name, text, mandatory, kFalse);
        return;
    }
    ITBXMLAttribute* attribute = node->GetAttributeByName(name);
    if (!attribute) {
        if (mandatory == kTrue) ThrowMissingMandatoryAttributeError(name);
        return;
    }
    if (fEnumerations.empty()) {
        value = attribute->GetValue().GetAsNumber();
        return;
    }
    for (const auto& [enumValue, enumName] : fEnumerations) {
        if (!(enumName == attribute->GetValue())) continue;
        value = enumValue;
        return;
    }
}

void TBXMLClassMapper::ReadWriteAttribute(const PMString& name, uint64& value, bool16 mandatory)
{
    if (fMode != eRead) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
        PMString text(buffer, PMString::kDontTranslateDuringCall);
        ReadWriteAttribute(name, text, mandatory, kFalse);
        return;
    }
    PMString text;
    ReadWriteAttribute(name, text, mandatory, kFalse);
    unsigned long long number = 0;
    if (text.IsEmpty() || std::sscanf(text.GetUTF8String().c_str(), "%llu", &number) != 1) return;
    value = number;
}

bool16 TBXMLClassMapper::DoesAttributeExist(const PMString& name) const
{
    if (fMode != eRead || !fNode) return kFalse;
    return fNode->GetAttributeByName(name) ? kTrue : kFalse;
}

void TBXMLClassMapper::SetAttributeByName(const PMString& name, const PMString& value)
{
    RequireNode("No node")->SetAttribute(name, value, PMString::kDontTranslateDuringCall);
}

void TBXMLClassMapper::AddEnumeration(int32 value, const PMString& name)
{
    fEnumerations.Append(std::make_pair(value, name));
}

PMString TBXMLClassMapper::Normalize(const char* memberName) const
{
    if (!memberName || !*memberName) return PMString();
    PMString name(memberName + 1, PMString::kDontTranslateDuringCall);
    name.ToLower();
    return name;
}

// ---- Encoded and encrypted attributes

void TBXMLClassMapper::ReadWriteAttributeEncoded(const PMString& name, PMString& value, bool16 mandatory)
{
    ITBXMLNode* node = RequireNode("No node");
    if (fMode != eRead) {
        PMString encoded = FileUtils::PMStringToURL(value);
        ReadWriteAttribute(name, encoded, mandatory, kFalse);
        return;
    }
    ITBXMLAttribute* attribute = node->GetAttributeByName(name);
    if (attribute) {
        value = Untranslatable(FileUtils::URLToPMString(PMString(attribute->GetValue().GetPlatformString())));
        return;
    }
    if (mandatory == kTrue) ThrowMissingMandatoryAttributeError(name);
    value = Untranslatable(PMString());
}

void TBXMLClassMapper::ReadWriteAttributeEncoded(const PMString& name, std::string& utf8, bool16 mandatory)
{
    ITBXMLNode* node = RequireNode("No node");
    if (fMode != eRead) {
        PMString encoded;
        TBStringUtils::SetUTF8String(encoded, FileUtils::UTF8ToURL(utf8, "/").c_str());
        ReadWriteAttribute(name, encoded, mandatory, kFalse);
        return;
    }
    ITBXMLAttribute* attribute = node->GetAttributeByName(name);
    if (attribute) {
        utf8 = FileUtils::URLToUTF8(attribute->GetValue().GetUTF8String());
        return;
    }
    if (mandatory == kTrue) ThrowMissingMandatoryAttributeError(name);
    utf8.clear();
}

void TBXMLClassMapper::ReadWriteAttributeEncrypted(const PMString& name, PMString& value, bool16 mandatory)
{
    if (fMode == eRead) {
        PMString stored;
        ReadWriteAttributeEncoded(name, stored, mandatory);
        PMString deciphered = EncryptDecrypt(stored);
        // Another key's output would be saved back as the value: the member keeps its own.
        if (!IsTypedText(deciphered)) {
            Throw(PMString("Attribute '") + name + PMString("' on <") + fNode->GetName() +
                  PMString("> node does not decipher with the current key"));
        }
        value = deciphered;
        return;
    }
    PMString encrypted = EncryptDecrypt(value);
    ReadWriteAttributeEncoded(name, encrypted, mandatory);
}

PMString TBXMLClassMapper::EncryptDecrypt(const PMString& text)
{
    const std::u16string& units = text.Units();
    // Read at every use: a changed key applies at once, and what the old one enciphered is
    // refused on reading (IsTypedText) instead of read as garbage.
    const PMString setting = TBTabrovaSettings::GetXMLAttributeKey();
    const std::u16string& key = setting.Units();
    std::u16string out;
    out.reserve(units.size());
    size_t position = 0;
    for (size_t i = 0; i < units.size(); ++i, ++position) {
        char32_t codePoint = units[i];
        // A surrogate pair is one character; an unpaired surrogate counts as one too.
        if (codePoint >= 0xD800 && codePoint < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        // The key is ASCII, so only the low seven bits change and a character never leaves
        // its block of 128: surrogates stay surrogates, other characters stay characters.
        AppendCodePoint(out, codePoint ^ key[position % key.size()]);
    }
    return Untranslatable(PMString(out));
}

// ---- Content

void TBXMLClassMapper::ReadWriteContent(PMString& content)
{
    ITBXMLNode* node = RequireNode("No node");
    if (fMode == eWrite) {
        node->SetContent(content, PMString::kDontTranslateDuringCall);
        return;
    }
    content = node->GetContent();
}

void TBXMLClassMapper::ReadWriteContent(std::string& utf8)
{
    PMString content;
    TBStringUtils::SetUTF8String(content, utf8.c_str());
    ReadWriteContent(content);
    // Writing must not touch the object: bytes that are not UTF-8 convert to nothing.
    if (fMode != eWrite) utf8 = content.GetUTF8String();
}

void TBXMLClassMapper::ReadWriteContent(WideString& content)
{
    PMString text(content);
    ReadWriteContent(text);
    content = WideString(text);
}

// ---- Child elements and collections

ITBXMLClassMapper* TBXMLClassMapper::GetChildNodeMapper(const PMString& name, bool16 mandatory)
{
    ITBXMLNode* node = RequireNode("No node");
    ITBXMLNode* child = node->GetUniqueChildNode(name, fMode == eWrite ? kTrue : kFalse);
    if (child) return NewChildMapper(child, fMode);
    if (mandatory) Throw(MandatoryNodeMessage(name, "> not found"));
    return nullptr;
}

ITBXMLClassMapper* TBXMLClassMapper::CreateChildNodeMapper(const PMString& name)
{
    ITBXMLNode* node = RequireNode("No node");
    if (fMode != eWrite) Throw("Bad mapper read/write mode");
    ITBXMLNode* child = NewNode();
    if (!child) Throw("Can't create child node");
    child->SetName(name);
    child->SetParent(node);
    return NewChildMapper(child, fMode);
}

void TBXMLClassMapper::ReadCollectionOf(TBRefCountedList<ITBXMLClassMapper>& mappers, const PMString& itemName,
                                        int32 minimum, int32 maximum)
{
    ITBXMLNode* node = RequireNode("Invalid Node");
    if (fMode != eRead) Throw("Invalid read/write mode");
    mappers.EmptyList();

    TBRefCountedList<ITBXMLNode> items;
    node->CollectNodes(itemName, items);
    // The limits are tested before any item mapper exists, so the list stays empty.
    if (items.Length() < minimum) {
        Throw(PMString("Too few <") + itemName + PMString("> nodes.  At least ") + PMString::AsNumber(minimum) +
              PMString(" required"));
    }
    if (items.Length() > maximum) {
        Throw(PMString("Too many <") + itemName + PMString("> nodes defined. A maximum of ") +
              PMString::AsNumber(maximum) + PMString(" is allowed."));
    }
    for (int32 i = 0; i < items.Length(); ++i)
        mappers.Append(new TBXMLClassMapper(items.GetAt(static_cast<uint32>(i)), eRead));
}

void TBXMLClassMapper::ReadCollectionOf(TBRefCountedList<ITBXMLClassMapper>& mappers, const PMString& containerName,
                                        const PMString& itemName, bool16 mandatory, int32 minimum, int32 maximum)
{
    if (fMode != eRead) Throw("Invalid read/write mode");
    mappers.EmptyList();
    ITBXMLNode* node = RequireNode("Invalid Node");
    ITBXMLNode* container = node->GetNthChild(0, containerName);
    if (!container) {
        if (mandatory == kTrue) Throw(MandatoryNodeMessage(containerName, "> not found"));
        return;
    }
    TBXMLClassMapper containerMapper(container, eRead);
    containerMapper.ReadCollectionOf(mappers, itemName, minimum, maximum);
}

namespace {

const PMString kEntryName("entry", PMString::kDontTranslateDuringCall);
const PMString kEntryTextName("name", PMString::kDontTranslateDuringCall);

template <class Text>
void ReadTextList(ITBXMLNode* node, const PMString& name, K2Vector<Text>& values)
{
    values.clear();
    ITBXMLNode* container = node->GetNthChild(0, name);
    if (!container) return;
    for (int32 i = 0; i < container->NoOfChildren(); ++i) {
        ITBXMLNode* entry = container->GetNthChild(i);
        PMString text;
        if (!(entry->GetName() == kEntryName) || !entry->GetAttributeValueByName(kEntryTextName, text)) continue;
        text.SetTranslatable(kFalse);
        values.Append(Text(text));
    }
}

template <class Text>
void WriteTextList(ITBXMLNode* node, const PMString& name, const K2Vector<Text>& values)
{
    ITBXMLNode* container = node->GetUniqueChildNode(name, kTrue);
    for (const Text& value : values) {
        ITBXMLNode* entry = container->NewChild(kEntryName);
        entry->AddAttribute(new TBXMLAttribute(kEntryTextName, PMString(value), PMString::kDontTranslateDuringCall));
    }
}

}  // namespace

void TBXMLClassMapper::ReadWriteStringArray(const PMString& name, K2Vector<PMString>& values)
{
    ITBXMLNode* node = RequireNode("No node");
    if (fMode == eRead) ReadTextList(node, name, values);
    if (fMode == eWrite) WriteTextList(node, name, values);
}

void TBXMLClassMapper::ReadWriteWideStringArray(const PMString& name, K2Vector<WideString>& values)
{
    ITBXMLNode* node = RequireNode("No node");
    if (fMode == eRead) ReadTextList(node, name, values);
    if (fMode == eWrite) WriteTextList(node, name, values);
}

// ---- Dump mode

void TBXMLClassMapper::AppendDumpLine(const PMString& name, const PMString& value, bool16 mandatory) const
{
    std::string line = "Node <" + (fName.IsEmpty() ? std::string("undefined") : fName.GetPlatformString()) +
                       ">, Attribute '" + (name.IsEmpty() ? std::string("unknown") : name.GetPlatformString()) +
                       "', mandatory = '" + (mandatory ? "yes" : "no") + "', default = '" + value.GetPlatformString() +
                       "', ";
    AppendDumpPiece(line);
    if (!fEnumerations.empty()) {
        AppendDumpPiece("type = enumeration, Values = '");
        for (size_t i = 0; i < fEnumerations.size(); ++i) {
            AppendDumpPiece((i > 0 ? "|" : "") + fEnumerations[i].second.GetPlatformString());
        }
    }
    AppendDumpPiece("\n");
}

void TBXMLClassMapper::DeleteDumpLog()
{
    AFile file(DumpFile());
    if (file.HasPath() && file.Exists()) file.Delete();
}
