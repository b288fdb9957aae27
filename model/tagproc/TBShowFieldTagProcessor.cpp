/*
 * Finds the places of one field and selects one of them. During a walk, ProcessTag selects the
 * first text match it can, or stores the matches if SetCollectMatches was called beforehand.
 * ProcessAdornedFrame only stores frames, so selecting one takes a call to SelectNextOrPrevious
 * after the walk. That method remembers no position: it works out the next match from what is
 * selected at the time. Once fShownTag is set, later tags are passed over.
 */
#include "TBShowFieldTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBRuleFieldData.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <climits>
#include <cstdlib>

TBShowFieldTagProcessor::TBShowFieldTagProcessor(const PMString& dataSourceName, const PMString& key,
                                                 const PMString& fieldName, const PMString& commandFilter,
                                                 int16 showFirstErrorField)
    : fDataSourceName(dataSourceName), fKey(key), fFieldName(fieldName), fCommandFilter(commandFilter),
      fShowFirstErrorField(showFirstErrorField)
{
}

// An empty filter accepts every marker. Otherwise the marker's additional data must be present,
// parse as a rule and hold exactly the wanted command; if the text marker utility is missing, the
// data is empty and nothing matches.
bool TBShowFieldTagProcessor::MatchesCommand(ITextModel* story, int32 start) const
{
    if (fCommandFilter.IsEmpty()) return true;
    Utils<ITBTextMarkers> markers;
    const PMString data = markers ? markers->GetAdditionalMarkerData(story, start) : PMString();
    TBRuleFieldData rule;
    return !data.IsEmpty() && rule.SetFromString(data) && rule.HasCommand() &&
           PMString(rule.GetCommand()) == fCommandFilter;
}

bool16 TBShowFieldTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                           ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!startMarker) return kFalse;
    if (fShownTag || !story) return kTrue;
    if (fShowFirstErrorField == 1 && startMarker->GetError() == 0) return kTrue;
    // Passing false makes the two name comparisons ignore case, while the record key must match
    // exactly.
    if (!startMarker->GetProjectName().IsEqual(fDataSourceName, false) ||
        !startMarker->GetFieldName().IsEqual(fFieldName, false) || startMarker->GetUniqueIdentifier() != fKey)
        return kTrue;
    if (!MatchesCommand(story, start)) return kTrue;

    InterfacePtr<IFrameListCompanion> companion(story, IID_IFRAMELISTCOMPANION);
    // Leaves out the marker character at each end: a field at 10 with length 8 gives start 11 and
    // length 6, the text from 11 to 16 between markers at 10 and 17.
    const TextMatch match{story->GetUIDRef(), start + 1, length - 2};
    if (companion && companion->GetFrameIndex(start + 1) >= 0) {
        if (!IsOnUnlockedVisibleLayer(story, start, length)) return kTrue;
        // fShownTag is set only when the selection worked, so after a failure the walk goes on to
        // try the next match.
        if (fCollectMatches)
            fTextMatches.push_back(match);
        else if (SelectFieldText(match))
            fShownTag = 1;
        return kTrue;
    }
    // Overset: the story's last frame stands for the field, and ends the search.
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    // This branch does not look at fCollectMatches: an overset match is selected at once even
    // while matches are being collected.
    const int32 count = frames ? frames->GetFrameCount() : 0;
    if (count == 0) return kTrue;
    InterfacePtr<IHierarchy> frame(story->GetUIDRef().GetDataBase(), frames->GetNthFrameUID(count - 1), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> item(frame ? frame->QueryParent() : nullptr);
    const UIDRef pageItem = item ? ::GetUIDRef(item) : UIDRef();
    Utils<ISelectionUtils> selections;
    if (pageItem.GetDataBase() && IsOnUnlockedVisibleLayer(pageItem) && selections &&
        selections->SelectItems(UIDList(pageItem)))
        fShownTag = 1;
    return kTrue;
}

