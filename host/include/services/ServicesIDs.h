#pragma once
// IDs of the services module: units of measure. Numbers the plug-ins use keep their value;
// the module's own come from 0xF10000-0xF10FFF.

#include "objectmodel/IDs.h"

// Interfaces.
constexpr PMIID IID_IUNITOFMEASURESETTINGS{0x1202};  // IUnitOfMeasureSettings: a workspace's horizontal and vertical units
constexpr PMIID IID_IMEASUREMENTSYSTEM{0x1203};      // IMeasurementSystem: the session's list of units of measure

// Implementations.
constexpr ImplementationID kMeasurementSystemImpl{0xF10011};     // IMeasurementSystem on the session
constexpr ImplementationID kUnitOfMeasureSettingsImpl{0xF10012};  // IUnitOfMeasureSettings (persistent)
