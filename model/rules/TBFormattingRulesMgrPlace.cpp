// Rules placed as page items: imported from their snippets, bound to records, populated
// through a product template, substituted for other items, anchored in text.

#include "TBFormattingRulesMgr.h"

#include "ITBCommands.h"
#include "ITBDocumentRuns.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProductStyle.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBTagProcessor.h"
#include "ITBTagProcessorFactory.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBEmbeddedCommandParser.h"
#include "TBError.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"
#include "TBRecordTrait.h"
#include "TBRefCountedPtr.h"
#include "TBScratchSpreadProvider.h"

#include "base/PMMatrix.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/IAbortableCmdSeq.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IPageList.h"
#include "layout/ISetMatrixCmdData.h"
#include "layout/ITransform.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/ITransformFacade.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/IUIDListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace {

// The value callers give both coordinates for "no position".
const PMReal kNoPosition(8.98846567431158e307);

// Both coordinates must hold the marker: a pair such as (kNoPosition, 10) still counts as a
// position.
bool IsNoPosition(const PMReal& x, const PMReal& y) { return x == kNoPosition && y == kNoPosition; }

PMString Key(const char* key) { return PMString(key); }

// A failed host command leaves the global error code clear, so later steps still run.
ErrorCode Cleared(ErrorCode result)
{
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Runs a command through ITBCommands and clears the global error code if it fails, so the caller
// has to act on the returned code. A null command, as when a query found no ITBCommands, gives
// kFailure without running anything.
ErrorCode ProcessHostCommand(ICommand* command)
{
    Utils<ITBCommands> commands;
    if (!command || !commands) return kFailure;
    return Cleared(commands->ProcessCommand(command));
}

ErrorCode DeleteItem(const UIDRef& item)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryDeleteCmd(UIDList(item)) : nullptr);
    return command ? ProcessHostCommand(command) : kFailure;
}

// Takes the item out of its parent without deleting it, so it can be put elsewhere. ReplaceObject
// and PlaceInParent both do this before AddToHierarchy.
ErrorCode RemoveFromHierarchy(const UIDRef& item)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryRemoveFromHierarchyCommand(UIDList(item)) : nullptr);
    return command ? ProcessHostCommand(command) : kFailure;
}

// Makes the item a child of parent at the given index. The target is written to the data interface
// of the command itself, so it has to be set before the command is processed.
ErrorCode AddToHierarchy(const UIDRef& item, const UIDRef& parent, int32 index)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss, UIDList(item)));
    InterfacePtr<IHierarchyCmdData> data(command, IID_IHIERARCHYCMDDATA);
    if (!command || !data) return kFailure;
    data->Set(parent, index);
    return Cleared(CmdUtils::ProcessCommand(command));
}

// The rule whose placement this is, as the rule's record sets were stored: record count and
// latest modification time of what the wrapper holds now.
void RefreshRecordSets(TBRecordSets& sets, ITBProductGroupWrapper* wrapper)
{
    sets.SetNumberOfRecords(wrapper->TotalLength());
    sets.SetLatestModificationTime(wrapper->GetLatestModificationTime());
}

// A product template: the host's object of the templates' class, one reference.
ITBProductStyle* CreateProductStyle()
{
    // The reference belongs to the caller; the callers here put it straight into an InterfacePtr,
    // which releases it.
    return static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE));
}

// Gives the item only if there is exactly one. Lists of zero, two or more items give gNull, so a
// caller never takes the first of several for the whole result.
UIDRef OnlyItem(const UIDList& items) { return items.Length() == 1 ? items.GetRef(0) : UIDRef::gNull; }

// The fields a rule's snippet brings are placed in the document from then on and counted so,
// frames, their text and what that text anchors alike; populating the rule later moves each
// count on to the record it then shows.
ErrorCode CountImportedFields(const UIDList& items)
{
    // All three utilities are checked before anything is counted, so a missing one fails the call
    // with no field counted in part.
    Utils<ITBDocumentRuns> runs;
    Utils<ITBTagProcessorFactory> factory;
    Utils<ITBTextUtils> text;
    if (!runs || !factory || !text) return kFailure;
    // One counter for everything: its command is processed as it goes.
    const std::unique_ptr<ITBTagProcessor> counter(factory->NewPlacedCountAdjuster(ITBTagProcessorFactory::kCountUp));
    std::unordered_set<uint32> stories;
    for (int32 i = 0; i < items.Length(); ++i) {
        // The frames are collected once and used twice: first for the fields of the frames
        // themselves, then to reach the stories inside them.
        const UIDList frames = runs->CollectFrames(items.GetRef(i));
        runs->ProcessFrames(frames, counter.get());
        for (int32 f = 0; f < frames.Length(); ++f) {
            InterfacePtr<IGraphicFrameData> frame(frames.GetRef(f), IID_IGRAPHICFRAMEDATA);
            if (!frame || !frame->GetTextContentUID().IsValid()) continue;
            InterfacePtr<IMultiColumnTextFrame> columns(items.GetDataBase(), frame->GetTextContentUID(),
                                                        IID_IMULTICOLUMNTEXTFRAME);
            InterfacePtr<ITextModel> story(columns ? columns->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
            // A story threaded through several frames turns up once for each of them. The insert
            // succeeds only the first time, so with two frames sharing one story the second is
            // skipped and its fields are not counted twice.
            if (!story || !stories.insert(columns->GetTextModelRef().GetUID().Get()).second) continue;
            // The flags take the count into tables, anchored frames and the text of those frames,
            // which the list of frames alone would not cover.
            text->ProcessTextModel(story, counter.get(),
                                   ITBTextUtils::eTables | ITBTextUtils::eFrames | ITBTextUtils::eFrameText);
        }
    }
    return kSuccess;
}

}  // namespace

