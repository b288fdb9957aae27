/*
 * Fills a story by a rule set and turns placed text back into a data view. Populate packs the
 * view's data onto the story, deletes the old range and walks the product tree, with the next free
 * text position handed along from node to node. CreatePopulatedDSV goes the other way, from the
 * record sets stored in the text's markers to a new view. The helpers throw TBError, which these
 * two entry points turn into an error code.
 */
#include "TBRuleSetFacade.h"

#include "ITBAppliedRuleSet.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVBlackBox.h"
#include "ITBDSVRecordSet.h"
#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBDebugUtils.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBIdleProcess.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBTagProcessor.h"
#include "ITBTagProcessorFactory.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBDSVBlackBox.h"
#include "TBError.h"
#include "TBFormattingRulesMgr.h"
#include "TBID.h"
#include "TBIdleTaskManager.h"
#include "TBPlaceCountSuspension.h"
#include "TBRecordMarkerTextCommandPreProcessDisabler.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"
#include "TBStringUtils.h"
#include "TBUpdateDocumentStats.h"
#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/IWideStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "user/CAlert.h"

#include <algorithm>
#include <memory>
#include <string_view>

REGISTER_IMPLEMENTATION(TBRuleSetFacade, kTBRuleSetFacadeImpl)

namespace {

// A non-zero result leaves the global error code at success: the caller decides how to report.
ErrorCode Settle(ErrorCode result)
{
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

}  // namespace

TBRuleSetFacade::TBRuleSetFacade(IPMUnknown* boss) : CPMUnknown<ITBRuleSetFacade>(boss) {}

WideString TBRuleSetFacade::GetAppliedRuleSet() const
{
    InterfacePtr<ITBAppliedRuleSet> applied(this, IID_ITBAPPLIEDRULESET);
    // A story without the interface answers with an empty name, the same value that Populate and
    // CreatePopulatedDSV refuse as no rule set.
    return applied ? applied->GetRuleSetName() : WideString();
}


// Reports a caught error: it goes to the log where logging is on, and to an alert unless the code
// is kCancel, so a cancelled operation leaves a log entry but does not disturb the user.
void TBRuleSetFacade::ShowFailure(const char* operation, const TBError& failure)
{
    // An error raised with an empty text still tells the user what went wrong by its code.
    const PMString text =
        failure.GetErrorText().IsEmpty() ? TBError(failure.GetErrorCode()).GetErrorText() : failure.GetErrorText();
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging())
        debug->SuperLog(ITBDebugUtils::kLogError, "TBRuleSetFacade::%s Catch! Error:%s\n", operation,
                        text.GetUTF8String().c_str());
    if (failure.GetErrorCode() != kCancel) CAlert::ErrorAlert(text);
}

namespace {

// Throws instead of returning null, so callers can use the result untested but must run under a
// handler for TBError.
IDataBase* DataBaseOf(const IPMUnknown* story)
{
    IDataBase* db = ::GetDataBase(story);
    if (!db) throw TBError(__FILE__, __LINE__);
    return db;
}

// The manager is taken from the root object of the story's database, so the sets are those of the
// document the story is in. Throws where there is none.
InterfacePtr<ITBFormattingRuleSetMgr> QueryRuleSets(const IPMUnknown* story)
{
    IDataBase* db = DataBaseOf(story);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(db, db->GetRootUID(), IID_ITBFORMATTINGRULESETMGR);
    if (!sets) throw TBError(__FILE__, __LINE__);
    return sets;
}

// Turns an error code into a TBError. The global code is cleared before the throw because the host
// refuses commands while an error is set, and whoever catches the exception may go on to run some.
void Check(ErrorCode result)
{
    if (result != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(result);
    }
}

}  // namespace

// Joins the names with commas and puts them in place of ~1: Small and Wide give "Small, Wide".
// Separator and mark are flagged as not to be translated, so they are taken literally.
PMString TBRuleSetFacade::UnplacedRulesText(const std::vector<WideString>& names)
{
    PMString list;
    for (const WideString& name : names) {
        if (!list.IsEmpty()) list.Append(PMString(", ", PMString::kDontTranslateDuringCall));
        list.Append(PMString(name));
    }
    PMString message("0x53500kTBRulesNotPlacedKey");
    message.Translate();
    TBStringUtils::Replace(message, PMString("~1", PMString::kDontTranslateDuringCall), list);
    // The text now holds rule names and is finished, so it must not be looked up again as a key.
    message.SetTranslatable(kFalse);
    return message;
}

