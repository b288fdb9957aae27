#pragma once
// The IDs of the stand-in "File" data provider plug-in, each named once.

#include "objectmodel/IDs.h"

constexpr PluginID kTBFileProviderPluginID{0x8CF00};  // the File provider plug-in

constexpr ClassID kTBFileProviderBoss{0x8CF01};  // a data source read from a delimited text file: a project boss with its provider

constexpr ImplementationID kTBFileServiceProviderImpl{0x8CF01};  // IK2ServiceProvider: "File" under the data provider service
constexpr ImplementationID kTBFileDataProviderImpl{0x8CF02};     // ITBDataProvider of delimited text files
constexpr ImplementationID kTBFileUIDataProviderImpl{0x8CF03};   // ITBUIDataProvider, headless
