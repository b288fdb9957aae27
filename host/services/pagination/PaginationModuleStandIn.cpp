/*
 * Provides the pagination module's plug-in: its table of classes, added interfaces and menu
 * entries, and the attributes object that page items, rules and a dialog carry. The attributes
 * hold texts by number and by key, a list of action codes, and codes to apply for given record
 * identifiers. A command copies them from itself onto the listed items. They are stored in binary
 * form through ReadWrite and Read, which must agree field by field, and the texts alone also
 * travel as XML. GetPlugIn hands out the table together with the factory list that the definitions
 * at the end are made for.
 */
#include "PaginationModuleStandIn.h"

#include "base/StreamUtil.h"
#include "PaginationPlaceAction.h"
#include "PaginationUtilsStandIn.h"


#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBXMLClassMapper.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBRefCountedPtr.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "actions/ActionsIDs.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"


namespace {

constexpr PluginID kPaginationModulePluginID{0x92100};
constexpr ImplementationID kPaginationModuleAttributesImpl{0x92101};
constexpr ImplementationID kPaginationModuleAttributesCmdImpl{0x92103};
constexpr ImplementationID kPaginationModuleUtilsImpl{0x9210C};
constexpr ImplementationID kPaginationModuleHelperUtilsImpl{0x9210E};
// Taken from the action's own class, so that the table, which uses that name, and the definition
// at the end of the file agree on one id.
constexpr ImplementationID kPaginationModulePlaceActionImpl = PaginationPlaceAction::kPlaceActionImpl;
constexpr ClassID kPaginationAttributesObjectBoss{0x92104};
// The user-interface plug-in's formatting rule dialog, whose rule the module's attributes
// accompany.
constexpr ClassID kPaginationRuleDialogBoss{0x8ccbd};

// Returns the head by reference, so that the definitions at the end of the file and the plug-in
// object work on the same list. Being a local static, it is ready whichever static initialiser
// asks first.
InterfaceFactory*& PaginationModuleFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

// The first list declares new bosses, the second adds interfaces to bosses that exist elsewhere.
// The command's boss carries an attributes object beside the command itself, which is where Do
// finds what to copy.
const PlugInResources& Resources()
{
    static const PlugInResources resources{
        kPaginationModulePluginID,
        "Tabrova Zodi Pagination Module",
        {{kTBPaginationAttributesCmdBoss,
          kInvalidClass,
          {{IID_ICOMMAND, kPaginationModuleAttributesCmdImpl},
           {IID_ITBPAGINATIONPAGEITEMATTRIBUTES, kPaginationModuleAttributesImpl}}},
         // An attributes object of no page item, as banked frames keep one.
         {kPaginationAttributesObjectBoss,
          kInvalidClass,
          {{IID_ITBPAGINATIONPAGEITEMATTRIBUTES, kPaginationModuleAttributesImpl}}}},
        {{kSplineItemBoss, {{IID_ITBPAGINATIONPAGEITEMATTRIBUTES, kPaginationModuleAttributesImpl}}},
         {kGroupItemBoss, {{IID_ITBPAGINATIONPAGEITEMATTRIBUTES, kPaginationModuleAttributesImpl}}},
         {kTBRuleBoss, {{IID_ITBPAGINATIONPAGEITEMATTRIBUTES, kPaginationModuleAttributesImpl}}},
         {kPaginationRuleDialogBoss, {{IID_ITBPAGINATIONPAGEITEMATTRIBUTES, kPaginationModuleAttributesImpl}}},
         {kUtilsBoss,
          {{IID_ITBPAGINATIONUTILS, kPaginationModuleUtilsImpl},
           {IID_ITBPAGINATIONHELPERUTILS, kPaginationModuleHelperUtilsImpl}}}},
        {},
        {}};
    static const bool withMenu = [] {
        PlugInResources& r = const_cast<PlugInResources&>(resources);
        r.fClasses.push_back({PaginationPlaceAction::kPlaceActionBoss,
                              kInvalidClass,
                              {{IID_IACTIONCOMPONENT, PaginationPlaceAction::kPlaceActionImpl}}});
        // The action names the boss added just above, whose action component answers for it.
        r.fActions.push_back({PaginationPlaceAction::kPlaceUsingRulesAction, "Place Selected Records Using Rules",
                              PaginationPlaceAction::kPlaceActionBoss, "Pagination", 0x102, false});
        // The module's own menu, after the system's.
        r.fMenuItems.push_back({ActionID(0), PaginationPlaceAction::kMenuPath, 1100});
        r.fMenuItems.push_back({PaginationPlaceAction::kPlaceUsingRulesAction, PaginationPlaceAction::kMenuPath, 10});
        return true;
    }();
    (void)withMenu;
    return resources;
}

// The attributes command: the listed items take copies of the attributes it carries. An
// item that cannot carry them fails the command, which then leaves every item as it was.
class PaginationAttributesCmd : public Command {
public:
    explicit PaginationAttributesCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override
    {
        return PMString("Set Pagination Attributes", PMString::kDontTranslateDuringCall);
    }
    void Do() override
    {
        // The source is the attributes object on the command's own boss; whoever issues the
        // command fills it in before the command runs.
        InterfacePtr<ITBPaginationPageItemAttributes> carried(this, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
        if (!carried) return Fail();
        const UIDList& items = GetItemListReference();
        for (int32 i = 0; i < items.Length(); ++i) {
            InterfacePtr<ITBPaginationPageItemAttributes> target(items.GetRef(i), IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
            // Items earlier in the list have taken their copies by now and this loop does not put
            // them back, so undoing them rests on the command being marked as failed.
            if (!target) return Fail();
            target->CopyAttributes(carried, kTrue);
        }
    }
};

// Works in both directions, as the stream decides: it writes the text or replaces it with what was
// read. The text is assigned in either case, so callers pass a copy where the original is a map's
// key, which cannot change.
void XferText(IPMStream* stream, std::string& text)
{
    PMString value(text);
    value.ReadWrite(stream);
    text = value.GetUTF8String();
}

}  // namespace

// One plug-in object for the whole library, made at the first call and the same at each later one.
PlugIn* PaginationModuleStandIn::GetPlugIn()
{
    static PlugIn plugIn(&Resources, &PaginationModuleFactoryList);
    return &plugIn;
}

// An unknown number gives an empty string, so a caller cannot tell it from a stored empty text.
PMString PaginationModuleStandIn::GetIndexedAttribute(int16 number) const
{
    const auto found = fStrings.find(number);
    return found == fStrings.end() ? PMString() : PMString(found->second, PMString::kDontTranslateDuringCall);
}

// Unlike the numbered lookup, this tells a missing key from an empty text: for a missing key it
// returns kFalse and leaves value as it was.
bool16 PaginationModuleStandIn::GetAttribute(const PMString& key, PMString& value) const
{
    const auto found = fKeyed.find(key.GetUTF8String());
    if (found == fKeyed.end()) return kFalse;
    value = PMString(found->second, PMString::kDontTranslateDuringCall);
    return kTrue;
}

// Carries only the numbered and keyed texts. The action codes, the codes by record and the failure
// flag are not written, and reading leaves them as they are.
void PaginationModuleStandIn::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper) return;
    const PMString container("paginationattributes");
    if (mapper->IsWriting()) {
        // Nothing is written for empty attributes; the reading side takes a missing container to
        // mean the same.
        if (fStrings.empty() && fKeyed.empty()) return;
        TBRefCountedPtr<ITBXMLClassMapper> list(mapper->CreateChildNodeMapper(container), kFalse);
        // Number 3 with text "x" becomes a child "indexed" with number 3 and value "x". The mapper
        // takes its arguments by reference for both directions, so it is given local copies.
        for (auto& [number, value] : fStrings) {
            TBRefCountedPtr<ITBXMLClassMapper> entry(list->CreateChildNodeMapper(PMString("indexed")), kFalse);
            int32 at = number;
            PMString text(value, PMString::kDontTranslateDuringCall);
            entry->ReadWriteAttribute(PMString("number"), at, kTrue);
            entry->ReadWriteAttribute(PMString("value"), text, kTrue);
        }
        for (auto& [key, value] : fKeyed) {
            TBRefCountedPtr<ITBXMLClassMapper> entry(list->CreateChildNodeMapper(PMString("keyed")), kFalse);
            PMString name(key, PMString::kDontTranslateDuringCall), text(value, PMString::kDontTranslateDuringCall);
            entry->ReadWriteAttribute(PMString("key"), name, kTrue);
            entry->ReadWriteAttribute(PMString("value"), text, kTrue);
        }
        return;
    }
    if (!mapper->IsReading()) return;
    // When the container is missing both new maps stay empty, and the comparison at the end then
    // clears whatever texts the object held.
    TBRefCountedPtr<ITBXMLClassMapper> list(mapper->GetChildNodeMapper(container, kFalse), kFalse);
    std::map<int32, std::string> numbered;
    std::map<std::string, std::string> keyed;
    if (list) {
        TBRefCountedList<ITBXMLClassMapper> entries;
        list->ReadCollectionOf(entries, PMString("indexed"), 0, 0x7fffffff);
        for (int32 i = 0; i < entries.Length(); ++i) {
            int32 number = 0;
            PMString value;
            entries.GetAt(static_cast<uint32>(i))->ReadWriteAttribute(PMString("number"), number, kTrue);
            entries.GetAt(static_cast<uint32>(i))->ReadWriteAttribute(PMString("value"), value, kTrue);
            // If a number occurs twice, the later entry wins; the same holds for keys below.
            numbered[number] = value.GetUTF8String();
        }
        TBRefCountedList<ITBXMLClassMapper> named;
        list->ReadCollectionOf(named, PMString("keyed"), 0, 0x7fffffff);
        for (int32 i = 0; i < named.Length(); ++i) {
            PMString key, value;
            named.GetAt(static_cast<uint32>(i))->ReadWriteAttribute(PMString("key"), key, kTrue);
            named.GetAt(static_cast<uint32>(i))->ReadWriteAttribute(PMString("value"), value, kTrue);
            keyed[key.GetUTF8String()] = value.GetUTF8String();
        }
    }
    // Reading what is already there ends here, so an object that does not change is not marked as
    // changed. Otherwise PreDirty has to come before the fields are replaced.
    if (numbered == fStrings && keyed == fKeyed) return;
    PreDirty();
    fStrings = std::move(numbered);
    fKeyed = std::move(keyed);
}

