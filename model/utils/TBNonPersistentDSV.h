#pragma once
// Data source views that belong to no document and no panel and are never stored: scratch
// views for formatting rules, versions, the record viewer and the update suites. The caller
// owns the returned reference. Failures come back in the error out-parameter, never thrown.

class ITBDSV;
class ITBProject;
class TBError;

class TBNonPersistentDSV {
public:
    TBNonPersistentDSV() = delete;

    // A fresh view of `project` with default settings, initialised; null when the view
    // refuses to be initialised (error untouched) or on failure (error set).
    static ITBDSV* QueryNonPersistentDSV2(ITBProject* project, TBError& error);
};
