#include "TBRuleData.h"

#include "ITBXMLClassMapper.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <string>

REGISTER_PERSISTENT_IMPLEMENTATION(TBRuleData, kTBRuleDataImpl)

namespace {

constexpr int16 kRuleDataVersion = 1;

uint64& RevisionSlot()
{
    static uint64 revision = 0;
    return revision;
}

// What the stream still holds after its position; -1 when it cannot tell.
int64 Remaining(IPMStream* stream)
{
    const int64 here = stream->GetPosition();
    const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(here, IPMStream::kSeekFromStart);
    return here < 0 || end < here ? -1 : end - here;
}

// A length read from a file is only believed when the bytes it names are there: a damaged
// or foreign file must not make a huge allocation.
bool16 XferLength(IPMStream* stream, int32& length, int32 unitSize)
{
    stream->XferInt32(length);
    if (!stream->IsReading()) return kTrue;
    if (stream->GetStreamState() != IPMStream::kStreamStateGood || length < 0 ||
        static_cast<int64>(length) * unitSize > Remaining(stream)) {
        stream->SetStreamState(IPMStream::kStreamStateFailure);
        length = 0;
        return kFalse;
    }
    return kTrue;
}

void XferText(IPMStream* stream, WideString& text)
{
    int32 length = text.Length();
    if (!XferLength(stream, length, 2)) return;
    if (stream->IsReading()) text.Units().assign(static_cast<size_t>(length), u'\0');
    for (int32 i = 0; i < length; ++i) {
        auto unit = static_cast<int16>(text.Units()[static_cast<size_t>(i)]);
        stream->XferInt16(unit);
        text.Units()[static_cast<size_t>(i)] = static_cast<char16_t>(unit);
    }
}

void XferBytes(IPMStream* stream, std::string& bytes)
{
    int32 length = static_cast<int32>(bytes.size());
    if (!XferLength(stream, length, 1)) return;
    if (stream->IsReading()) bytes.assign(static_cast<size_t>(length), '\0');
    if (length > 0) stream->XferBytes(bytes.data(), length);
}

void XferEnum(IPMStream* stream, int32& value) { stream->XferInt32(value); }

// Scripts are element content, so that their lines stay readable in the file.
void ReadWriteScript(ITBXMLClassMapper* mapper, const char* element, WideString& script)
{
    if (mapper->IsWriting() && script.empty()) return;
    TBRefCountedPtr<ITBXMLClassMapper> child(mapper->IsWriting() ? mapper->CreateChildNodeMapper(PMString(element))
                                                                 : mapper->GetChildNodeMapper(PMString(element), kFalse),
                                             kFalse);
    if (child) child->ReadWriteContent(script);
}

}  // namespace

template <class T>
void TBRuleData::Change(T& member, const T& value)
{
    if (member == value) return;
    PreDirty();
    member = value;
}

void TBRuleData::SetName(const WideString& name) { Change(fName, name); }

uint64 TBRuleData::Revision() { return RevisionSlot(); }

void TBRuleData::PreDirty() const
{
    ++RevisionSlot();
    CPMUnknown<ITBRuleData>::PreDirty();
}

void TBRuleData::SetTimeStamp(uint64 stamp) { Change(fTimeStamp, stamp); }
void TBRuleData::SetType(eRuleType type) { Change(fType, type); }
void TBRuleData::SetUsage(eUsage usage) { Change(fUsage, usage); }
void TBRuleData::SetGroupUsageName(const WideString& name) { Change(fGroupUsageName, name); }
void TBRuleData::SetDefaultRule(bool16 isDefault) { Change(fDefault, isDefault ? kTrue : kFalse); }
void TBRuleData::SetFunction(const WideString& script) { Change(fFunction, script); }
void TBRuleData::SetRegenerationKeyGenerationScript(const WideString& script) { Change(fKeyScript, script); }
void TBRuleData::SetRegenerateFlags(int32 flags) { Change(fRegenerateFlags, flags); }
void TBRuleData::SetSnippet(const std::string& bytes) { Change(fSnippet, bytes); }

