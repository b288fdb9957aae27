// The framework's runs over documents, page items and text on the utility boss, for the
// code below the framework: each makes its processor, walks in the order its run always
// walked, and reads back what the caller needs.

#include "ITBDocumentRuns.h"

#include "ITBUtils.h"
#include "TBAdoptFieldsTagProcessor.h"
#include "TBFindRulesToUpdateTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBKeyExchangeTagProcessor.h"
#include "TBPageLevelFormattingTagProcessor.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBRemoveFieldMarkersTagProcessor.h"
#include "TBReplaceFieldsTagProcessor.h"
#include "TBReplaceRecordsTagProcessor.h"
#include "TBSelectedFieldsTagProcessor2.h"
#include "TBShowFieldTagProcessor.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "TBUpdateFurnitureTagProcessor.h"
#include "TBUpdatePageNumbersTagProcessor.h"
#include "TBUpdatePasses.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "layout/IDocument.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

namespace {

// Walks both kinds of placement with one processor, so what it gathers in text is still there when
// the frames come. The manager is built only after the text walk, so whatever it reads from the
// document already reflects changes made to the stories.
void RunStoriesThenFrames(const UIDRef& document, ITBTagProcessor* processor)
{
    TBTextUtils::ProcessAllDocumentStories(document, processor);
    TBFrameProcessorManager(document).ProcessFrames(processor);
}

// A frame retagged is not met again as text.
void RunFramesThenStories(const UIDRef& document, ITBTagProcessor* processor)
{
    TBFrameProcessorManager(document).ProcessFrames(processor);
    TBTextUtils::ProcessAllDocumentStories(document, processor);
}

// A document: stories, then frames. Anything else: the one page item.
void RunRemovalWalk(const UIDRef& target, TBRemoveFieldMarkersTagProcessor& processor)
{
    // The interface query serves purely as a test for a document; its pointer is released before
    // the walk starts.
    if (InterfacePtr<IDocument>(target, IID_IDOCUMENT)) {
        RunStoriesThenFrames(target, &processor);
        return;
    }
    // Without the utility service nothing is visited and no error is raised; the processor simply
    // keeps its initial state.
    if (Utils<ITBUtils> utils; utils) utils->DoTagProcessor(UIDList(target), &processor, kFalse);
}

// Shared tail of both page number updates. The settings must be in place before the first tag is
// met, and populating comes last so that it can draw on the occurrences from stories and frames
// together.
void RunPageNumbers(const UIDRef& document, TBUpdatePageNumbersTagProcessor& processor, const UIDRef& view,
                    bool16 collate, bool16 allowEmpty)
{
    processor.SetDSVReference(view);
    processor.SetCollateInGroups(collate);
    processor.SetAllowUpdateWithEmpty(allowEmpty);
    RunStoriesThenFrames(document, &processor);
    processor.PopulatePageNumberFields();
}

// Counterpart of RunPageNumbers for positions. It sets neither collating nor updating with empty
// values, so the processor's own defaults hold for those, and populating needs the document
// itself.
void RunPagePositions(const UIDRef& document, TBUpdatePageNumbersTagProcessor& processor, const UIDRef& view,
                      const PMString& x, const PMString& y, const PMString& width, const PMString& height,
                      ITBTagUtils::eTagOrigin origin)
{
    processor.SetTagOrigin(origin);
    processor.SetDSVReference(view);
    // The order is x, y, width, height; all four are strings, so a swap would compile and send
    // values to the wrong fields.
    processor.SetPagePositionFieldNames(x, y, width, height);
    RunStoriesThenFrames(document, &processor);
    processor.PopulatePagePositionFields(document);
}

}  // namespace

// Keeps no state of its own: each run builds its processor on the stack and drops it on return, so
// nothing carries over from one call to the next. Results leave through return values, output
// arguments or the document.
class TBDocumentRuns : public CPMUnknown<ITBDocumentRuns> {
public:
    explicit TBDocumentRuns(IPMUnknown* boss) : CPMUnknown<ITBDocumentRuns>(boss) {}

