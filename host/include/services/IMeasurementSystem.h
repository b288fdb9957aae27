#pragma once
// The session's units of measure, numbered from 0: points, millimetres, centimetres,
// inches, picas, ciceros.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "services/ServicesIDs.h"

class IUnitOfMeasure;

class IMeasurementSystem : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMEASUREMENTSYSTEM;

    virtual int32 GetNumberOfUnits() const = 0;
    // The unit at `index`, owned by the system; nil outside the list.
    virtual const IUnitOfMeasure* GetUnitOfMeasure(int32 index) const = 0;
};
