/*
 * Fills the information dialog from the project behind the target view and lays out its groups.
 * InitializeDialogFields first runs ResizeDialog, which loads the project if need be, so the
 * texts, counts and button states that follow are read from a loaded model where loading succeeds.
 * Both find the view through TargetOf and the project through the view. The observer calls
 * InitializeDialogFields again after an action that changes the data, so each step has to give the
 * right result when repeated on an open dialog.
 */
#include "TBUIInformationDialogController.h"

#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBDSVUtils.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUIDataProvider.h"
#include "ITBUIUtils.h"
#include "ITBUserDataProviderData.h"
#include "ITBVersionData.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIInformationDialogIDs.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IPointerData.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/ISubject.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "user/CAlert.h"

#include <string>

REGISTER_IMPLEMENTATION(TBUIInformationDialogController, kTBUIInformationDialogControllerImpl)

namespace {

// Costs little when logging is off. The format has to hold exactly one %d, since a single int32 is
// passed with it.
void InfoTrace(const char* format, int32 value)
{
    Utils<ITBDebugUtils> log;
    if (log && log->IsLogging()) log->SuperLog(ITBDebugUtils::kLogNormal, format, value);
}

// Marked as not translatable so that the digits are shown as they are and not looked up as a
// string key.
PMString InfoNumber(int32 value)
{
    return PMString(std::to_string(value).c_str(), PMString::kDontTranslateDuringCall);
}

// The counts the dialog shows, taken in one walk of the records: the project's own counts
// walk the list once each, which over a million records is most of opening the dialog.
struct InfoCounts {
    int32 fDeleted = 0, fInserted = 0, fUpdated = 0, fPlaced = 0, fDifferent = 0;
};

// Deleted, inserted and updated exclude each other, since a record has one status, but placed and
// different are counted apart from it. An updated record with a placed field that differs adds one
// to fUpdated, fPlaced and fDifferent alike, so the five numbers do not add up to the length of
// the list.
InfoCounts InfoCountRecords(const ITBRecordList* records)
{
    InfoCounts counts;
    const int32 length = records->Length();
    for (int32 i = 0; i < length; ++i) {
        const ITBRecord* record = records->GetAt(i);
        if (!record) continue;
        const ITBRecord::eSynchroniseStatus status = record->GetSynchroniseStatus();
        counts.fDeleted += status == ITBRecord::kDeleted ? 1 : 0;
        counts.fInserted += status == ITBRecord::kInserted ? 1 : 0;
        counts.fUpdated += status == ITBRecord::kUpdated ? 1 : 0;
        counts.fPlaced += record->AnyFieldsPlaced() ? 1 : 0;
        counts.fDifferent += record->AnyFieldsContentDiffers() ? 1 : 0;
    }
    return counts;
}

}  // namespace

// A reference lacking either its database or its UID becomes the null reference, so callers need
// to test only GetDataBase().
UIDRef TBUIInformationDialogController::FrontDocumentRef()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    const UIDRef document = front ? ::GetUIDRef(front.get()) : UIDRef();
    return document.GetDataBase() && document.GetUID() != kInvalidUID ? document : UIDRef();
}

namespace {

// The workspace comes back with a reference added; the caller has to hold it in an InterfacePtr,
// as both callers here do, or release it.
IWorkspace* InfoQueryWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryWorkspace() : nullptr;
}

}  // namespace

// The cast relies on the pointer data holding an IPMUnknown*, as nothing at run time checks the
// type. No reference is added, so the caller must not release the result.
IPMUnknown* TBUIInformationDialogController::TargetOf(const IPMUnknown* dialogPanel)
{
    InterfacePtr<IPointerData> target(dialogPanel, IID_IPOINTERDATA);
    return target ? static_cast<IPMUnknown*>(target->Get()) : nullptr;
}

