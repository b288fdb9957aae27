#pragma once
// Switches the record markers' text command pre-process off for as long as it lives, for
// edits that must reach record markers themselves (the repair, rule placement). The count
// of live disablers is kept on the session, so disablers nest and every plug-in copy sees
// the same count.

class TBRecordMarkerTextCommandPreProcessDisabler {
public:
    TBRecordMarkerTextCommandPreProcessDisabler();
    ~TBRecordMarkerTextCommandPreProcessDisabler();
    TBRecordMarkerTextCommandPreProcessDisabler(const TBRecordMarkerTextCommandPreProcessDisabler&) = delete;
    TBRecordMarkerTextCommandPreProcessDisabler& operator=(const TBRecordMarkerTextCommandPreProcessDisabler&) = delete;
};
