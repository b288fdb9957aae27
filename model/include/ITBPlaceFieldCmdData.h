#pragma once
// The data of the place-field command: which field of which record of which data source
// is placed, where in the story, and the caller's placed flag. Holds a reference on each
// object while it is set.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProject;
class ITBRecord;

class ITBPlaceFieldCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPLACEFIELDCMDDATA;

    // Set by the callers that build the command; the command itself does not read it.
    enum ePlacedFlag : int32 { kPlacedFlagNone = 0 };

    // Drops the references held, stores the values and takes a reference on each object given.
    virtual void Set(ITBProject* project, ITBRecord* record, ITBField* field, ePlacedFlag placed,
                     int32 textPosition) = 0;
    virtual ITBProject* GetProject() const = 0;
    virtual ITBRecord* GetProduct() const = 0;
    virtual ITBField* GetField() const = 0;
    virtual ePlacedFlag GetPlaced() const = 0;
    virtual int32 GetTextPos() const = 0;
};