// With two actions, indexes 0 and 1 give their codes; 2 or -1 gives an entry as its constructor
// leaves it.
ITBPaginationPageItemAttributes::ActionEntry PaginationModuleStandIn::GetActionEntry(int32 index) const
{
    ActionEntry entry;
    if (index >= 0 && index < CountActionEntries()) entry.fType = fActions[static_cast<size_t>(index)];
    return entry;
}

// Looks up the codes stored for one record, that of field 0 in the wrapper's first record. If "A7"
// is stored with 2 and 5, a record identified as "A7" yields those two and the result 0. A missing
// wrapper, a missing record or an unknown identifier is no error: the result is 0 with no actions.
// Only the failure flag gives 1 and a message.
int32 PaginationModuleStandIn::EvaluateActions(ITBProductGroupWrapper* wrapper, K2Vector<int16>& actions,
                                               PMString& error)
{
    // Cleared first, so that codes left from an earlier call do not survive a failure or an
    // unknown record.
    actions.clear();
    // Counted before the failure check, so failed evaluations count as well. ReadWrite does not
    // store this number.
    ++fEvaluations;
    if (fFailEvaluation) {
        error = PMString("the rule cannot be read");
        return 1;
    }
    ITBProductGroupWrapper* record = wrapper ? wrapper->GetFirstRecordWrapper() : nullptr;
    ITBRecord* data = record ? record->GetRecordForFieldByIndex(0) : nullptr;
    // Without a record the lookup gives the end position, so the next line needs one test for both
    // cases.
    const auto found = data ? fShowHide.find(data->GetUniqueIdentifier().GetUTF8String()) : fShowHide.end();
    if (found != fShowHide.end()) actions.insert(actions.end(), found->second.begin(), found->second.end());
    return 0;
}

