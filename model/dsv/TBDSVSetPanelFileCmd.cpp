/*
 * Copies the file carried on the command boss into the IFileData of the view it targets, as a
 * regular undoable step. When either side is missing it sets kFailure and changes nothing.
 */
#include "TBDSVSetPanelFileCmd.h"

#include "TBDSVCommandUtils.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVSetPanelFileCmd, kTBDSVSetPanelFileCmdImpl)

TBDSVSetPanelFileCmd::TBDSVSetPanelFileCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVSetPanelFileCmd::Do()
{
    InterfacePtr<IFileData> panelFile(TBDSVCommandUtils::QueryViewPart<IFileData>(this));
    InterfacePtr<IFileData> file(this, IID_IFILEDATA);
    if (!panelFile || !file) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    panelFile->Set(file->Get());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
