#pragma once
// Checks every placement of a field in a document against the data without changing any
// content: counts the placement on the field, gives the field its document state, marks
// the placement (the error value of a text marker pair, the error flag of a tagged frame)
// and asks the field's project to refresh its panels. One processor serves one run: a
// field found differing stays differing for the rest of the run.
//
// Imported-text fields and fields placed by page-level formatting rules are counted and stay
// unchecked; so does a placement whose comparison fails (its failure logged once per run), so
// nothing reports a match it never made. The cells of
// a placed tabular field are compared one by one. Overset text is overmatter unless nobody
// sees it (hidden conditional text) or it lies in header or footer rows its table skips.

#include "ITBField.h"
#include "ITBPageItemData.h"
#include "TBStoryFrameMap.h"
#include "TBTagProcessor.h"

#include <optional>
#include <set>
#include <string>

class ITBProject;
class ITBRecord;
class RangeData;
class TBError;
class TBPictureOptions;

class TBSyncWithDocProcessor : public TBTagProcessor {
public:
    // Error values of a field-marker pair.
    static constexpr int16 kMarkerMatches = 0;
    static constexpr int16 kMarkerDiffers = 1;
    static constexpr int16 kMarkerExcluded = 2;
    // Panel-update flags.
    static constexpr int16 kPanelUpdatePlacedStatus = 1;
    static constexpr int16 kPanelUpdateFieldStatus = 2;

    TBSyncWithDocProcessor() = default;
    ~TBSyncWithDocProcessor() override = default;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    // Markers inside cells still reach ProcessTag.
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    void PreProcessStory(const UIDRef& story) override;
    void PostProcessStory(const UIDRef& story) override;

    // The state of one placed text range (the characters between its markers);
    // `shownByCommand` when the marker's command gave the field what it shows (a table cell).
    // Within a walk of the story: where its text lies is asked of one composition per walk.
    ITBField::eDocState CheckStatus(ITextModel* story, const RangeData& range, ITBProject* project, ITBRecord* record,
                                    ITBField* field, bool16 shownByCommand = kFalse) const;
    // Records one placement: counted always; the state is stored unless the field already
    // differed in this run.
    void ScheduleUpdateIfNeeded(ITBProject* project, ITBRecord* record, ITBField* field, const PMString& command,
                                ITBField::eDocState state);
    bool16 IsFieldInErrorDuringThisPass(ITBField* field) const;
    void FieldInError(ITBField* field);
    void ScheduleProductErrorStateUpdate(ITBProject* project, ITBRecord* record, int16 flags);
    // Gives the frame the flag, unless it has it already; a failure never stops the walk.
    void SetPageItemErrorFlag(const UIDRef& frame, ITBPageItemData::eErrorFlag flag);
    bool16 IsInHiddenConditionalText(ITextModel* story, const RangeData& range) const;
    bool16 IsInsideOfSkippedHeaderOrFooter(ITextModel* story, const RangeData& range) const;

private:
    enum class FrameOutcome { kMatches, kDiffers, kUnchecked };

    FrameOutcome CheckFrame(const UIDRef& frame, ITBPageItemData* data, ITBProject* project, ITBRecord* record,
                            ITBField* field) const;
    // A live-URL frame: its link usable and showing the address the field gives now.
    bool16 LiveURLMatches(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                          const TBPictureOptions& options) const;
    // Logs a comparison's failure once per run.
    void ReportUnavailable(const TBError& error) const;
    // Gives the marker at `index` the error value unless it has it already.
    static void SetMarkerError(ITextModel* story, int32 index, ITBTagBoundsAttrData* marker, int16 error);

    // Which frame shows each index of the story being walked. The check changes no text, so
    // one composition of the story answers every field's overmatter question.
    const TBStoryFrameMap& FramesOf(ITextModel* story) const;

    std::set<ITBField*> fFieldsInErrorThisPass;
    mutable std::set<std::string> fReportedUnavailable;
    mutable std::optional<TBStoryFrameMap> fStoryFrames;
};