// The node of the tree whose traits are the set's, one reference; null when none is.
ITBProductGroupWrapper* TBFormattingRulesMgr::QueryWrapperForRecordSet(ITBProductGroupWrapper* node, const TBRecordSet& set)
{
    // Searches depth first, the node before its children, and stops at the first match. Only the
    // matching node gets an added reference, which passes up through the recursion unchanged; the
    // caller has to release it.
    if (!node) return nullptr;
    // GetRecordSet hands over an object that this function must delete, hence the unique_ptr. A
    // node without a set cannot match, but its children are still searched.
    std::unique_ptr<TBRecordSet> own(node->GetRecordSet());
    if (own && *own == set) {
        node->AddRef();
        return node;
    }
    for (int32 i = 0; i < node->Length(); ++i)
        if (ITBProductGroupWrapper* found = QueryWrapperForRecordSet(node->GetByIndex(static_cast<uint32>(i)), set))
            return found;
    return nullptr;
}

// The common step under the placing methods here: it imports the rule's snippet, counts its fields
// and, if asked, stores the rule on the first item. A null position leaves the place to the
// import. Callers that already hold a command sequence pass kFalse for ownSequence; error and
// placed may be null.
ErrorCode TBFormattingRulesMgr::ProcessPlaceRuleInDocumentCmd(const PMString& ruleName, const UIDRef& parent,
                                                              const PMPoint* position, PMRect::PointIndex reference,
                                                              UIDRef* placed, PMString* error, bool16 storeRuleData,
                                                              bool16 ownSequence)
{
    std::unique_ptr<TBAbortableCmdSequenceContext> sequence;
    if (ownSequence) {
        // The context starts with state 1 and is set to 0 only at the very end, so each early
        // return below leaves it marked as failed.
        sequence = std::make_unique<TBAbortableCmdSequenceContext>(1);
        sequence->SetName(Key("0x53500kTBFormattingRulesPlaceRuleStringKey"));
    }
    InterfacePtr<ITBRuleData> rule(QueryRuleByName(ruleName, error, nullptr));
    if (!rule) return kFailure;
    UIDList items(parent.GetDataBase());
    PMString message;
    const ErrorCode imported = rule->ImportFromStream(parent, position, reference, items, &message);
    if (imported != kSuccess) {
        if (error) *error = message;
        return imported;
    }
    // Counting comes right after the import, before any data is populated, because populating
    // later moves these counts on from the fields as the snippet brought them.
    if (const ErrorCode counted = CountImportedFields(items); counted != kSuccess) return counted;
    // Only the first imported item carries the rule data, and it is also the one reported in
    // placed. A snippet that brings nothing is no failure: nothing is stored and placed becomes
    // gNull.
    if (storeRuleData && !items.IsEmpty()) {
        const ErrorCode stored = ProcessSetRulePersistDataCmd(items.GetRef(0), rule);
        if (stored != kSuccess) return stored;
    }
    if (placed) *placed = items.IsEmpty() ? UIDRef::gNull : items.GetRef(0);
    if (sequence) sequence->SetState(0);
    return kSuccess;
}

// The write goes through the rule facade of the item, so an item without that interface gives
// kFailure.
ErrorCode TBFormattingRulesMgr::ProcessSetRulePersistDataCmd(const UIDRef& item, ITBRuleData* rule) const
{
    InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
    return facade ? facade->ProcessSetRuleDataCmd(rule) : kFailure;
}

// Runs one command over the whole list. A failure comes back only as the return value, with the
// global error code cleared, so DeleteAllRuleData can go on after it.
ErrorCode TBFormattingRulesMgr::ProcessDeleteRulePIData(const UIDList& items) const
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBDeleteRulePIDataCmdBoss, items));
    if (!command) return kFailure;
    return Cleared(CmdUtils::ProcessCommand(command));
}

// Places the rule and, if there is a wrapper, fills it with the wrapper's records inside one
// sequence. On success placed may still be gNull: if populating turns the one placed item into
// three, no single item stands for the result. Without a wrapper the rule stays placed but
// unfilled.
ErrorCode TBFormattingRulesMgr::PlaceRuleOnSpread(const WideString& ruleName, ITBProductGroupWrapper* wrapper,
                                                  const UIDRef& spread, PMReal& x, PMReal& y,
                                                  PMRect::PointIndex reference, UIDRef& placed, PMString& error,
                                                  bool16 storeRuleData)
{
    TBAbortableCmdSequenceContext sequence(1);
    const PMString name(ruleName);
    // Looked up before anything is placed, so an unknown name fails early with its message. The
    // same rule object is needed again when the item is populated.
    InterfacePtr<ITBRuleData> rule(QueryRuleByName(name, &error, nullptr));
    if (!rule) return kFailure;
    const PMPoint position(x, y);
    // The nested call gets kFalse for its own sequence because this method already holds one.
    const ErrorCode result =
        ProcessPlaceRuleInDocumentCmd(name, spread, IsNoPosition(x, y) ? nullptr : &position, reference, &placed,
                                      &error, storeRuleData, kFalse);
    if (result != kSuccess) return result;
    ErrorCode last = kSuccess;
    if (wrapper && placed != UIDRef::gNull) {
        // A wrapper of no data source view (records a script gathered itself) leaves no record
        // sets on the item, but the rule is still placed for its records: it is filled with
        // them all the same, not handed back empty as if placed.
        AssignWrapperToRule(placed, wrapper);
        InterfacePtr<ITBRecordSetsPersistData> sets(placed, IID_ITBRECORDSETSPERSISTDATA);
        if (sets) {
            UIDList results(placed.GetDataBase());
            // The wrapper is passed on directly, so populating does not depend on record sets
            // having been stored on the item.
            last = PopulateVirginFormattingRuleWithData(placed, results, rule, error, wrapper);
            placed = OnlyItem(results);
        }
    }
    // The populating result decides the state, so a rule that was placed but could not be filled
    // does not end the sequence as a success.
    sequence.SetState(last);
    return last;
}

