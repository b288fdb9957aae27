/*
 * Raises a counter on the session when constructed and lowers it when destroyed. With two alive
 * the count is 2, and ending the inner one leaves 1, so the pre-process stays off.
 */
#include "TBRecordMarkerTextCommandPreProcessDisabler.h"

#include "TBID.h"

#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

void AddToRecordMarkerDisableCount(int32 amount)
{
    InterfacePtr<IIntData> count(GetExecutionContextSession(), IID_ITBRECORDMARKERDISABLECOUNT);
    if (count) count->Set(count->Get() + amount);
}

}  // namespace

TBRecordMarkerTextCommandPreProcessDisabler::TBRecordMarkerTextCommandPreProcessDisabler()
{
    AddToRecordMarkerDisableCount(1);
}

TBRecordMarkerTextCommandPreProcessDisabler::~TBRecordMarkerTextCommandPreProcessDisabler()
{
    AddToRecordMarkerDisableCount(-1);
}
