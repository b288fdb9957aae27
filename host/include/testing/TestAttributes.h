#pragma once
// Host text attributes with their values set, for fixtures and tests.

#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/InterfacePtr.h"

namespace TestAttributes {
InterfacePtr<IPMUnknown> PointSize(PMReal points);
InterfacePtr<IPMUnknown> FillColor(UID swatch);
InterfacePtr<IPMUnknown> FontStyle(const PMString& style);
InterfacePtr<IPMUnknown> PairKern(PMReal value);
InterfacePtr<IPMUnknown> HorizontalScale(PMReal percent);
InterfacePtr<IPMUnknown> Leading(PMReal points);  // -1 automatic
}  // namespace TestAttributes
