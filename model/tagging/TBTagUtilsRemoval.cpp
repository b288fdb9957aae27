// Removing field markers: over a document or one page item, for a wrapper's records, in a
// text range, or at one place; the text between the markers stays.

#include "TBTagUtils.h"

#include "ITBDocumentRuns.h"
#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"

#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

namespace {

// One undo step under the removal's name.
class TBRemovalStep {
public:
    TBRemovalStep() : fSequence(CmdUtils::BeginCommandSequence())
    {
        if (fSequence) fSequence->SetName(PMString("0x53500kTBRemoveFieldMarkersKey"));
    }
    ~TBRemovalStep()
    {
        // Runs on every way out of the scope, thrown errors included, so the sequence is not left
        // open. A null sequence was never begun and is not ended.
        if (fSequence) CmdUtils::EndCommandSequence(fSequence);
    }
    // A copy would end the same sequence a second time.
    TBRemovalStep(const TBRemovalStep&) = delete;
    TBRemovalStep& operator=(const TBRemovalStep&) = delete;

private:
    ICommandSequence* fSequence;
};

}  // namespace

void TBTagUtils::DoRemoveFieldMarkers(const UIDRef& documentOrItem, bool16 showResults)
{
    if (!IsUsableDocument(documentOrItem)) return;
    // Opened after the check, so a refused document begins no sequence. It must stay a named
    // local: a temporary would end the step before the removal runs.
    TBRemovalStep step;
    DocumentRuns()->RemoveFieldMarkers(documentOrItem, showResults);
}

void TBTagUtils::DoRemoveFieldMarkers(const UIDRef& document, ITBProductGroupWrapper* wrapper)
{
    if (!IsUsableDocument(document) || !wrapper) return;
    TBRemovalStep step;
    DocumentRuns()->RemoveFieldMarkers(document, wrapper);
}

void TBTagUtils::DoRemoveFieldMarkers(ITextModel* story, int32 start, int32 length)
{
    if (!story) return;
    // Opens no removal step here, unlike the two document forms above.
    DocumentRuns()->RemoveFieldMarkers(story, start, length);
}

bool16 TBTagUtils::ProcessRemoveFieldMakerAt(ITextModel* story, int32 start, int32 length)
{
    Utils<ITBTextMarkers> markers;
    InterfacePtr<ITBTagBoundsAttrData> marker(story && markers ? markers->QueryMarkerDataAt(story, start) : nullptr);
    // Without marker data at start there is nothing to remove, and a null story or missing marker
    // utility ends here too.
    if (!marker) return kFalse;
    return DocumentRuns()->RemoveFieldMarkerAt(story, start, length, marker);
}

bool16 TBTagUtils::ProcessRemoveFieldMakerAt(const UIDRef& item)
{
    InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
    if (!data || data->GetType() == ITBPageItemData::kUntagged) return kFalse;
    DocumentRuns()->RemoveFieldMarkerAt(item, data);
    // Says that the item was tagged and the removal was run; the run's own outcome is not looked
    // at.
    return kTrue;
}
