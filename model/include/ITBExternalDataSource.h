#pragma once
// One external source of a combined data source: another data source of the workspace whose
// records join the combined list. Its key prefix starts the key of each of its records, and
// its field prefix starts the name of each of its fields in the combined field list, which
// is how a combined field is traced back to its source.
//
// A plain object shared between the manager, the relationship dialogs and a running load
// (std::shared_ptr): removing it from the manager does not end it.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITBXMLClassMapper;

class ITBExternalDataSource {
public:
    virtual ~ITBExternalDataSource() = default;

    // The data source's name in the workspace.
    virtual const PMString& GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual bool16 IsAccessible() const = 0;
    virtual const PMString& GetKeyPrefix() const = 0;
    virtual void SetKeyPrefix(const PMString& prefix) = 0;
    virtual const PMString& GetFieldPrefix() const = 0;
    virtual void SetFieldPrefix(const PMString& prefix) = 0;
    // Whether the source is synchronised with its own data source before its records are taken.
    virtual bool16 GetSynchronizeAutomatically() const = 0;
    virtual void SetSynchronizeAutomatically(bool16 synchronize) = 0;

    // The attributes "name", "groupname", "keyprefix", "fieldprefix" (the three required on
    // reading), "accessible" and "synchronizeautomatically" of the mapper's element.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
    // 0 when the project manager can read the data source's configuration (its records are not
    // read), else kTBExternalDataSourceErr.
    virtual int32 Validate() const = 0;
};