// Places the rule at a point given in the page's own coordinates. Pages count from 1: page 3 is
// looked up as index 2, while 0 or a number above the page count gives kFailure.
ErrorCode TBFormattingRulesMgr::PlaceRule(const PMString& ruleName, const UIDRef& document,
                                          ITBProductGroupWrapper* wrapper, int32 page, PMReal& x, PMReal& y,
                                          PMRect::PointIndex reference, UIDRef& placed, PMString& error)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!pages || page < 1 || page > pages->GetPageCount()) return kFailure;
    const UIDRef pageRef(document.GetDataBase(), pages->GetNthPageUID(page - 1));
    InterfacePtr<IHierarchy> pageItem(pageRef, IID_IHIERARCHY);
    if (!pageItem) return kFailure;
    // The rule is placed on the spread, not on the page, so the point is converted from page to
    // pasteboard coordinates first.
    const PMPoint onPasteboard = InnerToPasteboardMatrix(pageItem).Transform(PMPoint(x, y));
    PMReal px = onPasteboard.X();
    PMReal py = onPasteboard.Y();
    return PlaceRuleOnSpread(WideString(ruleName), wrapper, UIDRef(document.GetDataBase(), pageItem->GetSpreadUID()),
                             px, py, reference, placed, error, kTrue);
}

// Takes its records from the data source view behind the given view, and x and y as distances from
// the page's top left corner. Unlike the other PlaceRule it runs the product template itself,
// without the post-processing and key script of PopulateVirginFormattingRuleWithData.
ErrorCode TBFormattingRulesMgr::PlaceRule(const PMString& ruleName, const UIDRef& document, const UIDRef& view,
                                          int32 page, PMReal& x, PMReal& y, PMString& error, UIDRef& placed)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!pages || page < 1 || page > pages->GetPageCount()) return kFailure;
    const UIDRef pageRef(document.GetDataBase(), pages->GetNthPageUID(page - 1));
    InterfacePtr<IHierarchy> pageItem(pageRef, IID_IHIERARCHY);
    Utils<IGeometryFacade> geometry;
    if (!pageItem || !geometry) return kFailure;
    const PMRect bounds = geometry->GetItemBounds(pageRef, Transform::InnerCoordinates(), Geometry::kPathBounds);
    // The page's inner bounds need not start at zero, so the offsets are added to its left and top
    // edges. With bounds starting at (-300, -400), an offset of (20, 30) means the inner point
    // (-280, -370), which is then converted to the pasteboard.
    const PMPoint position = InnerToPasteboardMatrix(pageItem).Transform(
        PMPoint(bounds.Left() + x, bounds.Top() + y));

    TBAbortableCmdSequenceContext sequence(1);
    ErrorCode result = ProcessPlaceRuleInDocumentCmd(ruleName, UIDRef(document.GetDataBase(), pageItem->GetSpreadUID()),
                                                     &position, PMRect::kTopLeft, &placed, &error, kTrue, kFalse);
    if (result != kSuccess) return result;
    // Here an empty snippet is a failure, since the template below needs an item to populate.
    if (placed == UIDRef::gNull) return kFailure;
    InterfacePtr<ITBProductStyle> style(CreateProductStyle());
    InterfacePtr<ITBDSVUtils> views(view, IID_ITBDSVUTILS);
    // The query hands over a reference already counted, and kFalse goes with taking it over
    // instead of adding another.
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(views ? views->QueryProductGroupWrapper(1) : nullptr, kFalse);
    if (!wrapper) return kTBNoProductWrapperErr;
    if (!style) return kFailure;
    style->Initialise(UIDList(placed), wrapper.get(), 0, 15, 0, 0);
    result = style->PopulateAndApplyPaginationRules(&error);
    // A failure ends the call only if it comes with a message; without one the items the template
    // made are still handed back.
    if (result != kSuccess && !error.IsEmpty()) return kFailure;
    placed = OnlyItem(style->GetUIDList());
    sequence.SetState(0);
    return kSuccess;
}

