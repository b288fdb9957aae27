/*
 * Matches two sets against each other: the panels registered in a fixed widget ID range and the
 * views in the workspace's list. Both start out complete and each match strikes an entry from
 * both, so what remains is orphaned on its side. The remaining views are deleted first and the
 * remaining panels closed after that.
 */
#include "TBCleanupPanelsCmd.h"

#include "ITBDSVBossList.h"
#include "ITBDebugUtils.h"
#include "ITBUIPanelUtilities.h"
#include "TBUIID.h"
#include "base/UID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IPanelMgr.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBCleanupPanelsCmd, kTBCleanupPanelsCmdImpl)

TBCleanupPanelsCmd::TBCleanupPanelsCmd(IPMUnknown* boss) : Command(boss)
{
    SetTarget(kSessionWorkspaceTarget);
    SetUndoability(kRegularUndo);
}

TBCleanupPanelsCmd::~TBCleanupPanelsCmd() = default;

bool TBCleanupPanelsCmd::CollectPanelWidgetIDs(std::vector<WidgetID>& panels)
{
    Utils<ITBUIPanelUtilities> utilities;
    InterfacePtr<IPanelMgr> manager(utilities ? utilities->QueryPanelManager() : nullptr);
    if (!manager) return false;
    // Both ends of the range belong to it.
    for (uint32 id = kTBUIFirstPanelWidgetID.Get(); id <= kTBUILastPanelWidgetID.Get(); ++id)
        if (manager->DoesPanelExist(WidgetID(id))) panels.push_back(WidgetID(id));
    return true;
}

void TBCleanupPanelsCmd::Do()
{
    std::vector<WidgetID> panels;
    // A missing panel manager stops the command here; otherwise it would look the same as a
    // workspace with no panels at all.
    if (!CollectPanelWidgetIDs(panels)) return;
    InterfacePtr<ITBDSVBossList> views(GetTargetUIDRef(), IID_ITBDSVBOSSLIST);
    Utils<ITBUIPanelUtilities> utilities;
    if (!views || !utilities) return;
    UIDList orphans = views->GetList();

    // Views that share one name share its panel: each keeps it, and the panel is taken off
    // the list once.
    for (int32 i = orphans.Length() - 1; i >= 0; --i) {
        // The loop runs from the end because removing an entry moves the later ones down. Taking
        // out index 1 of three moves index 2 to 1, and that one has already been looked at.
        ActionID action;
        WidgetID widget;
        if (!utilities->FindPanelOfView(orphans.GetRef(i), action, widget)) continue;
        // The second view of a shared panel no longer finds it in the vector, and erasing the end
        // iterator would be undefined.
        if (auto claimed = std::find(panels.begin(), panels.end(), widget); claimed != panels.end())
            panels.erase(claimed);
        orphans.Remove(i);
    }

    if (Utils<ITBDebugUtils> log; log)
        log->SuperLog("TBCleanupPanelsCmd::Do - there are %ld orphaned data bosses and %ld orphaned panels\n",
                      static_cast<long>(orphans.Length()), static_cast<long>(panels.size()));
    // One call: the list changes once, in this command's undo step, before any panel goes.
    if (!orphans.IsEmpty()) views->Delete(orphans);
    for (const WidgetID& widget : panels) utilities->ClosePanelByWidgetID(widget);
}