    UIDList CollectFrames(const UIDRef& target) const override
    {
        // Only the list is taken; no processor visits the frames.
        return TBFrameProcessorManager(target).GetFrameList();
    }

    void ProcessFrames(const UIDList& frames, ITBTagProcessor* processor) const override
    {
        // Takes the caller's selection of frames as it stands, while the overload below leaves
        // finding them to the manager. In both, the processor stays the caller's and holds the
        // results afterwards.
        TBFrameProcessorManager(frames).ProcessFrames(processor);
    }

    void ProcessFrames(const UIDRef& target, ITBTagProcessor* processor) const override
    {
        TBFrameProcessorManager(target).ProcessFrames(processor);
    }

    // Lets the caller choose what is walked while this method supplies the collector. The
    // collector dies on return, so the walk must finish with the pointer before it comes back and
    // must not store it.
    void CollectFields(const std::function<void(ITBTagProcessor*)>& walk, FieldsMet& met) const override
    {
        TBSelectedFieldsTagProcessor2 collector;
        walk(&collector);
        // Each list is replaced, not appended to, so a reused `met` holds nothing from an earlier
        // walk.
        met.fProjectNames = collector.GetProjectNames();
        met.fRecordKeys = collector.GetRecordKeys();
        met.fFieldNames = collector.GetFieldNames();
        met.fPageIndexes = collector.GetPageIndexes();
        met.fBounds = collector.GetBounds();
        met.fFrames = collector.GetFrameUIDs();
    }

    // Update limited by a wrapper. The rule finder and the update share the caller's statistics,
    // so both add to one result; the preparing pass is given none.
    void RunUpdatePasses(const UIDRef& document, ITBProductGroupWrapper* wrapper, int16 downloadImages, bool16 runRules,
                         bool16 reapplyRuleSets, eApplyPaginationRulesPrefs prefs,
                         TBUpdateDocumentStats* stats) const override
    {
        TBPreUpdateTagProcessor preUpdate(wrapper);
        TBFindRulesToUpdateTagProcessor rules(wrapper, stats);
        TBUpdateDocumentTagProcessor update(wrapper, stats);
        update.SetReapplyRuleSets(reapplyRuleSets);
        // The rule finder is always built, but a null in its place is what switches the rule pass
        // off when runRules is false.
        TBUpdatePasses(document).Run(&preUpdate, downloadImages, runRules ? &rules : nullptr, update, prefs);
    }

    // The same passes as above, with the fields chosen by project and field name in place of a
    // wrapper. A change to the order or the settings of one overload belongs in the other too.
    void RunUpdatePasses(const UIDRef& document, const PMString& projectName, const PMString& fieldName,
                         int16 downloadImages, bool16 runRules, bool16 reapplyRuleSets,
                         eApplyPaginationRulesPrefs prefs, TBUpdateDocumentStats* stats) const override
    {
        TBPreUpdateTagProcessor preUpdate(projectName, fieldName);
        TBFindRulesToUpdateTagProcessor rules(projectName, fieldName, stats);
        TBUpdateDocumentTagProcessor update(projectName, fieldName, stats);
        update.SetReapplyRuleSets(reapplyRuleSets);
        TBUpdatePasses(document).Run(&preUpdate, downloadImages, runRules ? &rules : nullptr, update, prefs);
    }

    void RunUpdatePasses(const UIDRef& document, TBRefCountedList<ITBTabularData>& tabularData,
                         eApplyPaginationRulesPrefs prefs, TBUpdateDocumentStats* stats) const override
    {
        TBUpdateDocumentTagProcessor update(tabularData, stats);
        update.SetReapplyRuleSets(kFalse);
        // Tabular data gets the update pass alone: no preparing processor, no rule finder and a
        // zero image setting. Rule sets are switched off explicitly above instead of relying on
        // the processor's default.
        TBUpdatePasses(document).Run(nullptr, 0, nullptr, update, prefs);
    }