// Lines the rules up in a row: each one has its top left corner at the top right corner of the one
// before. Each rule runs in a sequence of its own, so when the third of four fails, the first two
// have already completed and the fourth is not tried.
ErrorCode TBFormattingRulesMgr::PlaceRulesInDocument(const K2Vector<PMString>& names, const UIDRef& spread)
{
    Utils<IGeometryFacade> geometry;
    UIDRef previous = UIDRef::gNull;
    for (const PMString& name : names) {
        PMPoint next;
        if (previous != UIDRef::gNull) {
            if (!geometry) return kFailure;
            next = geometry->GetItemBounds(previous, Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                       .GetPoint(PMRect::kTopRight);
        }
        UIDRef placed;
        // The first rule has no predecessor and is placed without a position. The same happens
        // after a rule that placed nothing, since previous is then gNull.
        const ErrorCode result =
            ProcessPlaceRuleInDocumentCmd(name, spread, previous == UIDRef::gNull ? nullptr : &next, PMRect::kTopLeft,
                                          &placed, nullptr, kTrue, kTrue);
        if (result != kSuccess) return result;
        previous = placed;
    }
    return kSuccess;
}

// Fills a freshly placed rule with records. With a given wrapper those records are used as they
// are; without one, the data source view and the wrapper are rebuilt from the record sets stored
// on the item. Afterwards a single resulting item is post-processed and, if the rule asks for it,
// given a new update key. Results receives whatever items the template made.
ErrorCode TBFormattingRulesMgr::PopulateVirginFormattingRuleWithData(const UIDRef& item, UIDList& results,
                                                                     ITBRuleData* rule, PMString& error,
                                                                     ITBProductGroupWrapper* given)
{
    ErrorCode result = kFailure;
    InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
    InterfacePtr<ITBRecordSetsPersistData> stored(item, IID_ITBRECORDSETSPERSISTDATA);
    InterfacePtr<ITBRulePersistData> ruleData(item, IID_ITBRULEPERSISTDATA);
    // All three interfaces are required in both cases, even though the stored record sets are read
    // only when no wrapper is given.
    if (!facade || !stored || !ruleData) return kFailure;

    ITBProductGroupWrapper* wrapper = given;
    // The view rebuilt from the stored records; it must outlive the wrappers made from it.
    InterfacePtr<ITBDSV> view;
    // Locals are destroyed in reverse order of declaration, so narrowed goes first, then all, then
    // the view. Moving the view below these two would break that.
    std::unique_ptr<TBRefCountedPtr<ITBProductGroupWrapper>> all;
    std::unique_ptr<TBRefCountedPtr<ITBProductGroupWrapper>> narrowed;
    if (!given) {
        if (!stored->HasRecordSetsData()) return kFailure;
        Utils<ITBUtils> utils;
        TBError failure(0);
        // The rebuilt view is a temporary one. The reason for a failure arrives in the TBError
        // passed in, not in a return code, so its text is copied to the caller.
        view = InterfacePtr<ITBDSV>(utils ? utils->QueryNonPersistentDSV(item, failure, stored) : nullptr);
        if (!view) {
            error = failure.GetErrorText();
            return kFailure;
        }
        InterfacePtr<ITBProductGroupWrapperFactory> factory(view, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        all = std::make_unique<TBRefCountedPtr<ITBProductGroupWrapper>>(
            factory ? factory->QueryWrapperForAll() : nullptr, kFalse);
        const TBRecordSet* level = stored->GetPaginationLevel();
        if (!all->get() || !level) return kFailure;
        // The wrapper for all records is narrowed to the node whose record set equals the stored
        // pagination level. If no node matches any more, the call fails before the item is
        // changed.
        narrowed = std::make_unique<TBRefCountedPtr<ITBProductGroupWrapper>>(
            QueryWrapperForRecordSet(all->get(), *level), kFalse);
        wrapper = narrowed->get();
        if (!wrapper) return kFailure;
        // Works on a copy of the stored sets: the selection stays as it was, and only the record
        // count and the latest modification time are brought up to date.
        TBRecordSets sets(*stored->GetRecordSetsData());
        RefreshRecordSets(sets, wrapper);
        result = facade->ProcessSetRecordSetsDataCmd(sets, nullptr);
        if (result != kSuccess) return Cleared(result);
    }

    InterfacePtr<ITBProductStyle> style(CreateProductStyle());
    if (!style) return kFailure;
    style->Initialise(UIDList(item), wrapper, 0, 5, 0, 0);
    // As in PlaceRule, a failure without a message does not stop the work.
    if (style->PopulateAndApplyPaginationRules(&error) != kSuccess && !error.IsEmpty()) return kFailure;
    results = style->GetUIDList();
    // No items left is a valid outcome; there is nothing to post-process or to give a key.
    if (results.IsEmpty()) return kSuccess;

    // Post-processing works on one item, so it is left out when the template spread the records
    // over several.
    if (results.Length() == 1) {
        const ErrorCode processed =
            PerformPostProcessing(error, wrapper, rule, style, results.GetRef(0), results);
        if (processed != kSuccess) return processed;
    }
    // The length is tested again because the list was handed to the post-processing. The key is
    // made only if bit 8 of the flags is set and there is a script: flags of 12 contain that bit,
    // flags of 4 do not.
    if (results.Length() == 1 && rule && (rule->GetRegenerateFlags() & 8) &&
        !rule->GetRegenerationKeyGenerationScript().empty()) {
        WideString key;
        if (const ErrorCode keyed = RunUpdateKeyGenerationScript(key, wrapper, rule); keyed != kSuccess) {
            // When the script fails, key holds the error message instead of a key. It is marked as
            // not translatable so that it is shown as it stands.
            error = PMString(key);
            error.SetTranslatable(kFalse);
            return keyed;
        }
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, results));
        InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
        InterfacePtr<ITBRulePersistData> current(results.GetRef(0), IID_ITBRULEPERSISTDATA);
        Utils<ITBCommands> commands;
        if (!command || !data || !commands) return kFailure;
        // The command carries a full set of rule data, so the item's current values are copied in
        // first. The key follows, as copying afterwards would put the old values over it.
        if (current) data->Copy(current);
        data->SetUpdateKey(key);
        return commands->ProcessCommand(command, kTrue, &error);
    }
    // A product template that made several items (or none) from a given wrapper has still
    // populated them: the caller gets them with success, as with a rebuilt wrapper.
    return kSuccess;
}

