/*
 * Enables and runs the book panel's actions, driven by a table that says what each action needs.
 * UpdateActionStates and DoAction both look the action up in that table and find the book through
 * the widget. DoAction then settles the data source view, the selected documents and the user's
 * consent, in that order, before a switch hands the work to the tag utilities, a dialog or a local
 * helper. No state is kept between calls; the one lasting setting, the option, is stored on the
 * book.
 */
#include "TBUIBookPanelActionComp.h"

#include "ITBDSVUtilities.h"
#include "ITBDSVUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBTagUtils.h"
#include "ITBUIDialogs.h"
#include "TBID.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "commands/CmdUtils.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ISetBoolCmdData.h"
#include "links/IBook.h"
#include "links/IBookContentMgr.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IBookPanelUtils.h"
#include "user/CAlert.h"
#include "user/ModifierKeys.h"

#include <string>

REGISTER_IMPLEMENTATION(TBUIBookPanelActionComp, kTBUIBookPanelActionCompImpl)

namespace {

constexpr uint32 kBookUpdate = 0x8cc45;
constexpr uint32 kBookPageNumbers = 0x8cc57;
constexpr uint32 kBookReplaceFields = 0x146c0b;
constexpr uint32 kBookAdoptFields = 0x146c15;
constexpr uint32 kBookSpaceUsage = 0x146c4a;
constexpr uint32 kBookSynchronizeRules = 0x146c51;
constexpr uint32 kBookReport = 0x146c5a;
constexpr uint32 kBookUpdateSelection = 0x146c87;
constexpr uint32 kBookPagePositions = 0x146c90;
constexpr uint32 kBookUpdatePanels = 0x146c92;
constexpr uint32 kBookRemoveMarkers = 0x146ca9;
constexpr uint32 kBookRemoveSelectionMarkers = 0x146caa;
constexpr uint32 kBookOption = 0x146ceb;
constexpr uint32 kBookFurniture = 0x146cff;

// What each action needs before it runs.
struct BookPanelActionNeeds {
    uint32 fAction;
    bool fView;  // a data source view
    bool fWarns;  // the warning that only the selected documents are processed
};
// An ID without a row here is skipped by UpdateActionStates and ignored by DoAction, so a new
// action needs both a row and a case in DoAction's switch. A case that uses the view must have
// fView set, since otherwise it receives a null reference.
constexpr BookPanelActionNeeds kBookPanelActions[] = {
    {kBookUpdate, false, true},           {kBookPageNumbers, true, true},
    {kBookReplaceFields, true, true},     {kBookAdoptFields, true, true},
    {kBookSpaceUsage, false, false},      {kBookSynchronizeRules, false, false},
    {kBookReport, false, false},          {kBookUpdateSelection, true, true},
    {kBookPagePositions, true, true},     {kBookUpdatePanels, true, true},
    {kBookRemoveMarkers, false, true},    {kBookRemoveSelectionMarkers, true, true},
    {kBookOption, false, false},          {kBookFurniture, false, true},
};

// The pointer leads into the constant table, so it stays valid and is not to be freed; null means
// the action is not handled here.
const BookPanelActionNeeds* BookPanelFindAction(ActionID action)
{
    for (const BookPanelActionNeeds& needs : kBookPanelActions)
        if (needs.fAction == action.Get()) return &needs;
    return nullptr;
}

int32 BookPanelDocumentCount(IBook* book)
{
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    // A book without a content manager counts as empty, which disables the document actions.
    return contents ? contents->GetContentCount() : 0;
}

// The model's messages as they come back; an empty one says nothing and is not shown.
void BookPanelShowMessage(const PMString& message)
{
    if (!message.IsEmpty()) CAlert::InformationAlert(message);
}

// False when the user stopped at the warning that only the selected documents are processed.
bool BookPanelGoOnWithSelected(const K2Vector<int32>& documents)
{
    // With nothing selected the operation is not limited to part of the book, so there is nothing
    // to warn about.
    if (documents.empty()) return true;
    PMString message(documents.size() == 1 ? "0x53500kTBUIOnlyProcessesSingleDocumentStringKey"
                                           : "0x53500kTBUIOnlyProcessesMultipleDocumentStringKey");
    message.Translate();
    // The placeholder is searched for after translation because it belongs to the translated text,
    // not to the key. With three documents, "~1" is cut out and "3" put in at the same index; a
    // text without the placeholder is shown unchanged.
    const int32 at = message.IndexOfString(PMString("~1", PMString::kDontTranslateDuringCall));
    if (at >= 0) {
        message.Remove(at, 2);
        message.Insert(PMString(std::to_string(documents.size()).c_str(), PMString::kDontTranslateDuringCall), at);
    }
    message.SetTranslatable(kFalse);
    // Answers 1 and 2 both let the operation go on; 3 or above stops it.
    return CAlert::WarningAlertWithDontShowAgain(message, 0x53516, 1, 2, PMString(), PMString(), PMString(), 1) < 3;
}

// Writes the opposite of what GetBookOption reads. A book without the stored value reads as off,
// so the first toggle asks for on.
void BookPanelToggleOption(IBook* book)
{
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetBoolCmdBoss));
    InterfacePtr<ISetBoolCmdData> data(command, IID_ISETBOOLCMDDATA);
    if (!command || !data) return;
    data->Set(::GetUIDRef(book), IID_ITBBOOKUPDATERULESETS,
              TBUIBookPanelActionComp::GetBookOption(book) ? kFalse : kTrue);
    // A failed command leaves the global error code set, and later commands would then meet an
    // error that is not theirs. It is cleared here, and the option simply keeps its value.
    if (CmdUtils::ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void BookPanelAdoptFields(IBook* book, const K2Vector<int32>& documents, const UIDRef& view)
{
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    Utils<ITBTagUtils> tags;
    // Checked before the question below, so the user is not asked to confirm something that cannot
    // run.
    if (!project || !workspace || !tags) return;
    // The key is read before the alert opens, because the user may have released it by the time
    // the alert is answered.
    const bool16 alt = IsOptionAltKeyPressed() ? kTrue : kFalse;
    // Only button 1, "Yes", goes on; any other answer leaves the documents untouched.
    if (CAlert::ModalAlert(PMString("0x53500kTBAdoptFieldsAllConfirm"), PMString("Yes"), PMString("No"), PMString(),
                           1, CAlert::kQuestionIcon) != 1)
        return;
    tags->AdoptForBook(book, documents, project, alt, kTrue);
}

void BookPanelUpdatePanels(IBook* book, const K2Vector<int32>& documents, const UIDRef& view)
{
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBProjectHighLevel> highLevel(project, IID_ITBPROJECTHIGHLEVEL);
    Utils<ITBTagUtils> tags;
    // The project needs no check of its own: without one, highLevel is null as well.
    if (!highLevel || !tags) return;
    K2Vector<PMString> names;
    highLevel->GetProjectNameList(names);
    tags->UpdatePanelForBook(book, documents, view, names);
}

}  // namespace

