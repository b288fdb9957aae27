#include "TBUIVersionsPanelActionComponent.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBGenericTagProcessorSuite.h"
#include "ITBImageURLCaching.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUILuaActions.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUtils.h"
#include "ITBVersionData.h"
#include "TBID.h"
#include "TBRefCountedList.h"
#include "TBUIID.h"
#include "TBUIVersionsPanelObserver.h"
#include "TBUIVersionsPanelTableRow.h"
#include "actions/IActionStateList.h"
#include "commands/ICommand.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

REGISTER_IMPLEMENTATION(TBUIVersionsPanelActionComponent, kTBUIVersionsPanelActionComponentImpl)

namespace {

enum : uint32 {
    kPanelActionSetUp = 0x146c83,
    kPanelActionOutputAll = 0x146c84,
    kPanelActionOutputSelected = 0x146c86,
    kPanelActionSynchronise = 0x146cdb,
    kPanelActionUpdateDataSource = 0x146cdc,
    kPanelActionUpdateDocument = 0x146cdd,
    kPanelActionUpdateWithSelection = 0x146cde,
    kPanelActionResetFilter = 0x146cdf,
    kPanelActionNewPanel = 0x146ce2,
    kPanelActionMove = 0x146ce4,
    kPanelActionConvert = 0x146ce5,
    kPanelActionAdopt = 0x146ce8,
    kPanelActionAdoptAll = 0x146ce9,
    kPanelActionAssetBank = 0x146ced,
    kPanelActionAutoVersion = 0x146cef,
    kPanelActionRemoveOverrides = 0x146cf0,
    kPanelActionDeleteFrames = 0x146cf1,
};

constexpr MessageID kPanelActionTableChanged{0x8cc07};
constexpr PMIID kPanelActionTableProtocol{0x535d4};
// The configuration files asked after: the field definitions, then the data source file.
constexpr int32 kPanelActionFieldsFile = 2;
constexpr int32 kPanelActionSourceFile = 3;

PMString PanelActionText(const char* text)
{
    PMString plain(text, PMString::kDontTranslateDuringCall);
    plain.SetTranslatable(kFalse);
    return plain;
}

InterfacePtr<IDocument> PanelActionFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    return InterfacePtr<IDocument>(layout ? layout->QueryFrontDocument() : nullptr);
}

UIDRef PanelActionFrontDocumentRef()
{
    InterfacePtr<IDocument> document(PanelActionFrontDocument());
    if (!document) return UIDRef::gNull;
    const UIDRef ref = ::GetUIDRef(document);
    return ref.GetDataBase() && ref.GetUID() != kInvalidUID ? ref : UIDRef::gNull;
}

InterfacePtr<ITBVersionData> PanelActionVersions()
{
    return InterfacePtr<ITBVersionData>(TBUIVersionsPanelObserver::QueryFrontVersionData());
}

template <class Suite>
InterfacePtr<Suite> PanelActionQuerySuite()
{
    Utils<ISelectionUtils> selection;
    return InterfacePtr<Suite>(selection ? selection->template QueryActiveSuite<Suite>() : nullptr);
}

eApplyPaginationRulesPrefs PanelActionPagination()
{
    Utils<ITBUIPanelUtilities> panels;
    return static_cast<eApplyPaginationRulesPrefs>(panels ? panels->GetModifierKeyState() : 0);
}

bool16 PanelActionDownload(ITBProject* project)
{
    Utils<ITBImageURLCaching> caching;
    return caching ? caching->ShouldDownloadURLBasedImageContent(project) : kFalse;
}

bool PanelActionConfirm(const char* key)
{
    return CAlert::ModalAlert(PMString(key), PMString("Yes"), PMString("No"), PMString(), 1, 4) == 1;
}

bool PanelActionConfigurationChanged(ITBProject* project)
{
    return project->HasConfigurationFileChangedSinceLoad(kPanelActionFieldsFile) == 1 ||
           project->HasConfigurationFileChangedSinceLoad(kPanelActionSourceFile) == 1;
}

// The versions table: the widget itself, one of its panel, or the versions panel's.
IControlView* PanelActionFindTable(IPMUnknown* widget)
{
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    if (view && view->GetWidgetID() == kTBUIVersionsTableWidgetID) return view.get();
    InterfacePtr<IPanelControlData> own(widget, IID_IPANELCONTROLDATA);
    if (IControlView* found = own ? own->FindWidget(kTBUIVersionsTableWidgetID, 9999) : nullptr) return found;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    IControlView* panel = panels ? panels->GetPanelFromWidgetID(kTBUIVersionsPanelWidgetID) : nullptr;
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(kTBUIVersionsTableWidgetID, 9999) : nullptr;
}