// Stores the wrapper's view, record selection and level on the item, so that its records can be
// found again later. A return of 2 means that the facade, the wrapper or part of its data was
// missing; in that case nothing has been written.
ErrorCode TBFormattingRulesMgr::AssignWrapperToRule(const UIDRef& item, ITBProductGroupWrapper* wrapper) const
{
    InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
    if (!facade || !wrapper) return 2;
    ITBDSV* view = wrapper->GetDSV();
    // Both calls hand over new objects, which are deleted here once the facade has processed them.
    std::unique_ptr<TBRecordSets> sets(wrapper->GetRecordSetsForSelection());
    std::unique_ptr<TBRecordSet> level(wrapper->GetRecordSet());
    if (!view || !sets || !level) return 2;
    facade->ProcessSetDSVDataCmd(view);
    Cleared(facade->ProcessSetRecordSetsDataCmd(*sets, level.get()));
    return kSuccess;
}

// Stores an explicit list of records as one record set with a key trait for each identifier. For
// identifiers A, B, A with time stamps 5, 9, 7 the set gets two traits, the record count is 3 and
// the latest time is 9.
ErrorCode TBFormattingRulesMgr::AssignRecordsToRule(const UIDRef& item, ITBRecordList* records)
{
    InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
    if (!facade || !records) return kFailure;
    TBRecordSet set;
    uint64 latest = 0;
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        // Empty entries are passed over and add neither a trait nor a time.
        if (!record) continue;
        const TBRecordTrait trait(TBRecordTrait::eKeyMatch, WideString(record->GetUniqueIdentifier()));
        if (!set.ContainsTrait(trait)) set.AddTrait(trait);
        latest = std::max<uint64>(latest, record->GetTimeStamp());
    }
    TBRecordSets sets;
    if (!sets.ContainsRecordSet(set)) sets.AddRecordSet(set);
    sets.SetNumberOfRecords(records->Length());
    sets.SetLatestModificationTime(latest);
    return Cleared(facade->ProcessSetRecordSetsDataCmd(sets, nullptr));
}

// Resolves a function rule to the rule to be placed: the function's commands run against the first
// record, and the text they produce is taken as a rule name. The name goes back in ruleName even
// if no rule of that name is found; a null result then comes with the lookup's error. The caller
// owns the returned reference.
ITBRuleData* TBFormattingRulesMgr::QueryFunctionRuleToSnippetRule(ITBRuleData* rule, ITBProductGroupWrapper* wrapper,
                                                                  InDesign::TextRange& range, PMString& ruleName,
                                                                  PMString& error)
{
    if (!rule || !wrapper) return nullptr;
    ITBProductGroupWrapper* first = wrapper->GetFirstRecordWrapper();
    // A wrapper without a first record is not rejected here: the parser then runs with a null
    // record.
    ITBRecord* record = first ? first->GetRecordForFieldByIndex(0) : nullptr;
    TBEmbeddedCommandParser parser;
    parser.SetTextRange(&range);
    PMString found;
    if (!parser.ParseAndExecuteRecordOnlyCommands(wrapper->GetRootProject(), record, PMString(rule->GetFunction()),
                                                  found, &error))
        return nullptr;
    ruleName = found;
    return QueryRuleByName(found, &error, nullptr);
}

// Makes an ordinary rule first and then turns it into a function rule by a property command, both
// in one sequence, so the rule is not kept as an ordinary one if the second step fails.
ErrorCode TBFormattingRulesMgr::P_ProcessNewFunctionRuleCmdSequence(const WideString& name) const
{
    TBAbortableCmdSequenceContext sequence(1);
    sequence.SetName(Key("0x53500kTBFormattingRulesNewRuleStringKey"));
    UIDRef rule;
    if (const ErrorCode made = P_ProcessNewRuleCmd(name, &rule); made != kSuccess) return made;
    InterfacePtr<ITBRuleData> current(rule, IID_ITBRULEDATA);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePropertyCmdBoss, UIDList(rule)));
    InterfacePtr<ITBRuleData> data(command, IID_ITBRULEDATA);
    if (!current || !command || !data) return kFailure;
    // The command sets all the rule's properties at once, so the current ones are copied in before
    // type and usage are changed. Setting those two first would lose them to the copy.
    CopyRuleData(current, data);
    data->SetType(ITBRuleData::eFunction);
    data->SetUsage(ITBRuleData::eOncePerRecord);
    const ErrorCode result = Cleared(CmdUtils::ProcessCommand(command));
    if (result == kSuccess) sequence.SetState(0);
    return result;
}