IBook* TBUIBookPanelActionComp::FindPanelBook(IPMUnknown* widget)
{
    Utils<IBookPanelUtils> books;
    // The book comes back as a plain pointer without a reference for the caller to release, so it
    // must not be wrapped in an InterfacePtr that would release it.
    return books && widget ? books->GetPanelBook(widget) : nullptr;
}

bool TBUIBookPanelActionComp::GetBookOption(IBook* book)
{
    InterfacePtr<IIntData> option(book, IID_ITBBOOKUPDATERULESETS);
    // Any nonzero value counts as on; a null book or one without the value reads as off.
    return option && option->Get() != 0;
}

// A panel with a selection wins at once, however many panels are open. Otherwise the projects are
// counted through: panel counts of 0, 1, 0 give the middle project's view, while 1, 1 or a single
// 2 give the null reference. Callers test the result with GetDataBase().
UIDRef TBUIBookPanelActionComp::FindBookDataSourceView()
{
    Utils<ITBDSVUtilities> views;
    if (InterfacePtr<ITBTableController> table(views ? views->QueryTableControllerWithSelection() : nullptr); table)
        return ::GetUIDRef(table.get());
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return UIDRef();
    UIDRef found;
    for (int32 i = 0; i < manager->CountProjects(); ++i) {
        InterfacePtr<ITBProject> project(manager->GetProjectByIndex(i), IID_ITBPROJECT);
        InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
        // A project whose panels cannot be counted ends the search instead of being skipped, since
        // a single open panel could then no longer be proven.
        if (!project || !utils) return UIDRef();
        const int32 panels = utils->CountDSVs();
        if (panels == 0) continue;
        // Two panels, of one data source or of two, leave the choice open.
        if (panels > 1 || found.GetDataBase()) return UIDRef();
        found = utils->GetNthDSV(0);
    }
    return found;
}

