#include "TBDSVDirtyFieldViewListCmd.h"

#include "ITBDSVFieldViewList.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVDirtyFieldViewListCmd, kTBDSVDirtyFieldViewListCmdImpl)

TBDSVDirtyFieldViewListCmd::TBDSVDirtyFieldViewListCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVDirtyFieldViewListCmd::Do()
{
    InterfacePtr<ITBDSVFieldViewList> current(TBDSVCommandUtils::QueryViewPart<ITBDSVFieldViewList>(this));
    InterfacePtr<ITBDSVFieldViewList> wanted(this, IID_ITBDSVFIELDVIEWLIST);
    if (!current || !wanted) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    current->Clone(wanted);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
