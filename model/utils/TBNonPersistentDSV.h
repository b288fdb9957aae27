#pragma once
// Data source views that belong to no document and no panel and are never stored: scratch
// views for formatting rules, versions, the record viewer and the update suites. The caller
// owns the returned reference. Failures come back in the error out-parameter, never thrown.

#include "base/UID.h"
#include "base/WideString.h"

class ITBDSV;
class ITBProject;
class ITBRecordSetsPersistData;
class TBError;

class TBNonPersistentDSV {
public:
    TBNonPersistentDSV() = delete;

    // The data source named by the view package kept with `item`; empty when the item has
    // no package or its package cannot be read.
    static WideString GetBlackBoxDataSource(const UIDRef& item);

    // A fresh view of `project` with default settings, initialised; null when the view
    // refuses to be initialised (error untouched) or on failure (error set).
    static ITBDSV* QueryNonPersistentDSV2(ITBProject* project, TBError& error);

    // A view of the open data source that the view package kept with `item` names, with a
    // column per field definition, set up from the package and populated with the records
    // of `recordSets` (none without record sets).
    static ITBDSV* QueryNonPersistentDSV(const UIDRef& item, TBError& error, ITBRecordSetsPersistData* recordSets);
    // The same for `project`, whichever data source the package names.
    static ITBDSV* QueryNonPersistentDSV_Versions(const UIDRef& item, ITBProject* project, TBError& error,
                                                  ITBRecordSetsPersistData* recordSets);
};