void TBRuleData::AddFilter(const WideString& field, ITBDSVFilter::eOperand operand, const WideString& value)
{
    PreDirty();
    auto filter = std::make_shared<TBFormattingRulesFilter>();
    filter->SetField(field);
    filter->SetOperand(operand);
    filter->SetValue(value);
    fFilters.push_back(filter);
}

const ITBFormattingRulesFilter* TBRuleData::GetNthFilter(int32 n) const
{
    return n < 0 || n >= GetFilterCount() ? nullptr : fFilters[static_cast<size_t>(n)].get();
}

void TBRuleData::RemoveAllFilters()
{
    if (fFilters.empty()) return;
    PreDirty();
    fFilters.clear();
}

int32 TBRuleData::FilterCriteriaMatchCount(ITBProductGroupWrapper* wrapper) const
{
    for (const auto& filter : fFilters)
        if (!filter->CanApply(wrapper)) return 0;
    return GetFilterCount();
}

void TBRuleData::TimeStampAsNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    auto stamp = static_cast<uint64>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    // Two changes within one clock tick must still tell apart: placed rules compare stamps.
    if (stamp <= fTimeStamp) stamp = fTimeStamp + 1;
    SetTimeStamp(stamp);
}

void TBRuleData::Copy(const ITBRuleData* other)
{
    if (!other) return;
    PreDirty();
    fName = other->GetName();
    fType = other->GetType();
    fUsage = other->GetUsage();
    fGroupUsageName = other->GetGroupUsageName();
    fDefault = other->IsDefaultRule();
    fFunction = other->GetFunction();
    fKeyScript = other->GetRegenerationKeyGenerationScript();
    fRegenerateFlags = other->GetRegenerateFlags();
    fSnippet = other->GetSnippet();
    fTimeStamp = other->GetTimeStamp();
    fFilters.clear();
    for (int32 i = 0; i < other->GetFilterCount(); ++i)
        fFilters.push_back(std::make_shared<TBFormattingRulesFilter>(*other->GetNthFilter(i)));
}

void TBRuleData::Reset(bool16 keepName)
{
    PreDirty();
    const WideString name = fName;
    fName = keepName ? name : WideString();
    fType = eSnippet;
    fUsage = eUsageUnknown;
    fGroupUsageName = WideString();
    fDefault = kFalse;
    fFunction = WideString();
    fKeyScript = WideString();
    fRegenerateFlags = kDefaultRegenerateFlags;
    fSnippet.clear();
    fTimeStamp = 0;
    fFilters.clear();
}

bool16 TBRuleData::IsInDataBase() const { return ::GetDataBase(this) ? kTrue : kFalse; }

void TBRuleData::ReadWriteToStream(IPMStream* stream)
{
    if (!stream) return;
    if (stream->IsReading()) Reset(kFalse);
    ReadWrite(stream, kTBRuleDataImpl);
    if (stream->IsReading() && stream->GetStreamState() == IPMStream::kStreamStateFailure) Reset(kFalse);
}

void TBRuleData::ReadWrite(IPMStream* stream, ImplementationID)
{
    if (stream->IsReading()) PreDirty();
    int16 version = kRuleDataVersion;
    stream->XferInt16(version);
    XferText(stream, fName);
    int32 type = fType, usage = fUsage;
    XferEnum(stream, type);
    XferEnum(stream, usage);
    fType = static_cast<eRuleType>(type);
    fUsage = static_cast<eUsage>(usage);
    XferText(stream, fGroupUsageName);
    stream->XferBool(fDefault);
    XferText(stream, fFunction);
    XferText(stream, fKeyScript);
    stream->XferInt32(fRegenerateFlags);
    auto stamp = static_cast<int64>(fTimeStamp);
    stream->XferInt64(stamp);
    fTimeStamp = static_cast<uint64>(stamp);
    XferBytes(stream, fSnippet);
    // A filter takes at least 14 bytes, so a count beyond what is left is a damaged stream.
    int32 filters = GetFilterCount();
    if (!XferLength(stream, filters, 14)) return;
    if (stream->IsReading()) {
        fFilters.clear();
        for (int32 i = 0; i < filters; ++i) fFilters.push_back(std::make_shared<TBFormattingRulesFilter>());
    }
    for (const auto& filter : fFilters) filter->ReadWrite(stream);
}

