/*
 * Serves one view by looking up the other interfaces on the same boss and by sending changes to
 * the model as commands obtained from Utils<ITBCommands>. The tests for lock, grouping, sorting
 * and filtering read those interfaces afresh on each call, so nothing here has to be kept in step
 * with them. The object's own state is the selection of document fields, held in three containers
 * that are filled and emptied together. When a command fails, the global error code is reset, and
 * the caller learns of it at most through a return value.
 */
#include "TBDSVUtils.h"

#include "ITBCommands.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVCache.h"
#include "ITBDSVData.h"
#include "ITBDSVFilter.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVLockState.h"
#include "ITBDSVSortOptions.h"
#include "ITBExternalDataManager.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "TBID.h"

#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IFileNameObject.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IObjectStreaming.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"
#include "user/SDKFileSaveChooser.h"

REGISTER_IMPLEMENTATION(TBDSVUtils, kTBDSVUtilsImpl)

namespace {

// What Draw announces on the view's subject, and on which protocol the panel hears it.
constexpr MessageID kTBDSVDrawMessage{0x5352E};
constexpr PMIID kTBDSVDrawProtocol{0x53500};
// The questions before closing a view, each of which the user can stop from being asked.
constexpr int32 kTBConfirmDeleteWorkspaceAlertID = 0x53501;
constexpr int32 kTBConfirmClosePanelAlertID = 0x53513;

// A failed view command ends quietly: the caller shows no alert for it.
void ClearError()
{
    // The global error code outlives the command that set it, and the command processor refuses
    // further commands while it is set.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

InterfacePtr<IWorkspace> QueryActiveWorkspace()
{
    ISession* session = GetExecutionContextSession();
    // QueryWorkspace hands over a reference, which the returned pointer owns and releases. Without
    // a session the pointer is nil, so callers test it.
    return InterfacePtr<IWorkspace>(session ? session->QueryWorkspace() : nullptr);
}

}  // namespace

TBDSVUtils::TBDSVUtils(IPMUnknown* boss) : CPMUnknown<ITBDSVUtils>(boss) {}

// Finds the project through the name stored in the view's data, not through a kept pointer. The
// caller owns the returned reference; nil comes back when there is no workspace, view data or
// project manager, or when the stored name is empty.
ITBProject* TBDSVUtils::QueryProject()
{
    InterfacePtr<IWorkspace> workspace(QueryActiveWorkspace());
    InterfacePtr<ITBDSVData> data(this, IID_ITBDSVDATA);
    if (!workspace || !data || data->GetProjectName().empty()) return nullptr;
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    if (!manager) return nullptr;
    return manager->QueryProjectByName(data->GetProjectName(), 1);
}

// QueryInterface adds a reference, so the caller must release the result, best by putting it in an
// InterfacePtr.
ITBTableController* TBDSVUtils::QueryTableController() const
{
    return static_cast<ITBTableController*>(QueryInterface(IID_ITBTABLECONTROLLER));
}

const PMString& TBDSVUtils::GetName() const
{
    // Static because the method returns a reference, which must still be valid after the call.
    static const PMString kNone;
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    return name ? name->Get() : kNone;
}

void TBDSVUtils::SetLock(int16 lock)
{
    Utils<ITBCommands> commands;
    UIDRef view = ::GetUIDRef(this);
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVSetLockCmd(view, lock) : nullptr);
    if (!command) return;
    // Leaving here on failure matters: otherwise a view whose lock was refused would still have
    // its records cached permanently.
    if (commands->ProcessCommand(command.get()) != kSuccess) return ClearError();
    // A locked view keeps exactly the records it shows now.
    if (lock) CacheRecordsPermanently();
}

bool16 TBDSVUtils::IsLocked()
{
    InterfacePtr<IIntData> lock(this, IID_IINTDATA);
    // The whole "or" expression is the condition of the ?: operator. A boss without the lock value
    // counts as locked, and so does any value other than 0.
    return !lock || lock->Get() != 0 ? kTrue : kFalse;
}

bool16 TBDSVUtils::IsCombined()
{
    InterfacePtr<ITBProject> project(QueryProject());
    // A view whose project can't be found counts as not combined.
    return project && project->IsCombined() ? kTrue : kFalse;
}

bool16 TBDSVUtils::IsGrouped() const
{
    InterfacePtr<ITBDSVGroupOptions> options(this, IID_ITBDSVGROUPOPTIONS);
    return options && options->CountCriteria() > 0 ? kTrue : kFalse;
}

bool16 TBDSVUtils::IsSorted() const
{
    InterfacePtr<ITBDSVSortOptions> options(this, IID_ITBDSVSORTOPTIONS);
    return options && !options->GetCriteriaList().empty() ? kTrue : kFalse;
}

