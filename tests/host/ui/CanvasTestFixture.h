/*
 * Gives each test a freshly started host and clean shared records, then helps it open the canvas
 * dialog and read what was drawn or asked of the user. SetUp only starts the host; a test calls
 * OpenCanvases itself before it uses Widget or Window. The recorders are globals reached through
 * functions, so they outlive a test and are reset around it. LastDraw and RecordOf turn the
 * results into text for comparison.
 */
#pragma once
// Drawing, drag and suppressed-UI tests: a new session with the canvas test plug-in, its
// canvas dialog open (modeless) and drawn once, nothing recorded or logged yet.

#include "CanvasTestPlugIn.h"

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
#include "ui/IWindow.h"
#include "ui/UIDumper.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

class CanvasTest : public HostTestFixture {
protected:
    CanvasTest() : HostTestFixture("canvas") {}

    void SetUp() override
    {
        MakeSandbox();
        HeadlessUser::Get().Reset();
        // Cleared before the host starts, so that nothing left by an earlier test is there when
        // the plug-in comes up.
        CanvasBehaviours().clear();
        DragLog().clear();
        HeardChanges().clear();
        DragSourceFlavor() = 0x75747874;  // 'utxt'
        DragSourceItems() = UIDList();
        SuppressionOf(0) = Suppression();
        SuppressionOf(1) = Suppression();
        StartHost({CanvasTestPlugIn()}, false);
    }
    void TearDown() override
    {
        // The dialog is closed and released while the host still runs, since it belongs to the
        // session that StopHost ends. A test that never opened it has a null fDialog here.
        if (fDialog && fDialog->IsOpen()) fDialog->Close(kInvalidWidgetID);
        fDialog.reset();
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        HeadlessUser::Get().Reset();
        RemoveSandbox();
    }

    // Opens the canvas dialog and lets it draw.
    void OpenCanvases()
    {
        // A failed ASSERT leaves only this function, not the calling test, so fDialog may still be
        // null when the test goes on.
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
        ASSERT_TRUE(dialogs);
        fDialog.reset(dialogs->CreateNewDialog(RsrcSpec("", kCanvasTestPluginID, kViewRsrcType, kCanvasDialogRsrc),
                                               IDialog::kModeless));
        ASSERT_TRUE(fDialog);
        // This reference is the fixture's own and is given up when TearDown resets fDialog.
        fDialog->AddRef();
        ASSERT_TRUE(fDialog->Open(nullptr));
        // The first draw happens while the idle work runs, so the records are cleared after it.
        // Cleared earlier, they would still hold the opening draw.
        IdlePump::RunUntilQuiet();
        CanvasDraws().clear();
        HeadlessUser::Get().ClearRecord();
    }
    // Needs an open dialog, as fDialog is used unchecked; a panel without control data gives null.
    IControlView* Widget(const WidgetID& id) const
    {
        InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        return panel ? panel->FindWidget(id) : nullptr;
    }
    InterfacePtr<IWindow> Window() const { return InterfacePtr<IWindow>(fDialog, IID_IWINDOW); }
    // The open window's last draw as the UI dump shows it, without its indent.
    static std::string LastDraw()
    {
        const std::string dump = UIDumper::DumpWindows();
        const std::string mark = "  last draw\n";
        // Takes the lines after the first such heading for as long as they are indented by four
        // spaces or more, and strips just those four. A line indented by six keeps two, so nesting
        // inside the draw survives. Without a heading the answer is empty.
        const size_t at = dump.find(mark);
        if (at == std::string::npos) return std::string();
        std::string out;
        size_t line = at + mark.size();
        while (line < dump.size() && dump.compare(line, 4, "    ") == 0) {
            const size_t end = dump.find('\n', line);
            out += dump.substr(line + 4, end - line - 4) + "\n";
            line = end + 1;
        }
        return out;
    }
    static std::vector<std::string> RecordOf(UserEventKind kind)
    {
        std::vector<std::string> lines;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(kind)) lines.push_back(event.ToString());
        return lines;
    }

    InterfacePtr<IDialog> fDialog;
};
