#include "TBUIPanelReport.h"

#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtilities.h"
#include "ITBDebugUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "TBUIID.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IPanelMgr.h"

namespace {

// The name a view boss is found by, or none.
bool PanelReportBossName(const UIDRef& boss, PMString& name)
{
    InterfacePtr<IStringData> data(boss, IID_ISTRINGDATA);
    if (!data) return false;
    name = data->Get();
    return true;
}

void PanelReportPanels(ITBDebugUtils* log, IPanelMgr* panels)
{
    PMString prefix("0x53500kTBPanelsMenuNameTextKey");
    prefix.Translate();
    prefix.Append(PMString(":", PMString::kDontTranslateDuringCall));
    for (uint32 id = kTBUIFirstPanelWidgetID.Get(); id <= kTBUILastPanelWidgetID.Get(); ++id) {
        const WidgetID widget(id);
        if (!panels->DoesPanelExist(widget)) continue;
        PMString name = panels->GetPanelName(widget);
        // Panels are registered under their view's bare name: cutting the prefix's length
        // off every name would cut into the name itself.
        if (name.StartsWith(prefix)) name.Remove(0, prefix.CharCount());
        log->SuperLog("   Panel Name- \"%s\"\n", name.GetPlatformString().c_str());
    }
}

void PanelReportViewList(ITBDebugUtils* log, ITBDSVBossList* views)
{
    const UIDList list = views->GetList();
    log->SuperLog("Panel Data Bosses Persisted by ITBDSVBossList:%d\n", static_cast<int>(list.Length()));
    for (int32 i = 0; i < list.Length(); ++i) {
        const UIDRef boss(list.GetDataBase(), list[i]);
        PMString name;
        if (!PanelReportBossName(boss, name)) continue;
        log->SuperLog("   Panel Data Boss Name - \"%s\"", name.GetPlatformString().c_str());
        log->SuperLog("   Boss UID:%d\n", static_cast<int>(boss.GetUID().Get()));
    }
}

// The project entries with their views; true when an entry had no project to reach.
bool PanelReportProjects(ITBDebugUtils* log, ITBProjectManager* projects)
{
    bool unreachable = false;
    Utils<ITBDSVUtilities> viewUtilities;
    const int32 count = projects->CountProjects();
    log->SuperLog("Project Bosses Persisted by ITBProjectManager:%d\n", static_cast<int>(count));
    log->SuperLog("vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv\n");
    for (int32 i = 0; i < count; ++i) {
        const UIDRef entry = projects->GetProjectByIndex(i);
        InterfacePtr<ITBProject> project(entry, IID_ITBPROJECT);
        if (project) {
            log->SuperLog("Project %d, Name - \"%s\"\n", static_cast<int>(i),
                          project->GetProjectName().GetPlatformString().c_str());
            log->SuperLog("                  -  %s\n", project->IsLoaded() ? "Loaded" : "Not Loaded");
            if (InterfacePtr<ITBRecordList> records(entry, IID_ITBRECORDLIST); records)
                log->SuperLog("                  -  Records:%d\n", static_cast<int>(records->Length()));
        } else {
            log->SuperLog(
                "Project in ITBProjectManager that cannot be accessed - InterfacePtr<ITBProject> returned nil!\n");
            unreachable = true;
        }
        if (!viewUtilities) continue;
        UIDList views(entry.GetDataBase());
        viewUtilities->GetProjectDSVs(entry, views);
        for (int32 j = 0; j < views.Length(); ++j) {
            const UIDRef view = views.GetRef(j);
            PMString name;
            if (!PanelReportBossName(view, name)) continue;
            log->SuperLog("      Panel Data Boss %d Name - \"%s\"\n", static_cast<int>(j),
                          name.GetPlatformString().c_str());
            if (InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST); columns)
                log->SuperLog("      Fields:%d\n", static_cast<int>(columns->Length()));
            if (InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA); data)
                log->SuperLog("      Parent:%s\n", data->GetProjectName().GetPlatformString().c_str());
            log->SuperLog("      Parent Boss UID:%d\n", static_cast<int>(entry.GetUID().Get()));
        }
    }
    return unreachable;
}

}  // namespace

bool16 TBUIPanelReport::Write(IPanelMgr* panels)
{
    Utils<ITBDebugUtils> log;
    if (!log) return kTrue;
    bool unreachable = false;
    // Each missing piece shortens the report; the closing line is always written.
    [&] {
        if (!panels) return;
        PanelReportPanels(log.get(), panels);
        log->SuperLog("xxx------------------------------------------------------------------------------------\n");
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
        InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
        if (!views) return;
        PanelReportViewList(log.get(), views.get());
        InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
        if (!projects) return;
        unreachable = PanelReportProjects(log.get(), projects.get());
    }();
    log->SuperLog("------------------------------------------------------------------------------------\n");
    return unreachable ? kTrue : kFalse;
}
