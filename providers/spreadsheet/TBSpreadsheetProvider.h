#pragma once
// The spreadsheet data provider plug-in, registered as "Excel": data sources read from a sheet
// of a workbook (TBSpreadsheetDataProvider, TBSpreadsheetUIDataProvider) and tabular data
// written as a workbook.

#include "objectmodel/PlugIn.h"

struct InterfaceFactory;

// The plug-in object, for the library's entry point and for tests that load the provider
// beside the model.
PlugIn* TBSpreadsheetProviderPlugIn();

// The implementations the plug-in registers: its own list, so that a test loading the provider
// beside another plug-in in one program keeps each plug-in's implementations apart.
InterfaceFactory*& SpreadsheetFactoryList();
