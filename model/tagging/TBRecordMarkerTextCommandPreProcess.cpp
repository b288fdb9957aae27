/*
 * Guards record markers during text commands by adjusting a command's arguments before the host
 * acts on them. Clearing overrides gets an edited copy of the override list, while taking a
 * sub-range gets a length shortened so that it does not cut a record. Both hooks first ask the
 * session's disable count and fall back to the base class while it is above zero. Only the length
 * is ever changed here; the start stays where the caller put it.
 */
#include "TBRecordMarkerTextCommandPreProcess.h"

#include "ITBRecordMarkerAttrData.h"
#include "TBID.h"

#include "objectmodel/CServiceProvider.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "text/AttributeBossList.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"
#include "text/TextCommandHookIDs.h"

namespace {

// The host finds the hook through this provider on the hook's boss.
class TBRecordMarkerPreProcessProvider : public CServiceProvider {
public:
    explicit TBRecordMarkerPreProcessProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kTextCommandPreProcessService; }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBRecordMarkerTextCommandPreProcess, kTBRecordMarkerTextCommandPreProcessImpl)
REGISTER_IMPLEMENTATION(TBRecordMarkerPreProcessProvider, kTBRecordMarkerPreProcessProviderImpl)

bool16 TBRecordMarkerTextCommandPreProcess::IsDisabled() const
{
    // A session without this counter counts as enabled, so the hooks stay active when the
    // interface cannot be had.
    InterfacePtr<IIntData> count(GetExecutionContextSession(), IID_ITBRECORDMARKERDISABLECOUNT);
    return count && count->Get() > 0 ? kTrue : kFalse;
}

AttributeBossList* TBRecordMarkerTextCommandPreProcess::ClearOverridesPreProcess(ITextModel* model, int32& start,
                                                                                 int32& length,
                                                                                 const AttributeBossList* overrides,
                                                                                 ClassID& strand)
{
    if (IsDisabled() || !overrides || !overrides->ContainsAttribute(kTBRecordMarkerAttrBoss))
        return CTextCommandPreProcess::ClearOverridesPreProcess(model, start, length, overrides, strand);
    // Every other override is still cleared.
    AttributeBossList* kept = overrides->Duplicate();
    // The list passed in is const, so the marker attribute is taken out of a duplicate. The
    // duplicate is handed back and not kept here.
    kept->ClearOverride(kTBRecordMarkerAttrBoss);
    return kept;
}

ErrorCode TBRecordMarkerTextCommandPreProcess::GetSubRangePreProcess(ITextModel* model, int32& start, int32& length,
                                                                     const K2Vector<Text::StoryRange>& ranges,
                                                                     int32 flags)
{
    int32 threadStart = 0;
    // One call yields both values: the span is returned and the thread's first index goes into
    // threadStart.
    const int32 threadSpan = model ? model->GetStoryThreadSpan(start, &threadStart) : 0;
    // The whole thread but its final character is the host's to cut.
    if (IsDisabled() || (start == threadStart && length == threadSpan - 1))
        return CTextCommandPreProcess::GetSubRangePreProcess(model, start, length, ranges, flags);
    // These ranges are accepted as they stand: an empty one holds no marker to scan for, and one
    // longer than its thread is not trimmed.
    if ((start == threadStart && length > threadSpan) || length == 0) return kSuccess;

    int32 ends = 0;
    int32 starts = 0;
    int32 firstMarker = -1;
    for (TextAttributeRunIterator run(model, start, start + length, kTBRecordMarkerAttrBoss); run.IsValid(); ++run) {
        if (run->CountBosses() == 0) continue;
        InterfacePtr<ITBRecordMarkerAttrData> marker(
            static_cast<ITBRecordMarkerAttrData*>(run->QueryBossN(0, IID_ITBRECORDMARKERATTRDATA)));
        if (!marker || !marker->IsValid()) continue;
        // Counting goes by characters, not runs: two equal end markers side by side can form one
        // run of length 2, which must count as two.
        if (marker->IsEndMarker()) ends += run.GetRunLength();
        if (marker->IsStartMarker()) starts += run.GetRunLength();
        // With start 10 and length 50, a lone end marker at 40 makes the length 30. Earlier
        // complete records cancel out, so they stay in the range.
        if (ends > starts) {
            // Just before the end marker that closes a record opened before the range.
            length = run.GetRunStart() - start;
            return kSuccess;
        }
        if (firstMarker == -1) firstMarker = run.GetRunStart();
    }
    // An unbalanced range ends just before its first marker.
    if (starts != ends && firstMarker != -1) length = firstMarker - start;
    return kSuccess;
}
