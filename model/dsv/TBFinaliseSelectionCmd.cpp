#include "TBFinaliseSelectionCmd.h"

#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"

REGISTER_IMPLEMENTATION(TBFinaliseSelectionCmd, kTBFinaliseSelectionCmdImpl)

TBFinaliseSelectionCmd::TBFinaliseSelectionCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kAutoUndo);
}

void TBFinaliseSelectionCmd::Do()
{
    // Only a command that names the one table that keeps its selection clears the others.
    if (GetItemListReference().Length() != 1) return;
    const UIDRef kept = TBDSVCommandUtils::GetView(this);
    IDataBase* db = kept.GetDataBase();
    InterfacePtr<ITBTableController> own(db ? InterfacePtr<ITBTableController>(kept, IID_ITBTABLECONTROLLER)
                                            : InterfacePtr<ITBTableController>());
    if (!own) return;
    // The user interface's panel table is no view of the database: it is asked for by name.
    if (Utils<ITBUIDialogs> dialogs; dialogs) {
        InterfacePtr<ITBTableController> panel(dialogs->QueryPanelTableController());
        if (panel && panel.get() != own.get()) {
            panel->SelectRow(-1, kFalse);
            panel->SelectColumn(-1, kFalse);
        }
    }
    for (UID uid : db->GetUIDs()) {
        if (uid == kept.GetUID() || db->GetClass(uid) != kTBDSVBoss) continue;
        InterfacePtr<ITBTableController> other(db, uid, IID_ITBTABLECONTROLLER);
        if (!other) continue;
        other->SelectRow(-1, kFalse);
        other->SelectColumn(-1, kFalse);
    }
}

void TBFinaliseSelectionCmd::DoNotify()
{
    if (GetItemListReference().Length() != 1) return;
    InterfacePtr<ISubject> workspace(QuerySessionPreferences<ISubject>());
    if (workspace) workspace->Change(MessageID{kTBFinaliseSelectionCmdBoss.Get()}, IID_ITBPANELSELECTIONPROTOCOL, this);
}
