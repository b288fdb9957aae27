#pragma once
// A running host with one data source of three products and its panel, and a way to run
// one of the plug-in's modal dialogs: its data filled before it opens, the user's acts while
// it is open, then OK (and, when OK is refused, Cancel) as a user who leaves it would.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVBossList.h"
#include "ITBDSVUtils.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"
#include "user/HeadlessUser.h"

#include <functional>
#include <string>
#include <vector>

class PanelDialogTest : public UIHostTest {
protected:
    static constexpr const char* kProducts =
        "Code,Name,Price\nTB-100,Oak Desk Lamp,24\nTB-200,Chair,12\nTB-300,Table,80\n";

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Catalogue", kProducts);
        ASSERT_TRUE(fProject.GetDataBase());
        fView = MakeView(fProject, "Catalogue", true);
        ASSERT_TRUE(fView.GetDataBase());
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->Draw();
        HeadlessUser::Get().ClearRecord();
    }

    // Runs dialog `resource`; false when it could not be made. The dialog is kept until the
    // next run, so that its data can be read after it closed.
    bool RunDialog(RsrcID resource, const std::function<void(IControlView*)>& fill,
                   const std::function<void(IControlView*, IDialog*)>& act)
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
        IDialog* dialog = dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType, resource),
                                                             IDialog::kMovableModal)
                                  : nullptr;
        if (!dialog) return false;
        fDialog = InterfacePtr<IDialog>(dialog, IID_IDIALOG);
        fill(dialog->GetDialogPanel());
        HeadlessUser::Get().QueueDialogCallback(static_cast<int32>(resource.Get()),
                                                [&](IPMUnknown*) { act(fDialog->GetDialogPanel(), fDialog.get()); });
        dialog->Open();
        dialog->WaitForDialog();
        return true;
    }

    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }
    static ITBDSVBossList* QueryViews()
    {
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        return workspace ? static_cast<ITBDSVBossList*>(workspace->QueryInterface(IID_ITBDSVBOSSLIST)) : nullptr;
    }
    static UIDRef ViewNamed(const char* name)
    {
        InterfacePtr<ITBDSVBossList> views(QueryViews());
        return views ? views->GetByName(PMString(name, PMString::kDontTranslateDuringCall)) : UIDRef();
    }
    static int32 CountViews()
    {
        InterfacePtr<ITBDSVBossList> views(QueryViews());
        return views ? views->Length() : -1;
    }

    UIDRef fProject;
    UIDRef fView;
    InterfacePtr<IDialog> fDialog;
};
