/*
 * Clears the row and column selections of the other views, then announces the final selection on
 * the workspace's subject. Do and DoNotify each act only when the item list holds exactly one
 * item; with none or several, nothing is cleared or announced.
 */
#include "TBFinaliseSelectionCmd.h"

#include "ITBTableController.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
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
    if (!db || !InterfacePtr<ITBTableController>(kept, IID_ITBTABLECONTROLLER)) return;
    for (UID uid : db->GetUIDs()) {
        // Comparing the UID alone is enough, because the loop walks the kept view's own database.
        if (uid == kept.GetUID() || db->GetClass(uid) != kTBDSVBoss) continue;
        InterfacePtr<ITBTableController> other(db, uid, IID_ITBTABLECONTROLLER);
        if (!other) continue;
        // The index -1 stands for no row, and likewise for no column below.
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
