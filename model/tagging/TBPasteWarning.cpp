#include "TBPasteWarning.h"

#include "TBID.h"
#include "TBIdleTaskManager.h"
#include "TBPasteWarningIdler.h"
#include "objectmodel/InterfaceFactory.h"

TBPasteWarning::TBPasteWarning(IPMUnknown* boss) : CPMUnknown<ITBPasteWarning>(boss) {}

bool16 TBPasteWarning::Setup() const
{
    return TBPasteWarningIdler::Setup();
}

// One warning process waits at a time, however many pastes come before the host is idle.
void TBPasteWarning::QueueAfterPaste() const
{
    if (!TBPasteWarningIdler::fIsOperative || TBPasteWarningIdler::fPasteWarningIdlerIsRegistered) return;
    auto* idler = new TBPasteWarningIdler();
    if (TBIdleTaskManager::AddIdler(idler)) return;
    // Not queued (no idle tasks): the next paste may try again.
    delete idler;
    TBPasteWarningIdler::fPasteWarningIdlerIsRegistered = kFalse;
}

REGISTER_IMPLEMENTATION(TBPasteWarning, kTBPasteWarningImpl)
