// Filling XML-tagged text from one record: every element whose tag names a field of the
// record receives that field's content.

#include "TBTagUtils.h"

#include "ITBDocumentRuns.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextUtils.h"
#include "StoryIterator.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/IIDXMLElement.h"
#include "text/IXMLReferenceData.h"
#include "text/IXMLUtils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

namespace {

class UpdateTagCallback : public IXMLUtils::IXMLCallback {
public:
    UpdateTagCallback(ITBRecord* record, ITBProject* project, const UIDRef& document, int16 deleteUnmatched,
                      ITBDocumentRuns* runs)
        : fRecord(record), fProject(project), fDocument(document), fDeleteUnmatched(deleteUnmatched), fRuns(runs)
    {
    }

    int32 Visit(IIDXMLElement* element) override
    {
        if (!element || !fRecord) return 0;
        Utils<IXMLUtils> xml;
        int32 start = -1, end = -1;
        if (!xml || !xml->GetElementMarkerPositions(element, &start, &end)) return 0;
        InterfacePtr<ITextModel> story(xml->QueryTextModel(element));
        if (!story) return 0;

        // Tags often carry one leading character before the field's name ("XPrice").
        const PMString tag = element->GetTagString();
        ITBField* field = fRecord->GetFieldByNameIgnoringWhiteSpace(tag);
        if (!field && tag.CharCount() > 1) field = fRecord->GetFieldByNameIgnoringWhiteSpace(tag.Substring(1));
        if (!field && !fDeleteUnmatched) return 0;

        Utils<ITBTextUtils> text;
        if (end - start > 1 && (!text || !text->DeleteText(story, start + 1, end - start - 1))) return 0;
        if (!field) return 0;
        InDesign::TextRange range(story, start + 1, 0);
        InterfacePtr<ITBTagBoundsAttrData> marker(
            static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
        bool16 changed = kFalse, removeMarkers = kFalse;
        fRuns->PopulateFieldContent(range, fProject, fRecord, field, marker.get(), kFalse, changed, nullptr,
                                    removeMarkers, nullptr);
        return 0;
    }

private:
    ITBRecord* fRecord;
    ITBProject* fProject;
    UIDRef fDocument;
    int16 fDeleteUnmatched;
    ITBDocumentRuns* fRuns;
};

}  // namespace

int32 TBTagUtils::UpdateXMLTags(const UIDRef& document, ITBProject* project, ITBRecord* record,
                                bool16 deleteUnmatched)
{
    const Utils<ITBDocumentRuns> runs = DocumentRuns();
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    UpdateTagCallback callback(record, project, document, deleteUnmatched ? 1 : 0, runs.get());
    // The story that failed is left as the host left it; the caller hears of no error.
    if (VisitStoryElements(document, &callback) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (sequence) CmdUtils::EndCommandSequence(sequence);
    return 0;
}
