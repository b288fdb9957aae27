#include "TBTextCommandPostProcess.h"

#include "TBAdjustPlaceCountProcessor.h"
#include "TBID.h"
#include "TBTextCommandPreProcess.h"
#include "TBTextUtils.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/PasteData.h"

REGISTER_IMPLEMENTATION(TBTextCommandPostProcess, kTBTextPostProcessImpl)

namespace {

// A document state of the host under which pastes change no placed count; only its
// presence matters.
constexpr PMIID IID_IPASTEGUARD{0x172F};

}  // namespace

void TBTextCommandPostProcess::Placed(ITextModel* model, int32 start, int32 length)
{
    if (!model || length <= 0 || IsSuspended()) return;
    if (!TBTextCommandPreProcess::IsOfFrontDocument(model, kFalse)) return;
    if (TBTextUtils::IsRangeInsideOfTag(model, start, length)) return;
    TBAdjustPlaceCountProcessor processor(TBAdjustPlaceCountProcessor::kIncrement);
    TBTextUtils::ProcessTextModelRange(model, start, start + length - 1, &processor, 31);
}

void TBTextCommandPostProcess::ReplacePostProcess(ITextModel* model, int32 start, int32 length, const WideString* text,
                                                  const ILanguage* language)
{
    Placed(model, start, length);
    CTextCommandPostProcess::ReplacePostProcess(model, start, length, text, language);
}

void TBTextCommandPostProcess::ReplacePostProcess(ITextModel* model, const ReplacementList& replacements)
{
    CTextCommandPostProcess::ReplacePostProcess(model, replacements);
}

void TBTextCommandPostProcess::PastePostProcess(ITextModel* model, int32 position, const PasteData* data, int32 index)
{
    if (!model || IsSuspended()) return;
    IDataBase* db = model->GetUIDRef().GetDataBase();
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!document || !stories) return;
    InterfacePtr<IPMUnknown> guard(document, IID_IPASTEGUARD);
    const int32 pasted = data ? data->GetPastedLength(index) : 0;
    if (!guard && stories->GetStoryIndex(model->GetUIDRef().GetUID()) >= 0 && pasted > 0) {
        if (TBTextUtils::IsRangeInsideOfTag(model, position, pasted)) {
            // A field pasted into another one becomes plain content of that field.
            TBTextUtils::DeleteMarkersInRange(model, position, position + pasted - 1);
        } else {
            TBAdjustPlaceCountProcessor processor(TBAdjustPlaceCountProcessor::kIncrement);
            TBTextUtils::ProcessTextModelRange(model, position, position + pasted - 1, &processor, 0);
        }
    }
    CTextCommandPostProcess::PastePostProcess(model, position, data, index);
}
