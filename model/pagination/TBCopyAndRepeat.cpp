#include "TBCopyAndRepeat.h"

#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentTagProcessor.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "user/RangeProgressBar.h"

namespace {

// Points every field of a copy at the same field of the product's record, counting the
// new placement; a field the product lacks keeps its record.
class TBRepointToProductProcessor : public TBTagProcessor {
public:
    explicit TBRepointToProductProcessor(ITBProductGroupWrapper* product) : fProduct(product) {}

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData*, bool16) override
    {
        if (!startMarker || !startMarker->IsFieldOrLockedFieldMarker()) return kTrue;
        const PMString name = startMarker->GetFieldName();
        ITBProject* project = fProduct->GetProjectForField(name);
        ITBRecord* record = fProduct->GetRecordForField(name);
        ITBField* field = record ? record->GetFieldByName(name) : nullptr;
        Utils<ITBTextMarkers> markers;
        if (!project || !record || !field || !markers) return kTrue;
        const auto startType = static_cast<ITBTagBoundsAttrData::eBoundsType>(startMarker->GetType());
        const auto endType = static_cast<ITBTagBoundsAttrData::eBoundsType>(startType + 1);
        if (!markers->ApplyCharAttribute(story, start + length - 1, endType, project, record, field, 0, 1) ||
            !markers->ApplyCharAttribute(story, start, startType, project, record, field, 0, 1)) {
            fFailed = true;
            return kFalse;
        }
        IncrementPlacedCountViaCommand(story->GetUIDRef().GetDataBase(), project, record, field, nullptr);
        return kTrue;
    }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }

    bool Failed() const { return fFailed; }

private:
    ITBProductGroupWrapper* fProduct;
    bool fFailed = false;
};

}  // namespace

ErrorCode TBCopyAndRepeat::Repeat(const InDesign::TextRange& range, ITBProductGroupWrapper* wrapper)
{
    ITextModel* story = range.GetModel();
    if (!story || !wrapper || range.Length() <= 0) return kFailure;
    RangeProgressBar progress(PMString("0x53500kTBVovoCopyingTextKey"), 0, wrapper->Length(), kFalse, kTrue);
    // Cancelled or failed part-way, the copies made so far go again.
    TBAbortableCmdSequenceContext sequence(kFailure);
    const TBTextUtils::TextRange source{story, range.Start(), range.End()};
    int32 at = range.End();
    for (int32 i = 0; i < wrapper->Length(); ++i) {
        ITBProductGroupWrapper* child = wrapper->GetByIndex(static_cast<uint32>(i));
        if (TBTextUtils::CopyText(source, TBTextUtils::TextRange{story, at, at}) != kSuccess) return kFailure;
        const int32 copyEnd = at + range.Length();
        TBRepointToProductProcessor repoint(child);
        TBTextUtils::ProcessTextModelRange(story, at, copyEnd - 1, &repoint, TBTextUtils::eAllButTablesInsideFields);
        if (repoint.Failed()) return kFailure;
        // The copy's text follows its product; its length may change with it.
        const int32 before = story->TotalLength();
        TBUpdateDocumentTagProcessor update(nullptr);
        TBTextUtils::ProcessTextModelRange(story, at, copyEnd - 1, &update, TBTextUtils::eAllButTablesInsideFields);
        at = copyEnd + story->TotalLength() - before;
        progress.SetPosition(i + 1);
        if (progress.WasCancelled()) return kFailure;
    }
    if (!TBTextUtils::DeleteText(story, range.Start(), range.Length())) return kFailure;
    sequence.SetState(kSuccess);
    return kSuccess;
}
