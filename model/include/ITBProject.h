#pragma once
// A data source (project) open in the workspace: a host object carrying its records, its
// field definitions and its provider.
//
// Only what the subsystems built so far call is declared; the project subsystem gives
// the project the rest of its operations.

#include "TBID.h"
#include "TBError.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IDocument;
class ITBField;
class ITBProductGroupWrapper;
class ITBRecord;
class UIDRef;

class ITBProject : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPROJECT;

    // The kind of a synchronisation with the data source.
    enum eSynchronizeType : int32 {
        eNormal = 0,
        eForceRefresh = 1,
        eReplace = 2,
        eSilent = 3,
    };

    // The project's (data source's) name.
    virtual PMString GetProjectName() const = 0;
    // The record with exactly this key, or nil (borrowed: the project keeps it).
    virtual ITBRecord* FindRecord(const PMString& key) const = 0;
    // Runs the project's script for the event `eventName`, when it has one, with whichever
    // context arguments are not nil. A script's failure comes back as the error's code and
    // message (code 0: none); nothing is thrown.
    virtual TBError ExecuteScriptEvent(const PMString& eventName, ITBRecord* record, ITBField* field, UIDRef* item,
                                       IDocument* document, ITBProductGroupWrapper* wrapper, PMString* path) = 0;
};
