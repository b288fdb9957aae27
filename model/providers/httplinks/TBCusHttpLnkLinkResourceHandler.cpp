#include "TBCusHttpLnkLinkResourceHandler.h"

#include "ITBURLAccess.h"
#include "TBID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBCusHttpLnkLinkResourceHandler, kTBCusHttpLnkLinkResourceHandlerImpl)

TBCusHttpLnkLinkResourceHandler::TBCusHttpLnkLinkResourceHandler(IPMUnknown* boss)
    : HTTPAssetLinkResourceHandler(boss)
{
}

bool16 TBCusHttpLnkLinkResourceHandler::IsHTTPSSupportedURI(const URI& uri) const
{
    return uri.GetComponent(URI::kScheme) == "tbhttps" ? kTrue : kFalse;
}

WideString TBCusHttpLnkLinkResourceHandler::GetLongResourceName(const UIDRef&, const URI& uri, bool16) const
{
    URI external(uri);
    Utils<ITBURLAccess> access;
    if (access) access->ConvertTBSchemeURIToExternalURI(external);
    return external.GetURIW();
}
