// The text operations the pickups share: the character-style runs of a range, a range's
// text with those runs as tags, which ranges may become fields, and inserting the markers
// the regular-expression and character-style pickups collect.

#include "TBAutoPickup.h"
#include "TBAutoPickupStyleRuns.h"

#include "ITBCommands.h"
#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBStoryMarkerMap.h"
#include "TBTextUtils.h"

#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableFrame.h"
#include "text/IAttributeStrand.h"
#include "text/IItemStrand.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"

#include <algorithm>

// The strand comes with a reference of its own, which this object keeps for its lifetime and the
// destructor releases.
TBAutoPickupStyleRuns::TBAutoPickupStyleRuns(ITextModel* story)
    : fStory(story),
      fStrand(story ? static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND))
                    : nullptr)
{
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    if (InterfacePtr<IStyleGroupManager> styles(StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kCharacterStyle));
        styles)
        fRoot = styles->GetRootStyleUID();
}

TBAutoPickupStyleRuns::~TBAutoPickupStyleRuns()
{
    if (fStrand) fStrand->Release();
}

UID TBAutoPickupStyleRuns::StyleAt(int32 index, int32& runEnd) const
{
    const int32 length = fStrand ? fStrand->GetRunLength(index) : 0;
    // At least one character further on, even without a strand or for a run of length zero, so
    // that a caller going from runEnd to runEnd keeps moving.
    runEnd = index + std::max<int32>(length, 1);
    const UID style = StyleUtils::GetCharacterStyle(fStory, index);
    // The root style is what unstyled text has: no run of a style.
    return style == fRoot ? kInvalidUID : style;
}

PMString TBAutoPickupStyleRuns::NameOf(UID style) const
{
    if (style == kInvalidUID) return PMString();
    InterfacePtr<IStyleInfo> info(UIDRef(fStory->GetUIDRef().GetDataBase(), style), IID_ISTYLEINFO);
    return info ? info->GetName() : PMString();
}

// Walks the range character by character and writes a closing and an opening tag where the style
// changes. Text characters that could be taken for markup get a slash in front, so 1/2 comes out
// as 1//2. StringIndexToTextIndex reverses this and depends on exactly this form.
WideString TBAutoPickup::GetMarkedUpString(ITextModel* story, const RangeData& range)
{
    WideString out;
    if (!story) return out;
    const TBAutoPickupStyleRuns runs(story);
    const WideString text = GetTextContentString(story, range);
    UID open = kInvalidUID;
    PMString openName;
    int32 runEnd = range.Start();
    const auto appendTag = [&out](const char* before, const PMString& name) {
        out.Append(WideString(before));
        out.Append(WideString(name));
        out.Append(u'>');
    };
    for (int32 i = range.Start(); i < range.End(); ++i) {
        UID style = open;
        // The style is looked up at the start of a run; within the run the open style simply
        // continues.
        if (i >= runEnd) style = runs.StyleAt(i, runEnd);
        if (style != open) {
            if (!openName.IsEmpty()) appendTag("</", openName);
            openName = runs.NameOf(style);
            // A style without a name cannot be written as a tag, so it counts as unstyled text:
            // the previous tag is closed and no new one opens.
            open = openName.IsEmpty() ? kInvalidUID : style;
            if (!openName.IsEmpty()) appendTag("<", openName);
        }
        // The fetched text starts at zero while i is a story position, hence the subtraction.
        const textchar c = text[i - range.Start()];
        if (c == u'<' || c == u'>' || c == u'/') out.Append(u'/');
        out.Append(c);
    }
    if (!openName.IsEmpty()) appendTag("</", openName);
    return out;
}

// Counts the text characters that stand before index in a marked-up string. Tags count nothing and
// a slash with the character it escapes counts as one. In "a//b" index 3 gives 2. Index 2 lies
// inside the escaped pair, the walk steps over it to 3, and the result is -1; an index past the
// end or below zero gives -1 too.
int32 TBAutoPickup::StringIndexToTextIndex(const WideString& markedUp, int32 index)
{
    int32 count = 0;
    bool inTag = false;
    int32 i = 0;
    const int32 length = markedUp.Length();
    while (i < index && i < length) {
        const textchar c = markedUp[i];
        if (inTag) {
            if (c == u'>') inTag = false;
            // Escapes are tested before tags, because an escaped opening bracket is text. The
            // slash of a closing tag does not get here, as inTag is already set by then.
            ++i;
        } else if (c == u'/' && i + 1 < length &&
                   (markedUp[i + 1] == u'/' || markedUp[i + 1] == u'<' || markedUp[i + 1] == u'>')) {
            ++count;
            i += 2;
        } else if (c == u'<') {
            inTag = true;
            ++i;
        } else {
            ++count;
            ++i;
        }
    }
    return i == index ? count : -1;
}