// Creates the rule and takes its content from the given page items. The order matters, because
// P_ProcessSetRuleDataCmd finds the rule by its name. The new rule is reported only when both
// steps have succeeded.
ErrorCode TBFormattingRulesMgr::ProcessNewRuleFromPageItemCmdSequence(const WideString& name, const UIDList& items,
                                                                      UIDRef* rule)
{
    TBAbortableCmdSequenceContext sequence(1);
    sequence.SetName(Key("0x53500kTBFormattingRulesNewRuleStringKey"));
    UIDRef made;
    if (const ErrorCode result = P_ProcessNewRuleCmd(name, &made); result != kSuccess) return result;
    if (const ErrorCode result = P_ProcessSetRuleDataCmd(name, items); result != kSuccess) return Cleared(result);
    if (rule) *rule = made;
    sequence.SetState(0);
    return kSuccess;
}

// Runs on the document root and gets its items and its rule through separate data interfaces. The
// global error code is left as the command set it; ProcessNewRuleFromPageItemCmdSequence clears
// it.
ErrorCode TBFormattingRulesMgr::P_ProcessSetRuleDataCmd(const WideString& name, const UIDList& items)
{
    InterfacePtr<ITBRuleData> rule(QueryRuleByName(PMString(name), nullptr, nullptr));
    if (!rule) return kFailure;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBFormattingRulesSetRuleDataCmdBoss, UIDList(DocumentRoot())));
    InterfacePtr<IUIDListData> content(command, IID_IUIDLISTDATA);
    InterfacePtr<IPointerData> pointer(command, IID_IPOINTERDATA);
    if (!command || !content || !pointer) return kFailure;
    content->Set(items);
    // The command gets a bare pointer. The rule variable keeps the object alive until the command
    // has been processed, so it must stay in scope up to the return.
    pointer->Set(rule.get());
    return CmdUtils::ProcessCommand(command);
}

// Gives the new rule with one reference that the caller must release, or null if it could not be
// made.
ITBRuleData* TBFormattingRulesMgr::P_QueryNewRule(const WideString& name)
{
    UIDRef rule;
    if (P_ProcessNewRuleCmd(name, &rule) != kSuccess) return nullptr;
    return static_cast<ITBRuleData*>(
        InstantiateInterface(rule.GetDataBase(), rule.GetUID(), IID_ITBRULEDATA));
}

// Makes an empty rule under the new name and then fills it from the original. The original is
// looked up first, so an unknown source fails before a rule is created.
ErrorCode TBFormattingRulesMgr::P_ProcessDuplicateRuleCmd(const WideString& source, const WideString& newName)
{
    TBAbortableCmdSequenceContext sequence(1);
    sequence.SetName(Key("0x53500kTBFormattingRulesDuplicateRuleStringKey"));
    InterfacePtr<ITBRuleData> original(P_QueryRuleByName(source));
    if (!original) return kFailure;
    InterfacePtr<ITBRuleData> copy(P_QueryNewRule(newName));
    if (!copy) return kFailure;
    // The new name is passed along because the data comes from a rule that has a different one.
    const ErrorCode result = P_ProcessUpdateRuleDataCmd(::GetUIDRef(copy), original, &newName);
    if (result == kSuccess) sequence.SetState(0);
    return result;
}

ErrorCode TBFormattingRulesMgr::DeleteAllRuleData(const UIDList& items)
{
    // The items' own rule data goes first; what is cleared below still reaches every item
    // should that fail.
    ProcessDeleteRulePIData(items);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, items));
    InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
    if (!command || !data) return kFailure;
    // The cleared data belongs to the command, which applies it to every item in its list. The
    // returned code tells only about this step, not about the deletion before it.
    data->Clear();
    return Cleared(CmdUtils::ProcessCommand(command));
}

// Tells whether the item overrides a master item and, if so, on which page and which one.
// ReplaceObject asks this before the old item is deleted. The outputs mean something together only
// when the result is kTrue; ownerPage may be set even when it is kFalse.
bool16 TBFormattingRulesMgr::IsOverridden(IHierarchy* item, UID& ownerPage, UID& masterItem) const
{
    Utils<ILayoutUtils> layout;
    if (!item || !layout) return kFalse;
    ownerPage = layout->GetOwnerPageUID(item);
    if (ownerPage == kInvalidUID) return kFalse;
    InterfacePtr<IMasterOverrideList> overrides(::GetDataBase(item), ownerPage, IID_IMASTEROVERRIDELIST);
    if (!overrides) return kFalse;
    const int32 at = overrides->FindOverrideItem(::GetUID(item));
    if (at < 0) return kFalse;
    masterItem = overrides->GetNthMasterItem(at);
    return kTrue;
}

// Moves the second item so that its top left corner meets that of the first, measured on path
// bounds in the given space. With the reference at (100, 50) and the moved item at (110, 45), the
// shift is (-10, 5). Equal corners run no command.
void TBFormattingRulesMgr::LineUpTopLeftCorners(const UIDRef& reference, const UIDRef& moved,
                                                const Transform::CoordinateSpace& space) const
{
    Utils<IGeometryFacade> geometry;
    Utils<ITransformFacade> transform;
    if (!geometry || !transform) return;
    const PMPoint to = geometry->GetItemBounds(reference, space, Geometry::kPathBounds).LeftTop();
    const PMPoint from = geometry->GetItemBounds(moved, space, Geometry::kPathBounds).LeftTop();
    if (to.X() == from.X() && to.Y() == from.Y()) return;
    Cleared(transform->TransformItems(UIDList(moved), space, Transform::TransformOrigin(),
                                      Transform::TransformValue::TranslateBy(to.X() - from.X(), to.Y() - from.Y())));
}

