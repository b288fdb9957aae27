#pragma once
// One field instance of a container of a version slot, as the user interface reads it: where
// the instance lies, whether the versions model found it in error and the field it shows.

#include "TBVersionCounted.h"

#include "base/PMString.h"

class VersionedFieldFamilyMember;

class VersionedInstance : public TBVersionCounted {
public:
    virtual bool16 IsPlaceHolder() const = 0;
    // Set by the model's error refresh on instances lying where their content does not belong.
    virtual bool16 IsInError() const = 0;
    // The version (layer) the instance is placed on.
    virtual const PMString& GetLayerName() const = 0;
    // The member of the versioned field family, reached only inside the model.
    virtual VersionedFieldFamilyMember* GetFamilyMember() const = 0;
    // The field name of the instance's family; empty without a family.
    virtual PMString GetFieldName() const = 0;
};