void TBRuleData::ReadWriteFilters(ITBXMLClassMapper* mapper)
{
    if (mapper->IsWriting()) {
        if (fFilters.empty()) return;
        TBRefCountedPtr<ITBXMLClassMapper> list(mapper->CreateChildNodeMapper(PMString("filters")), kFalse);
        for (const auto& filter : fFilters) {
            TBRefCountedPtr<ITBXMLClassMapper> element(list->CreateChildNodeMapper(PMString("filter")), kFalse);
            filter->ReadWriteXML(element.get());
        }
        return;
    }
    fFilters.clear();
    TBRefCountedList<ITBXMLClassMapper> elements;
    mapper->ReadCollectionOf(elements, PMString("filters"), PMString("filter"), kFalse, 0, 0x7fffffff);
    for (int32 i = 0; i < elements.Length(); ++i) {
        auto filter = std::make_shared<TBFormattingRulesFilter>();
        filter->ReadWriteXML(elements.GetAt(static_cast<uint32>(i)));
        fFilters.push_back(filter);
    }
}

ErrorCode TBRuleData::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return kFailure;
    if (mapper->IsReading()) PreDirty();
    mapper->ReadWriteAttribute(PMString("name"), fName, kFalse);
    int32 type = fType, usage = fUsage;
    mapper->ClearEnumerations();
    mapper->AddEnumeration(eSnippet, PMString("Snippet"));
    mapper->AddEnumeration(eDidizEdoruri, PMString("DidizEdoruri"));
    mapper->AddEnumeration(eFunction, PMString("Function"));
    mapper->AddEnumeration(eSnippetJavascript, PMString("SnippetJavascript"));
    mapper->ReadWriteAttribute(PMString("type"), type, kFalse);
    mapper->ClearEnumerations();
    mapper->AddEnumeration(eUsageUnknown, PMString("Unknown"));
    mapper->AddEnumeration(eOncePerRecord, PMString("Once Per Record"));
    mapper->AddEnumeration(eOncePerGroup, PMString("Once Per Group"));
    mapper->ReadWriteAttribute(PMString("usage"), usage, kFalse);
    mapper->ClearEnumerations();
    fType = static_cast<eRuleType>(type);
    fUsage = static_cast<eUsage>(usage);
    mapper->ReadWriteAttribute(PMString("groupusagename"), fGroupUsageName, kFalse);
    mapper->ReadWriteAttribute(PMString("default"), fDefault, kFalse);
    mapper->ReadWriteAttribute(PMString("updateflags"), fRegenerateFlags, kFalse);
    mapper->ReadWriteAttribute(PMString("timestamp"), fTimeStamp, kFalse);
    mapper->ReadWriteAttributeEncoded(PMString("snippet"), fSnippet, kFalse);
    ReadWriteFilters(mapper);
    ReadWriteScript(mapper, "Function", fFunction);
    ReadWriteScript(mapper, "UpdateKeyScript", fKeyScript);
    return kSuccess;
}

ErrorCode TBRuleData::Export(const IDFile& folder) const
{
    namespace fs = std::filesystem;
    const std::string name = fName.GetUTF8String();
    // The name is the user's: it must not lead the file out of the chosen folder.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\:\0", 4)) != std::string::npos)
        return kFailure;
    const fs::path target = folder.GetPath() / (name + ".idms");
    fs::path partial = target;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return kFailure;
        out.write(fSnippet.data(), static_cast<std::streamsize>(fSnippet.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            return kFailure;
        }
    }
    std::error_code failed;
    fs::rename(partial, target, failed);
    if (!failed) return kSuccess;
    fs::remove(partial, failed);
    return kFailure;
}