// A message that comes with success is shown as a warning: that is how products without a rule are
// reported after a populate that did not fail.
void TBRuleSetFacade::ShowPopulateMessage(ErrorCode result, const PMString& message)
{
    if (result == kCancel || message.IsEmpty()) return;
    if (result != kSuccess)
        CAlert::ErrorAlert(message);
    else
        CAlert::WarningAlert(message);
}

// A rule that fails for many nodes is named once, in the place where it first failed.
void TBRuleSetFacade::Unplaced::AddRule(const WideString& name)
{
    if (std::find(fRules.begin(), fRules.end(), name) == fRules.end()) fRules.push_back(name);
}

void TBRuleSetFacade::Unplaced::AddProduct(const PMString& key)
{
    if (std::find(fProducts.begin(), fProducts.end(), key) == fProducts.end()) fProducts.push_back(key);
}

// Rules come first and products on a line below. With neither, the message is empty, and
// ShowPopulateMessage then shows nothing.
PMString TBRuleSetFacade::UnplacedText(const Unplaced& unplaced)
{
    PMString message = unplaced.fRules.empty() ? PMString() : UnplacedRulesText(unplaced.fRules);
    if (unplaced.fProducts.empty()) return message;
    PMString list;
    for (const PMString& key : unplaced.fProducts) {
        if (!list.IsEmpty()) list.Append(PMString(", ", PMString::kDontTranslateDuringCall));
        list.Append(key);
    }
    PMString products("0x53500kTBProductsWithoutRuleKey");
    products.Translate();
    TBStringUtils::Replace(products, PMString("~1", PMString::kDontTranslateDuringCall), list);
    if (!message.IsEmpty()) message.Append(PMString("\n", PMString::kDontTranslateDuringCall));
    message.Append(products);
    message.SetTranslatable(kFalse);
    return message;
}

// Replaces the range with the wrapper's products, laid out by the applied rule set. A missing rule
// set name or a failed packaging returns with the old text still in place, because the deletion
// comes after both. `errorText` can be filled on success too, when products found no rule.
ErrorCode TBRuleSetFacade::Populate(ITBDSV* view, ITBProductGroupWrapper* wrapper, const RangeData& range,
                                    PMString& errorText)
{
    try {
        InterfacePtr<ITBAppliedRuleSet> applied(this, IID_ITBAPPLIEDRULESET);
        if (!applied) throw TBError(__FILE__, __LINE__);
        const WideString ruleSetName = applied->GetRuleSetName();
        if (ruleSetName.empty()) throw TBError(kFailure);
        InterfacePtr<ITBDSVBlackBox> package(view, IID_ITBDSVBLACKBOX);
        if (!package) throw TBError(__FILE__, __LINE__);
        PMString scratch;
        // The packager's own text is preferred; without one the error is built from the code
        // alone.
        if (const ErrorCode packaged = package->Package(::GetUIDRef(this), scratch); packaged != kSuccess)
            throw scratch.IsEmpty() ? TBError(packaged) : TBError(packaged, scratch, kTrue);
        InterfacePtr<ITextModel> text(this, IID_ITEXTMODEL);
        InterfacePtr<ITextModelCmds> edits(this, IID_ITEXTMODELCMDS);
        if (!text || !edits) throw TBError(__FILE__, __LINE__);
        if (range.Length() >= 1) {
            // The range goes whole, markers included: the pre-processing would keep them.
            TBRecordMarkerTextCommandPreProcessDisabler whole;
            Check(DeletePlacedText(text, range.Start(), range.Length()));
        }
        Unplaced unplaced;
        Populate_WalkWrapper_Insert(ruleSetName, wrapper, range.Start(), &unplaced);
        // What could be placed stays; the rules that could not are named, their ranges empty,
        // and the populate has failed. Products no rule takes are named, and are no failure:
        // the rules' filters chose.
        errorText = UnplacedText(unplaced);
        return unplaced.fRules.empty() ? kSuccess : kFailure;
    } catch (const TBError& failure) {
        errorText = failure.GetErrorText();
        return failure.GetErrorCode();
    }
}

