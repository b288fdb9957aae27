/*
 * Holds one formatting rule and moves it to and from a versioned binary stream and an XML element.
 * The stream path chooses the lowest version that fits the content when writing, and empties the
 * rule when a read fails. The XML path reads into a scratch rule and copies it over only after its
 * items were read, so a bad element does no harm to the existing rule. Editing methods call
 * PreDirty before they touch a member, which also advances a revision counter shared by all rules.
 */
#include "TBRuleData.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"
#include "TBXMLClassMapper.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <chrono>
#include <cstdlib>
#include <string>

REGISTER_PERSISTENT_IMPLEMENTATION(TBRuleData, kTBRuleDataImpl)

namespace {

// Versions: 1 is the first stored layout; 2 adds the preview; 3 the size; 4 the script of a
// snippet rule; 5 the update flags and the key script; 6 the update and metadata scripts
// and the metadata.
constexpr int16 kFirstVersion = 1;
// The lowest version written. Versions 1 and 2 are still read, but saving such a rule again stores
// it as 3 or higher.
constexpr int16 kBaseVersion = 3;
constexpr int16 kLastVersion = 6;

// Returned by ReadWriteXML in place of the mapper's rule violation exception, one code for each
// direction.
constexpr ErrorCode kReadingXMLError = 0x53528;
constexpr ErrorCode kWritingXMLError = 0x5359A;

// One counter for all rule objects, created at the first call. It tells that some rule changed,
// not which one.
uint64& RevisionSlot()
{
    static uint64 revision = 0;
    return revision;
}

// What the stream still holds after its position; -1 when it cannot tell.
int64 Remaining(IPMStream* stream)
{
    const int64 here = stream->GetPosition();
    // Finds the end by seeking there and then goes back, so the caller's position is unchanged. At
    // position 40 of 100 the result is 60.
    const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(here, IPMStream::kSeekFromStart);
    return here < 0 || end < here ? -1 : end - here;
}

// A length read is only believed when the bytes it names are there: a damaged or foreign
// stream must not make a huge allocation.
bool XferLength(IPMStream* stream, int32& length, int32 unitSize)
{
    stream->XferInt32(length);
    if (!stream->IsReading()) return true;
    // The product is taken in 64 bits, as a large length times 2 would overflow an int32. With 60
    // bytes left, a length of 50 two-byte units needs 100 and is refused. When the remainder is
    // unknown (-1), even length 0 is refused.
    if (stream->GetStreamState() != IPMStream::kStreamStateGood || length < 0 ||
        static_cast<int64>(length) * unitSize > Remaining(stream)) {
        stream->SetStreamState(IPMStream::kStreamStateFailure);
        length = 0;
        return false;
    }
    return true;
}

// The host's wide-string form (int32 length, then the UTF-16 units), with a checked length.
bool XferText(IPMStream* stream, WideString& text)
{
    int32 length = text.Length();
    if (!XferLength(stream, length, 2)) return false;
    // The text gets its full size before the loop, which then serves both directions: each unit is
    // transferred in place.
    if (stream->IsReading()) text.Units().assign(static_cast<size_t>(length), u'\0');
    for (int32 i = 0; i < length; ++i) {
        // The casts keep the 16 bits: the unit 0xFFFD travels as -3 and comes back as 0xFFFD.
        auto unit = static_cast<int16>(text.Units()[static_cast<size_t>(i)]);
        stream->XferInt16(unit);
        text.Units()[static_cast<size_t>(i)] = static_cast<char16_t>(unit);
    }
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

// Stores an int32 length and then the raw bytes, with no terminator, so zero bytes inside a
// snippet survive.
bool XferBytes(IPMStream* stream, std::string& bytes)
{
    int32 length = static_cast<int32>(bytes.size());
    if (!XferLength(stream, length, 1)) return false;
    if (stream->IsReading()) bytes.assign(static_cast<size_t>(length), '\0');
    if (length > 0) stream->XferBytes(bytes.data(), length);
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

bool XferFilters(IPMStream* stream, ITBRuleData::FilterList& filters)
{
    // A filter takes at least 14 bytes, so a count beyond what is left is a damaged stream.
    int32 count = static_cast<int32>(filters.size());
    if (!XferLength(stream, count, 14)) return false;
    if (stream->IsReading()) {
        filters.clear();
        // Empty filters are made first, so that the loop below can fill them on reading just as it
        // stores them on writing.
        for (int32 i = 0; i < count; ++i) filters.push_back(std::make_shared<TBFormattingRulesFilter>());
    }
    for (const auto& filter : filters) filter->ReadWrite(stream);
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

// Turns Unicode line and paragraph separators into carriage returns, one unit for one, so the
// length stays the same.
void NormaliseBreaks(WideString& text)
{
    for (char16_t& unit : text.Units())
        if (unit == u'\u2029' || unit == u'\u2028') unit = u'\r';
}

// A rule of a type the system does not know is damage: kept, it would save as another type.
bool IsKnownType(int32 type)
{
    // A range test over the enumeration: a type added outside these two ends would be refused on
    // reading until the bounds follow.
    return type >= ITBRuleData::eSnippet && type <= ITBRuleData::eSnippetJavascript;
}

}  // namespace

uint64 TBRuleData::Revision() { return RevisionSlot(); }

// Must run before a member changes. The revision moves on as well, so whoever keeps data read from
// rules can see that it may be stale.
void TBRuleData::PreDirty() const
{
    ++RevisionSlot();
    CPMUnknown<ITBRuleData>::PreDirty();
}

// False for a rule object that lives outside any database, such as a scratch rule.
bool16 TBRuleData::HasDataBase() const
{
    return ::GetDataBase(this) ? kTrue : kFalse;
}

// Clearing a string keeps its buffer, so shrink_to_fit asks for the memory back; snippets and
// previews can be large. Nothing is marked dirty here.
void TBRuleData::DeleteMemberData()
{
    fSnippet.clear();
    fSnippet.shrink_to_fit();
    fPreview.clear();
    fPreview.shrink_to_fit();
}

// Does not mark the rule dirty; callers do that first where it is needed. The time stamp, size,
// update script and metadata keep their values.
void TBRuleData::ResetMembers(bool16 clearName)
{
    fType = eSnippet;
    fUsage = eOncePerRecord;
    fRegenerateFlags = kDefaultRegenerateFlags;
    fGroupUsageName = WideString();
    fKeyScript = WideString();
    fFunction = WideString();
    fMetadataScript = WideString();
    if (clearName) fName = WideString();
    DeleteMemberData();
    fFilters.clear();
}

void TBRuleData::Reset(bool16 clearName)
{
    PreDirty();
    ResetMembers(clearName);
}

// The source must be another object, because the members are emptied before they are read from it.
// A null source changes nothing.
void TBRuleData::Copy(const ITBRuleData* source)
{
    if (!source) return;
    PreDirty();
    ResetMembers(kFalse);
    fType = source->GetType();
    fUsage = source->GetUsage();
    fName = source->GetName();
    fGroupUsageName = source->GetGroupUsageName();
    // The copy takes the source's stamp instead of a new one, so comparing stamps finds the two
    // rules equal.
    fTimeStamp = source->GetTimeStamp();
    if (const auto* own = dynamic_cast<const TBRuleData*>(source)) {
        fSnippet = own->fSnippet;
        fPreview = own->fPreview;
    } else {
        InterfacePtr<IPMStream> snippet(source->QuerySnippetStream());
        InterfacePtr<IPMStream> preview(source->QueryPreview());
        for (auto [stream, bytes] : {std::pair{snippet.get(), &fSnippet}, std::pair{preview.get(), &fPreview}}) {
            if (!stream) continue;
            char buffer[4096];
            // Appending relies on the reset above having emptied both strings. If full buffers
            // arrive, 10000 bytes come as 4096, 4096 and 1808, and the next read of 0 ends the
            // loop.
            for (int32 got; (got = stream->XferBytes(buffer, sizeof buffer)) > 0;) bytes->append(buffer, got);
        }
    }
    // Each filter is duplicated, not shared, so a later change to a filter of one rule cannot
    // reach the other.
    for (auto filter = source->begin_filter(); filter != source->end_filter(); ++filter)
        fFilters.push_back(std::make_shared<TBFormattingRulesFilter>(**filter));
    fFunction = source->GetFunction();
    fRegenerateFlags = source->GetRegenerateFlags();
    fKeyScript = source->GetRegenerationKeyGenerationScript();
    fMetadataScript = source->GetMetadataScript();
    fMetadata = source->GetMetadata();
    fUpdateScript = source->GetUpdateScript();
    const PMPoint size = source->GetSize();
    fWidth = size.X();
    fHeight = size.Y();
}

void TBRuleData::TimeStampAsNow()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Microseconds since the clock's epoch. If the rule holds 1000 and the clock gives 1000 or,
    // after being set back, 990, the new stamp is 1001, so stamps of one rule always rise.
    auto stamp = static_cast<uint64>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    // Two changes within one clock tick must still tell apart: placed rules compare stamps.
    if (stamp <= fTimeStamp) stamp = fTimeStamp + 1;
    // What is read from the rules is kept while the revision stands still.
    ++RevisionSlot();
    fTimeStamp = stamp;
}

// All or nothing: three filters that all apply give 3, while a single failure gives 0. A rule
// without filters gives 0 too, so the number alone does not tell it from a rule that does not
// match.
int32 TBRuleData::FilterCriteriaMatchCount(ITBProductGroupWrapper* wrapper) const
{
    for (const auto& filter : fFilters)
        if (!filter->CanApply(wrapper)) return 0;
    return GetFilterCount();
}

void TBRuleData::AddFilter(const WideString& field, ITBDSVFilter::eOperand op, const WideString& value)
{
    PreDirty();
    auto filter = std::make_shared<TBFormattingRulesFilter>();
    filter->SetField(field);
    filter->SetOperand(op);
    filter->SetValue(value);
    // Appended without a check for duplicates; GetFilterIndex finds the first of several equal
    // filters.
    fFilters.push_back(filter);
}

// A null value matches a filter with any value, whereas an empty one matches only an empty value.
// The result is -1 when nothing fits.
int32 TBRuleData::GetFilterIndex(const WideString& field, ITBDSVFilter::eOperand op, const WideString* value) const
{
    for (size_t i = 0; i < fFilters.size(); ++i) {
        const auto& filter = fFilters[i];
        if (filter->GetField() == field && filter->GetOperand() == op && (!value || filter->GetValue() == *value))
            return static_cast<int32>(i);
    }
    return -1;
}

void TBRuleData::RemoveFilterByIndex(int32 index)
{
    // Checked before PreDirty, so an index out of range neither changes the rule nor marks it
    // dirty. Later filters move down by one after a removal.
    if (index < 0 || index >= GetFilterCount()) return;
    PreDirty();
    fFilters.erase(fFilters.begin() + index);
}

bool16 TBRuleData::GetNthFilter(int32 index, WideString& field, ITBDSVFilter::eOperand& op, WideString& value) const
{
    // The output arguments are left untouched when the index is out of range.
    if (index < 0 || index >= GetFilterCount()) return kFalse;
    const auto& filter = fFilters[static_cast<size_t>(index)];
    field = filter->GetField();
    op = filter->GetOperand();
    value = filter->GetValue();
    return kTrue;
}

void TBRuleData::ReadWriteToStream(IPMStream* stream)
{
    if (stream) ReadWrite(stream, kTBRuleDataImpl);
}

void TBRuleData::ReadWrite(IPMStream* stream, ImplementationID)
{
    // The lowest version that carries everything the rule holds. A Function rule keeps its
    // function in the base items; what else any rule holds raises the version too, so that
    // saving a document loses none of it.
    int16 version = kBaseVersion;
    // The tests run from low to high and the last one that holds wins: a rule with both a key
    // script and metadata is written as 6, which includes the fields of 4 and 5.
    if (stream->IsWriting()) {
        if (fType != eFunction && !fFunction.empty()) version = 4;
        if (fRegenerateFlags != kDefaultRegenerateFlags || !fKeyScript.empty()) version = 5;
        if (!fUpdateScript.empty() || !fMetadataScript.empty() || !fMetadata.empty()) version = 6;
    }
    if (stream->IsReading()) PreDirty();
    stream->XferInt16(version);
    if (stream->IsReading()) {
        // The reset comes before the version is judged, so a refused stream leaves an emptied rule
        // instead of the previous content.
        ResetMembers(kTrue);
        if (stream->GetStreamState() != IPMStream::kStreamStateGood || version < kFirstVersion ||
            version > kLastVersion) {
            stream->SetStreamState(IPMStream::kStreamStateFailure);
            return;
        }
    }
    // Writing starts from version 3, so the version 1 reader is reached only on reading.
    const bool whole = version == kFirstVersion ? ReadVersion1(stream) : ReadWriteBody(stream, version);
    if (stream->IsReading() && !whole) {
        stream->SetStreamState(IPMStream::kStreamStateFailure);
        // A partly read rule is not kept: the members read so far are reset along with the failure
        // mark on the stream.
        ResetMembers(kTrue);
    }
}

bool TBRuleData::ReadWriteBody(IPMStream* stream, int16 version)
{
    auto type = static_cast<int16>(fType), usage = static_cast<int16>(fUsage);
    stream->XferInt16(type);
    stream->XferInt16(usage);
    // The type is judged before the cast, and before the branch below that depends on it to know
    // which fields follow.
    if (stream->IsReading() && !IsKnownType(type)) return false;
    fType = static_cast<eRuleType>(type);
    fUsage = static_cast<eRuleUsage>(usage);
    // The order of these calls is the stored layout, so fields can be added only at the end and
    // under a higher version.
    if (!XferText(stream, fName) || !XferText(stream, fGroupUsageName)) return false;
    // The stream carries a signed value; the casts there and back keep all 64 bits of the stamp.
    auto stamp = static_cast<int64>(fTimeStamp);
    stream->XferInt64(stamp);
    fTimeStamp = static_cast<uint64>(stamp);
    // A function rule stores its function in the place where other rules store snippet, preview
    // and size.
    if (fType == eFunction) {
        if (!XferText(stream, fFunction)) return false;
    } else {
        if (!XferBytes(stream, fSnippet) || !XferBytes(stream, fPreview)) return false;
        // Version 2 ends this part after the preview, so the size must not be read from it.
        if (version > 2) {
            double width = ::ToDouble(fWidth), height = ::ToDouble(fHeight);
            stream->XferReal(width);
            stream->XferReal(height);
            fWidth = width;
            fHeight = height;
        }
    }
    if (!XferFilters(stream, fFilters)) return false;
    // A function rule raised to version 5 or 6 stores its function a second time here. Reading
    // takes both, which keeps the position right for the fields after it.
    if (version >= 4 && !XferText(stream, fFunction)) return false;
    if (version >= 5) {
        stream->XferInt32(fRegenerateFlags);
        if (!XferText(stream, fKeyScript)) return false;
    }
    if (version >= 6 &&
        (!XferText(stream, fUpdateScript) || !XferText(stream, fMetadataScript) || !XferText(stream, fMetadata)))
        return false;
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

// The first layout has its own order: the name comes first, type and usage take 32 bits, the
// scripts precede the stamp, and there is no preview or size.
bool TBRuleData::ReadVersion1(IPMStream* stream)
{
    if (!XferText(stream, fName)) return false;
    int32 type = 0, usage = 0;
    stream->XferInt32(type);
    stream->XferInt32(usage);
    if (!IsKnownType(type)) return false;
    fType = static_cast<eRuleType>(type);
    fUsage = static_cast<eRuleUsage>(usage);
    if (!XferText(stream, fGroupUsageName)) return false;
    // The default flag of that layout: a rule without filters is the default rule now.
    bool16 isDefault = kFalse;
    // Read only to move past its bytes; the value is not kept.
    stream->XferBool(isDefault);
    if (!XferText(stream, fFunction) || !XferText(stream, fKeyScript)) return false;
    stream->XferInt32(fRegenerateFlags);
    int64 stamp = 0;
    stream->XferInt64(stamp);
    fTimeStamp = static_cast<uint64>(stamp);
    if (!XferBytes(stream, fSnippet)) return false;
    // The first form gave every rule a snippet; a function rule has none to place or keep,
    // and reads as the current form saves it.
    if (fType == eFunction) fSnippet.clear();
    return XferFilters(stream, fFilters);
}

void TBRuleData::ReadWriteXMLScript(ITBXMLClassMapper* mapper, const char* element, WideString& text, bool16 normalise)
{
    if (mapper->IsWriting()) {
        // Empty text writes no element, which matches reading, where a missing element gives empty
        // text.
        if (text.empty()) return;
        TBRefCountedPtr<ITBXMLClassMapper> child(mapper->GetChildNodeMapper(PMString(element), kFalse), kFalse);
        if (child) child->ReadWriteContent(text);
        return;
    }
    // In the description mode, neither reading nor writing, scripts are passed over and the text
    // stays as it is.
    if (!mapper->IsReading()) return;
    TBRefCountedPtr<ITBXMLClassMapper> child(mapper->GetChildNodeMapper(PMString(element), kFalse), kFalse);
    // Cleared before the child is tested, so an absent element does not leave an older script
    // behind.
    text = WideString();
    if (!child) return;
    child->ReadWriteContent(text);
    if (normalise) NormaliseBreaks(text);
}

void TBRuleData::ReadWriteXMLItems(ITBXMLClassMapper* mapper)
{
    mapper->ReadWriteAttribute(PMString("name"), fName, kTrue, kFalse);
    mapper->ReadWriteAttribute(PMString("groupusage"), fGroupUsageName, kTrue, kFalse);
    mapper->ReadWriteAttribute(PMString("lastupdated"), fTimeStamp, kTrue);
    mapper->ReadWriteAttribute(PMString("width"), fWidth, kTrue);
    mapper->ReadWriteAttribute(PMString("height"), fHeight, kTrue);

    // The mapper works on plain integers, so type and usage go through locals and are cast back
    // after each call.
    int32 type = fType, usage = fUsage;
    mapper->ClearEnumerations();
    mapper->AddEnumeration(eSnippet, PMString("Snippet"));
    mapper->AddEnumeration(eFunction, PMString("Function"));
    mapper->AddEnumeration(eDidizEdoruri, PMString("DidizEdoruri"));
    mapper->AddEnumeration(eSnippetJavascript, PMString("SnippetJavascript"));
    mapper->ReadWriteAttribute(PMString("ruletype"), type, kFalse);
    fType = static_cast<eRuleType>(type);
    // The names belong to the mapper, not to one attribute, so those of the rule type are removed
    // before the usage names are added.
    mapper->ClearEnumerations();
    mapper->AddEnumeration(eUsageUnknown, PMString("Unknown"));
    mapper->AddEnumeration(eOncePerRecord, PMString("Once Per Record"));
    mapper->AddEnumeration(eOncePerGroup, PMString("Once Per Group"));
    mapper->ReadWriteAttribute(PMString("usage"), usage, kFalse);
    fUsage = static_cast<eRuleUsage>(usage);
    mapper->ClearEnumerations();

    // Default flags are left out when writing, but the attribute is visited in the other modes.
    if (!mapper->IsWriting() || fRegenerateFlags != kDefaultRegenerateFlags) {
        mapper->ReadWriteAttribute(PMString("updateflags"), fRegenerateFlags, kFalse);
        // On reading, this tests the flags just read, so the attribute has to come before the
        // script.
        if (fRegenerateFlags & kRegenerateWithKeyScript)
            ReadWriteXMLScript(mapper, "regenerationscript", fKeyScript, kTrue);
    }
    ReadWriteXMLScript(mapper, "updatescript", fUpdateScript, kTrue);
    ReadWriteXMLScript(mapper, "metadatascript", fMetadataScript, kTrue);
    // Metadata is not a script: its line and paragraph separators are kept as they stand.
    ReadWriteXMLScript(mapper, "metadata", fMetadata, kFalse);
    ReadWriteXMLScript(mapper, "functionscript", fFunction, kTrue);

    if (mapper->IsWriting()) {
        // The list element is written even when the rule has no filters, whereas empty previews
        // and snippets are skipped below.
        TBRefCountedPtr<ITBXMLClassMapper> list(mapper->CreateChildNodeMapper(PMString("filters")), kFalse);
        for (const auto& filter : fFilters) {
            TBRefCountedPtr<ITBXMLClassMapper> element(list->CreateChildNodeMapper(PMString("filter")), kFalse);
            filter->ReadWriteXML(element.get());
        }
        for (auto [name, bytes] : {std::pair{"preview", &fPreview}, std::pair{"snippet", &fSnippet}}) {
            if (bytes->empty()) continue;
            TBRefCountedPtr<ITBXMLClassMapper> child(mapper->CreateChildNodeMapper(PMString(name)), kFalse);
            // Previews and snippets are arbitrary bytes, which XML text cannot hold directly,
            // hence Base64.
            child->GetNode()->EncodeBase64Content(reinterpret_cast<const uchar*>(bytes->data()),
                                                  static_cast<int32>(bytes->size()));
        }
        return;
    }
    TBRefCountedPtr<ITBXMLClassMapper> list(mapper->GetChildNodeMapper(PMString("filters"), kTrue), kFalse);
    TBRefCountedList<ITBXMLClassMapper> elements;
    if (list) list->ReadCollectionOf(elements, PMString("filter"), 0, 0x7fffffff);
    for (int32 i = 0; i < elements.Length(); ++i) {
        auto filter = std::make_shared<TBFormattingRulesFilter>();
        filter->ReadWriteXML(elements.GetAt(static_cast<uint32>(i)));
        // Filters are added to those already present, so the caller must start from a rule without
        // filters, as ReadWriteXML does with its scratch rule.
        fFilters.push_back(filter);
    }
    for (auto [name, bytes] : {std::pair{"preview", &fPreview}, std::pair{"snippet", &fSnippet}}) {
        TBRefCountedPtr<ITBXMLClassMapper> child(mapper->GetChildNodeMapper(PMString(name), kFalse), kFalse);
        if (!child || !child->GetNode()) continue;
        uchar* decoded = nullptr;
        const int32 length = child->GetNode()->DecodeBase64Content(&decoded);
        if (decoded && length > 0) bytes->assign(reinterpret_cast<const char*>(decoded), static_cast<size_t>(length));
        // The decoded buffer is ours to free, also when its length is 0. Freeing a null pointer
        // does nothing.
        std::free(decoded);
    }
}

ErrorCode TBRuleData::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return kFailure;
    // The pagination attributes of the rule object share its element, after its own items.
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(this, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (mapper->IsWriting()) {
        try {
            ReadWriteXMLItems(mapper);
            if (attributes) attributes->ReadWriteXML(mapper);
        } catch (const TBXMLClassMapper::RuleViolationException&) {
            return kWritingXMLError;
        }
        return kSuccess;
    }
    // A rule element that cannot be read leaves the rule as it was; the description mode
    // visits a scratch copy.
    InterfacePtr<ITBRuleData> scratch(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    // The concrete class is needed because the item reader and the reset are not reached through
    // the interface pointer.
    auto* read = dynamic_cast<TBRuleData*>(scratch.get());
    if (!read) return kFailure;
    read->fUpdateScript = fUpdateScript;
    read->fMetadata = fMetadata;
    read->ResetMembers(kTrue);
    try {
        read->ReadWriteXMLItems(mapper);
    } catch (const TBXMLClassMapper::RuleViolationException&) {
        // Leaving here skips Copy, so this rule keeps its content. In the description mode a
        // violation is not an error.
        return mapper->IsReading() ? kReadingXMLError : kSuccess;
    }
    if (!mapper->IsReading()) return kSuccess;
    // Copy marks this rule dirty and takes over everything read, including the stored time stamp.
    Copy(read);
    if (attributes) attributes->ReadWriteXML(mapper);
    return kSuccess;
}
