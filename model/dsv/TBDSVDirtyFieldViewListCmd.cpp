#include "TBDSVDirtyFieldViewListCmd.h"

#include "ITBDSVFieldViewList.h"
#include "TBDSVCommandUtils.h"
#include "TBDSVFilterRowsInvalHandler.h"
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
    // The table's columns are no persistent part of the view: undone or redone, they are
    // made again from the restored list, headers and all.
    const UIDRef view = TBDSVCommandUtils::GetView(this);
    if (TBDSVFilterRowsInvalHandler* rows = TBDSVFilterRowsInvalHandler::Get(view))
        rows->AddView(view, TBDSVCommandUtils::Change::kColumns);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
