// A placed, populated rule reworked by its own script: Lua for snippet rules, JavaScript
// (through the companion scripting module) for "SnippetJavascript" rules; and the Lua
// script that computes a placed rule's update key.

#include "TBFormattingRulesMgr.h"

#include "ITBCommands.h"
#include "ITBLUARuns.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRuleData.h"
#include "ITBScriptingModuleUtils.h"
#include "TBError.h"
#include "TBGraphicUtils.h"
#include "TBRuleDataSaver.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/ScriptData.h"

namespace {

// The command availability of rule scripts.
constexpr ITBLUARuns::Availability kRuleScriptAvailability = static_cast<ITBLUARuns::Availability>(0xF4DEE);

// Every page item below the spread, in walk order (parents before their children).
void CollectItems(IHierarchy* node, UIDList& items)
{
    // The null test sits in the loop condition, so a spread without a hierarchy, or a null node,
    // simply yields nothing.
    for (int32 i = 0; node && i < node->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(node->QueryChild(i));
        if (!child) continue;
        // Appending before recursing is what puts a parent ahead of its children. For a group G
        // holding A and B the list gets G, A, B.
        items.Append(::GetUID(child));
        CollectItems(child, items);
    }
}

UIDList SpreadItems(const UIDRef& spread)
{
    // A UIDList is tied to one database, so it is built from the spread's own. A snapshot holds
    // UIDs, not references, and stays usable after a script has deleted some of the items.
    UIDList items(spread.GetDataBase());
    InterfacePtr<IHierarchy> root(spread, IID_IHIERARCHY);
    CollectItems(root, items);
    return items;
}

// Throws TBError instead of returning a null reference. The JavaScript path turns that into an
// error text and code; the Lua path has no catch, so there it reaches the caller of
// PerformPostProcessing.
UIDRef SpreadOf(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) throw TBError(__FILE__, __LINE__);
    const UIDRef spread(item.GetDataBase(), hierarchy->GetSpreadUID());
    if (!InterfacePtr<IHierarchy>(spread, IID_IHIERARCHY)) throw TBError(__FILE__, __LINE__);
    return spread;
}

// The rule's script runs with the wrapper as its context and the wrapper's root project. Rules
// travel with documents and rule files from whoever made them: the script is held to the
// limits of a confined run.
int16 RunRuleScript(const PMString& script, ITBLUARuns::Variables& variables, ITBProductGroupWrapper* wrapper,
                    PMString* result, ITBLUARuns::Access access = ITBLUARuns::kWithoutSystemAccess)
{
    Utils<ITBLUARuns> lua;
    if (!lua) throw TBError(__FILE__, __LINE__);
    // The result is a truth value, not an ErrorCode: nonzero means the script ran, whereas
    // kSuccess is zero. Callers must not compare it with kSuccess. A null wrapper is accepted and
    // goes along with a null project.
    return lua->RunCommandInWrapperContext(script, variables, wrapper, wrapper ? wrapper->GetRootProject() : nullptr,
                                           result, kRuleScriptAvailability, access);
}

// The records behind the wrapper's record nodes, each once, one reference.
void CollectRecords(ITBProductGroupWrapper* node, ITBRecordList* records)
{
    if (!node) return;
    // Type 0 is the end of the recursion: the node gives at most one record, and its children are
    // not visited.
    if (node->GetType() == 0) {
        if (ITBRecord* record = node->GetRecordForFieldByIndex(0)) records->AppendProductIfNotAlreadyInList(record);
        return;
    }
    for (int32 i = 0; i < node->Length(); ++i) CollectRecords(node->GetByIndex(static_cast<uint32>(i)), records);
}

// The caller takes over the reference that CreateObject returns; the JavaScript path hands it to
// an InterfacePtr, which releases it. Null means the list could not be created, while a null
// wrapper gives an empty list.
ITBRecordList* QueryRecordList(ITBProductGroupWrapper* wrapper)
{
    auto* records = static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST));
    if (records) CollectRecords(wrapper, records);
    return records;
}

