#pragma once
// The headless user-interface side of the File provider: the file named by the provider's
// specifier is checked and read; a new data source made without one asks the user for the
// file and is saved under the file's name.

#include "TBCUIDataProvider.h"

class TBFileUIDataProvider : public TBCUIDataProvider {
public:
    explicit TBFileUIDataProvider(IPMUnknown* boss);

    // 0 when the file can be read, else 6 with the reason as the provider's last error,
    // shown to the user as an error alert. Without a specifier the user chooses the file
    // first: 4, and nothing said, when the user cancels.
    int32 PrepareNewDataSource() override;
    // Reads the file's header into the project's field definitions, the key fields
    // flagged; 6 when the file cannot be read, its reason as with PrepareNewDataSource.
    // A file the user chose names the data source, which is saved under that name (6, the
    // save's reason shown, when it cannot be).
    int32 ConfigureNewDataSource() override;

private:
    // Saves the new data source under fChosenName; false with the reason.
    bool SaveUnderChosenName(PMString& error);
    // The name of the file the user chose for this new data source; empty when the caller
    // named the file.
    PMString fChosenName;
};
