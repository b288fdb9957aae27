#pragma once
// The one list of every data source view of the application, on the workspace: panels find
// their view in it by name, and the views service walks it to reach every view.

#include "TBID.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;

class ITBDSVBossList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVBOSSLIST;

    // Appends the view; an invalid UID is ignored, a duplicate is not looked for.
    virtual void Append(const UID& uid) = 0;
    // Takes the view's first entry out of the list and deletes the view itself; a UID that
    // is invalid or not listed is ignored.
    virtual void Delete(const UID& uid) = 0;
    virtual void Delete(const UIDList& list) = 0;
    virtual const UIDList& GetList() const = 0;
    virtual int32 Length() const = 0;
    // The view of entry `index`, which lies between 0 and Length() - 1.
    virtual UIDRef GetByIndex(int32 index) const = 0;
    // The first view whose name (its string data) is exactly `name`; the null reference
    // when none is.
    virtual UIDRef GetByName(const PMString& name) const = 0;
    // The database of the workspace that holds the list and its views.
    virtual IDataBase* GetDataBase() const = 0;
};
