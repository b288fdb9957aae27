#pragma once
// The IDs of the stand-in "Lua" data provider plug-in, each named once.

#include "objectmodel/IDs.h"

constexpr PluginID kTBLuaProviderPluginID{0x8D200};  // the Lua provider plug-in

constexpr ClassID kTBLuaProviderBoss{0x8D201};  // a data source whose logic is its Provider.lua: a project boss with its provider

constexpr ImplementationID kTBLuaServiceProviderImpl{0x8D201};  // IK2ServiceProvider: "Lua" under the data provider service
constexpr ImplementationID kTBLuaDataProviderImpl{0x8D202};     // ITBDataProvider over the data source's script
constexpr ImplementationID kTBLuaUIDataProviderImpl{0x8D203};   // ITBUIDataProvider, headless