    int32 PopulateFieldContent(InDesign::TextRange& range, ITBProject* dataSource, ITBRecord* record, ITBField* field,
                               ITBTagBoundsAttrData* startMarker, bool16 update, bool16& changed,
                               TBFieldContentContext* context, bool16& removeMarkers,
                               TBUpdateDocumentStats* stats) const override
    {
        // Borrows the document processor's filling code for a single range. It needs no wrapper
        // because project, record and field arrive as arguments, and the statistics go to the call
        // instead of the constructor. The flags `changed` and `removeMarkers` are passed through
        // by reference for the caller to read.
        TBUpdateDocumentTagProcessor populator(nullptr);
        return populator.PopulateFieldContent(range, dataSource, record, field, startMarker, update, changed, context,
                                              removeMarkers, stats);
    }

    // `removeOverridden` has three states: null asks the user, true deletes overridden furniture
    // without asking, and false keeps it without asking. The pointer must therefore be tested
    // before its value.
    void UpdateFurniture(const UIDRef& document, int32 firstPage, int32 lastPage, const UIDList* pages,
                         const bool16* removeOverridden) const override
    {
        InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
        // A reference that is no document ends the run before the user is asked anything.
        if (!doc) return;
        TBUpdateFurnitureTagProcessor processor(document, firstPage, lastPage, pages);
        if (!removeOverridden) {
            // The question appears only when there is something to delete.
            if (processor.HasOverriddenFurniture()) {
                const int16 answer =
                    CAlert::WarningAlertWithDontShowAgain(PMString("0x53500kTBRemoveFurnitureStringKey"), 0x53514, 1, 4,
                                                          PMString(), PMString("Yes"), PMString("No"), 4);
                if (answer == 1 || answer == 2) processor.DeleteOverriddenFurniture();
            }
        } else if (*removeOverridden && processor.HasOverriddenFurniture()) {
            processor.DeleteOverriddenFurniture();
        }
        // Any deletion is finished by now, so the walk meets the document as it will stay. The
        // furniture is updated after it, once the processor has seen all stories and frames.
        RunStoriesThenFrames(document, &processor);
        processor.UpdateFurniture(doc);
    }

    // Takes the records from a wrapper; the overload below takes data source names instead. They
    // differ only in how the processor is built, and RunPageNumbers does the rest for both.
    void UpdatePageNumbers(const UIDRef& document, ITBProductGroupWrapper* wrapper, const PMString& pageNumberField,
                           ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                           const PMString& onlyField, const UIDRef& view, bool16 collateInGroups,
                           bool16 allowUpdateWithEmpty) const override
    {
        TBUpdatePageNumbersTagProcessor processor(wrapper, pageNumberField, occurrence, tagType, onlyField);
        RunPageNumbers(document, processor, view, collateInGroups, allowUpdateWithEmpty);
    }

    void UpdatePageNumbers(const UIDRef& document, const K2Vector<PMString>& dataSourceNames,
                           const PMString& pageNumberField, ITBTagUtils::eOccuranceType occurrence,
                           ITBTagUtils::eTagType tagType, const PMString& onlyField, const UIDRef& view,
                           bool16 collateInGroups, bool16 allowUpdateWithEmpty) const override
    {
        TBUpdatePageNumbersTagProcessor processor(dataSourceNames, pageNumberField, occurrence, tagType, onlyField);
        RunPageNumbers(document, processor, view, collateInGroups, allowUpdateWithEmpty);
    }

    void UpdatePagePositions(const UIDRef& document, ITBProductGroupWrapper* wrapper,
                             ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                             const PMString& onlyField, const UIDRef& view, const PMString& x, const PMString& y,
                             const PMString& width, const PMString& height,
                             ITBTagUtils::eTagOrigin origin) const override
    {
        // The empty string stands where the page number runs pass their field name; positions go
        // to the four named fields instead.
        TBUpdatePageNumbersTagProcessor processor(wrapper, PMString(), occurrence, tagType, onlyField);
        RunPagePositions(document, processor, view, x, y, width, height, origin);
    }

    // The data source variant of the position update, with the same empty page number field and
    // the same shared tail.
    void UpdatePagePositions(const UIDRef& document, const K2Vector<PMString>& dataSourceNames,
                             ITBTagUtils::eOccuranceType occurrence, ITBTagUtils::eTagType tagType,
                             const PMString& onlyField, const UIDRef& view, const PMString& x, const PMString& y,
                             const PMString& width, const PMString& height,
                             ITBTagUtils::eTagOrigin origin) const override
    {
        TBUpdatePageNumbersTagProcessor processor(dataSourceNames, PMString(), occurrence, tagType, onlyField);
        RunPagePositions(document, processor, view, x, y, width, height, origin);
    }