bool PanelActionAnyFrameInSelection(ITBVersionData* versions, IPMUnknown* widget)
{
    versions->RefreshInternalData(kTrue, kTrue);
    K2Vector<PMString> names;
    K2Vector<PMString> slots;
    TBUIVersionsPanelActionComponent::GetSelectedVersionsAndSlots(widget, names, slots);
    for (const PMString& version : names)
        for (const PMString& slot : slots) {
            UIDList frames(::GetDataBase(versions));
            versions->GetFramesOccupyingSlot(VersionSlot(version, slot), frames, kTrue);
            if (frames.Length() > 0) return true;
        }
    return false;
}

}  // namespace

void TBUIVersionsPanelActionComponent::GetSelectedRowNames(IPMUnknown* widget, K2Vector<PMString>& names)
{
    InterfacePtr<ITBTableController> model(PanelActionFindTable(widget), IID_ITBTABLECONTROLLER);
    if (!model) return;
    TBRefCountedList<TBTableRow> rows;
    model->GetSelectedRows(rows, nullptr, nullptr, -1);
    for (int32 i = 0; i < rows.Length(); ++i)
        if (auto* row = TBUIVersionsPanelTableRow::From(rows.GetAt(i))) names.push_back(row->GetName());
}

void TBUIVersionsPanelActionComponent::GetSelectedVersionsAndSlots(IPMUnknown* widget, K2Vector<PMString>& versions,
                                                                   K2Vector<PMString>& slots)
{
    InterfacePtr<ITBVersionData> data(PanelActionVersions());
    if (!data) return;
    GetSelectedRowNames(widget, versions);
    slots = data->GetSelectedSlots();
    if (slots.empty()) slots = data->GetSlotNames();
}

bool TBUIVersionsPanelActionComponent::IsMoveSelection(IPMUnknown* widget, K2Vector<PMString>& versions,
                                                       K2Vector<PMString>& slots)
{
    K2Vector<PMString> allVersions;
    K2Vector<PMString> allSlots;
    GetSelectedVersionsAndSlots(widget, allVersions, allSlots);
    if (allVersions.empty() || allSlots.empty()) return false;
    for (const PMString& name : allVersions)
        if (!name.IsEmpty()) versions.push_back(name);
    for (const PMString& name : allSlots)
        if (!name.IsEmpty()) slots.push_back(name);
    return !versions.empty() && !slots.empty() && (versions.size() == 1 || slots.size() == 1);
}

ITBProject* TBUIVersionsPanelActionComponent::QueryLinkedProject()
{
    InterfacePtr<ITBVersionData> versions(PanelActionVersions());
    ITBProject* project = versions ? versions->GetDataSourceProject() : nullptr;
    if (project) project->AddRef();
    return project;
}

void TBUIVersionsPanelActionComponent::RefreshVersionsTable(IPMUnknown* widget)
{
    InterfacePtr<ISubject> subject(PanelActionFindTable(widget), IID_ISUBJECT);
    if (subject) subject->Change(kPanelActionTableChanged, kPanelActionTableProtocol, nullptr);
}

void TBUIVersionsPanelActionComponent::SynchroniseAllDataSources()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    const UIDRef document = PanelActionFrontDocumentRef();
    if (manager && document.GetDataBase()) manager->DoSynchroniseAll(document);
}

void TBUIVersionsPanelActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                          IPMUnknown* widget)
{
    if (!states) return;
    InterfacePtr<IDocument> document(PanelActionFrontDocument());
    InterfacePtr<ITBVersionData> versions(document ? PanelActionVersions() : InterfacePtr<ITBVersionData>());
    const bool active = versions && versions->CountActive() > 0;
    K2Vector<PMString> selectedNames;
    if (active) GetSelectedRowNames(widget, selectedNames);
    const bool named = versions && !versions->GetDataSourceName().IsEmpty();
    InterfacePtr<ITBProject> project(versions ? QueryLinkedProject() : nullptr);
    const bool linked = project != nullptr;
    K2Vector<PMString> moveVersions;
    K2Vector<PMString> moveSlots;
    const bool movable = versions && IsMoveSelection(widget, moveVersions, moveSlots);
    const bool frameBased = versions && versions->IsFrameBased();
    for (int32 n = 0; n < states->Length(); ++n) {
        bool on = false;
        switch (states->GetNthAction(n).Get()) {
            case kPanelActionSetUp:
                on = named;
                break;
            case kPanelActionOutputAll:
                on = linked && active;
                break;
            case kPanelActionOutputSelected:
                on = !selectedNames.empty();
                break;
            case kPanelActionSynchronise:
            case kPanelActionUpdateDataSource:
            case kPanelActionUpdateDocument:
            case kPanelActionUpdateWithSelection:
            case kPanelActionResetFilter:
            case kPanelActionNewPanel:
                on = linked;
                break;
            case kPanelActionMove:
                on = movable && linked;
                break;
            case kPanelActionConvert: {
                auto suite = document ? PanelActionQuerySuite<ITBGenericTagProcessorSuite>()
                                      : InterfacePtr<ITBGenericTagProcessorSuite>();
                on = suite && suite->CanConvertToFieldSpecifiers();
                break;
            }
            case kPanelActionAdopt:
            case kPanelActionAdoptAll:
                on = active;
                break;
            case kPanelActionAssetBank:
                on = linked && frameBased;
                break;
            case kPanelActionAutoVersion:
                on = versions && versions->CanAutoVersionSelectedSlots() && active;
                break;
            case kPanelActionRemoveOverrides:
                on = versions && versions->SelectionHasOverrides() && active;
                break;
            case kPanelActionDeleteFrames:
                on = versions && PanelActionAnyFrameInSelection(versions, widget) && active;
                break;
            default:
                continue;
        }
        states->SetNthActionState(n, on ? kEnabledAction : kDisabledAction);
    }
    if (InterfacePtr<ITBUILuaActions> lua(this, IID_ITBUILUAACTIONS); lua)
        lua->UpdateMenuActionStates(states, nullptr, nullptr);
}

void TBUIVersionsPanelActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    Utils<ITBUIDialogs> dialogs;
    switch (action.Get()) {
        case kPanelActionSetUp:
            if (dialogs) dialogs->ShowVersionsDialog();
            break;
        case kPanelActionOutputAll:
            if (dialogs) dialogs->ShowVersionsListDialog(K2Vector<PMString>());
            break;
        case kPanelActionOutputSelected: {
            K2Vector<PMString> names;
            GetSelectedRowNames(widget, names);
            if (dialogs) dialogs->ShowVersionsListDialog(names);
            break;
        }
        case kPanelActionSynchronise:
            SynchroniseDataSource();
            break;
        case kPanelActionUpdateDataSource:
            UpdateDataSourceFromDocument();
            break;
        case kPanelActionUpdateDocument:
            UpdateFrontDocument();
            break;
        case kPanelActionUpdateWithSelection:
            UpdateDocumentWithSelection();
            break;
        case kPanelActionResetFilter:
            if (InterfacePtr<ITBVersionData> versions(PanelActionVersions()); versions) {
                ITBDSVFilter* filter = versions->NewITBDSVFilter();
                versions->Process_UpdateDSVFilter(filter);
            }
            break;
        case kPanelActionNewPanel:
            NewPanel();
            break;
        case kPanelActionMove: {
            K2Vector<PMString> versions;
            K2Vector<PMString> slots;
            if (IsMoveSelection(widget, versions, slots) && dialogs) dialogs->ShowVersionsMoveDialog(versions, slots);
            break;
        }
        case kPanelActionConvert:
            if (auto suite = PanelActionQuerySuite<ITBGenericTagProcessorSuite>();
                suite && suite->CanConvertToFieldSpecifiers())
                suite->ConvertToFieldSpecifiers();
            break;
        case kPanelActionAdopt:
        case kPanelActionAdoptAll:
            AdoptDocumentFields(action.Get() == kPanelActionAdoptAll ? kTrue : kFalse);
            break;
        case kPanelActionAssetBank:
            if (InterfacePtr<ITBVersionData> versions(PanelActionVersions()); versions) {
                PMString message;
                if (!versions->SynchronizeAssetBank(message) && !message.IsEmpty()) CAlert::ErrorAlert(message);
            }
            break;
        case kPanelActionAutoVersion:
            if (InterfacePtr<ITBVersionData> versions(PanelActionVersions()); versions) {
                PMString message;
                versions->AutoVersionSelectedSlots(message);
                RefreshVersionsTable(widget);
            }
            break;
        case kPanelActionRemoveOverrides:
            if (InterfacePtr<ITBVersionData> versions(PanelActionVersions()); versions) {
                versions->RemoveOverridesFromSelection();
                RefreshVersionsTable(widget);
            }
            break;
        case kPanelActionDeleteFrames:
            DeleteSlotFrames(widget);
            break;
        default:
            break;
    }
    // Every action, known or not, goes on to the panel's Lua items.
    InterfacePtr<ITBUILuaActions> lua(this, IID_ITBUILUAACTIONS);
    if (!lua) return;
    lua->PerformMenuAction(action, nullptr, nullptr);
    InterfacePtr<ITBVersionData> versions(PanelActionFrontDocument() ? PanelActionVersions()
                                                                     : InterfacePtr<ITBVersionData>());
    if (versions && versions->IsVersioned()) versions->Process_RefreshInternalData();
}

