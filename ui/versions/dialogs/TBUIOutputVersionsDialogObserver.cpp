/*
 * Handles the output dialog's two buttons and its preset box while the dialog is open. AutoAttach
 * and AutoDetach run the base class first and then the shared Attach, which goes through the same
 * widgets in both directions. Update changes nothing but the dialog's widgets; the folder and the
 * preset choice reach the document when the dialog controller applies them on OK.
 */
#include "TBUIOutputVersionsDialogObserver.h"

#include "ITBFileUtils.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "user/SDKFolderChooser.h"

REGISTER_IMPLEMENTATION(TBUIOutputVersionsDialogObserver, kTBUIOutputVersionsDialogObserverImpl)

namespace {

constexpr WidgetID kOutputObserverFolder{0x146ceb};
constexpr WidgetID kOutputObserverChoose{0x146cec};
constexpr WidgetID kOutputObserverPresets{0x146cee};
constexpr WidgetID kOutputObserverReveal{0x146cf0};
constexpr WidgetID kOutputObserverUsePreset{0x146cf1};
constexpr PMIID kOutputButtonProtocol{0x602};
constexpr PMIID kOutputCheckBoxProtocol{0x62b};
// A press sends its down message first: these buttons act on it, once a press.
constexpr MessageID kOutputButtonDown{0x768};

}  // namespace

void TBUIOutputVersionsDialogObserver::Attach(bool attach)
{
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    // One helper for both directions keeps each attach matched by a detach with the same protocol.
    const auto one = [&](const WidgetID& id, PMIID protocol) {
        if (attach)
            AttachToWidget(id, protocol, panel);
        else
            DetachFromWidget(id, protocol, panel);
    };
    one(kOutputObserverChoose, kOutputButtonProtocol);
    one(kOutputObserverReveal, kOutputButtonProtocol);
    one(kOutputObserverUsePreset, kOutputCheckBoxProtocol);
}

void TBUIOutputVersionsDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    Attach(true);
}

void TBUIOutputVersionsDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    Attach(false);
}

void TBUIOutputVersionsDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!view || !utils) return;
    const WidgetID id = view->GetWidgetID();
    if (id == kOutputObserverChoose && message == kOutputButtonDown) {
        SDKFolderChooser chooser;
        chooser.ShowDialog();
        // A cancelled chooser leaves the folder box as it is.
        if (chooser.IsChosen()) utils->SetUntranslatedText(kOutputObserverFolder, chooser.GetPath(), kTrue);
    } else if (id == kOutputObserverReveal && message == kOutputButtonDown) {
        // Shows the folder that stands in the box now, whether or not it has been stored.
        if (Utils<ITBFileUtils> files; files) files->RevealFile(TBUIUntranslated(utils->GetText(kOutputObserverFolder)));
    } else if (id == kOutputObserverUsePreset) {
        // No message is tested here: the state is read from the box itself, so a repeated
        // notification gives the same result. The controller applies the same rule from the stored
        // flag when it fills the dialog.
        utils->EnableWidget(kOutputObserverPresets, utils->IsChecked(kOutputObserverUsePreset));
    }
}