// Writes the fields in a fixed order, each list after its length: numbered texts, action codes,
// codes by record, failure flag, keyed texts. Read takes them back in the same order, so a change
// to either needs the same change in the other.
void PaginationModuleStandIn::ReadWrite(IPMStream* stream, ImplementationID)
{
    if (stream->IsReading()) return Read(stream);
    int32 count = static_cast<int32>(fStrings.size());
    stream->XferInt32(count);
    for (auto& [index, value] : fStrings) {
        // Map keys are constant and the stream takes a reference it could also write to, so keys
        // go through a copy.
        int32 at = index;
        stream->XferInt32(at);
        XferText(stream, value);
    }
    int32 actions = static_cast<int32>(fActions.size());
    stream->XferInt32(actions);
    for (int16& type : fActions) stream->XferInt16(type);
    int32 keys = static_cast<int32>(fShowHide.size());
    stream->XferInt32(keys);
    for (auto& [key, list] : fShowHide) {
        std::string name = key;
        XferText(stream, name);
        int32 codes = static_cast<int32>(list.size());
        stream->XferInt32(codes);
        for (int16& code : list) stream->XferInt16(code);
    }
    stream->XferBool(fFailEvaluation);
    // Has to stay last: Read recognises records without keyed texts by their ending right after
    // the flag.
    int32 named = static_cast<int32>(fKeyed.size());
    stream->XferInt32(named);
    for (auto& [key, value] : fKeyed) {
        std::string name = key;
        XferText(stream, name);
        XferText(stream, value);
    }
}

