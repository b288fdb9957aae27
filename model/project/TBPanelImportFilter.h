#pragma once
// The host's Open and Place ask this import provider about saved data source panel files:
// XML that begins with the panels' own declaration and names the product within its first
// 511 bytes, or any file of the panels' type or extension. Importing one opens the project
// the file names, loading it from the workspace when needed, and never places anything:
// the host is told the import failed, so that it makes nothing of its own.

#include "links/IImportProvider.h"
#include "objectmodel/CPMUnknown.h"

class IDFile;

class TBPanelImportFilter : public CPMUnknown<IImportProvider> {
public:
    // The declaration a saved panel file begins with, exactly (55 bytes).
    static constexpr const char* kMagicToken = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    // The file type code of saved panel files ('InLk').
    static constexpr uint32 kFileType = 0x496E4C6B;
    // The string key whose translation is the extension of saved panel files.
    static constexpr const char* kFileExtensionKey = "0x53500kTBPanelExtensionNameKey";

    explicit TBPanelImportFilter(IPMUnknown* boss) : CPMUnknown<IImportProvider>(boss) {}

    int32 CanImportThisType(const IFormatType& type) override;
    int32 CanImportThisStream(IPMStream* stream) override;
    PMString GetFormatName(IPMStream* stream) override;
    ErrorCode ImportThis(IDataBase* db, IPMStream* stream, K2::UIFlags uiFlags, UIDRef* imported,
                         bool16* linkable) override;

private:
    static void OpenPanel(IPMStream* stream);
};