// Puts newItem into the place of oldItem: same parent, same child index, same transform, same top
// left corner and, where there was one, the same link to a master item. The new item must already
// exist in the document; the old one is deleted on the way.
ErrorCode TBFormattingRulesMgr::ReplaceObject(const UIDRef& oldItem, const UIDRef& newItem) const
{
    const ErrorCode saved = ErrorUtils::PMGetGlobalErrorCode();
    // Restores the caller's global error code on every way out, early returns included. The code
    // is cleared in between so that an earlier error does not stop the commands run here.
    struct Restore {
        ErrorCode fCode;
        ~Restore() { ErrorUtils::PMSetGlobalErrorCode(fCode); }
    } restore{saved};
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    InterfacePtr<IHierarchy> old(oldItem, IID_IHIERARCHY);
    if (!old) return kFailure;
    InterfacePtr<IHierarchy> parent(old->QueryParent());
    if (!parent) return kFailure;
    const UIDRef parentRef = ::GetUIDRef(parent);
    // Parent, index, override and matrix are all read while the old item is still in place; after
    // its deletion they could no longer be asked for.
    const int32 index = parent->GetChildIndex(oldItem.GetUID());
    UID ownerPage = kInvalidUID;
    UID masterItem = kInvalidUID;
    const bool16 overridden = IsOverridden(old, ownerPage, masterItem);
    InterfacePtr<ITransform> oldTransform(oldItem, IID_ITRANSFORM);
    InterfacePtr<ITransform> newTransform(newItem, IID_ITRANSFORM);
    if (!oldTransform || !newTransform) return kFailure;
    const PMMatrix matrix = oldTransform->GetInnerToParentMatrix();

    if (RemoveFromHierarchy(newItem) != kSuccess) return kFailure;
    if (AddToHierarchy(newItem, parentRef, index) != kSuccess) return kFailure;
    InterfacePtr<ICommand> setMatrix(CmdUtils::CreateCommand(kSetTransformMatrixCmdBoss, UIDList(newItem)));
    InterfacePtr<ISetMatrixCmdData> matrixData(setMatrix, IID_ISETMATRIXCMDDATA);
    if (!setMatrix || !matrixData) return kFailure;
    matrixData->Set(matrix);
    if (const ErrorCode moved = Cleared(CmdUtils::ProcessCommand(setMatrix)); moved != kSuccess) return moved;
    // An equal matrix does not make equal corners when the two items have different inner bounds,
    // so the rest is made up by a move. It needs the old item's bounds and therefore comes before
    // the deletion.
    LineUpTopLeftCorners(oldItem, newItem, Transform::PasteboardCoordinates());
    if (DeleteItem(oldItem) != kSuccess) return kFailure;
    if (overridden) {
        // The command expects its list in this order, the new item followed by the master item,
        // with the page passed separately. The replacement counts as done whether or not this
        // succeeds.
        UIDList pair(newItem);
        pair.Append(masterItem);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBAddOverrideCmdBoss, pair));
        InterfacePtr<IUIDData> page(command, IID_IUIDDATA);
        if (command && page) {
            page->Set(UIDRef(oldItem.GetDataBase(), ownerPage));
            Cleared(CmdUtils::ProcessCommand(command));
        }
    }
    return kSuccess;
}

// Climbs from the item itself through its parents and returns the first IOwnedItem found, with one
// reference. Null means that nothing on the way up is anchored in text.
IPMUnknown* TBFormattingRulesMgr::QueryOwnedItem(const UIDRef& item) const
{
    InterfacePtr<IHierarchy> step(item, IID_IHIERARCHY);
    while (step) {
        if (IPMUnknown* owned = step->QueryInterface(IID_IOWNEDITEM)) return owned;
        step = InterfacePtr<IHierarchy>(step->QueryParent());
    }
    return nullptr;
}

// Anchors a placed item in a story: the anchor character goes in at the index, the item leaves its
// parent, and then it is tied to that character. With returnAfter a paragraph end follows the
// anchor.
ErrorCode TBFormattingRulesMgr::AnchorFormattingRule(const UIDRef& item, ITextModel* story, int32& at,
                                                     bool16 returnAfter) const
{
    Utils<ITBCommands> commands;
    if (!story || !commands) return kFailure;
    // The insert command takes the text over.
    auto* text = new WideString;
    text->Append(static_cast<textchar>(0xFFFC));
    if (returnAfter) text->Append(static_cast<textchar>(0x000D));
    InterfacePtr<ICommand> insert(commands->QueryInsertTextCmd(story, at, text));
    InterfacePtr<ICommand> remove(commands->QueryRemoveFromHierarchyCommand(UIDList(item)));
    InterfacePtr<ICommand> inline_(commands->QueryChangeToILGCommand(item, story, at));
    if (!insert || !remove || !inline_) return kFailure;
    // The order is fixed: the anchor character has to exist, and the item has to be free of its
    // parent, before the item can become inline. The first failure ends the loop, and undoing the
    // earlier steps is left to the caller's sequence.
    for (ICommand* command : {insert.get(), remove.get(), inline_.get()})
        if (const ErrorCode result = ProcessHostCommand(command); result != kSuccess) return result;
    return kSuccess;
}

