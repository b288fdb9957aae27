// The host's dialog services on the utility boss (IDialogUtils): its Preferences dialog,
// made of the pages the plug-ins register, and the re-layout after widgets were shown or
// hidden.

#include "UIAccess.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/IControlView.h"
#include "ui/IDialogMgr.h"
#include "ui/IDialogUtils.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IWidgetParent.h"

namespace {

class DialogUtils : public CPMUnknown<IDialogUtils> {
public:
    explicit DialogUtils(IPMUnknown* boss) : CPMUnknown<IDialogUtils>(boss) {}

    IDialog* ShowPreferencesDialog(const WidgetID& page) override
    {
        auto dialogs = QueryApplicationInterface<IDialogMgr>();
        IDialog* dialog = dialogs ? dialogs->CreateNewDialog(
                                        RsrcSpec(std::string(), kHostPluginID, kViewRsrcType, kPreferencesDialogRsrcID),
                                        IDialog::kMovableModal)
                                  : nullptr;
        InterfacePtr<ISelectableDialogSwitcher> switcher(dialog ? dialog->GetDialogPanel() : nullptr,
                                                         IID_ISELECTABLEDIALOGSWITCHER);
        if (!switcher) return dialog;
        switcher->SetDialogServiceID(kPreferencePanelService);
        switcher->SetInitialPanel(page);
        dialog->Open();
        dialog->WaitForDialog();
        return dialog;
    }

    void RelayoutDialog(IControlView* view) override
    {
        InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
        InterfacePtr<IControlView> window(dialog, IID_ICONTROLVIEW);
        if (!panel || !window) return;
        const PMRect frame = panel->GetFrame();
        window->SetFrame(PMRect(0, 0, frame.Width(), frame.Height()), kFalse);
        panel->ForceRedraw(nullptr, kTrue);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(DialogUtils, kDialogUtilsImpl)
