#include "TBDSVSetSortOptionsCmd.h"

#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "TBDSVCommandUtils.h"
#include "TBDSVFilterRowsInvalHandler.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVSetSortOptionsCmd, kTBDSVSetSortOptionsCmdImpl)

TBDSVSetSortOptionsCmd::TBDSVSetSortOptionsCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

// A missing part leaves the error code as it was: the command then did nothing to fail at.
void TBDSVSetSortOptionsCmd::Do()
{
    InterfacePtr<ITBDSVSortOptions> current(TBDSVCommandUtils::QueryViewPart<ITBDSVSortOptions>(this));
    InterfacePtr<ITBDSVSortOptions> wanted(this, IID_ITBDSVSORTOPTIONS);
    if (!current || !wanted) return;
    current->Clone(wanted);
    // Undone or redone, the restored sort orders the rows too, whoever sorted them now.
    const UIDRef view = TBDSVCommandUtils::GetView(this);
    if (TBDSVFilterRowsInvalHandler* rows = TBDSVFilterRowsInvalHandler::Get(view))
        rows->AddView(view, TBDSVCommandUtils::Change::kSort);
    InterfacePtr<IBoolData> apply(this, IID_IBOOLDATA);
    if (!apply) return;
    if (!apply->Get()) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return;
    }
    InterfacePtr<ITBDSVUtils> utils(current, IID_ITBDSVUTILS);
    if (!utils) return;
    TBDSVCommandUtils::RebuildRows(utils, TBDSVCommandUtils::Change::kSort);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