bool16 TBAutoPickup::MayBecomeField(ITextModel* story, const RangeData& range)
{
    // The end may equal the story's length, since it is the position after the last character.
    if (!story || range.Start() < 0 || range.End() > story->TotalLength()) return kFalse;
    if (TBTextUtils::IsRangeInsideOfTag(story, range.Start(), range.Length())) return kFalse;
    return HoldsNoFieldOrAnchor(story, range);
}

// The same test, with the enclosing tag looked up in the marker map instead of the story. The map
// must match the story as it stands, because inserted markers shift the positions behind them.
bool16 TBAutoPickup::MayBecomeField(ITextModel* story, const RangeData& range, const TBStoryMarkerMap& markers)
{
    if (!story || range.Start() < 0 || range.End() > story->TotalLength()) return kFalse;
    if (markers.IsRangeInsideOfTag(range.Start(), range.Length())) return kFalse;
    return HoldsNoFieldOrAnchor(story, range);
}

bool16 TBAutoPickup::HoldsNoFieldOrAnchor(ITextModel* story, const RangeData& range)
{
    if (TBTextUtils::RangeContainsTags(story, range)) return kFalse;
    // An empty range covers no characters that could hold an anchor, so it may become an empty
    // field.
    if (range.Length() <= 0) return kTrue;
    InterfacePtr<IItemStrand> items(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    OwnedItemDataList owned;
    if (items) items->CollectOwnedItems(range.Start(), range.Length(), &owned);
    if (!owned.empty()) return kFalse;
    // A table's anchor holds the table even where the strand is not asked.
    const WideString text = story->GetText(range.Start(), range.Length());
    for (const textchar c : text.Units())
        if (c == kTextChar_TableAnchor) return kFalse;
    return kTrue;
}

int32 TBAutoPickup::ApplyMarkers(ITextModel* story, ITBProject* project, TBAutoPickupMarkers& markers)
{
    // Stable, so that of equal positions the one collected later goes in first and so stands
    // after: a field's start before its end, one field's end before the next one's start.
    std::stable_sort(markers.begin(), markers.end(), [](const TBAutoPickupMarkerData& a,
                                                        const TBAutoPickupMarkerData& b) {
        return a.fPosition < b.fPosition;
    });
    Utils<ITBTextMarkers> text;
    Utils<ITBCommands> commands;
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    const PMString projectName = project ? project->GetProjectName() : PMString();
    // From the last marker to the first: an insertion shifts only the text behind it, so the
    // positions still to come stay valid.
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
        // The markers still to go in, this one included. With four markers, a failure on the first
        // insertion returns 4.
        const int32 left = static_cast<int32>(markers.rend() - it);
        if (!text || !text->InsertFieldMarker(story, it->fPosition,
                                              static_cast<ITBTagBoundsAttrData::eBoundsType>(it->fBoundsType),
                                              projectName, it->fKey, it->fFieldName))
            return left;
        // One count for a field, raised at its start marker. For a pair collected start first, the
        // end is already in the story by then, because the walk runs backwards.
        if (it->fBoundsType != ITBTagBoundsAttrData::eFieldStart || !it->fRecord || !it->fField) continue;
        // The same count the regular pickup and placing raise: without it the placement
        // reads as unplaced and the next synchronisation takes the field for gone.
        InterfacePtr<ICommand> count(commands && db
                                         ? commands->QueryTBIncrementPlacedCountCmd(
                                               UIDRef(db, db->GetRootUID()), project, it->fRecord, it->fField, nullptr)
                                         : nullptr);
        if (!count || commands->ProcessCommand(count) == kFailure) return left - 1;
    }
    return 0;
}
