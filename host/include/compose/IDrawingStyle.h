#pragma once
// What composition hands to drawing for a run of text. Attribute reports add to it from
// TellComposition; the drawing of the run then runs what it names.

#include "base/BaseTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"

class IPMUnknown;

class IDrawingStyle {
public:
    virtual ~IDrawingStyle() = default;

    // Text carrying the attribute of `attributeClass` is drawn with the adornment of
    // `adornmentClass`: its data, draw priority and description may be left out (nil).
    virtual void AddTextAdornment(const ClassID& attributeClass, const ClassID& adornmentClass,
                                  IPMUnknown* adornmentData, const PMReal* priority, const PMString* description) = 0;
};
