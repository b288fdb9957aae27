/*
 * Do copies the filter creator carried on the command's own boss into the one QueryViewPart finds,
 * or sets kFailure if either is missing. DoNotify announces the change under the filter creator's
 * interface ID.
 */
#include "TBSetDataFilterCreatorCmd.h"

#include "ITBDSVFilterCreator.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBSetDataFilterCreatorCmd, kTBSetDataFilterCreatorCmdImpl)

// Keeps the host's default undoability.
TBSetDataFilterCreatorCmd::TBSetDataFilterCreatorCmd(IPMUnknown* boss) : Command(boss) {}

void TBSetDataFilterCreatorCmd::Do()
{
    InterfacePtr<ITBDSVFilterCreator> current(TBDSVCommandUtils::QueryViewPart<ITBDSVFilterCreator>(this));
    InterfacePtr<ITBDSVFilterCreator> wanted(this, IID_ITBDSVFILTERCREATOR);
    if (!current || !wanted) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    // The direction matters: the view's object receives, the command's is the source.
    current->Clone(wanted);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBSetDataFilterCreatorCmd::DoNotify()
{
    TBDSVCommandUtils::NotifyView(this, kTBDSVFilterCreatorChangedMessage, IID_ITBDSVFILTERCREATOR);
}
