#include "TBRuleFieldData.h"

#include "ITBRecord.h"
#include "ITBTagUtils.h"
#include "TBError.h"

#include "ITBClassFactory.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBRefCountedPtr.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <stdexcept>

#include <string>
#include <string_view>

namespace {

// The packed form of earlier builds: a version tag, then each part as its UTF-8 byte count,
// ":" and its bytes. Only read now.
constexpr std::string_view kPackedTag = "TBRFD1;";

// Reads "<bytes>:<text>" at `at`; throws when the text is not of that form.
std::string Take(const std::string& in, size_t& at)
{
    const size_t colon = in.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 9) throw TBError(__FILE__, __LINE__);
    size_t length = 0;
    for (size_t i = at; i < colon; ++i) {
        if (in[i] < '0' || in[i] > '9') throw TBError(__FILE__, __LINE__);
        length = length * 10 + static_cast<size_t>(in[i] - '0');
    }
    if (length > in.size() - colon - 1) throw TBError(__FILE__, __LINE__);
    at = colon + 1 + length;
    return in.substr(colon + 1, length);
}

PMString FromUTF8(const std::string& text)
{
    PMString out;
    out.SetUTF8String(text);
    return out;
}

uint64 RevisionOf(const std::string& text)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    try {
        return static_cast<uint64>(std::stoull(text));
    } catch (const std::out_of_range&) {
        return 0;
    }
}

// Paragraph and line separators are what the text model holds for CR and LF.
PMString WithBreaks(const PMString& text)
{
    std::string utf8 = text.GetUTF8String();
    const auto replace = [&](const std::string& from, char to) {
        for (size_t at = utf8.find(from); at != std::string::npos; at = utf8.find(from, at + 1))
            utf8.replace(at, from.size(), 1, to);
    };
    replace("\xE2\x80\xA9", '\r');
    replace("\xE2\x80\xA8", '\n');
    return FromUTF8(utf8);
}

const PMString kFieldDataRoot("tbscript", PMString::kDontTranslateDuringCall);

}  // namespace

PMString TBRuleFieldData::GetAsString() const
{
    PMString out;
    GetAsString(out);
    return out;
}

bool16 TBRuleFieldData::GetAsString(PMString& out) const
{
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    Utils<ITBClassFactory> factory;
    InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
    if (!parser || !factory || !bytes) throw TBError(__FILE__, __LINE__);
    ITBXMLNode* root = parser->ResetRoot();
    ITBXMLNode* element = root ? root->GetUniqueChildNode(kFieldDataRoot, kTrue) : nullptr;
    if (!element) throw TBError(__FILE__, __LINE__);
    {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(element, ITBXMLClassMapper::eWrite),
                                                  kFalse);
        if (!mapper) throw TBError(__FILE__, __LINE__);
        PMString rule(fRuleName);
        WideString command(fCommand);
        uint64 revision = fRevision;
        mapper->ReadWriteAttribute(PMString("rulename"), rule, kFalse, kFalse);
        mapper->ReadWriteAttribute(PMString("command"), command, kFalse, kFalse);
        mapper->ReadWriteAttribute(PMString("revision"), revision, kFalse);
    }
    ITBXMLNode* source = element->GetUniqueChildNode(PMString("sourcedata"), kTrue);
    if (!source) throw TBError(__FILE__, __LINE__);
    source->SetContent(fSourceData);
    if (!fDependentFields.empty()) {
        ITBXMLNode* depends = element->GetUniqueChildNode(PMString("depends"), kTrue);
        if (!depends) throw TBError(__FILE__, __LINE__);
        for (int32 i = 0; i < CountDependencies(); ++i) {
            ITBXMLNode* field = depends->NewChild(PMString("field"));
            if (!field) throw TBError(__FILE__, __LINE__);
            field->SetAttribute(PMString("name"), GetDependencyName(i), PMString::kDontTranslateDuringCall);
            field->SetContent(GetDependencyValue(i));
        }
    }
    if (!parser->WriteToStream(bytes.get(), kTrue)) throw TBError(__FILE__, __LINE__);
    out = FromUTF8(std::string(bytes->GetBytes().begin(), bytes->GetBytes().end()));
    return kTrue;
}