    // Works on stories only; frames are not walked. Two passes are needed because the new content
    // is worked out from what the whole document holds, which is known only after the first walk.
    void ApplyPageLevelFormatting(ITBProductGroupWrapper* wrapper, const UIDRef& document, ITBDSV* view) const override
    {
        TBPageLevelFormattingTagProcessor processor(wrapper, document, view);
        // Groups the changes of both walks and the clean-up into one sequence, so they undo
        // together. Only the naming depends on getting a sequence; the formatting runs either way.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        if (sequence)
            sequence->SetName(PMString("Update Page Level Formatted Fields", PMString::kDontTranslateDuringCall));
        // Recorded in the first walk, decided page by page, written in the second.
        processor.SetPass(1);
        TBTextUtils::ProcessAllDocumentStories(document, &processor);
        processor.SetPass(2);
        // Must stand between the walks: it needs the records of the first, and the second writes
        // what it decides.
        processor.WorkOutNewContent();
        TBTextUtils::ProcessAllDocumentStories(document, &processor);
        // Comes after the writing pass, when the items that are gone are settled, and still inside
        // the sequence.
        processor.RemoveOverridesForDeletedItems();
        CmdUtils::EndCommandSequence(sequence);
    }

    // One processor serves the whole exchange, so text and frames go by the same lookup and the
    // same log. The result is the processor's readiness, asked after the walks; it does not say
    // how many keys were exchanged.
    bool16 ExchangeKeys(const UIDRef& document, const IDFile& keyLookup, const IDFile& log) const override
    {
        TBKeyExchangeTagProcessor processor(document, keyLookup, log);
        RunStoriesThenFrames(document, &processor);
        return processor.IsReady();
    }

    PMString ReplaceFields(const UIDRef& documentOrItem, ITBProject* project, const K2Vector<PMString>& oldFieldNames,
                           const K2Vector<PMString>& newFieldNames, ITBTagUtils::eReplaceFieldsLayerType layerType,
                           const PMString& layerName) const override
    {
        TBReplaceFieldsTagProcessor processor(project, oldFieldNames, newFieldNames, kFalse);
        // Set before any tag is met, so the restriction covers the whole run, whether a document
        // or a single item.
        processor.SetLayerRestriction(layerType, layerName);
        if (InterfacePtr<IDocument>(documentOrItem, IID_IDOCUMENT))
            RunFramesThenStories(documentOrItem, &processor);
        else if (Utils<ITBUtils> utils; utils)
            utils->DoTagProcessor(UIDList(documentOrItem), &processor, kFalse);
        // Also reached when the utility service is missing for a single item; the text then
        // describes a run that met nothing.
        return processor.GetInfoString();
    }

    // Takes documents only, unlike ReplaceFields, which also accepts a page item. Frames come
    // first here as well.
    PMString ReplaceRecords(const UIDRef& document, ITBProject* project, const K2Vector<PMString>& oldKeys,
                            const K2Vector<PMString>& newKeys) const override
    {
        TBReplaceRecordsTagProcessor processor(project, oldKeys, newKeys);
        RunFramesThenStories(document, &processor);
        return processor.GetInfoString();
    }

