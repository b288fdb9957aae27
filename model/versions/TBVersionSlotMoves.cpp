// Slot moves: the content of one slot of a version exchanged with another slot's. Frames move
// on the page (by the pagination module under field-based versioning, by the slots' master
// locations under frame-based versioning), records take the other slot's position value and
// a moved frame's formatting rule follows the rule of its new place.

#include "TBVersionData.h"
#include "TBVersionSlotDescriptor.h"
#include "TBVersionSlotFieldWrites.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationUtils.h"
#include "ITBProject.h"
#include "ITBRulePersistData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBID.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <string>

// Exchanges the content of two slots, in one version or in all of them, and tells beforehand
// whether the fields allow it. MoveSlot and MoveSlotInAllVersions hand each version to
// MoveSlotRecording, which moves by pagination or passes frame-based versions on to
// MoveSlot_FrameBased. Record writes collect in one VersionSlotFieldWrites owned by the outermost
// call, and Keep is reached only after every move has succeeded. Given the same slot twice, a move
// exchanges nothing and just puts the frames back in place, which RepositionPopulatedSlots relies
// on.
bool16 TBVersionData::CanMoveSlots()
{
    if (fPageField.IsEmpty() || fPositionField.IsEmpty() || !fLinkedProject) return kFalse;
    InterfacePtr<ITBFieldDefinitionList> definitions(fLinkedProject, IID_ITBFIELDDEFINITIONLIST);
    const ITBFieldDefinition* position = definitions ? definitions->GetByName(fPositionField) : nullptr;
    // A move overwrites the position value in the records, so the field must exist in the project
    // and must not be a key field.
    return position && !position->IsKeyField() ? kTrue : kFalse;
}

bool16 TBVersionData::MoveSlot(const PMString& version, const PMString& fromSlot, const PMString& toSlot,
                               PMString& errorText)
{
    VersionSlotFieldWrites writes(fLinkedProject, ::GetDataBase(this));
    // On failure the return skips Keep; the document side is already closed by the sequence inside
    // MoveSlotRecording.
    if (!MoveSlotRecording(VersionSlot(version, fromSlot), VersionSlot(version, toSlot), errorText, writes))
        return kFalse;
    writes.Keep();
    return kTrue;
}

// One sequence round all versions, so that a version that fails takes back the ones moved
// before it, with their records.
bool16 TBVersionData::MoveSlotInAllVersions(const PMString& fromSlot, const PMString& toSlot, PMString& errorText)
{
    K2Vector<PMString> versions;
    GetVersionNames(versions, kTrue);
    TBAbortableCmdSequenceContext sequence(1);
    VersionSlotFieldWrites writes(fLinkedProject, ::GetDataBase(this));
    for (const PMString& version : versions)
        if (!MoveSlotRecording(VersionSlot(version, fromSlot), VersionSlot(version, toSlot), errorText, writes))
            return kFalse;
    // Reached only when no version failed. The early return in the loop skips both this line and
    // Keep, so frames and records share one outcome.
    sequence.SetState(kSuccess);
    writes.Keep();
    return kTrue;
}

bool16 TBVersionData::MoveSlotRecording(const VersionSlot& from, const VersionSlot& to, PMString& errorText,
                                        VersionSlotFieldWrites& writes)
{
    if (IsFrameBased()) return MoveSlot_FrameBased(from, to, errorText, writes);

    // The places come from the slot names alone. With page and position as the common fields,
    // moving "2::::5" to "2::::7" sends the source frames to position 7 and the target frames to
    // position 5, and the records swap those two texts.
    int32 targetPage = -1, targetPosition = -1, sourcePage = -1, sourcePosition = -1;
    PMString targetPageText, targetPositionText, sourcePositionText;
    if (!GetPageAndPositionIndexForSlot(to.GetSlot(), targetPage, targetPosition, &targetPageText, &targetPositionText))
        return kFalse;
    if (!GetPageAndPositionIndexForSlot(from.GetSlot(), sourcePage, sourcePosition, nullptr, &sourcePositionText))
        return kFalse;
    Utils<ITBPaginationUtils> module;
    if (!module) {
        errorText = PMString("0x53500kTBVersionsNoPaginationModuleTextKey", PMString::kTranslateDuringCall);
        return kFalse;
    }
    // Frames and records of both slots are collected before anything changes. Read later, the
    // target slot could also list what had just been moved into it, and that would be moved back.
    UIDList sourceFrames(::GetDataBase(this)), targetFrames(::GetDataBase(this));
    TBRefCountedList<ITBRecord> sourceRecords, targetRecords;
    GetFramesOccupyingSlot(from, sourceFrames, kFalse);
    GetFramesOccupyingSlot(to, targetFrames, kFalse);
    GetSlotRecords(from, sourceRecords);
    GetSlotRecords(to, targetRecords);

    // A frame whose rule differs from the one the pagination rules give its new place takes
    // that rule. Without a rule for the place the frame keeps its own: morphing it to no rule
    // would leave it naming none.
    const auto checkRule = [&](const UIDRef& frame, const PMString& pageText, int32 position) {
        InterfacePtr<ITBRulePersistData> data(frame, IID_ITBRULEPERSISTDATA);
        // A frame that names no rule is left without one.
        if (!data || data->GetRuleName().empty()) return;
        PMString answer;
        if (!module->GetRuleForPosition(fLinkedProject, pageText, position, answer)) return;
        WideString ruleName(answer);
        if (ruleName != data->GetRuleName()) MorphFormattingRule(frame, ruleName);
    };

    // Each return before SetState leaves the sequence unsuccessful, so a failed second move also
    // takes back the first.
    TBAbortableCmdSequenceContext sequence(1);
    if (!module->MoveItemsToPosition(fLinkedProject, sourceFrames, targetPageText, targetPosition, errorText))
        return kFalse;
    // The rule is checked only when a single frame occupies the slot; several frames keep the
    // rules they have.
    if (sourceFrames.Length() == 1) checkRule(sourceFrames.GetRef(0), targetPageText, targetPosition);
    if (from != to) {
        // An empty target slot is allowed: the source content then simply moves there.
        if (targetFrames.Length() > 0 &&
            !module->MoveItemsToPosition(fLinkedProject, targetFrames, targetPageText, sourcePosition, errorText))
            return kFalse;
        if (targetFrames.Length() == 1) checkRule(targetFrames.GetRef(0), targetPageText, sourcePosition);
        for (ITBRecord* record : sourceRecords) writes.Write(record, fPositionField, targetPositionText);
        for (ITBRecord* record : targetRecords) writes.Write(record, fPositionField, sourcePositionText);
    }
    sequence.SetState(kSuccess);
    return kTrue;
}