// Accepts a null command and answers kFailure, so callers can pass on a failed query without a
// test of their own. On failure the global error code is cleared, because a pending one would
// block later commands; the returned code is then the only sign of the failure.
ErrorCode ProcessItemsCommand(ICommand* command)
{
    Utils<ITBCommands> commands;
    if (!command || !commands) return kFailure;
    const ErrorCode result = commands->ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

}  // namespace

ErrorCode TBFormattingRulesMgr::PerformPostProcessing(PMString& error, ITBProductGroupWrapper* wrapper,
                                                      ITBRuleData* rule, ITBProductStyle* style, const UIDRef& item,
                                                      UIDList& results)
{
    // A rule without a script succeeds and leaves results as the caller passed it, as does a rule
    // of neither snippet type at the end.
    if (!rule || rule->GetFunction().empty()) return kSuccess;
    if (rule->GetType() == ITBRuleData::eSnippetJavascript) {
        // Works as an in-out value: it starts as the placed item and becomes the replacement, or
        // null when the script left nothing. After a failure it still names the placed item, so
        // results holds that item.
        UIDRef replaced = item;
        const ErrorCode result = PerformPostProcessing_JavaScript(error, wrapper, rule, style, replaced);
        results = UIDList(item.GetDataBase());
        if (replaced != UIDRef::gNull) results.Append(replaced.GetUID());
        // A failed run stops the population like any other failure: the duplicate it worked
        // on is gone and the placed item stands as it was.
        return result;
    }
    if (rule->GetType() == ITBRuleData::eSnippet)
        return PerformPostProcessing_Lua(item, results, wrapper, rule, style, error);
    return kSuccess;
}

ErrorCode TBFormattingRulesMgr::PerformPostProcessing_Lua(const UIDRef& item, UIDList& results,
                                                          ITBProductGroupWrapper* wrapper, ITBRuleData* rule,
                                                          ITBProductStyle* style, PMString& error)
{
    results = UIDList(item.GetDataBase());
    const UIDRef spread = SpreadOf(item);
    // Must be taken before the script runs, since new items are found by comparing this list with
    // the one taken afterwards.
    const UIDList before = SpreadItems(spread);
    K2Vector<TBLUARunValues::Variable> variables;
    variables.push_back(TBLUARunValues::Variable(PMString("formattingrule", PMString::kDontTranslateDuringCall),
                                                        item, style));
    // The error string doubles as the script's result string, so the return value, not the text,
    // tells whether the run failed.
    if (!RunRuleScript(PMString(rule->GetFunction()), variables, wrapper, &error)) return kFailure;
    const UIDList after = SpreadItems(spread);
    DiffUIDList(before, after, results);
    // The placed item existed before the run and is no new item, so it is added separately,
    // provided the script did not delete it.
    if (after.Location(item.GetUID()) >= 0) results.Append(item.GetUID());
    return kSuccess;
}