    // The results are shown only on request, so a caller can run this silently as part of a larger
    // step.
    void RemoveFieldMarkers(const UIDRef& documentOrItem, bool16 showResults) const override
    {
        TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kWholeDocumentOrItems,
                                                   TBRemoveFieldMarkersTagProcessor::kDocument);
        RunRemovalWalk(documentOrItem, processor);
        if (showResults) processor.ShowResults();
    }

    void RemoveFieldMarkers(const UIDRef& document, ITBProductGroupWrapper* wrapper) const override
    {
        // The wrapper decides which fields lose their markers. This overload goes straight to the
        // document walk, so a single page item is no valid target, and it reports its results each
        // time.
        TBRemoveFieldMarkersTagProcessor processor(wrapper, TBRemoveFieldMarkersTagProcessor::kDocument);
        RunStoriesThenFrames(document, &processor);
        processor.ShowResults();
    }

    void RemoveFieldMarkers(ITextModel* story, int32 start, int32 length) const override
    {
        TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kTextRange,
                                                   TBRemoveFieldMarkersTagProcessor::kDocument);
        // The walk takes an end position, not a length: start 10 and length 5 give 10 and 15.
        TBTextUtils::ProcessTextModelRange(story, start, start + length, &processor, 0x3F);
    }

    // Calls the processor directly on one known tag instead of walking. No end marker is handed
    // over, so the given start and length must already span the whole tag.
    bool16 RemoveFieldMarkerAt(ITextModel* story, int32 start, int32 length,
                               ITBTagBoundsAttrData* startMarker) const override
    {
        TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kWholeDocumentOrItems,
                                                   TBRemoveFieldMarkersTagProcessor::kDocument);
        processor.ProcessTag(story, start, length, startMarker, nullptr, kFalse);
        // The processor is new, so its count comes from this tag alone: 1 means removed, 0 means
        // it was left. The count is used because the return value of ProcessTag is ignored.
        return processor.GetRemovedCount() == 1 ? kTrue : kFalse;
    }

    // The frame counterpart of the call above. It reports nothing back, so a caller that must know
    // has to look at the item afterwards.
    void RemoveFieldMarkerAt(const UIDRef& item, ITBPageItemData* data) const override
    {
        TBRemoveFieldMarkersTagProcessor processor(TBRemoveFieldMarkersTagProcessor::kWholeDocumentOrItems,
                                                   TBRemoveFieldMarkersTagProcessor::kDocument);
        processor.ProcessAdornedFrame(item, data);
    }

    void AdoptXMLTags(const UIDRef& document, ITBProject* project, int16 allLayers, ITBProductGroupWrapper* wrapper,
                      const IDFile& script) const override
    {
        TBAdoptFieldsTagProcessor processor(project, 0, allLayers, wrapper);
        TBTextUtils::ProcessAllDocumentStories(document, &processor);
        // Runs after the story walk on the same processor, so it can build on what was met in the
        // text. No frame walk takes place here.
        processor.AdoptVZK(document, script);
    }

    // Shows one placement of a field, trying up to two rounds: the first with the caller's error
    // filter, the second, only when errorsOnly was set, without it. A tag shown by either walk
    // gives kTrue.
    bool16 RevealField(const UIDRef& document, const PMString& dataSourceName, const PMString& key,
                       const PMString& fieldName, const PMString& commandFilter, int16 errorsOnly) const override
    {
        // Built once and reused by both rounds, as showing a field does not call for a new frame
        // list.
        const TBFrameProcessorManager frames(document);
        TBShowFieldTagProcessor show(dataSourceName, key, fieldName, commandFilter, errorsOnly);
        // Switched on before the first walk, because SelectNextOrPrevious relies on the matches
        // collected there.
        show.SetCollectMatches();
        // Text has precedence: frames are visited only when no story showed a tag, so a later
        // frame cannot replace a match already shown.
        const auto walk = [&] {
            TBTextUtils::ProcessAllDocumentStories(document, &show);
            if (show.ShownTag()) return true;
            frames.ProcessFrames(&show);
            return show.ShownTag() != 0;
        };
        // The second call runs only if the walk showed nothing, since || stops at the first
        // success.
        if (walk() || show.SelectNextOrPrevious()) return kTrue;
        // Without the error filter a second walk would look for the same thing again, so the
        // search ends here.
        if (!errorsOnly) return kFalse;
        // No field in error: any placement of the field will do.
        show.SetShowFirstErrorField(0);
        if (walk()) return kTrue;
        show.SelectNextOrPrevious();
        return kFalse;
    }
};

// Ties the class to the implementation ID by which the boss creates it; without this line the
// interface could not be obtained.
REGISTER_IMPLEMENTATION(TBDocumentRuns, kTBDocumentRunsImpl)
