#include "TBTableAttributeUtils.h"

#include "TBID.h"
#include "TBTableUtils.h"
#include "tables/ITableModel.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

namespace {

constexpr textchar kZeroWidthNoBreakSpace = 0xFEFF;

// The table label under which a row's "populate with" option is kept.
PMString PopulateWithKey(int32 row)
{
    PMString key("TBPopulateWith", PMString::kDontTranslateDuringCall);
    key.AppendNumber(row);
    return key;
}

bool IsTableAttributeClass(ClassID cls)
{
    return cls >= kTBFirstTableAttrBoss && cls <= kTBLastTableAttrBoss;
}

}  // namespace

TBTableAttributeUtils::TBTableAttributeUtils(IPMUnknown* boss) : CPMUnknown<ITBTableAttributeUtils>(boss) {}

bool16 TBTableAttributeUtils::CharacterHasTableAttribute(ITextModel* story, int32 index)
{
    if (!story || index < 0 || index >= story->TotalLength()) return kFalse;
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    if (!strand) return kFalse;
    const auto overrides = strand->GetLocalOverrides(index);
    if (!overrides) return kFalse;
    for (int32 n = 0; n < overrides->CountBosses(); ++n)
        if (IsTableAttributeClass(overrides->GetClassN(n))) return kTrue;
    return kFalse;
}

void TBTableAttributeUtils::GetTextRanges2(ITextModel* story, const RangeData& range, K2Vector<RangeData>& ranges)
{
    ranges.clear();
    if (!story) return;
    const WideString text = story->GetText(range.Start(), range.Length());
    int32 from = range.Start();
    for (int32 i = 0; i < text.Length(); ++i) {
        const int32 at = range.Start() + i;
        if (text[i] != kZeroWidthNoBreakSpace || !CharacterHasTableAttribute(story, at)) continue;
        ranges.push_back(RangeData(from, at));
        from = at + 1;
    }
    if (from < range.Start() + text.Length()) ranges.push_back(RangeData(from, range.Start() + text.Length()));
}

int32 TBTableAttributeUtils::GetPopulateWith(ITableModel* table, int32 row)
{
    if (!table) return kPopulateUnset;
    const PMString value = TBTableUtils::GetTableScriptLabel(table, PopulateWithKey(row));
    return value.IsEmpty() ? kPopulateUnset : value.GetAsNumber();
}

ErrorCode TBTableAttributeUtils::SetPopulateWith(ITableModel* table, int32 row, int32 populateWith)
{
    if (!table || row < 0 || row >= table->GetTotalRows().count) return kFailure;
    PMString value;
    value.AppendNumber(populateWith);
    return TBTableUtils::SetTableScriptLabel(table, value, PopulateWithKey(row));
}

REGISTER_IMPLEMENTATION(TBTableAttributeUtils, kTBTableAttributeUtilsImpl)
