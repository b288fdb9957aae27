#pragma once
// Every user-interface test runs in a new session of the host with the test plug-in, a
// headless user with nothing scripted and nothing recorded, no events waiting and the test
// plug-in's log empty; the session ends and the sandbox goes after each.

#include "UITestPlugIn.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IdlePump.h"
#include "testing/HostTestFixture.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/PendingEvents.h"
#include "ui/UIDiagnostics.h"
#include "user/DialogScript.h"
#include "user/HeadlessUser.h"

#include <string>
#include <vector>

class UITest : public HostTestFixture {
protected:
    UITest() : HostTestFixture("ui") {}

    void SetUp() override
    {
        MakeSandbox();
        HeadlessUser::Get().Reset();
        PendingEvents::Clear();
        UITestLog().clear();
        UIDiagnostics::TakeLeftAttachments();
        StartHost({UITestPlugIn()}, false);
    }
    void TearDown() override
    {
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        HeadlessUser::Get().Reset();
        RemoveSandbox();
    }

    template <class I>
    static InterfacePtr<I> QueryApplication()
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        return InterfacePtr<I>(application, I::kDefaultIID);
    }

    static IDialog* MakeDialog(RsrcID resource, IDialog::DialogType type = IDialog::kMovableModal)
    {
        auto dialogs = QueryApplication<IDialogMgr>();
        return dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kUITestPluginID, kViewRsrcType, resource), type)
                       : nullptr;
    }

    static IControlView* FindIn(IDialog* dialog, const WidgetID& id)
    {
        InterfacePtr<IPanelControlData> panel(dialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        return panel ? panel->FindWidget(id) : nullptr;
    }

    template <class I>
    static InterfacePtr<I> Data(IDialog* dialog, const WidgetID& id, PMIID iid = I::kDefaultIID)
    {
        return InterfacePtr<I>(FindIn(dialog, id), iid);
    }

    // The headless user's record, one line per event, of the given kinds only.
    static std::vector<std::string> RecordOf(std::initializer_list<UserEventKind> kinds)
    {
        std::vector<std::string> lines;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord())
            for (UserEventKind kind : kinds)
                if (event.fKind == kind) lines.push_back(event.ToString());
        return lines;
    }
};

// One step of the scripted user in a dialog.
inline DialogStep Step(DialogStep::Kind kind, WidgetID widget = kInvalidWidgetID, const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = widget;
    step.fText = PMString(text);
    return step;
}
