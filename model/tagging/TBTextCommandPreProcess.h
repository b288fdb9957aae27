#pragma once
// The field markers' hook before every text command: deleting or replacing text that holds
// whole placed fields lowers their placed counts, a range that cuts a field takes all of it,
// clearing overrides never takes the markers' attribute, and a part taken out of a story
// never ends inside a placed field.
//
// The plug-in's own edits of tagged text suspend the hook through counters, so that
// suspensions nest; the scope classes TBTextCommandPreProcessDisabler and
// TBTextCommandPostProcessDisabler pair them. The counters are process-wide and plain:
// text commands run on the main thread only.

#include "base/BaseTypes.h"
#include "text/CTextCommandPreProcess.h"

class TBTextCommandPreProcess : public CTextCommandPreProcess {
public:
    explicit TBTextCommandPreProcess(IPMUnknown* boss) : CTextCommandPreProcess(boss) {}

    // Each answers the counter's new value.
    static int16 Suspend() { return ++fSuspend; }
    static int16 Resume() { return --fSuspend; }
    static int16 SuspendPlaceCountTracking() { return ++fSuspendPlaceCountTracking; }
    static int16 ResumePlaceCountTracking() { return --fSuspendPlaceCountTracking; }
    static bool16 IsSuspended() { return fSuspend > 0 ? kTrue : kFalse; }
    static bool16 IsPlaceCountTrackingSuspended() { return fSuspendPlaceCountTracking > 0 ? kTrue : kFalse; }

    // Whether an edit of `story` may change placed counts: while the host offers its
    // front-document utility, only edits of the front document do. Without the utility the
    // answer is `withoutUtility`.
    static bool16 IsOfFrontDocument(ITextModel* story, bool16 withoutUtility);

    ErrorCode DeletePreProcess(ITextModel* model, int32& start, int32& length) override;
    ErrorCode ReplacePreProcess(ITextModel* model, int32& start, int32& length, const WideString* text,
                                const ILanguage* language) override;
    AttributeBossList* ClearOverridesPreProcess(ITextModel* model, int32& start, int32& length,
                                                const AttributeBossList* overrides, ClassID& strand) override;
    ErrorCode GetSubRangePreProcess(ITextModel* model, int32& start, int32& length,
                                    const K2Vector<Text::StoryRange>& ranges, int32 flags) override;

private:
    // A range that takes one marker of a field is widened to take the whole field, so that no
    // marker is left without its partner and the count goes with the field.
    static void TakeWholeFields(ITextModel* model, int32& start, int32& length);
    // Lowers the counts of the placed fields wholly inside [start, start + length).
    static void Unplaced(ITextModel* model, int32 start, int32 length);

    inline static int16 fSuspend = 0;
    inline static int16 fSuspendPlaceCountTracking = 0;
};