// Places one node and what lies under it at `position` and returns the position behind it. For a
// rule at 10 whose text has 5 characters, the start marker goes to 10, the text to 11 and the
// children from 16; with no children the end marker goes to 16 and 17 is returned. With a null
// `unplaced` the walk is the same, but what could not be placed goes unrecorded.
int32 TBRuleSetFacade::Populate_WalkWrapper_Insert(const WideString& ruleSetName, ITBProductGroupWrapper* node,
                                                   int32 position, Unplaced* unplaced)
{
    InterfacePtr<ITextModel> text(this, IID_ITEXTMODEL);
    Utils<ITBRecordMarkerFacade> markers;
    if (!text || !markers || !node) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBFormattingRuleSetMgr> sets = QueryRuleSets(this);
    InterfacePtr<ITBRuleData> rule(sets->QueryBestRule(ruleSetName, node));
    if (rule) {
        Check(markers->InsertMarkerCharacter(text, position, ITBRecordMarkerAttrData::eStartMarker, node, rule));
        ++position;
        // A Function rule names its snippet rule only when the range is brought up to date.
        if (rule->GetType() != ITBRuleData::eFunction) {
            int32 inserted = 0;
            PMString scratch;
            if (!InsertRuleIntoText(rule, node, position, inserted, scratch)) {
                // A failed insertion counts as no characters, so the children and the end marker
                // follow right behind the start marker and the pair stays complete.
                inserted = 0;
                if (unplaced) unplaced->AddRule(rule->GetName());
            }
            position += inserted;
        }
        position = Populate_WalkWrapper(ruleSetName, node, position, unplaced);
        Check(markers->InsertMarkerCharacter(text, position, ITBRecordMarkerAttrData::eEndMarker, nullptr, nullptr));
        return position + 1;
    }
    // No rule fits this node. It is reported if its type is 0, and its children are still tried,
    // since a rule may fit them.
    if (unplaced && node->GetType() == 0) unplaced->AddProduct(node->GetName());
    const int32 start = position;
    position = Populate_WalkWrapper(ruleSetName, node, position, unplaced);
    // Nothing was placed below the node, so it gets no markers and the text stays as it was.
    if (position == start) return position;
    // The markers go in after the children, because it is known only now that there is something
    // to enclose. If the children took 10 to 13, position is 14: the start marker at 10 shifts
    // them to 11 to 14, the end marker goes to 15, and 16 is returned.
    Check(markers->InsertMarkerCharacter(text, start, ITBRecordMarkerAttrData::eStartMarker, node, nullptr));
    Check(markers->InsertMarkerCharacter(text, position + 1, ITBRecordMarkerAttrData::eEndMarker, nullptr, nullptr));
    return position + 2;
}

int32 TBRuleSetFacade::Populate_WalkWrapper(const WideString& ruleSetName, ITBProductGroupWrapper* node, int32 position,
                                            Unplaced* unplaced)
{
    // The position behind one child is where the next one starts, which keeps the children in
    // order. A node without children returns the position unchanged, and the caller reads that as
    // nothing placed.
    for (ITBProductGroupWrapper* child : *node)
        position = Populate_WalkWrapper_Insert(ruleSetName, child, position, unplaced);
    return position;
}

ITBProductGroupWrapper* TBRuleSetFacade::PopulateDSV(ITBDSV* view, const TBRecordSets* recordSets)
{
    InterfacePtr<ITBDSVRecordSet> records(view, IID_ITBDSVRECORDSET);
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    if (!records || !dsv) throw TBError(__FILE__, __LINE__);
    // The record sets are handed over before Populate, and the top wrapper is asked for after it;
    // the three calls depend on this order.
    records->SetRecordSets(recordSets);
    records->Populate(kTrue);
    return records->QueryTopLevelWrapper();
}

// The same packaging step that Populate starts with, for callers that need it alone. The
// packager's error text is dropped and its code returned.
ErrorCode TBRuleSetFacade::StoreBlackBoxData(ITBDSV* view)
{
    InterfacePtr<ITBDSVBlackBox> package(view, IID_ITBDSVBLACKBOX);
    if (!package) return kFailure;
    PMString scratch;
    return package->Package(::GetUIDRef(this), scratch);
}

