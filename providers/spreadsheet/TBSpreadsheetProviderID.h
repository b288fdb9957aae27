#pragma once
// The IDs of the stand-in spreadsheet data provider plug-in, each named once.

#include "objectmodel/IDs.h"

constexpr PluginID kTBSpreadsheetProviderPluginID{0x8D100};  // the spreadsheet provider plug-in

constexpr ClassID kTBSpreadsheetProviderBoss{0x8D101};  // a project boss with the spreadsheet provider

constexpr ImplementationID kTBSpreadsheetServiceProviderImpl{0x8D101};  // IK2ServiceProvider: "Excel" under the data provider service
constexpr ImplementationID kTBSpreadsheetDataProviderImpl{0x8D102};     // ITBDataProvider reading and writing workbooks
constexpr ImplementationID kTBSpreadsheetUIDataProviderImpl{0x8D103};   // ITBUIDataProvider, headless
