#include "TBCusHttpLnkLinkResourceHelperHandler.h"

#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBCusHttpLnkLinkResourceHelperHandler, kTBCusHttpLnkLinkResourceHelperHandlerImpl)

TBCusHttpLnkLinkResourceHelperHandler::TBCusHttpLnkLinkResourceHelperHandler(IPMUnknown* boss)
    : HTTPAssetLinkResourceHelperHandler(boss)
{
}

// The host's replace-with-original action cannot be performed through its action manager
// here: say so rather than leave the link as it was without a word.
void TBCusHttpLnkLinkResourceHelperHandler::ReplaceWithOriginalAsset() const
{
    const PMString message("0x53500kTBCommandNotAvailableKey");
    ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
}
