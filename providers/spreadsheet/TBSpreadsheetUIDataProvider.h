#pragma once
// The headless user-interface side of the spreadsheet provider: a new data source reads the
// workbook its specifier names, and the field names of its sheet's first row.

#include "TBCUIDataProvider.h"

class TBSpreadsheetUIDataProvider : public TBCUIDataProvider {
public:
    explicit TBSpreadsheetUIDataProvider(IPMUnknown* boss);

    // 0 when the workbook's sheet can be read, else 6 with the reason as the provider's last
    // error, shown to the user as an error alert.
    int32 PrepareNewDataSource() override;
    // The sheet's first row as the project's field definitions, the key fields flagged; 6 when
    // it cannot be, the reason as with PrepareNewDataSource.
    int32 ConfigureNewDataSource() override;
};
