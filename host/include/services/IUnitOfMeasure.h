#pragma once
// One unit of measure of the measurement system. A unit reads a bare number as its own
// unit and a number followed by one of its own spellings ("10 mm", "10mm"); it refuses a
// number written in another unit, so asking the units in turn tells which unit a text is
// written in. Picas and ciceros are also read in their pica-point form ("1p6": one pica
// and six points).

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"

class IUnitOfMeasure {
public:
    virtual ~IUnitOfMeasure() = default;

    // The unit's name ("Points", "Millimeters", ...).
    virtual PMString GetName() const = 0;
    // The spelling written after a formatted value ("pt", "mm", ...).
    virtual PMString GetAbbreviation() const = 0;
    // True when the text is a measurement this unit accepts; `points` then holds it in
    // points (it is unchanged otherwise). The last two arguments are unused (0).
    virtual bool16 StringToPoints(const PMString& text, PMReal& points, int32 reserved1 = 0,
                                  int32 reserved2 = 0) const = 0;
    // Points as a value of this unit, and back.
    virtual PMReal PointsToUnits(const PMReal& points) const = 0;
    virtual PMReal UnitsToPoints(const PMReal& units) const = 0;
    // A value of this unit as text: at most three decimals, no trailing zeros, "." as the
    // decimal point, then a space and the abbreviation. The last two arguments are unused.
    virtual void UnitsToString(const PMReal& units, PMString& text, int32 reserved1 = 0,
                               int32 reserved2 = 0) const = 0;
};