// Builds a new view, in the project of the story's data source, from the records stored in a part
// of the text. A length of -1 stands for the text's total length. `viewName` is written on success
// alone, and a failure after the view was made closes it again.
ErrorCode TBRuleSetFacade::CreatePopulatedDSV(int32 start, int32 length, PMString* viewName)
{
    // Declared outside the try block so that the handler can tell whether there is a view to
    // close.
    UIDRef view = UIDRef::gNull;
    try {
        InterfacePtr<ITBAppliedRuleSet> applied(this, IID_ITBAPPLIEDRULESET);
        if (!applied) throw TBError(__FILE__, __LINE__);
        const WideString ruleSetName = applied->GetRuleSetName();
        if (ruleSetName.empty()) throw TBError(kFailure);
        InterfacePtr<ITextModel> text(this, IID_ITEXTMODEL);
        if (!text) throw TBError(__FILE__, __LINE__);
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
        InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
        if (!manager) throw TBError(__FILE__, __LINE__);
        WideString source;
        Check(TBDSVBlackBox::GetDataSourceName(::GetUIDRef(this), source));
        InterfacePtr<ITBProject> project(manager->QueryProjectByName(PMString(source), 1));
        InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
        Utils<ITBDSVUtilities> names;
        if (!projectUtils || !names) throw TBError(__FILE__, __LINE__);
        const PMString unique = names->GetUniqueDSVName(PMString(ruleSetName));
        view = projectUtils->NewDSV(unique, kFalse, 1);
        Utils<ITBDebugUtils> debug;
        if (debug && debug->IsLogging())
            debug->SuperLog(ITBDebugUtils::kLogNormal, "Just created '%s'\r\n", unique.GetUTF8String().c_str());
        InterfacePtr<ITBDSVBlackBox> package(view, IID_ITBDSVBLACKBOX);
        InterfacePtr<ITBDSVRecordSet> records(view, IID_ITBDSVRECORDSET);
        if (!package || !records) throw TBError(__FILE__, __LINE__);
        PMString scratch;
        // The new view takes over the data packed on this story before it is given records and
        // populated.
        Check(package->Unpackage(::GetUIDRef(this), scratch));
        if (length == -1) length = text->TotalLength();
        const TBRecordSets collected = CollectRecordSets(start, length);
        records->SetRecordSets(&collected);
        records->Populate(kFalse);
        if (viewName) *viewName = unique;
        return kSuccess;
    } catch (const TBError& failure) {
        if (view != UIDRef::gNull) {
            InterfacePtr<ITBDSVUtils> close(view, IID_ITBDSVUTILS);
            if (close) close->Close(kFalse, kTrue);
        }
        return failure.GetErrorCode();
    }
}

// Gathers the record sets kept by the markers in a part of the text. Missing interfaces or a
// failed marker search give an empty collection and no error, so the caller cannot tell them from
// text without markers.
TBRecordSets TBRuleSetFacade::CollectRecordSets(int32 start, int32 length)
{
    TBRecordSets collected;
    InterfacePtr<ITextModel> text(this, IID_ITEXTMODEL);
    Utils<ITBRecordMarkerFacade> markers;
    if (!text || !markers) return collected;
    K2Vector<RangeData> ranges;
    if (markers->GetRecordMarkersInRange(text, start, length, ranges, kFalse) != kSuccess) return collected;
    // For start 10 and length 20, a range from 12 to 30 is taken and one from 12 to 31 is left
    // out.
    for (const RangeData& range : ranges) {
        // The walk covers the thread holding start: only ranges inside the part asked for.
        if (range.Start() < start || range.End() > start + length) continue;
        InterfacePtr<ITBRecordMarkerAttrData> marker(markers->QueryRecordMarkerDataAt(text, range.Start()));
        InterfacePtr<ITBRecordSetsPersistData> stored(marker, IID_ITBRECORDSETSPERSISTDATA);
        // A marker that stores no record sets adds nothing and is no error.
        if (!stored || !stored->GetRecordSetsData()) continue;
        for (const TBRecordSet& set : *stored->GetRecordSetsData()) collected.AddRecordSet(set);
    }
    return collected;
}

namespace {

// Returns null when the command or its data interface cannot be had, so callers test the result
// before processing it.
InterfacePtr<ICommand> MakeSetAppliedRuleSetCmd(const WideString& name, const UIDRef& target)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesSetAppliedRuleSetCmdBoss));
    InterfacePtr<IWideStringData> data(command, IID_IWIDESTRINGDATA);
    if (!command || !data) return InterfacePtr<ICommand>();
    data->Set(name);
    command->SetItemList(UIDList(target));
    return command;
}

InterfacePtr<ICommand> MakeCopyBlackBoxDataCmd(const UIDRef& from, const UIDRef& target)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesCopyBlackBoxDataCmdBoss));
    InterfacePtr<IUIDData> source(command, IID_IUIDDATA);
    if (!command || !source) return InterfacePtr<ICommand>();
    command->SetItemList(UIDList(target));
    source->Set(from);
    return command;
}

