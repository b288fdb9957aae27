/*
 * Enables and runs three processes that work on the layout selection or the front document. The
 * helpers at the top read the selection, the document and the user's choice of field.
 * UpdateActionStates uses them to decide what is enabled, and the functions behind DoAction query
 * everything again, since nothing is remembered between the two calls. Filling and measuring need
 * the project of the widget's panel and a picked field; refreshing depends on the layout selection
 * alone.
 */
#include "TBUICustomerProcessActionComponent.h"

#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBTagUtils.h"
#include "ITBTemplateImport.h"
#include "ITBUIDialogs.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "actions/IActionStateList.h"
#include "layout/IGraphicFrameData.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "user/CAlert.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUICustomerProcessActionComponent, kTBUICustomerProcessActionComponentImpl)

namespace {

// The page items selected in the layout; empty for another selection.
UIDList CustomerSelectedItems()
{
    Utils<ISelectionUtils> selection;
    InterfacePtr<ISelectionManager> active(selection ? selection->QueryActiveSelection() : nullptr);
    // Text or other selections give an empty list, so callers need only look at the length.
    if (!active || active->GetSelectionKind() != ISelectionManager::kLayoutSelection) return UIDList();
    return active->GetSelectedItems();
}

// The one text frame selected, or the null reference.
UIDRef CustomerSelectedTextFrame()
{
    const UIDList items = CustomerSelectedItems();
    // Exactly one item is required: none or two give the null reference, as does a single item
    // that is not a text frame.
    if (items.Length() != 1) return UIDRef();
    InterfacePtr<IGraphicFrameData> data(items.GetRef(0), IID_IGRAPHICFRAMEDATA);
    return data && data->IsTextFrame() ? items.GetRef(0) : UIDRef();
}

bool CustomerAnyTemplateFrame()
{
    Utils<ITBTemplateImport> templates;
    const UIDList items = CustomerSelectedItems();
    // The loop condition also tests the utility, so without it the answer is false. One template
    // frame among other items is enough.
    for (int32 i = 0; templates && i < items.Length(); ++i)
        if (templates->IsTemplateFrame(items.GetRef(i))) return true;
    return false;
}

UIDRef CustomerFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    return front ? ::GetUIDRef(front.get()) : UIDRef();
}

// The field of the project the user picks from its fields, sorted; false when none was picked.
bool CustomerPickField(ITBProject* project, const char* titleKey, PMString& field)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    Utils<ITBUIDialogs> dialogs;
    // The result in field counts only when true is returned. A project without fields, a cancelled
    // dialog and an empty choice all give false, and the callers then stop without a message.
    if (!definitions || !dialogs) return false;
    K2Vector<PMString> names;
    // Entries that cannot be fetched are skipped. Names are marked as untranslated because they
    // are data and must appear exactly as the project spells them.
    for (int32 i = 0; i < definitions->Length(); ++i)
        if (const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i)))
            names.push_back(TBUIUntranslated(definition->GetName()));
    if (names.empty()) return false;
    std::sort(names.begin(), names.end(), [](const PMString& a, const PMString& b) { return a < b; });
    bool16 cancelled = kFalse;
    PMString title(titleKey);
    // Unlike the field names, the title is a string key and has to be translated before it is
    // shown.
    title.Translate();
    if (!dialogs->AskForNameFromList(names, field, title, cancelled) || cancelled || field.IsEmpty()) return false;
    field = TBUIUntranslated(field);
    return true;
}

void CustomerTell(const PMString& error)
{
    // A failure that comes without a text passes silently.
    if (!error.IsEmpty()) CAlert::ErrorAlert(TBUIUntranslated(error));
}

}  // namespace

void TBUICustomerProcessActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states,
                                                            const PMPoint&, IPMUnknown* widget)
{
    if (!states) return;
    InterfacePtr<ITBUIPanelMenuUtils> panel(this, IID_ITBUIPANELMENUUTILS);
    // Null without a widget or panel, which disables filling and measuring but leaves refreshing
    // unaffected.
    InterfacePtr<ITBProject> project(panel && widget ? panel->QueryProject(widget) : nullptr);
    for (int32 n = 0; n < states->Length(); ++n) {
        const ActionID action = states->GetNthAction(n);
        bool on = false;
        if (action == kTBUIFillTemplateFrameAction)
            on = project && CustomerSelectedTextFrame().GetDataBase();
        else if (action == kTBUIRefreshTemplateFramesAction)
            on = CustomerAnyTemplateFrame();
        else if (action == kTBUIMeasureNoticesAction)
            on = project && CustomerFrontDocument().GetDataBase();
        else
            continue;
        states->SetNthActionState(n, on ? kEnabledAction : kDisabledAction);
    }
}

void TBUICustomerProcessActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&,
                                                  IPMUnknown* widget)
{
    if (action == kTBUIFillTemplateFrameAction) FillTemplateFrame(widget);
    if (action == kTBUIRefreshTemplateFramesAction) RefreshTemplateFrames();
    if (action == kTBUIMeasureNoticesAction) MeasureNotices(widget);
}

void TBUICustomerProcessActionComponent::FillTemplateFrame(IPMUnknown* widget) const
{
    InterfacePtr<ITBUIPanelMenuUtils> panel(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBProject> project(panel && widget ? panel->QueryProject(widget) : nullptr);
    InterfacePtr<ITBDSVUtils> view(panel && widget ? panel->QueryPanelDSVUtils(widget) : nullptr);
    Utils<ITBTemplateImport> templates;
    const UIDRef frame = CustomerSelectedTextFrame();
    // These conditions, apart from the view and the utility, are the ones that enable the action,
    // so a miss ends quietly.
    if (!project || !view || !templates || !frame.GetDataBase()) return;
    InterfacePtr<ITBProductGroupWrapperFactory> factory(view, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    InterfacePtr<ITBProductGroupWrapper> selected(factory ? factory->QueryWrapperForSelection(0, 0) : nullptr);
    // The enabled state does not look at the panel's records, so a missing record selection is
    // first noticed here and explained. It comes before the field dialog, to spare the user a
    // pointless choice.
    if (!selected) {
        CAlert::InformationAlert(PMString("0x53500kTBPleaseMakeASelectionStringKey"));
        return;
    }
    PMString field;
    if (!CustomerPickField(project, "0x53500kTBFillTemplateFrameTitleKey", field)) return;
    PMString error;
    // Whether a return follows each snippet is asked of the frame itself, so filling follows that
    // frame's own setting rather than a fixed one.
    if (templates->FillFrame(frame, selected, field, templates->WantsReturnAfterEachSnippet(frame), &error) !=
        kSuccess)
        CustomerTell(error);
}

void TBUICustomerProcessActionComponent::RefreshTemplateFrames() const
{
    Utils<ITBTemplateImport> templates;
    const UIDList items = CustomerSelectedItems();
    // Each frame is refreshed on its own, and a failure does not stop the others. With three items
    // of which the second is no template frame, a failing first one raises its alert and the third
    // is still refreshed.
    for (int32 i = 0; templates && i < items.Length(); ++i) {
        if (!templates->IsTemplateFrame(items.GetRef(i))) continue;
        // Declared inside the loop so that one frame's error text cannot turn up in the alert for
        // the next.
        PMString error;
        if (templates->RefreshFrame(items.GetRef(i), &error) != kSuccess) CustomerTell(error);
    }
}

void TBUICustomerProcessActionComponent::MeasureNotices(IPMUnknown* widget) const
{
    InterfacePtr<ITBUIPanelMenuUtils> panel(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBProject> project(panel && widget ? panel->QueryProject(widget) : nullptr);
    Utils<ITBTagUtils> tags;
    // The document is fixed before the field dialog opens, and the measuring works on this same
    // reference afterwards.
    const UIDRef document = CustomerFrontDocument();
    if (!project || !tags || !document.GetDataBase()) return;
    PMString field;
    if (!CustomerPickField(project, "0x53500kTBMeasureNoticesTitleKey", field)) return;
    // The figures are the message: each notice's record shows them. Nothing measured is told.
    if (tags->ComputeDURNALExtents(document, project, field) != kSuccess)
        CAlert::ErrorAlert(PMString("0x53500kTBNoticesNotMeasuredKey"));
}