// Places the rule first and then lets it take the place of the item, in one of two ways: through
// the text for an inline item, through the hierarchy for any other. On success item refers to the
// replacement; on failure it keeps its old value.
ErrorCode TBFormattingRulesMgr::ReplacePageItemWithRule(const PMString& ruleName, UIDRef& item)
{
    IAbortableCmdSeq* sequence = CmdUtils::BeginAbortableCmdSeq();
    if (!sequence) return kFailure;
    // This sequence is not held by a context object, so each way out after this point has to go
    // through fail or end the sequence itself; a plain return would leave it open.
    auto fail = [sequence](ErrorCode code) {
        CmdUtils::AbortCommandSequence(sequence);
        return code;
    };
    InterfacePtr<IOwnedItem> owned(static_cast<IOwnedItem*>(QueryOwnedItem(item)));
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return fail(kFailure);
    UID spread = hierarchy->GetSpreadUID();
    // An inline item's tree ends at its anchor: its spread is that of the frames of its story.
    if (spread == kInvalidUID && owned) {
        InterfacePtr<ITextModel> story(owned->QueryTextModel());
        InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
        InterfacePtr<IHierarchy> frame(item.GetDataBase(), frames && frames->GetFrameCount() > 0
                                                                ? frames->GetNthFrameUID(0)
                                                                : kInvalidUID,
                                       IID_IHIERARCHY);
        if (frame) spread = frame->GetSpreadUID();
    }
    UIDRef placed;
    // No position is given, because the rule is moved into its final place afterwards, by
    // anchoring it or by ReplaceObject.
    ErrorCode result = ProcessPlaceRuleInDocumentCmd(ruleName, UIDRef(item.GetDataBase(), spread), nullptr,
                                                     PMRect::kCenter, &placed, nullptr, kTrue, kFalse);
    if (result != kSuccess) return fail(result);
    if (owned) {
        InterfacePtr<ITextModel> story(owned->QueryTextModel());
        // Story, index and span are read now, since the anchor they come from disappears with the
        // text below. A span of 0 is raised to 1 so that at least the anchor character is deleted.
        int32 at = owned->GetTextIndex();
        const int32 span = std::max(owned->GetSpan(), 1);
        // The interfaces on the old item are let go before the deletion of its anchor character
        // removes that item.
        owned.reset();
        hierarchy.reset();
        // An inline item goes with its anchor character; the rule's own takes its place.
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteTextCmd(story, at, span) : nullptr);
        result = remove ? ProcessHostCommand(remove) : kFailure;
        // The index still fits after the deletion: an anchor at 12 is removed, and the new one is
        // inserted at 12. If the rule placed nothing, the old item is simply gone.
        if (result == kSuccess && placed != UIDRef::gNull) result = AnchorFormattingRule(placed, story, at, kFalse);
    } else if (placed != UIDRef::gNull) {
        result = ReplaceObject(item, placed);
    } else {
        // A rule that placed nothing replaces the item with nothing: the item is deleted and the
        // caller gets gNull.
        result = DeleteItem(item);
    }
    if (result != kSuccess) return fail(result);
    item = placed;
    CmdUtils::EndCommandSequence(sequence);
    return kSuccess;
}

// Moves an item from its present parent to another one; adding is tried only if removing worked.
// The caller's global error code is put back in both cases, so a failure shows only in the result.
ErrorCode TBFormattingRulesMgr::PlaceInParent(const UIDRef& parent, const UIDRef& item) const
{
    const ErrorCode saved = ErrorUtils::PMGetGlobalErrorCode();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    const bool placed = RemoveFromHierarchy(item) == kSuccess && AddToHierarchy(item, parent, -1) == kSuccess;
    ErrorUtils::PMSetGlobalErrorCode(saved);
    return placed ? kSuccess : kFailure;
}

// Places a rule directly inside a given parent, such as a group or frame, by importing it on a
// scratch spread and moving it from there. Placed is set only after the move has succeeded.
ErrorCode TBFormattingRulesMgr::PlaceRuleInParent(IHierarchy* parent, const PMString& ruleName, PMString& error,
                                                  UIDRef& placed)
{
    TBAbortableCmdSequenceContext sequence(1);
    try {
        if (!parent) throw TBError(__FILE__, __LINE__);
        const UIDRef parentRef = ::GetUIDRef(parent);
        // The import needs a spread to place on, so a scratch one stands in for the parent. The
        // provider belongs to the try block and is destroyed before a handler runs.
        TBScratchSpreadProvider scratch(parentRef.GetDataBase(), kTrue);
        UIDRef made;
        PMString message;
        const ErrorCode result = ProcessPlaceRuleInDocumentCmd(ruleName, scratch.GetScratchSpreadUIDRef(), nullptr,
                                                               PMRect::kCenter, &made, &message, kTrue, kFalse);
        if (result != kSuccess) throw TBError(result, message, kTrue);
        if (const ErrorCode moved = PlaceInParent(parentRef, made); moved != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            throw TBError(moved, PMString("Failed to replace object", PMString::kDontTranslateDuringCall), kTrue);
        }
        placed = made;
        sequence.SetState(0);
        return kSuccess;
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
        // The state must not be 0 after a failure, since 0 marks success, so an error without a
        // code of its own is entered as kFailure.
        sequence.SetState(failure.GetErrorCode() ? failure.GetErrorCode() : kFailure);
        return failure.GetErrorCode();
    } catch (...) {
        // Any other exception leaves the state at its initial 1 and the error text untouched.
        return kFailure;
    }
}
