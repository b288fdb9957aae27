/*
 * Hands the two texts typed in the dialog, the front document and the project to the text
 * utilities, which do the marking up. The project comes from the reference held in the dialog's
 * own UID data, so that must be filled in before OK is pressed.
 */
#include "TBUIKeyFinderDialogController.h"

#include "ITBProject.h"
#include "ITBTextUtils.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "commands/CmdUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBUIKeyFinderDialogController, kTBUIKeyFinderDialogControllerImpl)

namespace {
constexpr WidgetID kKeyFinderBeforeWidgetID{0xe542f};
constexpr WidgetID kKeyFinderAfterWidgetID{0xe5430};
}  // namespace

void TBUIKeyFinderDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IUIDData> data(this, IID_IUIDDATA);
    // This and the other early returns all come before the command sequence is begun, so none of
    // them can leave a sequence open.
    if (!utils || !data) return;
    const PMString before = utils->GetText(kKeyFinderBeforeWidgetID);
    const PMString after = utils->GetText(kKeyFinderAfterWidgetID);
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    // With no front document this stays an empty reference, whose null database ends the method at
    // the next test.
    const UIDRef document = front ? ::GetUIDRef(front.get()) : UIDRef();
    if (!document.GetDataBase() || document.GetUID() == kInvalidUID) return;
    InterfacePtr<ITBProject> project(data->Get(), IID_ITBPROJECT);
    Utils<ITBTextUtils> text;
    if (!project || !text) return;
    // Every key marked up in one step, so that one undo takes the whole run back.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    text->DoKeyFinder(document, project, before, after);
    CmdUtils::EndCommandSequence(sequence);
}
