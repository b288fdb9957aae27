/*
 * Builds data source views on a new object of the project's view class, either from the package
 * kept with an item or through the view's own initialisation. The helpers report trouble by
 * throwing TBError; the three query methods catch it, copy it into the caller's error and return
 * null. On success that error is not written, so it keeps whatever it held before the call.
 */
#include "TBNonPersistentDSV.h"

#include "ITBClassFactory.h"
#include "ITBDSV.h"
#include "ITBDSVBlackBox.h"
#include "ITBDSVBossID.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVPackageReader.h"
#include "ITBDSVRecordSet.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordSetsPersistData.h"
#include "TBError.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

namespace {

// A new object of the project's view class, reached as its view data (one reference).
ITBDSVData* NewViewObject(ITBProject* project)
{
    // Both callers use the project only after this call, so a null project ends as a reported
    // error and is never dereferenced.
    if (!project) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ITBDSVBossID> bossID(project, IID_ITBDSVBOSSID);
    if (!bossID) throw TBError(__FILE__, __LINE__);
    // The project's boss decides the class, so different projects can get different kinds of view.
    // The cast relies on the interface ID asked for here being that of ITBDSVData.
    auto* data = static_cast<ITBDSVData*>(CreateObject(bossID->GetDSVBossClass(), IID_ITBDSVDATA));
    if (!data) throw TBError(__FILE__, __LINE__);
    return data;
}

// One visible column per field definition of the project, in the definitions' order.
void AddFieldViews(ITBProject* project, IPMUnknown* view)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    Utils<ITBClassFactory> factory;
    if (!definitions || !columns || !factory) throw TBError(__FILE__, __LINE__);
    // Cleared first, so that the list ends up with the definitions' columns alone.
    columns->EmptyList();
    for (ITBFieldDefinition* definition : *definitions) {
        if (!definition) throw TBError(__FILE__, __LINE__);
        ITBDSVFieldView* column = factory->NewFieldView();
        if (!column) throw TBError(__FILE__, __LINE__);
        column->SetName(definition->GetName());
        columns->Append(column);
    }
}

// A view of `project` set up from the package kept with `item` and populated with the
// records of `recordSets`.
ITBDSV* BuildFromPackage(const UIDRef& item, ITBProject* project, ITBRecordSetsPersistData* recordSets)
{
    // The pointer takes over the one reference, so the half-built object is released when a later
    // step throws.
    InterfacePtr<ITBDSVData> data(NewViewObject(project));
    data->SetProjectName(project->GetProjectName());
    AddFieldViews(project, data);

    InterfacePtr<ITBDSVBlackBox> package(data, IID_ITBDSVBLACKBOX);
    InterfacePtr<ITBDSVRecordSet> records(data, IID_ITBDSVRECORDSET);
    InterfacePtr<ITBDSVUtils> utils(data, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSV> view(data, IID_ITBDSV);
    if (!package || !records || !utils || !view) throw TBError(__FILE__, __LINE__);
    PMString message;
    // The package's own error code and message travel on in the TBError, so the caller learns why
    // unpacking failed.
    const ErrorCode unpacked = package->Unpackage(item, message);
    if (unpacked != kSuccess) throw TBError(unpacked, message, kTrue);

    // The record sets must be in place before Populate, which loads from them. Without any, this
    // step is skipped and Populate still runs.
    if (recordSets && recordSets->HasRecordSetsData()) records->SetRecordSets(recordSets->GetRecordSetsData());
    records->Populate(kTrue);
    // Hands the view's reference to the caller; the other interface pointers release theirs on
    // return.
    return view.forget();
}

// The data source name at the head of the package kept with `item`; the package's error
// code when it has none.
ErrorCode GetPackageDataSourceName(const UIDRef& item, WideString& name)
{
    // A missing reader service throws, whereas an unreadable package comes back as a code. That
    // lets one caller raise an error and another settle for an empty name.
    Utils<ITBDSVPackageReader> packages;
    if (!packages) throw TBError(__FILE__, __LINE__);
    return packages->GetDataSourceName(item, name);
}

// The open project the package kept with `item` names (one reference).
ITBProject* QueryPackageProject(const UIDRef& item)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) throw TBError(__FILE__, __LINE__);
    WideString name;
    if (GetPackageDataSourceName(item, name) != kSuccess)
        throw TBError(kTBErrorLoadingRuleDataErr, PMString(name), kTrue);
    ITBProject* project = manager->QueryProjectByName(PMString(name), kTrue);
    // A package that names a project which cannot be found gives the same error code as an
    // unreadable one, here with the name that was read as its message.
    if (!project) throw TBError(kTBErrorLoadingRuleDataErr, PMString(name), kTrue);
    return project;
}

}  // namespace

ITBDSV* TBNonPersistentDSV::QueryNonPersistentDSV(const UIDRef& item, TBError& error,
                                                  ITBRecordSetsPersistData* recordSets)
{
    try {
        // Looked up inside the try block, so that a failed lookup is reported through `error` too.
        // The project's reference is released on return.
        InterfacePtr<ITBProject> project(QueryPackageProject(item));
        return BuildFromPackage(item, project, recordSets);
    } catch (const TBError& failure) {
        error = failure;
        return nullptr;
    }
}

ITBDSV* TBNonPersistentDSV::QueryNonPersistentDSV_Versions(const UIDRef& item, ITBProject* project, TBError& error,
                                                           ITBRecordSetsPersistData* recordSets)
{
    try {
        // The project stays the caller's: no reference to it is released here.
        return BuildFromPackage(item, project, recordSets);
    } catch (const TBError& failure) {
        error = failure;
        return nullptr;
    }
}

ITBDSV* TBNonPersistentDSV::QueryNonPersistentDSV2(ITBProject* project, TBError& error)
{
    try {
        InterfacePtr<ITBDSVData> data(NewViewObject(project));
        InterfacePtr<ITBDSVUtils> utils(data, IID_ITBDSVUTILS);
        InterfacePtr<ITBDSV> view(data, IID_ITBDSV);
        if (!utils || !view) throw TBError(__FILE__, __LINE__);
        // The caller can tell this null from a failure only by the error, so it should pass one in
        // a known state. The new object is released on the way out.
        if (!view->CanInitialise()) return nullptr;
        data->SetProjectName(project->GetProjectName());
        // Unlike BuildFromPackage, this path adds no columns and reads no package itself; it
        // leaves the setup to Initialise.
        view->Initialise(kFalse);
        return view.forget();
    } catch (const TBError& failure) {
        error = failure;
        return nullptr;
    }
}

WideString TBNonPersistentDSV::GetBlackBoxDataSource(const UIDRef& item)
{
    WideString name;
    // Returns a new empty string, so nothing a failed read may have put into `name` gets out.
    if (GetPackageDataSourceName(item, name) != kSuccess) return WideString();
    return name;
}
