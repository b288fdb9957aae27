#pragma once
// The tag-processor suite of a document with nothing selected: the whole document, every
// story first and then every frame. It is no selection: HasSelection and the removal
// "from the selection" answer false, and a removal counts as one over the document.

#include "TBGenericTagProcessorCSB.h"

class IDocument;

class TBGenericTagProcessorDefaultCSB : public TBGenericTagProcessorCSB {
public:
    explicit TBGenericTagProcessorDefaultCSB(IPMUnknown* boss) : TBGenericTagProcessorCSB(boss) {}

    bool16 CanRemoveFieldMarkersFromDocumentSelection() const override { return kFalse; }
    bool16 HasSelection() const override { return kFalse; }
    ErrorCode DoGenericTagProcessor(TBTagProcessor* processor, int16 mode) const override;

    bool16 HasValidTarget() const;
    // The document whose view has nothing selected (one reference), or nil.
    IDocument* QueryDocument() const;
    // Repairs the field markers of every story, from the last to the first; 1 without a
    // story list.
    ErrorCode CleanupStories(IDocument* document) const;

protected:
    bool16 HasTarget() const override { return HasValidTarget(); }
    TBRemoveFieldMarkersTagProcessor::eRemoveFieldMarkersContext RemovalContext() const override
    {
        return TBRemoveFieldMarkersTagProcessor::kWholeDocumentOrItems;
    }
};
