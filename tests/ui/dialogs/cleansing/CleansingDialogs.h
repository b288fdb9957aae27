#pragma once
// The cleansing dialogs opened as the dialog service opens them: created from their
// resource, {options text, sample text} on their panel's string list, run modally while
// the test works them from a callback; what the callback leaves open the scripted user
// answers with OK.

#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TestPlugIns.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/EventDispatcher.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDialogMgr.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/ITip.h"
#include "ui/IWidgetParent.h"
#include "ui/RsrcSpec.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIDumper.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace cleansing_test {

constexpr WidgetID kTable{0x8cc02};

// The open dialog's table and utilities, for a callback.
struct OpenDialog {
    explicit OpenDialog(IPMUnknown* panel) : fPanel(panel, IID_IPANELCONTROLDATA), fUtils(panel, IID_ITBUIUTILS)
    {
        fTable = fPanel->FindWidget(kTable);
        fModel = InterfacePtr<ITBTableController>(fTable, IID_ITBTABLECONTROLLER);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        fDialog = InterfacePtr<IDialog>(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    }
    // A press at (x, y) of the table from its top left corner; `clicks` 2 for the second
    // press of a double click, `right` for the right button.
    void Press(double x, double y, int32 clicks = 1, bool right = false) const
    {
        const PMRect box = fTable->GetBBox();
        const PMPoint where = fTable->WindowToGlobal(PMPoint(box.Left() + x, box.Top() + y));
        const uint32 keys = HeadlessUser::Get().GetModifierKeys();
        HostEvent down = HostEvent::Mouse(right ? IEvent::kRButtonDn
                                                : clicks == 2 ? IEvent::kButtonDblClk : IEvent::kLButtonDn,
                                          where, keys, clicks);
        EventDispatcher::Dispatch(&down);
        HostEvent up = HostEvent::Mouse(IEvent::kLButtonUp, where, keys, clicks);
        EventDispatcher::Dispatch(&up);
    }
    // A press on row `index` (as the table shows it from its top) at x.
    void PressRow(int32 index, double x = 100, int32 clicks = 1) const { Press(x, index * 20 + 5, clicks); }
    void Click(const WidgetID& button) const
    {
        ASSERT_TRUE(ScriptedDialogUser::PerformStep(fDialog, StepOf(DialogStep::Kind::kClick, button)))
            << "button " << button.Get();
    }
    PMString TipAt(double x, double y) const
    {
        InterfacePtr<ITip> tip(fTable, IID_ITIP);
        const PMRect box = fTable->GetBBox();
        return tip->GetTipText(PMPoint(box.Left() + x, box.Top() + y));
    }

    InterfacePtr<IPanelControlData> fPanel;
    InterfacePtr<ITBUIUtils> fUtils;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    InterfacePtr<IDialog> fDialog;
};

// Runs dialog `resource` over {options, sample}; the string list as the dialog left it.
inline std::vector<std::string> RunDialog(RsrcID resource, const std::string& options, const std::string& sample,
                                          const std::function<void(OpenDialog&)>& act)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    IDialog* dialog =
        dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType, resource), IDialog::kMovableModal);
    EXPECT_TRUE(dialog);
    if (!dialog) return {};
    InterfacePtr<IStringListData> texts(dialog->GetDialogPanel(), IID_ISTRINGLISTDATA);
    EXPECT_TRUE(texts);
    if (!texts) return {};
    texts->Set({PMString(options.c_str(), PMString::kDontTranslateDuringCall),
                PMString(sample.c_str(), PMString::kDontTranslateDuringCall)});
    HeadlessUser::Get().QueueDialogCallback(resource.Get(), [&](IPMUnknown* panel) {
        OpenDialog open(panel);
        ASSERT_TRUE(open.fModel && open.fController && open.fUtils && open.fDialog);
        act(open);
    });
    dialog->Open();
    dialog->WaitForDialog();
    std::vector<std::string> out;
    for (const PMString& text : texts->Get()) out.push_back(text.GetUTF8String());
    return out;
}

// The last draw of the table: one line per port call, trimmed.
inline std::vector<std::string> LastTableDraw()
{
    const std::string dump = UIDumper::DumpWindows();
    const size_t at = dump.rfind("draw 0x8cc02");
    std::vector<std::string> lines;
    if (at == std::string::npos) return lines;
    std::istringstream in(dump.substr(at));
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(' ');
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first));
    }
    return lines;
}

}  // namespace cleansing_test
