#include "TBDSVSetGroupOptionsCmd.h"

#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "TBDSVCommandUtils.h"
#include "TBDSVFilterRowsInvalHandler.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVSetGroupOptionsCmd, kTBDSVSetGroupOptionsCmdImpl)

TBDSVSetGroupOptionsCmd::TBDSVSetGroupOptionsCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

// A missing part leaves the error code as it was: the command then did nothing to fail at.
void TBDSVSetGroupOptionsCmd::Do()
{
    InterfacePtr<ITBDSVGroupOptions> current(TBDSVCommandUtils::QueryViewPart<ITBDSVGroupOptions>(this));
    InterfacePtr<ITBDSVGroupOptions> wanted(this, IID_ITBDSVGROUPOPTIONS);
    if (!current || !wanted) return;
    current->Clone(wanted);
    InterfacePtr<ITBDSVUtils> utils(TBDSVCommandUtils::QueryViewPart<ITBDSVUtils>(this));
    InterfacePtr<IBoolData> apply(this, IID_IBOOLDATA);
    if (!utils || !apply) return;
    if (apply->Get()) {
        // Undone or redone, the restored grouping regroups the rows too.
        const UIDRef view = TBDSVCommandUtils::GetView(this);
        if (TBDSVFilterRowsInvalHandler* rows = TBDSVFilterRowsInvalHandler::Get(view))
            rows->AddView(view, TBDSVCommandUtils::Change::kGrouping);
        TBDSVCommandUtils::RebuildRows(utils, TBDSVCommandUtils::Change::kGrouping);
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