bool16 TBRuleFieldData::SetFromString(const PMString& text)
{
    if (text.IsEmpty()) return kFalse;
    const std::string in = text.GetUTF8String();
    // Read into a copy: a text that cannot be read leaves this one as it was.
    TBRuleFieldData read(*this);
    if (in.compare(0, kPackedTag.size(), kPackedTag) == 0) {
        size_t at = kPackedTag.size();
        read.fRuleName = FromUTF8(Take(in, at));
        read.fCommand = WideString(FromUTF8(Take(in, at)));
        read.fRevision = RevisionOf(Take(in, at));
        read.fSourceData = FromUTF8(Take(in, at));
        const std::string count = Take(in, at);
        if (count.empty() || count.size() > 6 || count.find_first_not_of("0123456789") != std::string::npos)
            throw TBError(__FILE__, __LINE__);
        read.fDependentFields.clear();
        for (int32 i = 0, n = std::stoi(count); i < n; ++i) read.fDependentFields.push_back(FromUTF8(Take(in, at)));
        if (at != in.size()) throw TBError(__FILE__, __LINE__);
        *this = read;
        return kTrue;
    }
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    Utils<ITBClassFactory> factory;
    if (!parser || !factory) throw TBError(__FILE__, __LINE__);
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(in.data()), static_cast<int32>(in.size()))) {
        PMString message;
        parser->GetErrorString(message);
        message.SetTranslatable(kFalse);
        throw TBError(1, message, kTrue);
    }
    ITBXMLNode* root = parser->GetRootNode();
    ITBXMLNode* element = root ? root->GetUniqueChildNode(kFieldDataRoot, kFalse) : nullptr;
    if (!element) throw TBError(__FILE__, __LINE__);
    {
        TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(element, ITBXMLClassMapper::eRead),
                                                  kFalse);
        if (!mapper) throw TBError(__FILE__, __LINE__);
        mapper->ReadWriteAttribute(PMString("rulename"), read.fRuleName, kFalse, kFalse);
        mapper->ReadWriteAttribute(PMString("command"), read.fCommand, kFalse, kFalse);
        mapper->ReadWriteAttribute(PMString("revision"), read.fRevision, kFalse);
    }
    ITBXMLNode* source = element->GetUniqueChildNode(PMString("sourcedata"), kTrue);
    read.fSourceData = source ? WithBreaks(source->GetContent()) : PMString();
    read.fDependentFields.clear();
    if (ITBXMLNode* depends = element->GetUniqueChildNode(PMString("depends"), kFalse)) {
        for (int32 i = 0; i < depends->NoOfChildren(PMString("field")); ++i) {
            ITBXMLNode* field = depends->GetNthChild(i, PMString("field"));
            PMString name;
            if (!field || !field->GetAttributeValueByName(PMString("name"), name)) continue;
            read.AddDependency(name, WithBreaks(field->GetContent()));
        }
    }
    *this = read;
    return kTrue;
}

const PMString* TBRuleFieldData::FindFieldData(const PMString& fieldName) const
{
    for (int32 i = 0; i < CountDependencies(); ++i)
        if (GetDependencyName(i) == fieldName) return &GetDependencyValue(i);
    return nullptr;
}

void TBRuleFieldData::AddDependency(const PMString& fieldName, const PMString& value)
{
    fDependentFields.push_back(fieldName);
    fDependentFields.push_back(value);
}

namespace {

// The dependency value the record gives `field` now; false when it cannot be had.
bool16 RuleFieldCurrentValue(ITBProject* project, ITBRecord* record, ITBField* field, PMString& value)
{
    Utils<ITBTagUtils> tags;
    PMString error;
    return field && tags && tags->GetFieldDependancyString(project, record, field, value, error);
}

}  // namespace

bool16 TBRuleFieldData::ContentMatch(ITBProject* project, ITBRecord* record, ITBField* field) const
{
    PMString value;
    if (!record || !RuleFieldCurrentValue(project, record, field, value) || value != fSourceData) return kFalse;
    for (int32 i = 0; i < CountDependencies(); ++i) {
        ITBField* dependency = record->GetFieldByName(GetDependencyName(i));
        if (!RuleFieldCurrentValue(project, record, dependency, value) || value != GetDependencyValue(i)) return kFalse;
    }
    return kTrue;
}