void TBUIInformationDialogController::InitializeDialogFields(IActiveContext* context)
{
    using namespace TBUIInfo;
    // Has to run first: it loads a project that is not loaded yet, and the counts and texts below
    // are read from that project.
    ResizeDialog();
    IPMUnknown* target = TargetOf(this);
    InterfacePtr<ITBDSVUtils> viewUtils(target, IID_ITBDSVUTILS);
    InterfacePtr<IWorkspace> workspace(InfoQueryWorkspace());
    InterfacePtr<ITBPreferences> preferences(workspace, IID_ITBPREFERENCES);
    if (!viewUtils || !preferences) return;
    InterfacePtr<ITBProject> project(viewUtils->QueryProject());
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    InterfacePtr<IPMUnknown> cache(target, IID_ITBDSVCACHE);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    // A null project gives null records and a null provider, so this check covers the project too
    // and it can be used freely below.
    if (!records || !provider || !panel || !cache || !utils) return;
    const UIDRef viewRef = ::GetUIDRef(target);
    // A view without a database cannot have its defaults saved by reference; this flag hides that
    // button and also decides where the number of shown records comes from.
    const bool16 stored = viewRef.GetDataBase() != nullptr;

    utils->EnableWidget(kDeleteProject, !preferences->GetIsMultiUserWorkspace());
    // A provider without a configuration dialog of its own: the button says why it is off.
    InterfacePtr<ITBUIDataProvider> providerUI(project, IID_ITBUIDATAPROVIDER);
    PMString noConfiguration;
    // Without a UI interface for the provider the button stays on, and pressing it makes the
    // observer's EditConfiguration report the missing plug-in.
    const bool16 configurable = !providerUI || providerUI->CanEditConfiguration(noConfiguration);
    utils->EnableWidget(kEditConfiguration, configurable);
    if (!configurable) {
        noConfiguration.Translate();
        utils->SetUntranslatedText(kEditConfiguration, noConfiguration, kTrue);
    }
    // A project with a script file for this event has its synchronise button turned off.
    utils->EnableWidget(kSynchronize,
                        !project->HasScriptEventFile(PMString("PostSynchronizeWithDataSource",
                                                              PMString::kDontTranslateDuringCall)));
    utils->SetText(kCached, PMString("0x53500kTBPanelIsCachedTextKey"), kTrue);
    utils->ShowWidget(kProviderOption, kFalse);
    utils->SetUntranslatedText(kSpecifier, provider->GetSpecifier(), kTrue);
    utils->SetUntranslatedText(kProjectName, project->GetProjectName(), kTrue);
    PMString obtained("0x53500kTBObtainedOnTextKey");
    // Translated before the time is appended: once joined with other text, the key could no longer
    // be looked up.
    obtained.Translate();
    obtained.Append(project->GetLastSynchroniseTimeAsString());
    utils->SetUntranslatedText(kObtainedOn, obtained, kTrue);

    const InfoCounts counts = InfoCountRecords(records);
    const int32 deleted = counts.fDeleted;
    const int32 inserted = counts.fInserted;
    const int32 updated = counts.fUpdated;
    utils->SetUntranslatedText(kDeletedCount, InfoNumber(deleted), kTrue);
    // Deleted records are still in the list until they are purged, so they are taken off here: 10
    // records of which 2 are deleted show as 8.
    utils->SetUntranslatedText(kRecordCount, InfoNumber(records->Length() - deleted), kTrue);
    utils->SetUntranslatedText(kInsertedCount, InfoNumber(inserted), kTrue);
    utils->SetUntranslatedText(kUpdatedCount, InfoNumber(updated), kTrue);
    utils->SetUntranslatedText(kPlacedCount, InfoNumber(counts.fPlaced), kTrue);
    utils->SetUntranslatedText(kDifferentCount, InfoNumber(counts.fDifferent), kTrue);

    InterfacePtr<IPMUnknown> statusFilters(target, IID_ITBDSVADVANCEDFILTEROPTIONS);
    if (!statusFilters) return;
    int shown = 0, groups = 0;
    viewUtils->CountRecordsAndGroups(shown, groups);
    const UIDRef front = FrontDocumentRef();
    if (!stored) {
        // A view in no database shows the front document's versions.
        InterfacePtr<IDocument> document(front, IID_IDOCUMENT);
        InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
        // With no front document the reference is null, so document and versions are null as well
        // and the number shown is 0.
        shown = versions ? versions->CountVersionedRecords() : 0;
    }
    // The number of groups picks the text: 0 groups take the key for records alone, 3 groups the
    // one for records and groups.
    PMString count(groups > 0 ? "0x53500kTBInfoDialogRecordAndGroupCountStringKey"
                              : "0x53500kTBInfoDialogRecordCountStringKey");
    count.Translate();
    StringUtils::ReplaceStringParameters(&count, InfoNumber(shown), InfoNumber(groups));
    // The text is final now; without this it could be taken for a key and translated again.
    count.SetTranslatable(kFalse);
    utils->SetUntranslatedText(kViewCount, count, kTrue);

    // Each of these buttons acts on the records of one count, so it is off when that count is 0.
    // Deleted records turn on two: showing them and purging them.
    utils->EnableWidget(kShowUpdated, updated > 0);
    utils->EnableWidget(kShowInserted, inserted > 0);
    utils->EnableWidget(kShowDeleted, deleted > 0);
    utils->EnableWidget(kPurge, deleted > 0);
    utils->EnableWidget(kShowPlaced, counts.fPlaced > 0);
    utils->EnableWidget(kShowDifferences, counts.fDifferent > 0);
    const bool16 hasFront = front.GetDataBase() != nullptr;
    utils->EnableWidget(kSynchronizeWithDocument, hasFront);
    utils->EnableWidget(kReport, hasFront);
    utils->ShowWidget(kSaveViewDefaults, stored);
    // The base class runs last, when the fields and button states are already set.
    CDialogController::InitializeDialogFields(context);
}