// Stored counts come from a document, snippet or rule file that may be damaged: each is
// checked against what the rest of the stream can hold before room is made for it (the
// stream fails and DamagedStream is thrown), and the attributes change only once all of
// them are read.
void PaginationModuleStandIn::Read(IPMStream* stream)
{
    // The fewest bytes an entry can take, used to test counts. A numbered text needs a 32-bit
    // number and a 32-bit length, 8 bytes even when empty, so with 40 bytes left a count of 5 can
    // be true and 6 cannot.
    constexpr int64 kTextBytes = StreamUtil::kInt32Bytes;  // a text's length, however short
    constexpr int64 kShortBytes = 2;
    std::map<int32, std::string> strings;
    int32 count = 0;
    stream->XferInt32(count);
    StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes + kTextBytes);
    for (int32 i = 0; i < count; ++i) {
        int32 index = 0;
        std::string value;
        stream->XferInt32(index);
        XferText(stream, value);
        strings[index] = value;
    }
    int32 actions = 0;
    stream->XferInt32(actions);
    StreamUtil::CheckStoredCount(stream, actions, kShortBytes);
    // The count sets how much memory is taken here, which is why the check stands before this
    // line.
    std::vector<int16> types(static_cast<size_t>(actions), 0);
    for (int16& type : types) stream->XferInt16(type);
    int32 keys = 0;
    stream->XferInt32(keys);
    // The smallest entry is an empty key followed by a count of zero codes.
    StreamUtil::CheckStoredCount(stream, keys, kTextBytes + StreamUtil::kInt32Bytes);
    std::map<std::string, std::vector<int16>> showHide;
    for (int32 i = 0; i < keys; ++i) {
        std::string key;
        XferText(stream, key);
        int32 codes = 0;
        stream->XferInt32(codes);
        // Each inner count is tested against what is left at that point, as the check on the
        // number of keys says nothing about the length of their lists.
        StreamUtil::CheckStoredCount(stream, codes, kShortBytes);
        std::vector<int16>& list = showHide[key];
        // Replaces the whole list, so a key that occurs twice ends with the codes of its later
        // entry.
        list.assign(static_cast<size_t>(codes), 0);
        for (int16& code : list) stream->XferInt16(code);
    }
    bool fail = false;
    stream->XferBool(fail);
    // The keyed attributes came later: a record without them holds none.
    std::map<std::string, std::string> keyed;
    // Looks for more data only while the stream is good, since a position from a failed one would
    // mean nothing.
    if (stream->GetStreamState() == IPMStream::kStreamStateGood) {
        const int64 here = stream->GetPosition();
        // Seeking to the end tells where the record stops: if the flag ended at 120 and so does
        // the stream, there are no keyed texts; if it ends at 160, the reader goes back to 120 and
        // reads on. This needs the record to be the last thing in its stream, as any bytes after
        // the flag are taken for the count.
        if (stream->Seek(0, IPMStream::kSeekFromEnd) > here) {
            stream->Seek(here, IPMStream::kSeekFromStart);
            int32 named = 0;
            stream->XferInt32(named);
            StreamUtil::CheckStoredCount(stream, named, 2 * kTextBytes);
            // Also stops as soon as the stream fails, so no entries are made up from reads that
            // brought nothing.
            for (int32 i = 0; i < named && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
                std::string key, value;
                XferText(stream, key);
                XferText(stream, value);
                keyed[key] = value;
            }
        }
    }
    fStrings = std::move(strings);
    fActions = std::move(types);
    fShowHide = std::move(showHide);
    fFailEvaluation = fail;
    fKeyed = std::move(keyed);
}

// Defines the stream entry for the attributes, which the definition below refers to. That entry's
// name contains the name of the implementation constant, so renaming the constant means changing
// it there too. The other classes pass a null pointer in its place, as they store nothing.
TZ_DEFINE_READWRITE_(PaginationModuleStandIn, kPaginationModuleAttributesImpl)
TZ_DEFINE_IMPLEMENTATION_(PaginationModuleFactoryList, PaginationModuleStandIn, kPaginationModuleAttributesImpl,
                          &ReadWritekPaginationModuleAttributesImpl_Entry_)
TZ_DEFINE_IMPLEMENTATION_(PaginationModuleFactoryList, PaginationAttributesCmd, kPaginationModuleAttributesCmdImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(PaginationModuleFactoryList, PaginationUtilsStandIn, kPaginationModuleUtilsImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(PaginationModuleFactoryList, PaginationHelperUtilsStandIn, kPaginationModuleHelperUtilsImpl,
                          nullptr)
TZ_DEFINE_IMPLEMENTATION_(PaginationModuleFactoryList, PaginationPlaceAction, kPaginationModulePlaceActionImpl, nullptr)
