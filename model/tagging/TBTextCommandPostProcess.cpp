#include "TBTextCommandPostProcess.h"

#include "ITBTagProcessorFactory.h"
#include "ITBTextMarkers.h"
#include "TBID.h"
#include "TBTextCommandPreProcess.h"
#include "TBTextUtils.h"

#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/PasteData.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

REGISTER_IMPLEMENTATION(TBTextCommandPostProcess, kTBTextPostProcessImpl)

namespace {

// A document state of the host under which pastes change no placed count; only its
// presence matters.
constexpr PMIID IID_IPASTEGUARD{0x172F};

bool IsMarkerCharacterForPostProcess(textchar c)
{
    return c == 0xFEFF || c == 0x200B;
}

// New text takes the attributes of the character before it, so text typed beside a field's
// marker would become part of the marker and the field would drop out of every walk. Placed
// text never carries the marker attribute: it is taken off [start, start + length) again,
// except from the marker characters a paste brought along (`keepMarkerCharacters`).
void ClearSpreadMarkerAttribute(ITextModel* model, int32 start, int32 length, bool keepMarkerCharacters)
{
    if (!model || length <= 0) return;
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!strand) return;
    const int32 end = std::min(start + length, model->TotalLength());
    const WideString text = model->GetText(start, end - start);
    std::vector<std::pair<int32, int32>> spread;
    for (int32 p = start; p < end;) {
        const int32 count = strand->GetRunLength(p);
        if (count <= 0) break;
        const int32 runEnd = std::min(p + count, end);
        InterfacePtr<IPMUnknown> marker(strand->QueryAttributeByClass(p, 1, kTBTagBoundsAttrBoss, IID_IBOSS));
        if (marker) {
            for (int32 i = p; i < runEnd; ++i) {
                if (keepMarkerCharacters && IsMarkerCharacterForPostProcess(text[i - start])) continue;
                if (!spread.empty() && spread.back().second == i)
                    ++spread.back().second;
                else
                    spread.emplace_back(i, i + 1);
            }
        }
        p = runEnd;
    }
    if (spread.empty()) return;
    Utils<ITBTextMarkers> markers;
    if (!markers) return;
    for (auto range = spread.rbegin(); range != spread.rend(); ++range)
        markers->ClearAttribute(model, range->first, range->second - range->first);
}

}  // namespace

void TBTextCommandPostProcess::Placed(ITextModel* model, int32 start, int32 length)
{
    if (!model || length <= 0 || IsSuspended()) return;
    if (!TBTextCommandPreProcess::IsOfFrontDocument(model, kFalse)) return;
    if (TBTextUtils::IsRangeInsideOfTag(model, start, length)) return;
    // A hook must not throw into the host's edit: without the factory nothing is counted.
    Utils<ITBTagProcessorFactory> factory;
    if (!factory) return;
    const std::unique_ptr<ITBTagProcessor> processor(factory->NewPlacedCountAdjuster(ITBTagProcessorFactory::kCountUp));
    TBTextUtils::ProcessTextModelRange(model, start, start + length - 1, processor.get(), 31);
}

void TBTextCommandPostProcess::InsertPostProcess(ITextModel* model, int32 position, int32 length)
{
    ClearSpreadMarkerAttribute(model, position, length, false);
    CTextCommandPostProcess::InsertPostProcess(model, position, length);
}

void TBTextCommandPostProcess::ReplacePostProcess(ITextModel* model, int32 start, int32 length, const WideString* text,
                                                  const ILanguage* language)
{
    // Replacement text takes the first replaced character's attributes, a marker's too.
    ClearSpreadMarkerAttribute(model, start, length, false);
    Placed(model, start, length);
    CTextCommandPostProcess::ReplacePostProcess(model, start, length, text, language);
}

void TBTextCommandPostProcess::ReplacePostProcess(ITextModel* model, const ReplacementList& replacements)
{
    // The list names the text as it was: each entry's new text stands where it stood, moved
    // by what the entries before it added or took away.
    std::vector<const ITextModel::SingleReplacementInfo*> entries;
    for (const ITextModel::SingleReplacementInfo& entry : replacements) entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto* a, const auto* b) { return a->fPosition < b->fPosition; });
    int32 moved = 0;
    std::vector<std::pair<int32, int32>> inserted;
    for (const ITextModel::SingleReplacementInfo* entry : entries) {
        const int32 length = entry->fText.Length();
        if (length > 0) inserted.emplace_back(entry->fPosition + moved, length);
        moved += length - entry->fLength;
    }
    for (auto range = inserted.rbegin(); range != inserted.rend(); ++range)
        ClearSpreadMarkerAttribute(model, range->first, range->second, false);
    CTextCommandPostProcess::ReplacePostProcess(model, replacements);
}

void TBTextCommandPostProcess::PastePostProcess(ITextModel* model, int32 position, const PasteData* data, int32 index)
{
    // A pasted marker keeps its attribute; pasted text around it takes none from it.
    ClearSpreadMarkerAttribute(model, position, data ? data->GetPastedLength(index) : 0, true);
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
        } else if (Utils<ITBTagProcessorFactory> factory; factory) {
            const std::unique_ptr<ITBTagProcessor> processor(
                factory->NewPlacedCountAdjuster(ITBTagProcessorFactory::kCountUp));
            TBTextUtils::ProcessTextModelRange(model, position, position + pasted - 1, processor.get(), 0);
        }
    }
    CTextCommandPostProcess::PastePostProcess(model, position, data, index);
}
