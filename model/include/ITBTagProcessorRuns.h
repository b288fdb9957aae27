#pragma once
// Runs of one tag processor over a document, a list of page items, a range of a story or the
// selected cells of a table (on the utility boss), for the subsystems below the tag processor
// framework: the general utility service hands its runs on to here. The walks that only
// gather which fields an item shows answer with what they met, so that their callers need
// no processor of their own. The runs open no command sequence and show nothing; the
// processor's exceptions pass through.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

#include <utility>
#include <vector>

class IDocument;
class IHierarchy;
class ITableTarget;
class ITextModel;
class RangeData;
class TBTagProcessor;

class ITBTagProcessorRuns : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBTAGPROCESSORRUNS;

    // (data source name, record key) of each field or locked field met, in the order met.
    using FieldSources = std::vector<std::pair<PMString, PMString>>;

    // For each item its frames, then the stories of the text frames in it, each story once
    // per run (cleaned up first when `cleanUpTags`). 1 for a null processor or a text frame
    // without its text.
    virtual ErrorCode DoTagProcessor(const UIDList& items, TBTagProcessor* processor, bool16 cleanUpTags) const = 0;
    // The document's frames, then every story.
    virtual void DoTagProcessor(IDocument* document, TBTagProcessor* processor) const = 0;
    // [range start, range end] of the story, end inclusive.
    virtual void DoTagProcessor(ITextModel* story, const RangeData& range, TBTagProcessor* processor) const = 0;
    // The text of each selected cell in the table's order; 1 when nothing is selected or a
    // cell's text cannot be found.
    virtual ErrorCode DoTagProcessorTableTarget(ITableTarget* target, TBTagProcessor* processor) const = 0;

    // Appends the fields of `item` and its descendants: their tagged frames, then the whole
    // story of every text frame among them, tables included.
    virtual void CollectFieldSources(IHierarchy* item, FieldSources& fields) const = 0;
    // Appends the fields of the frames the frame walk collects for `item` (the item itself
    // and the frames inside it), then those of the stories that the collected text frames
    // show.
    virtual void CollectFieldSourcesOfFrames(const UIDRef& item, FieldSources& fields) const = 0;
    // The data source with the most fields placed in the items (the item-list run, no
    // clean-up), the first in name order of equals; empty when the items show none. The
    // run's code: `name` is left alone when it is not 0.
    virtual ErrorCode GetMostUsedDataSource(const UIDList& items, PMString& name) const = 0;
};
