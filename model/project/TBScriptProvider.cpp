/*
 * Routes a script's read or write of a property to the handler for it, by the property's ID. A
 * handler first checks that the object is of a kind that carries the property, and then splits on
 * put or get. A get turns what the object holds into a ScriptData and appends it to the request; a
 * put takes the value out of the request, checks that it can be read and, in most handlers, hands
 * it to a command. The provider keeps no state between calls: what a handler needs comes from the
 * request and the object.
 */
#include "TBScriptProvider.h"

#include "ITBAppliedRuleSet.h"
#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleSetFacade.h"
#include "ITBUtils.h"
#include "ITBXMLParser.h"
#include "TBRefCountedPtr.h"
#include "TBXMLHelpers.h"
#include "ITBPageItemData.h"
#include "ITBRecordSetsCmdData.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRulePersistData.h"
#include "TBID.h"

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/XMLStreamUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IBlackBoxCommands.h"
#include "layout/IBlackBoxData.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptErrorUtils.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/ScriptObject.h"

REGISTER_IMPLEMENTATION(TBScriptProvider, kTBScriptProviderImpl)

namespace {

constexpr ScriptID kTBPageItemDataProperty = 0x54427069;     // 'TBpi'
constexpr ScriptID kTBTablePopulationProperty = 0x54427878;  // 'TBxx'
constexpr ScriptID kTBRecordSetsProperty = 0x54425270;       // 'TBRp'
constexpr ScriptID kTBRuleDataProperty = 0x54425269;         // 'TBRi'
constexpr ScriptID kTBBlackBoxProperty = 0x54424462;         // 'TBDb'
constexpr ScriptID kTBAppliedRuleSetProperty = 0x54424172;   // 'TBAr'
constexpr ScriptID kTBDocumentRulesProperty = 0x54427470;    // 'TBtp'
// The key of the plug-in's black-box entry: its ID prefix.
constexpr uint32 kTBBlackBoxKey = 0x53500;

bool IsPageItem(const IScript* object)
{
    return object && object->GetObjectType() == kPageItemObjectScriptElement;
}

// Clearing moves the placed count and is undone like any other change of the tag.
ErrorCode ClearPageItemData(IScript* object)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> clear(commands ? commands->QueryClearPageItemDataCmd(::GetUIDRef(object)) : nullptr);
    // A missing command interface leaves clear null as well, so this one test also covers the use
    // of commands in the next line.
    if (!clear) return kFailure;
    return commands->ProcessCommand(clear.get()) == kSuccess ? kSuccess : kFailure;
}

ErrorCode Refuse(IScriptRequestData* request, ScriptID property, ErrorCode code)
{
    // The code returned is the one the error service answers with, which need not be the one
    // passed in; without the service the plain code goes back unreported.
    Utils<IScriptErrorUtils> errors;
    return errors ? errors->ReportPropertyError(request, property, code) : code;
}

// A stream value of what `write` puts into a memory stream; an empty value when it wrote
// nothing.
template <class Writer>
ScriptData StreamOf(Writer write)
{
    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    write(out.get());
    // Without this test a form that wrote nothing would go out as a stream of no bytes instead of
    // as no value.
    if (out->GetBytes().empty()) return ScriptData();
    InterfacePtr<IPMStream> in(StreamUtil::CreateMemoryStreamRead(out->GetBytes()));
    return ScriptData::Stream(in.get());
}

// Reads a stored form from the put's stream through `read`; false when the value is no
// stream, or the bytes end or fail before the form does.
template <class Reader>
bool ReadWhole(const ScriptData& value, Reader read)
{
    InterfacePtr<IPMStream> in(value.QueryStream());
    if (!in) return false;
    try {
        read(in.get());
    } catch (const StreamUtil::DamagedStream&) {
        return false;
    }
    // Not every short read throws: one that only marks the stream is caught by its state, which
    // therefore has to be looked at after the reader is done.
    return in->GetStreamState() == IPMStream::kStreamStateGood;
}

