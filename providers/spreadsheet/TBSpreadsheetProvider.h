#pragma once
// The spreadsheet data provider, registered as "Excel": it writes tabular data as a workbook
// (one sheet, a text cell per cell) with libxlsxwriter, and reads the first sheet of a
// workbook (TBWorkbookReader) as tabular data and as records.

#include "objectmodel/PlugIn.h"

// The plug-in object, for the library's entry point and for tests that load the provider
// beside the model.
PlugIn* TBSpreadsheetProviderPlugIn();
