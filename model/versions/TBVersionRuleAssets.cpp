// The bank's formatting-rule assets kept in step with the document's rules: an unchanged
// rule keeps its asset, a new or changed one is placed, captured and removed again, and the
// new set reaches the document through one modify-version-data command.

#include "TBVersionData.h"

#include "ITBCommands.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBPageItemUtils.h"

#include "base/IDTime.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IPageItemTypeUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// Both coordinates at 2^1023: no page is anywhere near.
const PMReal kFarAway(8.98846567431158e307);

// The rule's stamp (microseconds since 1970) to the second, as assets keep theirs.
IDTime ToSeconds(uint64 microseconds)
{
    // The integer division drops the fraction: 5'999'999 microseconds become 5 seconds. Stamps are
    // compared for equality below, so both sides must have the same resolution, or an unchanged
    // rule would be placed again on each run.
    return IDTime::FromUnixTime(static_cast<int64>(microseconds / 1'000'000));
}

// A nil payload gives nil here too, so the caller tests one pointer for both a missing and a
// foreign payload.
TBVersionData* Carried(ITBVersionData* payload)
{
    return dynamic_cast<TBVersionData*>(payload);
}

}  // namespace

// Builds the new asset map inside the command's payload while looking up the old assets in this
// object's own bank, then processes the command only if something differs. Failures leave as
// TBError, so a return means 0; errorText is what PlaceRule filled in.
int32 TBVersionData::SynchronizeFormattingRules(PMString& errorText)
{
    // The state starts as 1 and becomes 0 only once all rules have been dealt with, so a throw
    // from the loop leaves the sequence marked as failed.
    TBAbortableCmdSequenceContext sequence(1);
    const UIDRef document = GetDocumentRef();
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    if (!rules) throw TBError(__FILE__, __LINE__);
    const int32 count = rules->P_GetRuleCount();

    ITBVersionData* payload = nullptr;
    InterfacePtr<ICommand> command(NewModifyCommand(kModifyFormattingRuleAssets, &payload));
    TBVersionData* carried = Carried(payload);
    if (!command || !carried) throw TBError(__FILE__, __LINE__);
    // A deleted rule is never visited by the loop, so only this count reveals it: with three
    // assets and one rule gone, the other two are kept, changed stays false, and 2 differs from 3.
    const size_t before = fAssetBank.fFormattingRuleAssets.size();
    VersionFrameCollectionBank::NameMap& assets = carried->fAssetBank.fFormattingRuleAssets;
    // Emptied so that only names the document still has get back in.
    assets.clear();
    Utils<ITBCommands> commands;
    Utils<IPageItemTypeUtils> types;
    bool changed = false;

    for (int32 index = 0; index < count; ++index) {
        InterfacePtr<ITBRuleData> rule(rules->P_GetNthRuleUIDRef(index), IID_ITBRULEDATA);
        if (!rule) throw TBError(__FILE__, __LINE__);
        const IDTime stamp = ToSeconds(rule->GetTimeStamp());
        const PMString name(rule->GetName());
        if (VersionFrameCollectionPtr kept = fAssetBank.FindFomattingRuleAssetByName(name);
            kept && kept->fTime == stamp) {
            // The old and the new map share the same collection here; nothing is copied or
            // captured again.
            assets[name] = kept;
            continue;
        }
        changed = true;
        // Set anew for each rule, since PlaceRule gets these as variables rather than constants.
        // The items exist only until they are captured and deleted below.
        PMReal x = kFarAway, y = kFarAway;
        UIDRef placed;
        if (rules->PlaceRule(name, document, nullptr, 1, x, y, PMRect::kTopLeft, placed, errorText) != kSuccess)
            throw TBError(1, errorText, kTrue);
        if (!placed.GetDataBase()) throw TBError(__FILE__, __LINE__);

        UIDList items(placed);
        // A group is taken apart so that its members are stored one by one. From then on items
        // must name the members: the group is gone, and both the capture and the deletion work on
        // this list.
        if (types && types->IsGroup(placed)) {
            UIDList members(placed.GetDataBase());
            PMString ungroupError;
            const ErrorCode ungrouped = TBPageItemUtils::DoUngroup(placed, &members, &ungroupError);
            if (ungrouped != kSuccess) throw TBError(ungrouped, ungroupError, kTrue);
            items = members;
        }
        auto collection = std::make_shared<VersionFrameCollection>();
        collection->fName = name;
        for (int32 i = 0; i < items.Length(); ++i) collection->StoreFrameIfNeeeded(items.GetRef(i), kTrue);
        collection->SortByZOrder();
        // This is the value the next run compares with the rule's stamp to decide whether the
        // asset can be kept.
        collection->fTime = stamp;
        assets[name] = collection;

        // Deletion has to follow the capture, which reads the live items.
        InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(items) : nullptr);
        if (!remove) throw TBError(__FILE__, __LINE__);
        const ErrorCode removed = commands->ProcessCommand(remove);
        if (removed != kSuccess) throw TBError(removed);
    }

    // A rule deleted or renamed shows only in the count.
    if (changed || assets.size() != before) {
        sequence.SetState(0);
        if (commands)
            commands->ProcessCommand(command);
        else
            CmdUtils::ProcessCommand(command);
    }
    return 0;
}