bool16 TBShowFieldTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag) return kFalse;
    if (fShownTag) return kTrue;
    // A frame passes the errors-only filter with error value 2 alone, whereas a text marker passes
    // with any value but 0.
    if (fShowFirstErrorField == 1 && tag->GetError() != 2) return kTrue;
    if (tag->GetProjectName() != fDataSourceName || tag->GetUniqueIdentifier() != fKey ||
        tag->GetFieldName() != fFieldName)
        return kTrue;
    if (!IsOnUnlockedVisibleLayer(frame)) return kTrue;
    // If the utility is missing, `command` stays empty and cannot equal the filter, which is not
    // empty here, so the frame is passed over.
    if (!fCommandFilter.IsEmpty()) {
        PMString command;
        Utils<ITBUtils> utils;
        if (utils) utils->GetComputedFieldCommand(frame, command);
        if (command != fCommandFilter) return kTrue;
    }
    fFrameMatches.push_back(frame);
    return kTrue;
}

bool TBShowFieldTagProcessor::SelectFieldText(const TextMatch& match)
{
    // The text tool has to be active before text is selected, so the mode is set first and a
    // failure there skips the selection.
    if (!TBTextUtils::SetTextToolMode() || !TBTextUtils::SelectText(match.fStory, match.fStart, match.fLength))
        return false;
    TBTextUtils::CenterTextSelectionInView();
    return true;
}

bool16 TBShowFieldTagProcessor::SelectNextOrPrevious()
{
    Utils<ISelectionUtils> selections;
    InterfacePtr<ITBSelectionSuite> suite(selections ? selections->QueryActiveSuite<ITBSelectionSuite>() : nullptr);
    // A suite can only come from a non-null `selections`, so this check also covers the
    // SelectItems call at the end.
    if (!suite) return kFalse;
    if (!fTextMatches.empty()) {
        PMString text;
        InDesign::TextRange selected;
        suite->GetSelectedText(text, &selected);
        // With no text selected the story is null, no match counts as nearest, and the first in
        // the list is chosen.
        const UIDRef story = selected.GetModel() ? selected.GetModel()->GetUIDRef() : UIDRef();
        // The nearest match in the selection's story; of equally near ones the later in the
        // list, which the walk handed over from a story's end towards its start.
        int32 nearest = -1;
        int32 limit = INT32_MAX;
        for (int32 i = fTextMatches.Length(); i-- > 0;) {
            const TextMatch& match = fTextMatches[static_cast<size_t>(i)];
            if (match.fStory != story) continue;
            const int32 distance = std::abs(selected.GetRange().Start() - match.fStart);
            if (distance >= limit) continue;
            limit = distance;
            nearest = i;
        }
        // The list runs from the story's end to its start, so the next match in reading order is
        // one place lower. With matches at 90, 50 and 10 and the selection at 50, nearest is 1 and
        // the choice is 0, at 90. From there it wraps to the last entry, at 10.
        const int32 chosen = nearest < 0 ? 0 : (nearest == 0 ? fTextMatches.Length() - 1 : nearest - 1);
        SelectFieldText(fTextMatches[static_cast<size_t>(chosen)]);
        return kTrue;
    }
    if (fFrameMatches.empty()) return kFalse;
    UIDList frames;
    suite->GetSelectedFrames(frames);
    int32 current = -1;
    // Only the first selected frame is compared.
    for (int32 i = 0; i < fFrameMatches.Length() && frames.Length() > 0; ++i)
        if (fFrameMatches[static_cast<size_t>(i)] == frames.GetRef(0)) current = i;
    // With three frames and the last one selected, (2 + 1) % 3 leads back to 0. If none of them is
    // selected, the first is taken.
    const int32 next = current < 0 ? 0 : (current + 1) % fFrameMatches.Length();
    return selections->SelectItems(UIDList(fFrameMatches[static_cast<size_t>(next)])) ? kTrue : kFalse;
}