bool16 TBVersionData::MoveSlot_FrameBased(const VersionSlot& from, const VersionSlot& to, PMString& errorText,
                                          VersionSlotFieldWrites& writes)
{
    const VersionSlotDescriptor source(*this, from);
    const VersionSlotDescriptor target(*this, to);
    if (!source.IsValid() || !target.IsValid()) return kFalse;

    TBAbortableCmdSequenceContext sequence(1);
    // Frames move only if both slots have a master location. Otherwise they stay where they are,
    // while tags, fields and assets are still exchanged below.
    if (source.IsValidAndHasMasterLocation() && target.IsValidAndHasMasterLocation()) {
        if (source.GetFrameCollection().ExecuteMoveToCmds(target.GetMasterSpread(), target.GetMasterTopLeft(),
                                                          source.GetMasterTopLeft(), errorText) != 0)
            return kFalse;
        // For a slot moved onto itself the first move has already restored its frames.
        if (from != to &&
            target.GetFrameCollection().ExecuteMoveToCmds(source.GetMasterSpread(), source.GetMasterTopLeft(),
                                                          target.GetMasterTopLeft(), errorText) != 0)
            return kFalse;
    }
    if (from != to) {
        source.SetSlotTag(to.GetSlot());
        source.SetPositionField(fPositionField, target.GetPositionText(), writes);
        source.SetPageField(fPageField, target.GetPageText(), writes);
        target.SetSlotTag(from.GetSlot());
        target.SetPositionField(fPositionField, source.GetPositionText(), writes);
        target.SetPageField(fPageField, source.GetPageText(), writes);

        // The asset bank is changed through a command: its payload receives a copy of this
        // object's bank, the slots are exchanged in that copy, and processing the command applies
        // it.
        ITBVersionData* payload = nullptr;
        InterfacePtr<ICommand> command(NewModifyCommand(kModifyUserAssetBank, &payload));
        auto* carried = dynamic_cast<TBVersionData*>(payload);
        if (!command || !carried) return kFalse;
        carried->CopyUserAssetBank(this);
        // When ExchangeSlots returns false the command is not processed, and the move still
        // succeeds.
        if (carried->GetAssetBank().ExchangeSlots(from, to) && CmdUtils::ProcessCommand(command) != kSuccess) {
            // The failure is reported by the return value; a global error code left set would
            // disturb later commands.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return kFalse;
        }
    }
    sequence.SetState(kSuccess);
    return kTrue;
}

// Gives the frame another rule name by a command, then has the document's rules manager update the
// placed rule. It opens no sequence of its own, so during a slot move its changes belong to the
// caller's.
bool16 TBVersionData::MorphFormattingRule(const UIDRef& frame, WideString& ruleName)
{
    InterfacePtr<ITBRulePersistData> current(frame, IID_ITBRULEPERSISTDATA);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, UIDList(frame)));
    InterfacePtr<ITBRulePersistData> named(command, IID_ITBRULEPERSISTDATA);
    if (!current || !command || !named) return kFalse;
    // Copying comes first: it carries over the frame's other rule data, and done after SetRuleName
    // it could overwrite the new name.
    named->Copy(current);
    named->SetRuleName(ruleName);
    // Clears the lowest flag bit and keeps the others: flags 5 become 4, and 4 stays 4.
    named->SetFlags(static_cast<uint8>(named->GetFlags() & ~1u));
    if (CmdUtils::ProcessCommand(command) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFalse;
    }
    // The update follows the command because the frame must already carry the new rule name.
    InterfacePtr<ITBFormattingRulesMgr> rules(GetDocumentRef(), IID_ITBFORMATTINGRULESMGR);
    if (!rules) return kFalse;
    UIDList placed(frame.GetDataBase());
    PMString message;
    return rules->UpdatePlacedRule(frame, placed, message, nullptr, kTrue, kTrue) == kSuccess ? kTrue : kFalse;
}