void TBUIBookPanelActionComp::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                 IPMUnknown* widget)
{
    if (!states) return;
    IBook* book = FindPanelBook(widget);
    // Counted once for the whole list, as all the states concern the same book.
    const bool hasDocuments = BookPanelDocumentCount(book) > 0;
    for (int32 n = 0; n < states->Length(); ++n) {
        const ActionID action = states->GetNthAction(n);
        // Actions outside the table keep the state they came with.
        if (!BookPanelFindAction(action)) continue;
        // The option belongs to the book itself, so it can be switched even when the book holds no
        // documents; its check mark shows the current value.
        if (action.Get() == kBookOption) {
            // Without a book there is no option to switch.
            const int16 state = !book ? kDisabledAction
                                      : (GetBookOption(book) ? kEnabledAction | kSelectedAction : kEnabledAction);
            states->SetNthActionState(n, state);
        } else {
            // Actions that need a data source view are enabled without one too. DoAction looks for
            // the view only when the action is chosen, and explains its absence in an alert.
            states->SetNthActionState(n, hasDocuments ? kEnabledAction : kDisabledAction);
        }
    }
}

void TBUIBookPanelActionComp::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    const BookPanelActionNeeds* needs = BookPanelFindAction(action);
    IBook* book = needs ? FindPanelBook(widget) : nullptr;
    // This one check covers both an unknown action and a panel without a book, because the book is
    // only looked up for a known action.
    if (!book) return;
    UIDRef view;
    // The view is settled before the warning about selected documents, so the user does not
    // confirm an operation that then fails for want of a view.
    if (needs->fView) {
        view = FindBookDataSourceView();
        if (!view.GetDataBase()) {
            CAlert::ErrorAlert(PMString("0x53500kTBPleaseMakeASelectionStringKey"));
            return;
        }
    }
    Utils<IBookPanelUtils> books;
    // An empty list here means no selection and is passed on as such to the operations.
    const K2Vector<int32> documents = books ? books->GetSelectedDocuments(widget) : K2Vector<int32>();
    if (needs->fWarns && !BookPanelGoOnWithSelected(documents)) return;

    Utils<ITBTagUtils> tags;
    Utils<ITBUIDialogs> dialogs;
    // Null for actions that need no view, and also when the view lacks the interface, so the cases
    // below test the wrapper they get from it.
    InterfacePtr<ITBDSVUtils> viewUtils(view.GetDataBase() ? view : UIDRef(), IID_ITBDSVUTILS);
    PMString message;
    switch (action.Get()) {
        case kBookUpdate:
            if (!tags) return;
            // The call fills message, which is therefore shown only afterwards; the selection
            // update below works the same way.
            tags->UpdateBook(book, documents, message);
            BookPanelShowMessage(message);
            break;
        case kBookPageNumbers:
            if (dialogs) dialogs->ShowBookPageNumberDialog(book, documents, view);
            break;
        case kBookReplaceFields:
            if (dialogs) dialogs->ShowBookSearchReplaceDialog(book, view, documents);
            break;
        case kBookAdoptFields:
            BookPanelAdoptFields(book, documents, view);
            break;
        case kBookSpaceUsage:
            if (tags) tags->SpaceUsageReportForBook(book);
            break;
        case kBookSynchronizeRules:
            if (tags) tags->SynchronizeFormattingRules(book);
            break;
        case kBookReport:
            if (tags) tags->ReportForBook(book);
            break;
        // The braces are required: without them the jump to a later case would cross the wrapper's
        // initialization, which C++ does not allow.
        case kBookUpdateSelection: {
            InterfacePtr<ITBProductGroupWrapper> wrapper(viewUtils ? viewUtils->QueryProductGroupWrapper(1) : nullptr);
            if (!wrapper || !tags) return;
            tags->UpdateBookPanelSelection(wrapper, book, documents, message);
            BookPanelShowMessage(message);
            break;
        }
        case kBookPagePositions:
            if (dialogs) dialogs->ShowBookPagePositionDialog(book, documents, view);
            break;
        case kBookUpdatePanels:
            BookPanelUpdatePanels(book, documents, view);
            break;
        case kBookRemoveMarkers:
            if (tags) tags->RemoveFieldMarkersForBook(book, documents, nullptr);
            break;
        case kBookRemoveSelectionMarkers: {
            InterfacePtr<ITBProductGroupWrapper> wrapper(viewUtils ? viewUtils->QueryProductGroupWrapper(1) : nullptr);
            // The wrapper must be tested here. Passing null would make the very call that
            // kBookRemoveMarkers makes, which is not limited to the selected records.
            if (wrapper && tags) tags->RemoveFieldMarkersForBook(book, documents, wrapper);
            break;
        }
        case kBookOption:
            BookPanelToggleOption(book);
            break;
        case kBookFurniture:
            if (tags) tags->UpdateFurnitureForBook(book, documents, nullptr);
            break;
        default:
            break;
    }
}
