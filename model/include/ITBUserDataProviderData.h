#pragma once
// The named parameters a user gives a data source (values the provider's requests and the
// field commands read), on the project object of providers that take parameters.
#include "TBID.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBUserDataProviderData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUSERDATAPROVIDERDATA;

    // Writes the current value of the parameter and answers true when one of that name exists.
    virtual bool16 GetParameterValueByName(const PMString& name, PMString& value) const = 0;

    // The image switches of the settings ("images": "preventdownload", "alwaysdownloadlatest",
    // "deleteonsynchronize"); settings that do not hold them answer false, as a project
    // without settings does.
    virtual bool16 GetPreventImageDownload() const { return kFalse; }
    virtual bool16 GetAlwaysDownloadLatestImages() const { return kFalse; }
    virtual bool16 GetDeleteImagesOnSynchronize() const { return kFalse; }
};
