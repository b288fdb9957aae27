#include "links/IURIUtils.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class URIUtils : public CPMUnknown<IURIUtils> {
public:
    explicit URIUtils(IPMUnknown* boss) : CPMUnknown<IURIUtils>(boss) {}

    bool16 IDFileToURI(const IDFile& file, URI& uri) const override
    {
        if (file.IsEmpty()) return kFalse;
        uri = URI::FromFile(file);
        return kTrue;
    }

    bool16 URIToIDFile(const URI& uri, IDFile& file) const override { return uri.ToFile(file); }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(URIUtils, kURIUtilsImpl)
