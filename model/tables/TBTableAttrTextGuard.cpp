/*
 * Moves the counter that the pre-process tests; pairs can nest, and each Suspend needs its own
 * Resume.
 */
#include "TBTableAttrTextGuard.h"

#include "TBTableAttrTextCommandPreProcess.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBTableAttrTextGuard, kTBTableAttrTextGuardImpl)

void TBTableAttrTextGuard::Suspend() const
{
    ++TBTableAttrTextCommandPreProcess::fSuspend;
}

void TBTableAttrTextGuard::Resume() const
{
    --TBTableAttrTextCommandPreProcess::fSuspend;
}