void TBUIVersionsPanelActionComponent::SynchroniseDataSource()
{
    InterfacePtr<ITBProject> project(QueryLinkedProject());
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!utils || !definitions) return;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(i);
        if (definition && definition->IsKeyField() && definition->IsCustomField()) {
            CAlert::ErrorAlert(PanelActionText("Cannot synchronize a data source with a custom key field"));
            return;
        }
    }
    if (PanelActionConfigurationChanged(project) &&
        !PanelActionConfirm("0x53500kTBConfigurationChangedReloadStringKey"))
        return;
    utils->SynchronizeDependancies();
    utils->ProcessSynchroniseCommand(kTrue, ITBProject::eSynchronizeType(0), kTrue);
    if (Utils<ITBUtils> model; model) model->AutoCheckForErrorsIfNeeded(PanelActionFrontDocumentRef());
}

void TBUIVersionsPanelActionComponent::UpdateDataSourceFromDocument()
{
    InterfacePtr<ITBProject> project(QueryLinkedProject());
    if (!project) return;
    if (PanelActionConfigurationChanged(project)) {
        CAlert::ErrorAlert(PMString("0x53500kTBConfigurationChangedStringKey"));
        return;
    }
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    PMString message;
    if (utils) utils->UpdateDataSource(kTrue, message);
}

void TBUIVersionsPanelActionComponent::UpdateFrontDocument()
{
    InterfacePtr<ITBProject> project(QueryLinkedProject());
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!utils) return;
    const eApplyPaginationRulesPrefs pagination = PanelActionPagination();
    const eApplyFormattingRulesPrefs formatting = utils->GetApplyFormattingRulesPrefs();
    const bool16 shift = IsShiftKeyPressed();
    const bool16 download = PanelActionDownload(project);
    utils->UpdateDocumentAll(PanelActionFrontDocumentRef(), pagination, formatting, kTrue, shift, download);
}

void TBUIVersionsPanelActionComponent::UpdateDocumentWithSelection()
{
    InterfacePtr<ITBVersionData> versions(PanelActionVersions());
    InterfacePtr<ITBProject> project(QueryLinkedProject());
    InterfacePtr<ITBDSV> view(versions ? versions->QueryTempDSV(kTrue, nullptr, nullptr, 0) : nullptr);
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    if (!utils || !project) return;
    const bool16 download = PanelActionDownload(project);
    utils->UpdateDocumentWithPanelSelection(PanelActionFrontDocumentRef(), download, PanelActionPagination());
}

void TBUIVersionsPanelActionComponent::NewPanel()
{
    InterfacePtr<ITBProject> project(QueryLinkedProject());
    Utils<ITBUIPanelUtilities> panels;
    if (!project || !panels) return;
    if (!panels->CanCreatePanel()) {
        CAlert::InformationAlert(PMString("0x53500kTBTooManyPanelsKey"));
        return;
    }
    if (InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS); utils)
        utils->NewDSV(project->GetProjectName(), kTrue, kTrue);
}

void TBUIVersionsPanelActionComponent::AdoptDocumentFields(bool16 all)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!preferences) return;
    const bool16 option = IsOptionAltKeyPressed();
    if (!PanelActionConfirm(all ? "0x53500kTBAdoptFieldsAllConfirm" : "0x53500kTBAdoptFieldsConfirm")) return;
    InterfacePtr<ITBProject> project(QueryLinkedProject());
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    if (!utils) return;
    utils->AdoptFields(PanelActionFrontDocumentRef(), option, all, kTrue, kTrue, nullptr);
    if (preferences->IsContentTracking() == 1) SynchroniseAllDataSources();
}

void TBUIVersionsPanelActionComponent::DeleteSlotFrames(IPMUnknown* widget)
{
    InterfacePtr<ITBVersionData> versions(PanelActionVersions());
    if (!versions) return;
    versions->RefreshInternalData(kTrue, kTrue);
    K2Vector<PMString> names;
    K2Vector<PMString> slots;
    GetSelectedVersionsAndSlots(widget, names, slots);
    UIDList all(::GetDataBase(versions));
    for (const PMString& version : names)
        for (const PMString& slot : slots) {
            UIDList frames(::GetDataBase(versions));
            versions->GetFramesOccupyingSlot(VersionSlot(version, slot), frames, kTrue);
            for (int32 i = 0; i < frames.Length(); ++i)
                if (all.Location(frames[i]) < 0) all.Append(frames[i]);
        }
    if (all.Length() > 0) {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> remove(commands ? commands->QueryDeleteCmd(all) : nullptr);
        if (remove) commands->ProcessCommand(remove);
    }
    versions->RefreshInternalData(kTrue, kTrue);
    RefreshVersionsTable(widget);
}
