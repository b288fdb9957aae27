#pragma once
// The system's data on a tagged page item: which data source, record and field it shows,
// and what synchronisation found. Scripts see it as a list of strings: the format version
// "2", the type, then the field name alone (type 2) or data source name, record key, field
// name and the spider-import flag as "1" or "0" (types 1 and 3).

#include "TBID.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBPageItemData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPAGEITEMDATA;

    enum eType : int32 {
        kUntagged = 0,
        kFieldFrame = 1,           // data source, record key and field name
        kFieldSpecifierFrame = 2,  // a field name only
        kLockedFieldFrame = 3,     // like a field frame, but not updated
    };

    // What synchronising the page item with its data found, or what an update left. The
    // stored values are the same for both: synchronising writes all four; an update of a
    // tagged frame writes only 1 (it shows a correct picture, or its field is empty and an
    // empty field is no error) and 2 (its picture is missing, wrong or could not be placed).
    enum eErrorFlag : int32 {
        kPageItemErrorNone = 0,
        kPageItemErrorMatches = 1,
        kPageItemErrorDiffers = 2,
        kPageItemErrorExcluded = 3,
    };

    // Each setter marks the data changed only when the value differs. Changes that must be
    // undoable and move placed counts go through the page-item tag commands instead.
    virtual void SetProjectName(const PMString& name) = 0;
    virtual const PMString& GetProjectName() const = 0;
    virtual void SetUniqueIdentifier(const PMString& key) = 0;
    // The record key.
    virtual const PMString& GetUniqueIdentifier() const = 0;
    virtual void SetFieldName(const PMString& name) = 0;
    virtual const PMString& GetFieldName() const = 0;
    virtual void SetType(eType type) = 0;
    virtual eType GetType() const = 0;
    virtual void SetError(eErrorFlag error) = 0;
    virtual eErrorFlag GetError() const = 0;
    virtual void SetSpiderImport(bool16 spiderImport) = 0;
    virtual bool16 GetSpiderImport() const = 0;

    // The data as a script's list of strings; empty for an untagged item or an unknown type.
    virtual void ScriptingOut(K2Vector<PMString>& out) const = 0;
    // Takes a script's list: an empty list clears the tag at once; anything else goes
    // through the set-page-item-data command, so placed counts follow. A list whose version
    // or type is not a number, whose type is unknown, or that is shorter than its type
    // needs, changes nothing and answers false.
    virtual bool16 ScriptingIn(const K2Vector<PMString>& in) = 0;

    virtual bool16 IsFieldOrSpecifier() const = 0;    // type 1 or 2
    virtual bool16 IsFieldOrLockedField() const = 0;  // type 1 or 3
    virtual bool16 IsField() const = 0;               // type 1
    // Project name, record key and field name are all set.
    virtual bool16 HasRecordData() const = 0;
};
