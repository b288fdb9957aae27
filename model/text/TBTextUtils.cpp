#include "TBTextUtils.h"

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

namespace {

constexpr textchar kZeroWidthNoBreakSpace = 0xFEFF;
constexpr textchar kZeroWidthSpace = 0x200B;

bool IsMarkerCharacter(textchar c)
{
    return c == kZeroWidthNoBreakSpace || c == kZeroWidthSpace;
}

// The first marker character before the final paragraph mark, or -1.
int32 FindFirstMarker(const ITextModel* model)
{
    const int32 limit = model->TotalLength() - 1;
    const WideString text = model->GetText(0, limit);
    for (int32 i = 0; i < text.Length(); ++i) {
        if (IsMarkerCharacter(text[i])) return i;
    }
    return -1;
}

}  // namespace

bool16 TBTextUtils::StoryContainsTags(const UIDRef& story)
{
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    if (!model) return kFalse;
    const int32 at = FindFirstMarker(model);
    if (at < 0) return kFalse;
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!strand) return kFalse;
    auto overrides = strand->GetLocalOverrides(at);
    if (!overrides) return kFalse;
    InterfacePtr<ITBTagBoundsAttrData> marker(static_cast<ITBTagBoundsAttrData*>(
        overrides->QueryByClassID(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    if (!marker) return kFalse;
    return marker->IsMarkerTypeSpecified();
}

bool16 TBTextUtils::DocumentContainsTags(IDocument* document)
{
    if (!document) return kFalse;
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!stories) return kFalse;
    for (int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i) {
        if (StoryContainsTags(stories->GetNthUserAccessibleStoryUID(i))) return kTrue;
    }
    return kFalse;
}