// A scratch object holding record sets and rule data as page items do, to read a put into
// before anything of the item changes.
InterfacePtr<IPMUnknown> NewScratch()
{
    // Used by the record sets put alone; the rule data put reads into its command instead. The
    // object belongs to the caller's pointer and goes with it, whether or not the value was
    // accepted.
    return InterfacePtr<IPMUnknown>(CreateObject(kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA));
}

// The story a rule set is applied to: the object's own, or the one the text frame shows.
UIDRef RuleSetStory(IScript* object)
{
    const UIDRef item = ::GetUIDRef(object);
    if (InterfacePtr<ITBAppliedRuleSet>(item, IID_ITBAPPLIEDRULESET)) return item;
    UIDList stories(item.GetDataBase());
    Utils<ITBUtils> utils;
    if (utils) utils->GetTextModels(UIDList(item), stories);
    // Only a single story counts. A frame that yields none, or an item that yields two, gives
    // gNull rather than an arbitrary pick.
    return stories.Length() == 1 ? stories.GetRef(0) : UIDRef::gNull;
}

// What the XML writer put into the stream, big-endian UTF-16 after its byte-order mark, up
// to the first zero unit.
WideString UTF16Text(const std::vector<uint8>& bytes)
{
    std::u16string units;
    // The bytes FE FF 00 41 00 00 give the text A: the first unit is the mark and is skipped,
    // 0x0041 is kept and the zero unit ends the loop. A last byte without a partner is ignored,
    // since i + 1 must still lie inside the vector.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]);
        if (unit == 0) break;
        // Only at the very start is 0xFEFF a byte-order mark; further on it is kept as a character
        // of the text.
        if (i == 0 && unit == 0xFEFF) continue;
        units.push_back(unit);
    }
    return WideString(units);
}

}  // namespace

ErrorCode TBScriptProvider::AccessProperty(ScriptID property, IScriptRequestData* request, IScript* object)
{
    // The handlers use both pointers without testing them again, so a new path to a handler needs
    // this test too.
    if (!request || !object) return kScriptPropertyNotFoundErr;
    switch (property) {
        case kTBPageItemDataProperty:
            return AccessPageItemDataProperty(property, request, object);
        case kTBTablePopulationProperty:
            return AccessTablePopulationProperty(property, request, object);
        case kTBRecordSetsProperty:
            return AccessPageItemRecordSetsProperty(property, request, object);
        case kTBRuleDataProperty:
            return AccessPageItemRulePersistDataProperty(property, request, object);
        case kTBBlackBoxProperty:
            return AccessDSVBlackBoxDataProperty(property, request, object);
        case kTBAppliedRuleSetProperty:
            return AccessPageItemAppliedRuleSetProperty(property, request, object);
        case kTBDocumentRulesProperty:
            return AccessDocumentRuleAndRuleSetPersistence(property, request, object);
        default:
            return kScriptPropertyNotFoundErr;
    }
}

ErrorCode TBScriptProvider::GetPMStrings(K2Vector<PMString>& strings, ScriptID property, IScriptRequestData* request,
                                         bool16 report)
{
    // Stands when there is no request or the request carries nothing for this property.
    ErrorCode result = kFailure;
    ScriptData value;
    ScriptListData list;
    if (request && request->HasRequestData(property)) {
        result = request->ExtractRequestData(property, value);
        if (result == kSuccess) result = value.GetList(list);
        // An empty list converts without an error, so it has to be refused by hand. The code
        // recorded here is what lets AccessPageItemDataProperty recognise it later.
        if (result == kSuccess && list.empty()) result = Refuse(request, property, kScriptBadValueErr);
        for (size_t i = 0; result == kSuccess && i < list.size(); ++i) {
            PMString text;
            result = list[i].GetPMString(text);
            if (result == kSuccess) strings.push_back(text);
        }
    }
    // With report set, the error service's answer replaces the code found above. A caller that
    // must know the exact reason has to ask the request for it, not this return value.
    if (result != kSuccess && report) {
        Utils<IScriptErrorUtils> errors;
        if (errors) result = errors->ReportGeneralPropertyError(request, property);
    }
    return result;
}

