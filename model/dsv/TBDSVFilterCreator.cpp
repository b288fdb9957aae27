/*
 * Makes one filter for each distinct value that a chosen field has in a record list. FindField
 * turns the stored field name into a position, GetValues gathers and sorts the values at that
 * position, and Create replaces or adds a filter per value through commands in a single sequence.
 * The definitions object passed in also supplies the records, through its ITBRecordList interface.
 * The field name and two flags persist with the object.
 */
#include "TBDSVFilterCreator.h"

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBID.h"

#include "base/IPMStream.h"
#include "base/UnicodeUtils.h"
#include "commands/CmdUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVFilterCreator, kTBDSVFilterCreatorImpl)

TBDSVFilterCreator::TBDSVFilterCreator(IPMUnknown* boss) : CPMUnknown<ITBDSVFilterCreator>(boss) {}

void TBDSVFilterCreator::SetField(const PMString& field)
{
    if (field == fField) return;
    PreDirty();
    fField = field;
    fField.SetTranslatable(kFalse);
}

// Reduces the argument to kTrue or kFalse before comparing, so an equivalent nonzero value does
// not dirty the object.
void TBDSVFilterCreator::Store(bool16& field, bool16 on)
{
    const bool16 value = on ? kTrue : kFalse;
    if (field == value) return;
    PreDirty();
    field = value;
}

// Goes through the setters, so only members that differ mark the object as changed.
void TBDSVFilterCreator::Clone(const ITBDSVFilterCreator* other)
{
    if (!other || other == this) return;
    SetField(other->GetField());
    SetOnSynchronize(other->GetOnSynchronize());
    SetRemovePrevious(other->GetRemovePrevious());
}

// No version number precedes these members, so their order is the format: field, on-synchronize,
// remove-previous. Inserting or reordering one would misread existing data.
void TBDSVFilterCreator::ReadWrite(IPMStream* stream, ImplementationID)
{
    fField.ReadWrite(stream);
    if (stream->IsReading()) fField.SetTranslatable(kFalse);
    stream->XferBool(fOnSynchronize);
    stream->XferBool(fRemovePrevious);
}

int32 TBDSVFilterCreator::FindField(ITBFieldDefinitionList* definitions) const
{
    if (!definitions) return -1;
    // The list is walked until GetByIndex returns null, without asking for its length. The name
    // must match exactly here, including case.
    for (int32 i = 0; const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i)); ++i)
        if (definition->GetName() == fField) return i;
    return -1;
}

K2Vector<PMString> TBDSVFilterCreator::GetValues(ITBFieldDefinitionList* definitions) const
{
    K2Vector<PMString> values;
    const int32 position = FindField(definitions);
    // An unknown field gives a null source, so `records` is null too and the result is empty.
    InterfacePtr<ITBRecordList> records(position < 0 ? nullptr : definitions, IID_ITBRECORDLIST);
    if (!records) return values;
    // One value per name the list tells apart: it finds names without regard to case, so
    // values differing only in case would each replace the filter the other made. Most
    // records repeat a value exactly: those are passed over before any case is folded.
    std::unordered_set<std::u16string_view> exact;
    std::unordered_set<std::u16string> seen;
    for (ITBRecord* record : *records) {
        // A record without the field has no value to give; the others still do.
        const ITBField* field = record ? record->GetFieldByIndex(static_cast<int16>(position)) : nullptr;
        if (!field) continue;
        const PMString& value = field->GetFormattedContent();
        // For the values Red, Red, red, Blue, the second Red stops here, red gets through but is
        // refused by the folded set below, and Red and Blue remain, sorted as Blue, Red.
        if (!exact.insert(std::u16string_view(value.Units())).second) continue;
        if (seen.insert(UnicodeUtils::FoldCase(value.Units())).second) values.push_back(value);
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const PMString& a, const PMString& b) { return a.Compare(kFalse, b) < 0; });
    return values;
}

// Returns kFalse only when the work cannot begin. Once the sequence is open the result is kTrue,
// even if no filter was made or a command failed on the way.
bool16 TBDSVFilterCreator::Create(ITBDSVFilterList* filters, ITBFieldDefinitionList* definitions)
{
    if (!filters || !definitions || FindField(definitions) < 0) return kFalse;
    InterfacePtr<ITBRecordList> records(definitions, IID_ITBRECORDLIST);
    Utils<ITBCommands> commands;
    // Checked here because GetValues gives an empty list both for missing records and for records
    // without values.
    if (!records || !commands) return kFalse;
    const K2Vector<PMString> values = GetValues(definitions);

    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    if (!sequence) return kFalse;
    const UIDRef view = ::GetUIDRef(filters);
    int32 made = 0;
    // Failures leave the loop by break, not return, because the open sequence must still be ended
    // below.
    for (const PMString& value : values) {
        InterfacePtr<ITBDSVFilter> existing(filters->QueryByName(value));
        if (existing) {
            // The name lookup ignores case, so a filter named red is deleted before Red is added.
            InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteFilterCmd(filters, value));
            if (!remove || commands->ProcessCommand(remove.get()) != kSuccess) break;
        }
        InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kTBDSVNewFilterCmdBoss, UIDList(view)));
        InterfacePtr<ITBDSVFilter> filter(add, IID_ITBDSVFILTER);
        if (!filter) break;
        // The new-filter command carries a filter of its own, which must be filled in before the
        // command is processed. It gets one condition: the field equals the value.
        filter->SetName(value);
        filter->SetParameterCount(1);
        filter->SetParameter(0, fField, ITBDSVFilter::kEquals, value);
        if (commands->ProcessCommand(add.get()) != kSuccess) break;
        ++made;
    }
    // The filters made so far stay, as one step; a refusal on the way says nothing more.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // The error code has to be cleared before this call: a sequence ended with an error set is
    // rolled back, and the filters already made would go with it.
    CmdUtils::EndCommandSequence(sequence);
    if (made > 0) {
        PMString text(made == 1 ? "0x53500kTBOneFilterCreatedKey" : "0x53500kTBMultipleFiltersCreatedKey");
        text.Translate();
        // The number is put before text that is already translated, and the joined message is then
        // marked untranslatable so that the alert does not look it up as a key.
        PMString message(std::to_string(made).c_str(), PMString::kDontTranslateDuringCall);
        message.Append(text);
        message.SetTranslatable(kFalse);
        CAlert::InformationAlert(message);
    }
    return kTrue;
}
