#include "TBAutoPickup.h"

#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBTextUtils.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

namespace {

// What was done before the failing step stays: the request's one undo step takes it all back.
void ReportStopped(const PMString& what)
{
    PMString message("The pickup stopped part-way: ");
    message.Append(what);
    message.Append(". What was picked up before it stays; undo takes the whole pickup back.");
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}

}  // namespace

int32 TBAutoPickup::GetPickupType(const PMString& pattern)
{
    PMString stripped(pattern);
    stripped.StripWhiteSpace();
    if (stripped.StartsWith(PMString("REGEX"))) return kRegularExpression;
    if (stripped.StartsWith(PMString("USECHARSTYLES"))) return kCharacterStyles;
    return kRegular;
}

ErrorCode TBAutoPickup::Pickup(const PMString& pattern, const PMString& recordEnd, int16 addNewRecords,
                               ITBProject* project, ITextModel* story, const RangeData& range)
{
    // A pattern that cannot be used is reported once per request (this object), however
    // many stories or frames the request covers.
    if (!project || !story) return kSuccess;
    switch (GetPickupType(pattern)) {
        case kRegularExpression:
            return Pickup_REGEX(pattern, project, story, range);
        case kCharacterStyles:
            return Pickup_CHARSTYLES(project, story, range);
        default:
            return Pickup_Regular(pattern, recordEnd, addNewRecords, project, story, range);
    }
}

TBParseElements TBAutoPickup::GetElements(const PMString& pickupTemplate)
{
    PMString converted(pickupTemplate);
    if (Utils<ITBUtils> utils; utils) utils->ConvertFromUI(converted);
    return TBParseElements::FromTemplate(converted);
}

bool16 TBAutoPickup::GetEndOfRecord(const PMString& recordEnd, PMString& delimiter)
{
    if (recordEnd.IsEmpty()) return kFalse;
    const TBParseElements elements = GetElements(recordEnd);
    if (elements.empty() || elements.back().fType != TBParseElement::kText || elements.back().fText.IsEmpty())
        return kFalse;
    delimiter = elements.back().fText;
    return kTrue;
}

void TBAutoPickup::GetFieldNamesFromString(const PMString& pickupTemplate, K2Vector<PMString>& names)
{
    for (const TBParseElement& element : GetElements(pickupTemplate))
        if (element.fType == TBParseElement::kFieldName) names.push_back(element.fText);
}

WideString TBAutoPickup::GetTextContentString(ITextModel* story, const RangeData& range)
{
    if (!story || range.Length() <= 0) return WideString();
    return story->GetText(range.Start(), range.Length());
}

ErrorCode TBAutoPickup::Pickup_Regular(const PMString& pattern, const PMString& recordEnd, int16 addNewRecords,
                                       ITBProject* project, ITextModel* story, const RangeData& range)
{
    if (addNewRecords == 1 && pattern.IsEmpty() && recordEnd.IsEmpty()) {
        Utils<ITBTextUtils> text;
        if (!text) return kFailure;
        return text->PickupUntaggedText(story, range.Start(), range.Length(), project) == 0 ? kSuccess : kFailure;
    }
    fAddNewRecords = addNewRecords;
    PMString delimiter;
    if (!GetEndOfRecord(recordEnd, delimiter)) return kSuccess;
    const TBParseElements start = GetElements(pattern);
    TBParseElements end = GetElements(recordEnd);
    end.pop_back();
    if (start.empty() && end.empty()) return kSuccess;

    // The story's characters one for one, so that every position found is a story position
    // (an automatic page number stays the one character it is).
    const WideString text = GetTextContentString(story, range);
    const std::u16string& units = text.Units();
    const int32 length = text.Length();
    const std::vector<std::u16string> positions = TBAutoPickupDelimiter::Positions(delimiter);
    std::vector<TBParsedRecord> records;
    for (int32 current = 0, chunkStart = 0; current < length;) {
        current = TBAutoPickupDelimiter::FindNext(units, current, length, positions);
        if (current > chunkStart) {
            const PMString chunk(std::u16string_view(units).substr(static_cast<size_t>(chunkStart),
                                                                  static_cast<size_t>(current - chunkStart)));
            TBParsedRecord& record = records.emplace_back();
            start.ParseStart(chunk, record);
            end.ParseEnd(chunk, record);
            record.AddPositions(range.Start() + chunkStart);
        }
        current += static_cast<int32>(positions.size());
        chunkStart = current;
    }

    if (ResolveRecords(records, project) != 0) {
        ReportStopped(PMString("the data source has no field definitions or no records to match"));
        return kFailure;
    }
    project->BuildIndex();
    PMString stoppedAt;
    const int32 marked = ProcessInReverseOrder(story, project, records, stoppedAt);
    const int32 assimilated = fNewRecords.Length() > 0 ? AssimilateNewRecords(project, story) : 0;
    if (marked != 0) {
        ReportStopped(marked == 3 ? PMString("the placement of ") + stoppedAt + PMString(" could not be counted")
                                  : PMString("the markers of ") + stoppedAt + PMString(" could not be inserted"));
        return kFailure;
    }
    return assimilated == 0 ? kSuccess : kFailure;
}

ErrorCode TBAutoPickup::PickupPrototype(ITextModel* story, const RangeData& range, PMString& prototype)
{
    prototype.Clear();
    if (!story) return kSuccess;
    bool inField = false;
    bool afterBreak = false;
    const WideString text = GetTextContentString(story, range);
    for (int32 i = range.Start(); i < range.End(); ++i) {
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, i));
        if (marker && marker->IsEndMarker()) {
            inField = false;
        } else if (marker && marker->IsStartMarker()) {
            prototype.Append(PMString("["));
            prototype.Append(marker->GetFieldName());
            prototype.Append(PMString("]"));
            inField = true;
        } else if (!marker && !inField) {
            const char* caret = nullptr;
            switch (text[i - range.Start()]) {
                case 7: caret = "^i"; break;
                case 9: caret = "^t"; break;
                case 10: caret = "^n"; break;
                case 13: caret = "^p"; break;
                default: break;
            }
            if (caret) {
                prototype.Append(PMString(caret));
                afterBreak = true;
            } else if (afterBreak) {
                prototype.Append(PMString("[*]"));
                afterBreak = false;
            }
        }
    }
    return kSuccess;
}

REGISTER_IMPLEMENTATION(TBAutoPickup, kTBAutoPickupImpl)