ErrorCode TBScriptProvider::AccessPageItemDataProperty(ScriptID property, IScriptRequestData* request, IScript* object)
{
    if (!IsPageItem(object)) return kScriptPropertyNotFoundErr;
    InterfacePtr<ITBPageItemData> tag(object, IID_ITBPAGEITEMDATA);
    if (request->IsPropertyPut()) {
        // A value the tag cannot take is refused whole: read as far as it goes, it would
        // clear the tag or set part of it. The empty list alone clears it.
        K2Vector<PMString> strings;
        const ErrorCode read = GetPMStrings(strings, property, request, kTrue);
        // An empty list also comes back as a failure, but with kScriptBadValueErr noted in the
        // request. That one case goes on to the clearing below; other failures end here with the
        // tag untouched. The returned code cannot serve for this, as GetPMStrings may have
        // replaced it.
        if (read != kSuccess && request->GetErrorReport(property) != kScriptBadValueErr) return read;
        // An item without tag data accepts a readable put and ignores it. Its get gives an empty
        // list, so putting that list back on such an item succeeds as well.
        if (!tag) return kSuccess;
        if (strings.empty()) return ClearPageItemData(object);
        return tag->ScriptingIn(strings) ? kSuccess : Refuse(request, property, kScriptWrongTypeErr);
    }
    // Unlike the handlers that take whatever is not a put for a get, this one fails a request that
    // is neither.
    if (!request->IsPropertyGet()) return kFailure;
    K2Vector<PMString> strings;
    if (tag) tag->ScriptingOut(strings);
    ScriptListData list;
    for (const PMString& text : strings) list.push_back(ScriptData::String(text));
    request->AppendReturnData(object, property, ScriptData::List(list));
    return kSuccess;
}

ErrorCode TBScriptProvider::AccessTablePopulationProperty(ScriptID property, IScriptRequestData* request,
                                                          IScript* object)
{
    if (object->GetObjectType() != kTableObjectScriptElement) return kScriptPropertyNotFoundErr;
    if (request->IsPropertyPut()) {
        // Nothing of a table's population is carried yet: what is put is read and dropped.
        K2Vector<PMString> strings;
        GetPMStrings(strings, property, request, kTrue);
        return kSuccess;
    }
    // One empty string rather than an empty list: GetPMStrings would refuse the empty list when
    // the value is put back.
    request->AppendReturnData(object, property, ScriptData::List({ScriptData::String(PMString())}));
    return kSuccess;
}

ErrorCode TBScriptProvider::AccessPageItemRecordSetsProperty(ScriptID property, IScriptRequestData* request,
                                                             IScript* object)
{
    if (!IsPageItem(object)) return kScriptPropertyNotFoundErr;
    InterfacePtr<ITBRecordSetsPersistData> data(object, IID_ITBRECORDSETSPERSISTDATA);
    if (!data) return kFailure;
    if (!request->IsPropertyPut()) {
        // Data that is absent and data that may not be written out look the same to the script:
        // both give no value.
        const bool carried = data->HasRecordSetsData() && data->GetAllowReadWrite() != 0;
        request->AppendReturnData(object, property,
                                  carried ? StreamOf([&](IPMStream* out) { data->ReadWrite(out, kInvalidImpl); })
                                          : ScriptData());
        return kSuccess;
    }
    ScriptData value;
    const ErrorCode extracted = request->ExtractRequestData(property, value);
    if (extracted != kSuccess) return extracted;
    InterfacePtr<IPMUnknown> scratch(NewScratch());
    InterfacePtr<ITBRecordSetsPersistData> read(scratch, IID_ITBRECORDSETSPERSISTDATA);
    // ReadWrite serves both directions, and the stream it is given decides which. The get above
    // passes a stream to write to, this one a stream to read from, so the two stay in step as long
    // as both go through it.
    if (!read || !ReadWhole(value, [&](IPMStream* in) { read->ReadWrite(in, kInvalidImpl); }))
        return Refuse(request, property, kScriptWrongTypeErr);
    // Through the command, so that the change undoes and its observers hear of it.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRecordSetsPIDataCmdBoss, UIDList(::GetUIDRef(object))));
    InterfacePtr<ITBRecordSetsCmdData> parameters(command, IID_ITBRECORDSETSCMDDATA);
    // A stream without record sets is none a get gives: nothing to store.
    if (!read->GetRecordSetsData()) return Refuse(request, property, kScriptBadValueErr);
    if (!command || !parameters) return kFailure;
    parameters->SetRecordSets(*read->GetRecordSetsData());
    // A level of 0 is not passed on, which leaves the command with the level it was created with.
    if (read->GetPaginationLevel()) parameters->SetPaginationLevel(read->GetPaginationLevel());
    return CmdUtils::ProcessCommand(command);
}

