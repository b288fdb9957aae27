#pragma once
// The number of the field-marker attribute's report, kept apart from TBID.h until that
// header next changes (every source of the plug-in includes it).

#include "objectmodel/IDs.h"

constexpr ImplementationID kTBTagBoundsAttrReportImpl{0x191664};  // IAttrReport of the field-marker attribute (number of our choosing)
