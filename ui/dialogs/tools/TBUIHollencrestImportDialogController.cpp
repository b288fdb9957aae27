/*
 * Lets the user pick the two search folders of the import dialog and shows each path in its own
 * box. One table pairs the buttons with their boxes and chooser titles, and attaching, detaching
 * and updating all loop over it, so they cannot fall out of step. The chosen paths are kept
 * nowhere but in the boxes.
 */
#include "TBUIHollencrestImportDialogController.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/FileUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"
#include "user/SDKFolderChooser.h"

REGISTER_IMPLEMENTATION(TBUIHollencrestImportDialogController, kTBUIHollencrestImportDialogControllerImpl)
REGISTER_IMPLEMENTATION(TBUIHollencrestImportDialogObserver, kTBUIHollencrestImportDialogObserverImpl)

namespace {

// One row for each folder: the button to observe, the box that receives the path, and the
// chooser's title. A further folder needs only another row.
struct HollencrestChoice {
    WidgetID fButton;
    WidgetID fPath;
    const char* fTitle;
};
const HollencrestChoice kHollencrestChoices[] = {{WidgetID(0xe5407), WidgetID(0xe5406), "Text Search Folder"},
                                                 {WidgetID(0xe5409), WidgetID(0xe540a), "Image Search Folder"}};

}  // namespace

void TBUIHollencrestImportDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        for (const HollencrestChoice& choice : kHollencrestChoices)
            AttachToWidget(choice.fButton, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIHollencrestImportDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        for (const HollencrestChoice& choice : kHollencrestChoices)
            DetachFromWidget(choice.fButton, IID_IBOOLEANCONTROLDATA, panel);
}

void TBUIHollencrestImportDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // Only a change to true counts as a press; other messages from the buttons end here.
    if (!widget || !utils || message != kTrueStateMessage) return;
    for (const HollencrestChoice& choice : kHollencrestChoices) {
        // A widget that matches no row runs through the loop without effect, as the base class's
        // own widgets do.
        if (widget->GetWidgetID() != choice.fButton) continue;
        SDKFolderChooser chooser;
        chooser.SetTitle(PMString(choice.fTitle, PMString::kDontTranslateDuringCall));
        chooser.ShowDialog();
        if (chooser.IsChosen())
            utils->SetText(choice.fPath, TBUIUntranslated(FileUtils::SysFileToPMString(chooser.GetIDFile())), kTrue);
        // The buttons differ, so once a row has matched no later row can. A cancelled chooser also
        // ends here, with the old path still in the box.
        return;
    }
}