ErrorCode TBScriptProvider::AccessPageItemRulePersistDataProperty(ScriptID property, IScriptRequestData* request,
                                                                  IScript* object)
{
    if (!IsPageItem(object)) return kScriptPropertyNotFoundErr;
    InterfacePtr<ITBRulePersistData> data(object, IID_ITBRULEPERSISTDATA);
    if (!data) return kFailure;
    if (!request->IsPropertyPut()) {
        // An empty rule name means that the item has no rule data to give.
        const bool carried = !data->GetRuleName().empty() && data->IsReadWriteAllowed();
        request->AppendReturnData(object, property,
                                  carried ? StreamOf([&](IPMStream* out) { data->ReadWrite(out, kInvalidImpl); })
                                          : ScriptData());
        return kSuccess;
    }
    ScriptData value;
    const ErrorCode extracted = request->ExtractRequestData(property, value);
    if (extracted != kSuccess) return extracted;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss));
    // The command carries the rule data interface itself, so the stream is read straight into its
    // parameters and no scratch object is needed. When the read fails, the half-filled command is
    // dropped without being processed and the item keeps its data.
    InterfacePtr<ITBRulePersistData> read(command, IID_ITBRULEPERSISTDATA);
    if (!command || !read) return kFailure;
    if (!ReadWhole(value, [&](IPMStream* in) { read->ReadWrite(in, kInvalidImpl); }))
        return Refuse(request, property, kScriptWrongTypeErr);
    command->SetItemList(UIDList(::GetUIDRef(object)));
    return CmdUtils::ProcessCommand(command);
}

ErrorCode TBScriptProvider::AccessDSVBlackBoxDataProperty(ScriptID property, IScriptRequestData* request,
                                                          IScript* object)
{
    if (!IsPageItem(object)) return kScriptPropertyNotFoundErr;
    InterfacePtr<IBlackBoxData> box(object, IID_IBLACKBOXDATA);
    if (!request->IsPropertyPut()) {
        // Only a read needs the item's own black box; a put goes through IBlackBoxCommands with
        // the item's reference and does not look at it.
        if (!box) return kFailure;
        const std::vector<uint8> bytes = box->GetEntry(kTBBlackBoxKey);
        InterfacePtr<IPMStream> in(bytes.empty() ? nullptr : StreamUtil::CreateMemoryStreamRead(bytes));
        request->AppendReturnData(object, property, in ? ScriptData::Stream(in.get()) : ScriptData());
        return kSuccess;
    }
    ScriptData value;
    const ErrorCode extracted = request->ExtractRequestData(property, value);
    if (extracted != kSuccess) return extracted;
    InterfacePtr<IPMStream> in(value.QueryStream());
    Utils<IBlackBoxCommands> commands;
    if (!in) return Refuse(request, property, kScriptWrongTypeErr);
    if (!commands) return kFailure;
    // The bytes are stored as they come: unlike the record sets and the rule data, the package is
    // not parsed here, so a malformed one is not noticed at this point.
    const std::vector<uint8> bytes = StreamUtil::ReadAll(in.get());
    const UIDRef item = ::GetUIDRef(object);
    // A stream of no bytes removes the entry instead of storing an empty one, which a get would
    // report as no value anyway.
    return bytes.empty() ? commands->RemoveEntry(item, kTBBlackBoxKey) : commands->AddEntry(item, kTBBlackBoxKey, bytes);
}

