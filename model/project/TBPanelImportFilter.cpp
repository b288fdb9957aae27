#include "TBPanelImportFilter.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "user/CAlert.h"

#include <cstring>

REGISTER_IMPLEMENTATION(TBPanelImportFilter, kTBPanelImportFilterImpl)

int32 TBPanelImportFilter::CanImportThisStream(IPMStream* stream)
{
    if (!stream || !stream->IsReading()) return kCannotImport;
    stream->Seek(0, IPMStream::kSeekFromStart);
    // The last byte stays zero, so the buffer is always a terminated text.
    char buffer[512] = {};
    stream->XferBytes(buffer, 511);
    const size_t length = std::strlen(kMagicToken);
    if (std::memcmp(buffer, kMagicToken, length) != 0) return kCannotImport;
    return std::strstr(buffer, "tabrova") ? kCanImport : kCannotImport;
}

PMString TBPanelImportFilter::GetFormatName(IPMStream*)
{
    return PMString("Tabrova Zodi panel", PMString::kDontTranslateDuringCall);
}

ErrorCode TBPanelImportFilter::ImportThis(IDataBase*, IPMStream*, K2::UIFlags, UIDRef* imported, bool16* linkable)
{
    if (imported) *imported = UIDRef(nullptr, kInvalidUID);
    if (linkable) *linkable = kFalse;
    PMString message("0x53500kTBCommandNotAvailableKey");
    message.Translate();
    CAlert::ErrorAlert(message);
    // The host places nothing itself: the panel would be the whole result of the import.
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
    return kFailure;
}
