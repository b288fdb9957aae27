// Filling XML-tagged text from one record: every element whose tag names a field of the
// record receives that field's content.

#include "TBTagUtils.h"

#include "ITBDocumentRuns.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextUtils.h"
#include "StoryIterator.h"
#include "TBAbortableCmdSequenceContext.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/IIDXMLElement.h"
#include "text/IXMLReferenceData.h"
#include "text/IXMLUtils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "user/CAlert.h"

namespace {

class UpdateTagCallback : public IXMLUtils::IXMLCallback {
public:
    UpdateTagCallback(ITBRecord* record, ITBProject* project, const UIDRef& document, int16 deleteUnmatched,
                      ITBDocumentRuns* runs)
        : fRecord(record), fProject(project), fDocument(document), fDeleteUnmatched(deleteUnmatched), fRuns(runs)
    {
    }

    // Whether an element's old content could not be taken away.
    bool Failed() const { return fFailed; }

    int32 Visit(IIDXMLElement* element) override
    {
        if (!element || !fRecord || fFailed) return 0;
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
        if (end - start > 1 && (!text || !text->DeleteText(story, start + 1, end - start - 1))) {
            fFailed = true;
            return 0;
        }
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
    bool fFailed = false;
};

}  // namespace

int32 TBTagUtils::UpdateXMLTags(const UIDRef& document, ITBProject* project, ITBRecord* record,
                                bool16 deleteUnmatched)
{
    const Utils<ITBDocumentRuns> runs = DocumentRuns();
    // One step or none: a story that fails, or a throw, takes back what the others got.
    TBAbortableCmdSequenceContext sequence(kFailure);
    UpdateTagCallback callback(record, project, document, deleteUnmatched ? 1 : 0, runs.get());
    ErrorCode result = VisitStoryElements(document, &callback, [&callback] { return callback.Failed(); });
    if (result == kSuccess && callback.Failed()) result = kFailure;
    if (result == kSuccess) {
        sequence.SetState(kSuccess);
        return kSuccess;
    }
    // The user hears why nothing was filled; the code is the caller's answer.
    PMString message("0x53500kTBXMLTagsNotUpdatedKey");
    message.Translate();
    const PMString why = ErrorUtils::PMGetGlobalErrorString();
    if (!why.IsEmpty()) {
        message.Append(PMString("\n", PMString::kDontTranslateDuringCall));
        message.Append(why);
    }
    message.SetTranslatable(kFalse);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    CAlert::ErrorAlert(message);
    return result;
}