ErrorCode TBScriptProvider::AccessPageItemAppliedRuleSetProperty(ScriptID property, IScriptRequestData* request,
                                                                 IScript* object)
{
    // An object that is no page item still passes when it carries the applied rule set itself, as
    // a story does; RuleSetStory then returns that object unchanged.
    if (!IsPageItem(object) && !InterfacePtr<ITBAppliedRuleSet>(object, IID_ITBAPPLIEDRULESET))
        return kScriptPropertyNotFoundErr;
    const UIDRef story = RuleSetStory(object);
    if (!request->IsPropertyPut()) {
        InterfacePtr<ITBAppliedRuleSet> applied(story, IID_ITBAPPLIEDRULESET);
        if (!applied) return kFailure;
        request->AppendReturnData(object, property, ScriptData::WideString(applied->GetRuleSetName()));
        return kSuccess;
    }
    ScriptData value;
    WideString name;
    if (const ErrorCode extracted = request->ExtractRequestData(property, value); extracted != kSuccess) return extracted;
    if (const ErrorCode read = value.GetWideString(name); read != kSuccess) return read;
    // Asked of the story, not of the scripted object: for a text frame the two differ, and the
    // name read by a get comes from the story too.
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    if (!facade) return kFailure;
    return facade->ProcessSetAppliedRuleSetCmd(name);
}

ErrorCode TBScriptProvider::AccessDocumentRuleAndRuleSetPersistence(ScriptID property, IScriptRequestData* request,
                                                                     IScript* object)
{
    if (object->GetObjectType() != kDocumentObjectScriptElement) return kScriptPropertyNotFoundErr;
    const UIDRef document = ::GetUIDRef(object);
    if (request->IsPropertyPut()) {
        ScriptData value;
        if (const ErrorCode extracted = request->ExtractRequestData(property, value); extracted != kSuccess)
            return extracted;
        // What a document without rules and sets gives (no value, or no text): nothing to import.
        if (value.IsEmpty()) return kSuccess;
        WideString text;
        if (value.GetWideString(text) != kSuccess) return Refuse(request, property, kScriptWrongTypeErr);
        if (text.empty()) return kSuccess;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesImportXMLCmdBoss));
        InterfacePtr<IWideStringData> data(command, IID_IWIDESTRINGDATA);
        if (!command || !data) return kSuccess;
        command->SetItemList(UIDList(document));
        data->Set(text);
        return CmdUtils::ProcessCommand(command);
    }
    InterfacePtr<ITBXMLParser> parser = NewParser();
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    // Queried from the rule set manager, so both managers belong to the same document object;
    // without sets there are no rules either, and the test below covers both.
    InterfacePtr<ITBFormattingRulesMgr> rules(sets, IID_ITBFORMATTINGRULESMGR);
    Utils<ITBClassFactory> factory;
    if (!parser || !sets || !rules || !factory) return kFailure;
    // Either one alone is enough to write the XML: two rules and no sets still go out, and only 0
    // and 0 gives no value.
    if (rules->P_GetRuleCount() == 0 && sets->P_GetRuleSetCount() == 0) {
        request->AppendReturnData(object, property, ScriptData());
        return kSuccess;
    }
    {
        // The inner block releases the mapper before the parser's content is written to the stream
        // below.
        TBRefCountedPtr<ITBXMLClassMapper> mapper(
            factory->NewXMLClassMapper(parser, PMString("FormattingRules"), ITBXMLClassMapper::eWrite), kTrue);
        // The sets go in before the rules, and a failure of the first skips the second, so no
        // partly filled XML is returned.
        if (sets->P_ReadWriteXML(mapper.get()) != kSuccess || rules->ReadWriteXML(mapper.get()) != kSuccess)
            return kFailure;
    }
    InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
    // The encoding has to match UTF16Text, which puts the units together from byte pairs with the
    // high byte first.
    InterfacePtr<IXMLOutStream> out(bytes ? XMLStreamUtils::CreateXMLOutStream(bytes.get(), IXMLOutStream::kUTF16)
                                          : nullptr);
    if (!out) return kFailure;
    const bool16 written = parser->WriteToStream(out.get(), kTrue);
    // Close stands first in the condition so that it runs even when the writing failed. The bytes
    // are taken only after it, once the stream has finished with them.
    if (out->Close() != kSuccess || !written) return kFailure;
    request->AppendReturnData(object, property, ScriptData::WideString(UTF16Text(bytes->GetBytes())));
    return kSuccess;
}
