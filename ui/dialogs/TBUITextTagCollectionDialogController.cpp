/*
 * Moves a data source's text tags into a working collection on the dialog's boss when the dialog
 * opens, and back when it is confirmed. Edits made in between touch the working collection alone,
 * so leaving without OK changes nothing in the data source.
 */
#include "TBUITextTagCollectionDialogController.h"

#include "ITBProject.h"
#include "ITBTextTagCollection.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUITextTagCollectionDialogController, kTBUITextTagCollectionDialogControllerImpl)

namespace {

// The data source the dialog service stored, one reference; nil without one.
ITBProject* TextTagsQueryProject(const IPMUnknown* dialog)
{
    InterfacePtr<IUIDData> data(dialog, IID_IUIDDATA);
    const UIDRef reference = data ? data->Get() : UIDRef();
    if (!reference.GetDataBase()) return nullptr;
    InterfacePtr<ITBProject> project(reference, IID_ITBPROJECT);
    // The local pointer gives up its reference on return, so the caller's reference is added
    // first.
    if (project) project->AddRef();
    return project.get();
}

// The text tags part of the project's files.
constexpr int32 kTextTagsSavePart = 0x10;

}  // namespace

void TBUITextTagCollectionDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProject> project(TextTagsQueryProject(this));
    if (!utils || !project) return;
    PMString path = project->GetTagFilePath();
    path.SetTranslatable(kFalse);
    utils->SetUntranslatedText(kTBUITagFilePathWidgetID, path, kTrue);
    InterfacePtr<ITBTextTagCollection> projectTags(project, IID_ITBTEXTTAGCOLLECTION);
    InterfacePtr<ITBTextTagCollection> working(this, IID_ITBTEXTTAGCOLLECTION);
    // Clone fills the object it is called on from its argument: here data source to working copy,
    // in ApplyDialogFields the reverse.
    if (projectTags && working) working->Clone(projectTags);
}

WidgetID TBUITextTagCollectionDialogController::ValidateDialogFields(IActiveContext*)
{
    // Naming no widget accepts the dialog, as there is no field here to refuse.
    return kInvalidWidgetID;
}

void TBUITextTagCollectionDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBProject> project(TextTagsQueryProject(this));
    InterfacePtr<ITBTextTagCollection> projectTags(project, IID_ITBTEXTTAGCOLLECTION);
    InterfacePtr<ITBTextTagCollection> working(this, IID_ITBTEXTTAGCOLLECTION);
    // A nil project gives nil projectTags, so this test also covers the project->Save call below.
    if (!projectTags || !working) return;
    projectTags->Clone(working);
    PMString error;
    // Saving comes after the Clone so that the file gets the new tags. A nonzero result shows the
    // error text Save filled in; the tags in memory stay replaced.
    if (project->Save(kTextTagsSavePart, error, kFalse) != 0) CAlert::ErrorAlert(error);
}
