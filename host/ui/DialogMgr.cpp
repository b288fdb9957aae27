// The application's dialogs (IDialogMgr): each made from a 'VIEW' resource inside a new
// dialog window, centred on the screen, kept until it closed and the next idle slice (or
// the next dialog) came.

#include "DialogDefinition.h"
#include "UIAccess.h"

#include "UIScreen.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "ui/IControlView.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/IWindow.h"
#include "ui/IWindowList.h"
#include "ui/WidgetBuilder.h"

#include <cmath>
#include <vector>

namespace {

// Owns the dialogs: the references in fDialogs keep each one alive between creation and release,
// while callers get borrowed pointers.
class DialogMgr : public CPMUnknown<IDialogMgr> {
public:
    explicit DialogMgr(IPMUnknown* boss) : CPMUnknown<IDialogMgr>(boss) {}
    // Dialog::Close only posts the release, so the list is not altered while this loop runs over
    // it. Dialogs never opened ignore the call.
    ~DialogMgr() override
    {
        // The session ends: the dialogs still open close first, so their observers detach.
        for (const auto& dialog : fDialogs) dialog->Close(kInvalidWidgetID);
    }

    IDialog* CreateNewDialog(const RsrcSpec& resource, IDialog::DialogType type, bool16, bool16, bool16) override
    {
        // Clears out dialogs closed since the last idle slice before a new one is added.
        ReleaseClosedDialogs();
        if (!HasHostUserInterface()) return Refuse(resource, "the host runs without a user interface");
        std::string error;
        InterfacePtr<IControlView> panel(WidgetBuilder::BuildFromResource(resource, &error));
        if (!panel) return Refuse(resource, error);
        InterfacePtr<IDialog> dialog(static_cast<IDialog*>(CreateObject(kDialogWindowBoss, IID_IDIALOG)));
        InterfacePtr<IWindow> window(dialog, IID_IWINDOW);
        InterfacePtr<IControlView> windowView(dialog, IID_ICONTROLVIEW);
        InterfacePtr<IPanelControlData> content(dialog, IID_IPANELCONTROLDATA);
        if (!window || !windowView || !content) return Refuse(resource, "the dialog window classes are not registered");
        // Type and resource are set before the dialog is listed or returned, as IsModal and the
        // records depend on them.
        UIDialogs::DefineDialog(dialog, type, resource);
        // The window is the panel's size; the panel fills it.
        const PMRect frame = panel->GetFrame();
        // Only the size from the resource counts. A panel of 300 by 200 placed at 40, 30 gives
        // both the panel and the window the frame 0, 0, 300, 200; the screen position is set by
        // SetOrigin below.
        panel->SetFrame(PMRect(0, 0, frame.Width(), frame.Height()), kFalse);
        windowView->SetFrame(PMRect(0, 0, frame.Width(), frame.Height()), kFalse);
        // The window is new and its content empty, so the panel becomes widget 0, which is where
        // Dialog::GetDialogPanel looks.
        content->AddWidget(panel, -1, kFalse);
        InterfacePtr<ITextControlData> title(panel, IID_ITEXTCONTROLDATA);
        // The panel's own text serves as the window title, translated for display. It is set
        // before the record is written, which reads it back.
        if (title) window->SetTitle(title->GetDisplayString());
        window->SetOrigin(UIScreen::CenterOnScreen(frame.Width(), frame.Height()));
        RecordUserInterface(UserEventKind::kDialog, "made", static_cast<int32>(resource.fID.Get()), window->GetTitle(),
                            type == IDialog::kMovableModal ? "modal" : "modeless");
        // The list must take its reference before the return: the local one ends there, and the
        // caller's pointer relies on the list.
        fDialogs.push_back(dialog);
        return dialog;
    }

    int32 CountDialogs() const override { return static_cast<int32>(fDialogs.size()); }
    // Dialogs are numbered in the order they were made, and numbers shift down when an earlier one
    // is released. An index out of range gives null.
    IDialog* GetNthDialog(int32 index) const override
    {
        return index >= 0 && index < CountDialogs() ? fDialogs[static_cast<size_t>(index)].get() : nullptr;
    }

    // Takes the first modal dialog in the window list, starting at index 0. Windows that are not
    // dialogs, and modeless dialogs, are passed over.
    IDialog* GetFrontModalDialog() const override
    {
        auto windows = QueryApplicationInterface<IWindowList>();
        for (int32 i = 0; windows && i < windows->Length(); ++i) {
            InterfacePtr<IDialog> dialog(windows->GetNthWindow(i), IID_IDIALOG);
            if (dialog && dialog->IsModal()) return dialog;
        }
        return nullptr;
    }

    void ReleaseClosedDialogs() override
    {
        // A dialog made but never opened stays until it is opened and closed, or the session ends.
        std::vector<InterfacePtr<IDialog>> closed;
        // Closed dialogs are copied to a local list before they are erased, so the last reference
        // goes after fDialogs is whole again. With three dialogs and the second closed, the list
        // drops to two and that dialog is let go as the function ends.
        std::erase_if(fDialogs, [&closed](InterfacePtr<IDialog>& dialog) {
            const bool done = dialog->IsClosed() != 0;
            if (done) closed.push_back(dialog);
            return done;
        });
    }

private:
    // The common way out for a failed creation: sets the global error with a readable message,
    // records the refusal and returns null for the caller to pass on.
    IDialog* Refuse(const RsrcSpec& resource, const std::string& reason)
    {
        const PMString message("No dialog " + resource.Describe() + ": " + reason + ".",
                               PMString::kDontTranslateDuringCall);
        ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
        RecordUserInterface(UserEventKind::kDialog, "refused", static_cast<int32>(resource.fID.Get()), message, "");
        return nullptr;
    }

    std::vector<InterfacePtr<IDialog>> fDialogs;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(DialogMgr, kDialogMgrImpl)