// A copied story's rule set and black box, given to it once the host is idle. By then the
// copy's document may have closed: its database is asked for first, as the host asks, and
// the work dropped with a word to the user.
class CopyStoryDataIdler : public ITBIdleProcess {
public:
    // Keeps a name and two UIDRefs but no interface pointers, as the stories may be gone by the
    // time Process runs.
    CopyStoryDataIdler(const WideString& ruleSet, const UIDRef& source, const UIDRef& target)
        : fRuleSet(ruleSet), fSource(source), fTarget(target)
    {
    }

    bool16 Process() override
    {
        IDataBase* db = fTarget.GetDataBase();
        if (!DBUtils::IsValidDataBase(db)) {
            PMString message("0x53500kTBRuleSetCopyDocumentClosedKey");
            message.Translate();
            TBStringUtils::Replace(message, PMString("~1", PMString::kDontTranslateDuringCall), PMString(fRuleSet));
            message.SetTranslatable(kFalse);
            CAlert::WarningAlert(message);
            return kTrue;
        }
        // A story deleted meanwhile takes nothing; the commands pass it over.
        for (InterfacePtr<ICommand> command :
             {MakeSetAppliedRuleSetCmd(fRuleSet, fTarget), MakeCopyBlackBoxDataCmd(fSource, fTarget)}) {
            // Nobody waits for the answer: a code left by earlier work would keep it from running.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            // A command that could not be made is skipped and the other one still runs; neither
            // result is looked at.
            if (command) CmdUtils::ProcessCommand(command);
        }
        // Leaves no error from the two commands behind, which would make the host refuse later
        // ones.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kTrue;
    }

private:
    WideString fRuleSet;
    UIDRef fSource;
    UIDRef fTarget;
};

}  // namespace

// The rule set's name is read now, whereas the black box is copied from this story when the idler
// runs, with whatever it holds by then.
ErrorCode TBRuleSetFacade::ScheduleCopyStoryData(const UIDRef& targetStory) const
{
    auto* idler = new CopyStoryDataIdler(GetAppliedRuleSet(), ::GetUIDRef(this), targetStory);
    // Once added, the idler is left to the manager; it is deleted here just when the manager did
    // not take it.
    if (TBIdleTaskManager::AddIdler(idler)) return kSuccess;
    delete idler;
    return kFailure;
}

// Where the story already has this name no command runs, so nothing in the document changes. A
// failure comes back as the return value, with the global error code cleared.
ErrorCode TBRuleSetFacade::ProcessSetAppliedRuleSetCmd(const WideString& ruleSetName) const
{
    InterfacePtr<ITBAppliedRuleSet> applied(this, IID_ITBAPPLIEDRULESET);
    if (applied && applied->GetRuleSetName() == ruleSetName) return kSuccess;
    InterfacePtr<ICommand> command(MakeSetAppliedRuleSetCmd(ruleSetName, ::GetUIDRef(this)));
    return Settle(command ? CmdUtils::ProcessCommand(command) : kFailure);
}

// Deletes placed text after taking it out of the placed counts; the count has to come first, while
// the text is still there to be walked. A length of zero or less is a success with nothing done.
ErrorCode TBRuleSetFacade::DeletePlacedText(ITextModel* text, int32 start, int32 length)
{
    if (length <= 0) return kSuccess;
    InterfacePtr<ITextModelCmds> edits(text, IID_ITEXTMODELCMDS);
    Utils<ITBTagProcessorFactory> factory;
    Utils<ITBTextUtils> walks;
    if (!edits || !factory || !walks) return kFailure;
    // Counted here rather than by the editing hooks, which count only in the front document:
    // the placement that comes instead counts wherever the story is.
    {
        const std::unique_ptr<ITBTagProcessor> counter(
            factory->NewPlacedCountAdjuster(ITBTagProcessorFactory::kCountDown));
        // The end passed is the last character of the range: start 10 and length 5 walk 10 to 14.
        walks->ProcessTextModelRange(text, start, start + length - 1, counter.get(),
                                     ITBTextUtils::eTables | ITBTextUtils::eFrames | ITBTextUtils::eFrameText);
    }
    // Lives until the function returns and so spans the delete command. It is created after the
    // walk above, which does the counting for this deletion.
    const TBPlaceCountSuspension counted(0);
    InterfacePtr<ICommand> remove(edits->DeleteCmd(start, length));
    if (!remove) return kFailure;
    // A stale error left by an earlier step would make the host refuse the command.
    if (ErrorUtils::PMGetGlobalErrorCode() != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    const ErrorCode result = CmdUtils::ProcessCommand(remove);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}
