#include "TBPlacedCardNames.h"

#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBUtils.h"
#include "TBRecordSet.h"
#include "TBTextUtils.h"
#include "TBUntranslatable.h"

#include "base/RangeData.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// A card is a record range whose level names its product by key; a group's range names none.
struct Card {
    RangeData fRange;
    std::string fKey;
};

std::vector<Card> CardsOf(ITextModel* story)
{
    std::vector<Card> cards;
    Utils<ITBRecordMarkerFacade> markers;
    K2Vector<RangeData> ranges;
    if (!markers || !story || story->TotalLength() < 2 ||
        markers->GetRecordMarkersInRange(story, 0, story->TotalLength() - 1, ranges, kFalse) != kSuccess)
        return cards;
    for (const RangeData& range : ranges) {
        InterfacePtr<ITBRecordMarkerAttrData> marker(markers->QueryRecordMarkerDataAt(story, range.Start()));
        InterfacePtr<ITBRecordSetsPersistData> sets(marker, IID_ITBRECORDSETSPERSISTDATA);
        const TBRecordSet* level = sets ? sets->GetPaginationLevel() : nullptr;
        if (!level) continue;
        for (const TBRecordTrait& trait : *level)
            if (trait.GetMatchType() == TBRecordTrait::eKeyMatch)
                cards.push_back(Card{range, trait.GetMatchValue().GetUTF8String()});
    }
    return cards;
}

// A frame that holds back most of a catalogue's cards names the first few: a line the user can
// read, not thousands of keys.
constexpr size_t kCardsNamed = 10;

// "FC-041, FC-042 (Products)", each key once in text order; past the first few, how many more.
std::string Named(const std::vector<std::string>& keys, ITextModel* story)
{
    std::string text;
    for (size_t k = 0; k < keys.size() && k < kCardsNamed; ++k) text += (text.empty() ? "" : ", ") + keys[k];
    if (keys.size() > kCardsNamed) text += " and " + std::to_string(keys.size() - kCardsNamed) + " more";
    Utils<ITBUtils> utils;
    const std::string dataSource = utils ? utils->GetBlackBoxDataSource(story->GetUIDRef()).GetUTF8String() : "";
    return dataSource.empty() ? text : text + " (" + dataSource + ")";
}

}  // namespace

PMString TBPlacedCardNames::InRange(ITextModel* story, int32 start, int32 end)
{
    if (!story || end < start || !TBTextUtils::IsRuleSetStory(story)) return PMString();
    std::vector<std::string> keys;
    std::unordered_set<std::string> named;
    for (const Card& card : CardsOf(story)) {
        const bool reaches = card.fRange.Start() <= end && card.fRange.End() > start;
        if (reaches && named.insert(card.fKey).second) keys.push_back(card.fKey);
    }
    if (keys.empty()) return PMString();
    return Untranslatable(
        PMString(((keys.size() == 1 ? "the card of " : "the cards of ") + Named(keys, story)).c_str()));
}

PMString TBPlacedCardNames::Holding(ITextModel* story)
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!frames || frames->GetFrameCount() == 0) return PMString();
    InterfacePtr<IHierarchy> frame(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(0), IID_IHIERARCHY);
    for (InterfacePtr<IHierarchy> up(frame ? frame->QueryParent() : nullptr); up;
         up = InterfacePtr<IHierarchy>(up->QueryParent())) {
        InterfacePtr<IOwnedItem> owned(up, IID_IOWNEDITEM);
        if (!owned) continue;
        InterfacePtr<ITextModel> owner(owned->QueryTextModel());
        if (!owner || !TBTextUtils::IsRuleSetStory(owner.get())) return PMString();
        const int32 at = owned->GetTextIndex();
        // The innermost: the shortest range around the inline.
        const Card* holding = nullptr;
        const std::vector<Card> cards = CardsOf(owner);
        for (const Card& card : cards)
            if (card.fRange.Start() <= at && at < card.fRange.End() &&
                (!holding || card.fRange.Length() < holding->fRange.Length()))
                holding = &card;
        if (!holding) return PMString();
        return Untranslatable(PMString(("the card of " + Named({holding->fKey}, owner.get())).c_str()));
    }
    return PMString();
}
