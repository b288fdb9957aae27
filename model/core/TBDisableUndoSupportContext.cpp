#include "TBDisableUndoSupportContext.h"

#include "commands/ICommandMgr.h"
#include "objectmodel/InterfacePtr.h"

TBDisableUndoSupportContext::TBDisableUndoSupportContext(const UIDRef& target) : fTarget(target)
{
    InterfacePtr<ICommandMgr> commands(fTarget, IID_ICOMMANDMGR);
    if (!commands) return;
    fSavedSetting = commands->SetUndoSupport(kFalse);
    fSwitched = true;
}

TBDisableUndoSupportContext::~TBDisableUndoSupportContext()
{
    if (!fSwitched) return;
    try {
        InterfacePtr<ICommandMgr> commands(fTarget, IID_ICOMMANDMGR);
        if (commands) commands->SetUndoSupport(fSavedSetting);
    } catch (...) {
        // A destructor lets nothing escape.
    }
}