void TBUIInformationDialogController::ResizeDialog()
{
    using namespace TBUIInfo;
    InfoTrace("ResizeDialog %d\r", 351);
    IPMUnknown* target = TargetOf(this);
    InterfacePtr<IWorkspace> workspace(InfoQueryWorkspace());
    InfoTrace("ResizeDialog %d\r", 355);
    InterfacePtr<ITBDSVUtils> viewUtils(target, IID_ITBDSVUTILS);
    InfoTrace("ResizeDialog %d\r", 358);
    InterfacePtr<ITBProject> project(viewUtils ? viewUtils->QueryProject() : nullptr);
    InfoTrace("ResizeDialog %d\r", 361);
    if (!workspace || !project) return;
    // Loading is tried again on each call for as long as the project stays unloaded;
    // fLoadErrorShown limits the alert, not the attempt.
    if (!project->IsLoaded()) {
        PMString error;
        // The failure is shown once; the dialog shows what the model has.
        if (project->Load(error) != 0 && !error.IsEmpty() && !fLoadErrorShown) {
            fLoadErrorShown = kTrue;
            CAlert::ErrorAlert(error);
        }
    }
    InterfacePtr<ITBUserDataProviderData> parameters(project, IID_ITBUSERDATAPROVIDERDATA);
    int32 n = parameters ? parameters->GetParameterCount() : 0;
    // The dialog has widgets for four rows only. With 6 parameters the first 4 are shown, and
    // ApplyParameters in the observer stops at the same limit.
    if (n > kMaxCustomParameters) n = kMaxCustomParameters;
    InfoTrace("noOfCustomParams=%d\r", n);

    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InfoTrace("ResizeDialog %d\r", 381);
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    InfoTrace("ResizeDialog %d\r", 384);
    InterfacePtr<IControlView> window(this, IID_ICONTROLVIEW);
    InfoTrace("ResizeDialog %d\r", 387);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InfoTrace("ResizeDialog %d\r", 390);
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    if (!panel || !window || !utils || !provider) return;

    // With n = 2, rows 0 and 1 are shown and rows 2 and 3 hidden, which also clears rows left from
    // an earlier call. Box and list are both shown here; the next loop leaves one of them per row.
    utils->ShowWidget(kParametersGroup, n >= 1);
    for (int32 r = 0; r < kMaxCustomParameters; ++r) {
        utils->ShowWidget(ParameterLabel(r), n > r);
        utils->ShowWidget(ParameterValue(r), n > r);
        utils->ShowWidget(ParameterList(r), n > r);
    }
    for (int32 r = 0; r < n; ++r) {
        const ITBUserDataProviderData::Parameter& p = parameters->GetParameters()[r];
        PMString label(p.fName);
        label.Append(":");
        utils->SetUntranslatedText(ParameterLabel(r), label, kTrue);
        PMString query;
        // The original value is tested, not the current one: ApplyParameters overwrites fValue
        // with the user's choice, while fOriginalValue still tells whether the row is fed by a
        // query.
        if (parameters->ExtractQueryElement(query, p.fOriginalValue)) {
            K2Vector<PMString> values;
            PMString message;
            const int32 result = provider->QueryParameterValues(query, values, message);
            // Exactly one of box and list stays visible. ApplyParameters depends on this, as it
            // reads the list whenever the box is hidden.
            utils->ShowWidget(ParameterValue(r), kFalse);
            utils->ShowWidget(ParameterList(r), kTrue);
            // Emptied before the result is looked at, so a query that fails or finds nothing
            // leaves an empty list and not the choices of the previous call.
            utils->ClearList(ParameterList(r));
            if (result != 0) {
                if (!message.IsEmpty()) CAlert::ErrorAlert(message);
            } else if (!values.empty()) {
                // The values are data, so none of them may be looked up as a string key.
                for (PMString& value : values) value.SetTranslatable(kFalse);
                utils->AddStrings(ParameterList(r), values, kTrue);
                utils->SelectStringOrIndex(ParameterList(r), p.fValue, 0);
            }
        } else {
            utils->ShowWidget(ParameterList(r), kFalse);
            utils->ShowWidget(ParameterValue(r), kTrue);
            utils->SetUntranslatedText(ParameterValue(r), p.fValue, kTrue);
        }
    }

    IControlView* group = panel->FindWidget(kParametersGroup);
    if (n >= 1) {
        IControlView* apply = panel->FindWidget(kApplyParameters);
        IControlView* lastLabel = panel->FindWidget(ParameterLabel(n - 1));
        InfoTrace("ResizeDialog %d\r", 458);
        InfoTrace("ResizeDialog %d\r", 461);
        if (!group || !apply || !lastLabel) return;
        // The button goes 15 below the last used row, and only then is its frame read to size the
        // group. A label ending at 80 puts the button at 95; if the button then ends at 115, the
        // group becomes 130 high.
        apply->MoveTo(PMPoint(401, lastLabel->GetFrame().Bottom() + 15));
        group->Resize(PMPoint(group->GetFrame().Width(), apply->GetFrame().Bottom() + 15));
    }
    IControlView* anchor = panel->FindWidget(kTopAnchor);
    IControlView* ok = panel->FindWidget(kOKButtonWidgetID);
    IControlView* option = panel->FindWidget(kProviderOption);
    IControlView* stack[4] = {group, panel->FindWidget(kLowerGroups[0]), panel->FindWidget(kLowerGroups[1]),
                              panel->FindWidget(kLowerGroups[2])};
    if (!anchor || !ok || !option || !stack[0] || !stack[1] || !stack[2] || !stack[3]) return;
    // Groups are stacked from the anchor down, 10 apart. A hidden one is moved but takes no room:
    // with the anchor ending at 100 and the parameters group hidden, the first lower group also
    // starts at 110, and if it is 80 high the next starts at 200.
    PMReal y = anchor->GetFrame().Bottom() + 10;
    for (IControlView* member : stack) {
        member->MoveTo(PMPoint(15, y));
        if (member->IsVisible()) y += member->GetFrame().Height() + 10;
    }
    y += 10;
    ok->MoveTo(PMPoint(246, y));
    option->MoveTo(PMPoint(17, y));
    const PMRect frame = window->GetFrame();
    // The width is kept and only the height follows the content, so the OK button must already be
    // in place. The casts drop fractions: a bottom edge at 412.6 gives a height of 432.
    window->Resize(PMPoint(static_cast<int32>(ToDouble(frame.Width())), static_cast<int32>(ToDouble(ok->GetFrame().Bottom() + 20))));
}
