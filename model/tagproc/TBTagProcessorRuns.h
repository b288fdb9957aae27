#pragma once
// Runs of one tag processor over a document, a list of page items, a range of a story or
// the selected cells of a table, for the selection suites and the document update and,
// through ITBTagProcessorRuns, for the subsystems below. Each story is walked once per run.
// The runs open no command sequence and show nothing: callers wrap them as they need; the
// processor's callbacks do the work, and their exceptions pass through. Where a run cleans
// up, the stray and unmatched field markers of the text it is about to walk are repaired
// first.

#include "ITBTagProcessorRuns.h"

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "objectmodel/CPMUnknown.h"

class IDocument;
class IHierarchy;
class ITableTarget;
class ITBTagProcessor;
class ITextModel;
class RangeData;

class TBTagProcessorRuns : public CPMUnknown<ITBTagProcessorRuns> {
public:
    explicit TBTagProcessorRuns(IPMUnknown* boss) : CPMUnknown<ITBTagProcessorRuns>(boss) {}

    // Frames first, then every story.
    static void RunOverDocument(IDocument* document, ITBTagProcessor* processor);
    // Every story first (cleaned up from the last to the first beforehand when `cleanUp`),
    // then every frame. 1, before any walk, when cleaning up finds no story list.
    static ErrorCode RunOverDocumentStoriesFirst(IDocument* document, ITBTagProcessor* processor, bool16 cleanUp);
    // Repairs every story's field markers, from the last story to the first; 1 without a
    // story list.
    static ErrorCode CleanUpStories(IDocument* document);
    // For each item: its frames, then the stories of the text frames in it (the item
    // itself included), each story once per run, cleaned up first when `cleanUpTags`.
    // 0 on success; 1 for a null processor or a text frame without its text.
    static ErrorCode RunOverItems(const UIDList& items, ITBTagProcessor* processor, bool16 cleanUpTags);
    // The frames of every item first; then, for each item that is itself a text frame, its
    // story, each story once. 1 for a null processor, or when a text frame's text is
    // missing: the items after it are not walked, the frames already were.
    static ErrorCode RunOverSelectedItems(const UIDList& items, ITBTagProcessor* processor, bool16 cleanUp);
    // [range start, range end], end inclusive.
    static void RunOverRange(ITextModel* story, const RangeData& range, ITBTagProcessor* processor);
    // A text selection: widened so that it cuts through no field (a caret inside a field
    // becomes the field), then [start, end). Cleaning up covers the whole story.
    static void RunOverTextSelection(ITextModel* story, const RangeData& selection, ITBTagProcessor* processor,
                                     bool16 cleanUp);
    // The text of each selected cell, in the table's order, each cell cleaned up on its own
    // when `cleanUp`. 0 on success; 1 when nothing is selected, the table or its story is
    // missing, or a cell's text cannot be found (the cells after it are not walked).
    static ErrorCode RunOverTableTarget(ITableTarget* target, ITBTagProcessor* processor, bool16 cleanUp = kFalse);
    // The tagged frames of `item` and its descendants, then the stories of every text frame
    // among them (tables included, the whole story each).
    static void ProcessFieldsOfItem(IHierarchy* item, ITBTagProcessor* processor);

    ErrorCode DoTagProcessor(const UIDList& items, TBTagProcessor* processor, bool16 cleanUpTags) const override;
    void DoTagProcessor(IDocument* document, TBTagProcessor* processor) const override;
    void DoTagProcessor(ITextModel* story, const RangeData& range, TBTagProcessor* processor) const override;
    ErrorCode DoTagProcessorTableTarget(ITableTarget* target, TBTagProcessor* processor) const override;
    void CollectFieldSources(IHierarchy* item, FieldSources& fields) const override;
    void CollectFieldSourcesOfFrames(const UIDRef& item, FieldSources& fields) const override;
    ErrorCode GetMostUsedDataSource(const UIDList& items, PMString& name) const override;
};
