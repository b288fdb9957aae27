#pragma once
// Runs of one tag processor over a document, a list of page items, a range of a story or
// the selected cells of a table. Each story is walked once per run. The runs open no
// command sequence and show nothing: callers wrap them as they need; the processor's
// callbacks do the work, and their exceptions pass through.

#include "base/BaseTypes.h"
#include "base/UID.h"

class IDocument;
class ITableTarget;
class ITBTagProcessor;
class ITextModel;
class RangeData;

class TBTagProcessorRuns {
public:
    // Frames first, then every story.
    static void RunOverDocument(IDocument* document, ITBTagProcessor* processor);
    // For each item: its frames, then the stories of the text frames in it (the item
    // itself included), each story once per run, cleaned up first when `cleanUpTags`.
    // 0 on success; 1 for a null processor or a text frame without its text.
    static ErrorCode RunOverItems(const UIDList& items, ITBTagProcessor* processor, bool16 cleanUpTags);
    static void RunOverRange(ITextModel* story, const RangeData& range, ITBTagProcessor* processor);
    // The text of each selected cell, in the table's order. 0 on success; 1 when nothing is
    // selected, the table or its story is missing, or a cell's text cannot be found.
    static ErrorCode RunOverTableTarget(ITableTarget* target, ITBTagProcessor* processor);
};
