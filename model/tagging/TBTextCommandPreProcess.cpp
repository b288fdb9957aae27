#include "TBTextCommandPreProcess.h"

#include "ITBTagBoundsAttrData.h"
#include "ITBTagProcessorFactory.h"
#include "TBID.h"
#include "TBTextUtils.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/ITextModel.h"

#include <memory>

REGISTER_IMPLEMENTATION(TBTextCommandPreProcess, kTBTextPreProcessImpl)

bool16 TBTextCommandPreProcess::IsOfFrontDocument(ITextModel* story, bool16 withoutUtility)
{
    Utils<ILayoutUIUtils> layout;
    if (!layout) return withoutUtility;
    InterfacePtr<IDocument> front(layout->QueryFrontDocument());
    return front && story && ::GetDataBase(front) == story->GetUIDRef().GetDataBase() ? kTrue : kFalse;
}

void TBTextCommandPreProcess::Unplaced(ITextModel* model, int32 start, int32 length)
{
    if (!model || length <= 0 || IsSuspended() || IsPlaceCountTrackingSuspended()) return;
    if (!IsOfFrontDocument(model, kTrue)) return;
    // An edit that takes no marker changes content, not what is placed; a table anchored in
    // the range goes with it, and with it the fields in its cells.
    UIDRef table;
    const bool tables = TBTextUtils::RangeContainsTable(model, start, length, table);
    if (!tables && !TBTextUtils::RangeContainsTags(model, RangeData(start, start + length))) return;
    // A hook must not throw into the host's edit: without the factory nothing is counted.
    Utils<ITBTagProcessorFactory> factory;
    if (!factory) return;
    const std::unique_ptr<ITBTagProcessor> processor(
        factory->NewPlacedCountAdjuster(ITBTagProcessorFactory::kCountDown));
    TBTextUtils::ProcessTextModelRange(model, start, start + length - 1, processor.get(),
                                       tables ? TBTextUtils::eTables | TBTextUtils::eTablesInsideFields
                                              : TBTextUtils::eNone);
}

void TBTextCommandPreProcess::TakeWholeFields(ITextModel* model, int32& start, int32& length)
{
    if (!model || length <= 0 || IsSuspended()) return;
    // An edit that takes no marker cuts no field. Whether the range lies inside a field says
    // nothing here: "][" between two placements of one field lies "inside" the pair around it.
    if (!TBTextUtils::RangeContainsTags(model, RangeData(start, start + length))) return;
    TBTextUtils::WidenToWholeFields(model, start, length);
}

ErrorCode TBTextCommandPreProcess::DeletePreProcess(ITextModel* model, int32& start, int32& length)
{
    TakeWholeFields(model, start, length);
    Unplaced(model, start, length);
    return kSuccess;
}

ErrorCode TBTextCommandPreProcess::ReplacePreProcess(ITextModel* model, int32& start, int32& length,
                                                     const WideString* text, const ILanguage* language)
{
    TakeWholeFields(model, start, length);
    Unplaced(model, start, length);
    return CTextCommandPreProcess::ReplacePreProcess(model, start, length, text, language);
}

AttributeBossList* TBTextCommandPreProcess::ClearOverridesPreProcess(ITextModel* model, int32& start, int32& length,
                                                                     const AttributeBossList* overrides,
                                                                     ClassID& strand)
{
    if (!IsSuspended() && overrides && overrides->ContainsAttribute(kTBTagBoundsAttrBoss)) {
        AttributeBossList* kept = overrides->Duplicate();
        kept->ClearOverride(kTBTagBoundsAttrBoss);
        return kept;
    }
    return CTextCommandPreProcess::ClearOverridesPreProcess(model, start, length, overrides, strand);
}

ErrorCode TBTextCommandPreProcess::GetSubRangePreProcess(ITextModel* model, int32& start, int32& length,
                                                         const K2Vector<Text::StoryRange>& ranges, int32 flags)
{
    int32 threadStart = -1;
    const int32 span = model ? model->GetStoryThreadSpan(start, &threadStart) : 0;
    if (!model || IsSuspended() || (start == threadStart && length == span - 1))
        return CTextCommandPreProcess::GetSubRangePreProcess(model, start, length, ranges, flags);
    // Whole fields inside the range are stepped over marker to marker: only the markers
    // are visited, never the text between them.
    const int32 last = start + length - 1;
    int32 i = start;
    while (length > 0 && !(start == threadStart && length >= span)) {
        int32 at = -1;
        int32 run = 0;
        ITBTagBoundsAttrData* found = nullptr;
        if (!TBTextUtils::WalkFindMarker(nullptr, model, i, last, TBTextUtils::eForwards, at, run, found, kTrue))
            break;
        InterfacePtr<ITBTagBoundsAttrData> marker(found);
        if (at > last) break;
        if (marker->IsEndMarker()) {
            // The field began before the range.
            length = at - start;
            break;
        }
        if (marker->IsStartMarker()) {
            // The partner search looks at its first position even past the range: a range
            // ending on a start marker would find the end marker just outside it.
            int32 endAt = -1;
            ITBTagBoundsAttrData* end = nullptr;
            const bool16 closed = at + 1 <= last &&
                                  TBTextUtils::WalkForwardsFindEndMarker(nullptr, model, at + 1, last, marker, endAt, end);
            InterfacePtr<ITBTagBoundsAttrData> held(end);
            if (!closed || endAt > last) {
                length = at - start;
                break;
            }
            i = endAt + 1;
        } else {
            i = at + 1;
        }
        if (i >= start + length) break;
    }
    return kSuccess;
}