ErrorCode TBFormattingRulesMgr::PerformPostProcessing_JavaScript(PMString& error, ITBProductGroupWrapper* wrapper,
                                                                 ITBRuleData* rule, ITBProductStyle*, UIDRef& item)
{
    Utils<ITBScriptingModuleUtils> scripting;
    if (!scripting) {
        // A failed run stops the placement: it must say why.
        error = PMString("The JavaScript of the formatting rule \"", PMString::kDontTranslateDuringCall);
        error.Append(PMString(rule->GetName()));
        error.Append("\" cannot run: the scripting module is not available.");
        error.SetTranslatable(kFalse);
        return kFailure;
    }
    UIDRef duplicate = UIDRef::gNull;
    try {
        const UIDRef spread = SpreadOf(item);
        const ScriptData script = ScriptData::WideString(rule->GetFunction());
        InterfacePtr<ITBRecordList> records;
        ITBProject* project = nullptr;
        // Without a wrapper the script runs with neither records nor project. With one, both are
        // required.
        if (wrapper) {
            records.reset(QueryRecordList(wrapper));
            project = wrapper->GetRootProject();
            if (!records || !project) throw TBError(__FILE__, __LINE__);
        }
        // Created from the placed item before anything is changed, so that its rule data can later
        // be put on the replacement.
        RuleDataSaver saver(item);
        UIDList copies(item.GetDataBase());
        PMString message;
        if (!TBGraphicUtils::DuplicateFrames(UIDList(item), copies, kInvalidUID, &message) || copies.Length() != 1)
            throw TBError(1, message);
        duplicate = copies.GetRef(0);
        InterfacePtr<IScript> target(duplicate, IID_ISCRIPT);
        if (!target) throw TBError(__FILE__, __LINE__);
        // Taken after the duplication, so the duplicate counts as already present and is added by
        // hand below if it survives.
        const UIDList before = SpreadItems(spread);
        const ErrorCode run = scripting->RunScript(script, target, project, records, 0, error);
        if (run != kSuccess) {
            // Cleared first so that the delete command below can run.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            // The placed item stays as it was; the duplicate the script worked on goes.
            if (SpreadItems(spread).Location(duplicate.GetUID()) >= 0) {
                Utils<ITBCommands> commands;
                InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(UIDList(duplicate)) : nullptr);
                ProcessItemsCommand(remove);
            }
            return run;
        }
        const UIDList after = SpreadItems(spread);
        UIDList made(item.GetDataBase());
        DiffUIDList(before, after, made);
        if (after.Location(duplicate.GetUID()) >= 0) made.Append(duplicate.GetUID());

        UIDRef replacement = UIDRef::gNull;
        if (made.Length() == 1) {
            replacement = made.GetRef(0);
        } else if (made.Length() > 1) {
            // The pieces lose their rule data before grouping; the saved data then goes on the
            // group. Example: the script keeps the duplicate and adds two frames, so made holds
            // three items and the group of them becomes the replacement.
            if (const ErrorCode cleared = DeleteAllRuleData(made); cleared != kSuccess) return cleared;
            Utils<ITBCommands> commands;
            InterfacePtr<ICommand> group(commands ? commands->QueryGroupCmd(made) : nullptr);
            if (const ErrorCode grouped = ProcessItemsCommand(group); grouped != kSuccess) return grouped;
            // The group command is not null here, since ProcessItemsCommand would have failed on
            // null.
            if (group->GetItemListReference().IsEmpty()) return kFailure;
            replacement = group->GetItemListReference().GetRef(0);
        }
        if (replacement != UIDRef::gNull) {
            // Must come before ReplaceObject.
            saver.RestoreTo(replacement);
            if (ReplaceObject(item, replacement) != kSuccess)
                throw TBError(1, PMString("failed to replace existing foramtting rule with updated version",
                                          PMString::kDontTranslateDuringCall));
        } else {
            // Nothing is left of the script's work, for example because it deleted the duplicate
            // and made no other item. The placed item is removed too, and the caller receives a
            // null reference and empty results.
            Utils<ITBCommands> commands;
            InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(UIDList(item)) : nullptr);
            if (!remove) throw TBError(__FILE__, __LINE__);
            if (const ErrorCode deleted = ProcessItemsCommand(remove); deleted != kSuccess) throw TBError(deleted);
        }
        item = replacement;
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

ErrorCode TBFormattingRulesMgr::RunUpdateKeyGenerationScript(WideString& key, ITBProductGroupWrapper* wrapper,
                                                             ITBRuleData* rule)
{
    // A rule that is no snippet or has no key script succeeds with key unchanged.
    if (!rule || !rule->IsSnippet() || rule->GetRegenerationKeyGenerationScript().empty()) return kSuccess;
    ITBLUARuns::Variables none;
    PMString result;
    // The key script comes with the document, and runs whenever a placed rule's status is
    // asked for: it reaches nothing of the system.
    const bool16 ran = RunRuleScript(PMString(rule->GetRegenerationKeyGenerationScript()), none, wrapper, &result,
                                     ITBLUARuns::kWithoutSystemAccess);
    // Key is overwritten even when the run failed, so use it only after kSuccess.
    key = WideString(result);
    return ran ? kSuccess : kFailure;
}