// The order of the tests decides the answer: cache state first, then the status filters, then the
// parameters of the ordinary filter. A missing interface gives kTrue, so kFalse is a definite
// statement that no filter is at work.
bool16 TBDSVUtils::IsFiltered()
{
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    if (!cache) return kTrue;
    // A locked or trimmed view shows exactly its cached records, whatever its filters say.
    if (cache->GetState() == 1) return kFalse;
    InterfacePtr<ITBDSVAdvancedFilterOptions> statusFilters(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    if (!statusFilters || statusFilters->IsFunctional()) return kTrue;
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    return !filter || filter->GetParameterCount() > 0 ? kTrue : kFalse;
}

// Paints nothing itself; it notifies the observers attached to the view's subject for this
// protocol, and they do the work.
void TBDSVUtils::Draw()
{
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    if (subject) subject->Change(kTBDSVDrawMessage, kTBDSVDrawProtocol, this);
}

void TBDSVUtils::FlushCache()
{
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    Utils<ITBCommands> commands;
    if (!cache || !commands) return;
    InterfacePtr<ICommand> flush(commands->QueryTBDSVFlushCacheCmd(cache.get()));
    if (!flush || commands->ProcessCommand(flush.get()) != kSuccess) ClearError();
}

void TBDSVUtils::Cache()
{
    InterfacePtr<ITBDSVCache> cache(this, IID_ITBDSVCACHE);
    if (!cache) return;
    // Refreshing must not turn a permanent cache into an ordinary one: state 1 asks for 1 again,
    // while any other state, say 0, asks for 2.
    UpdateCache(cache->GetState() == 1 ? 1 : 2);
}

void TBDSVUtils::CacheRecordsPermanently()
{
    UpdateCache(1);
}

void TBDSVUtils::UpdateCache(int16 state)
{
    UIDRef view = ::GetUIDRef(this);
    Utils<ITBCommands> commands;
    // The command addresses the view by its UIDRef, so an object without a valid UID is left
    // alone.
    if (!commands || view.GetUID() == kInvalidUID) return;
    InterfacePtr<ICommand> command(commands->QueryTBDSVUpdateCacheCmd(view, state));
    if (!command) return;
    if (commands->ProcessCommand(command.get()) != kSuccess) ClearError();
}

void TBDSVUtils::ResetFilters(int16 applyStatusFilters)
{
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVAdvancedFilterOptions> statusFilters(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    InterfacePtr<IWorkspace> workspace(QueryActiveWorkspace());
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    Utils<ITBCommands> commands;
    // Everything both commands need is checked before the first one runs, so a missing interface
    // leaves both kinds of filter untouched.
    if (!filter || !statusFilters || !subject || !commands) return;
    InterfacePtr<ICommand> empty(commands->QueryTBDSVApplyFilterCmd(filter, nullptr, kFalse));
    // A failed reset raises no alert either: the view keeps its filters and says nothing.
    if (!empty || commands->ProcessCommand(empty.get()) != kSuccess) return ClearError();
    InterfacePtr<ICommand> none(
        commands->QueryTBDSVSetAdvancedFilterOptionsCmd(statusFilters, nullptr, applyStatusFilters));
    // The result is not looked at: the ordinary filter has already been emptied and stays so even
    // if this second command fails.
    if (none) commands->ProcessCommand(none.get());
    ClearError();
}

// Asks if required, deletes the view, then closes the project if that was its last view. The
// question is put only when confirm is exactly 1. A view of a subproject is deleted without a
// question and never closes its project here.
bool16 TBDSVUtils::Close(int16 confirm, int16 closeProject)
{
    const auto failed = [] {
        ClearError();
        return kFalse;
    };
    InterfacePtr<IWorkspace> workspace(QueryActiveWorkspace());
    // Fetched before the delete, because QueryProject reads the project's name from this view's
    // data. The later steps work on this held reference and touch no member of the view.
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    Utils<ITBCommands> commands;
    if (!workspace || !projectUtils || !commands) return failed();
    const bool16 subProject = projectUtils->IsSubProject();

    if (!subProject && confirm == 1) {
        // Kept as a valid "go ahead" answer until one of the two alerts replaces it.
        int16 answer = CAlert::kFirstButton;
        if (projectUtils->CountDSVs() == 1)
            answer = CAlert::WarningAlertWithDontShowAgain(PMString("0x53500kTBConfirmDeleteWorkspaceKey"),
                                                           kTBConfirmDeleteWorkspaceAlertID, kTrue,
                                                           CAlert::kErrorIcon);
        else
            answer = CAlert::WarningAlertWithDontShowAgain(
                PMString("0x53500kTBConfirmClosePanelStringKey"), kTBConfirmClosePanelAlertID, kTrue,
                CAlert::kQuestionIcon, PMString(), PMString("0x53500kTBYesStringKey"),
                PMString("0x53500kTBNoStringKey"));
        // The second button, with or without "don't show again", keeps the view: the answer
        // says it is still there, so that no caller takes a kept view for closed.
        if (answer > CAlert::kFirstButtonDontShowAgain) return kFalse;
    }

    // Undo could bring back neither the panel nor a data source closed with its last view: such
    // a close is no step of the history, and the steps before it, which name the view and the
    // data source, go with it. A view closed on its own stays undoable.
    const bool closesDataSource = !subProject && closeProject && projectUtils->CountDSVs() == 1;
    UIDRef view = ::GetUIDRef(this);
    InterfacePtr<ICommand> remove(commands->QueryTBDSVDeleteBossCmd(view));
    if (remove && closesDataSource) remove->SetUndoability(ICommand::kNotUndoable);
    if (!remove || commands->ProcessCommand(remove.get()) != kSuccess) return failed();

    // Counted again now that the view is gone: a project that had 1 view is at 0 and gets closed,
    // one that had 2 is at 1 and stays open.
    if (!subProject && closeProject && projectUtils->CountDSVs() == 0) {
        UIDRef projectRef = ::GetUIDRef(project);
        InterfacePtr<ICommand> close(commands->QueryTBCloseProjectCmd(projectRef));
        if (close) close->SetUndoability(ICommand::kNotUndoable);
        if (!close || commands->ProcessCommand(close.get()) != kSuccess) return failed();
    }
    return kTrue;
}

// Asks nothing and leaves the project open even when this was its last view. The result is kTrue
// whatever the command did, so it says nothing about success.
bool16 TBDSVUtils::ForceClose()
{
    Utils<ITBCommands> commands;
    UIDRef view = ::GetUIDRef(this);
    InterfacePtr<ICommand> remove(commands ? commands->QueryTBDSVDeleteBossCmd(view) : nullptr);
    if (remove) commands->ProcessCommand(remove.get());
    ClearError();
    return kTrue;
}

bool16 TBDSVUtils::Save(const IDFile& file, int32 flags)
{
    InterfacePtr<ITBProject> project(QueryProject());
    const UIDRef view = ::GetUIDRef(this);
    if (!project || !view.GetDataBase() || view.GetUID() == kInvalidUID) return kFalse;
    PMString errorText;
    // SaveView fills errorText on failure, and the alert below shows it. The missing project or
    // invalid view caught above gives kFalse with no alert.
    if (project->SaveView(view, file, errorText, flags) == kSuccess) return kTrue;
    CAlert::InformationAlert(errorText);
    return kFalse;
}

bool16 TBDSVUtils::SaveAs(int32 flags)
{
    SDKFileSaveChooser chooser;
    PMString format("0x53500kTBPanelFormatNameKey");
    // The chooser is given finished text, so both keys are translated before they are passed on.
    format.Translate();
    PMString extension("0x53500kTBPanelExtensionNameKey");
    extension.Translate();
    chooser.AddFilter(0, 0, extension, format);
    chooser.SetFilename(GetName());
    chooser.ShowDialog();
    // Cancelling also gives kFalse, with nothing written and the view's remembered file unchanged.
    if (!chooser.IsChosen()) return kFalse;
    const IDFile file = chooser.GetIDFile();
    // The file is written before the view is told about it, so a failed save never leaves the view
    // pointing at a file that was not written.
    if (!Save(file, flags)) {
        ClearError();
        return kFalse;
    }
    InterfacePtr<IFileNameObject> named(
        static_cast<IFileNameObject*>(CreateObject(kFileNameObjectBoss, IID_IFILENAMEOBJECT)));
    if (!named) {
        ClearError();
        return kFalse;
    }
    named->SetFile(file);
    Utils<ITBCommands> commands;
    UIDRef view = ::GetUIDRef(this);
    InterfacePtr<ICommand> remember(commands ? commands->QueryTBDSVSetPanelFileCmd(view, file) : nullptr);
    // The file is already on disk at this point; kFalse here means that the view did not record
    // it.
    if (!remember || commands->ProcessCommand(remember.get()) != kSuccess) {
        ClearError();
        return kFalse;
    }
    return kTrue;
}

bool16 TBDSVUtils::ReadWrite(IPMStream* stream)
{
    InterfacePtr<IObjectStreaming> streaming(this, IID_IOBJECTSTREAMING);
    if (!streaming || !stream) return kFalse;
    // The stream's own mode picks the direction, so one method serves both saving and loading.
    // kTrue means the data was handed to the streaming interface, not that the stream ended
    // without error.
    if (stream->IsWriting())
        streaming->Write(stream, 0);
    else
        streaming->Read(stream, 1, 0, 0);
    return kTrue;
}

void TBDSVUtils::Adopt(ITBDSVLockState* source, int16)
{
    InterfacePtr<ITBDSVLockState> own(this, IID_ITBDSVLOCKSTATE);
    // Copies from the source into this view's own lock state; a nil source leaves that state as it
    // was.
    if (source && own) own->Clone(source);
}

// All three containers must be emptied together, since AddSelectedDocumentField puts every
// selected field into each of them.
void TBDSVUtils::ClearSelectedDocumentFields()
{
    fSelectedDocumentFields.clear();
    fHeldDocumentRecords.EmptyList();
    fHeldDocumentDefinitions.EmptyList();
}

void TBDSVUtils::AddSelectedDocumentField(ITBRecord* record, ITBFieldDefinition* definition)
{
    // There is no check for duplicates: adding the same record and definition twice lists the pair
    // twice. Call ClearSelectedDocumentFields first to start a new selection.
    fSelectedDocumentFields.emplace_back(record, definition);
    fHeldDocumentRecords.Append(record);
    fHeldDocumentDefinitions.Append(definition);
}
