#pragma once
// One external source of a combined data source: another data source of the workspace whose
// records join the combined list. Its key prefix starts the key of each of its records, and
// its field prefix starts the name of each of its fields in the combined field list, which
// is how a combined field is traced back to its source.
//
// A plain object shared between the manager and whoever reads it (std::shared_ptr).

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITBXMLClassMapper;

class ITBExternalDataSource {
public:
    virtual ~ITBExternalDataSource() = default;

    // The data source's name in the workspace.
    virtual const PMString& GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual const PMString& GetKeyPrefix() const = 0;
    virtual void SetKeyPrefix(const PMString& prefix) = 0;
    virtual const PMString& GetFieldPrefix() const = 0;
    virtual void SetFieldPrefix(const PMString& prefix) = 0;
    virtual bool16 GetSynchronizeAutomatically() const = 0;
    virtual void SetSynchronizeAutomatically(bool16 synchronize) = 0;

    // The attributes "fName", "fGroupName", "fKeyPrefix", "fFieldPrefix", "fAccessible" and
    // "fSynchronizeAutomatically" of the mapper's element.
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;

    PMString fName;
    PMString fGroupName;
    PMString fKeyPrefix;
    PMString fFieldPrefix;
    bool16 fAccessible = kFalse;
    bool16 fSynchronizeAutomatically = kFalse;
};
