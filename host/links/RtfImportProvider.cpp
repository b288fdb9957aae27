// The import provider of RTF files: sure of a file that starts "{\rtf", so it goes before
// plain text, which would read the control words as text.

#include "links/IImportProvider.h"
#include "links/LinksIDs.h"

#include "base/IPMStream.h"
#include "base/PMString.h"
#include "base/StreamUtil.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "text/RtfReader.h"

#include <vector>

namespace {

// Leaves the parsing to RtfReader; this class only translates its answers into those of an import
// provider.
class RtfImportProvider : public CPMUnknown<IImportProvider> {
public:
    explicit RtfImportProvider(IPMUnknown* boss) : CPMUnknown<IImportProvider>(boss) {}

    // The whole stream is read, although the answer depends on how it starts. The answer is a
    // plain yes or no, with no weaker degree between.
    int32 CanImportThisStream(IPMStream* stream) override
    {
        return RtfReader::IsRtf(StreamUtil::ReadAll(stream)) ? kCanImport : kCannotImport;
    }

    PMString GetFormatName(IPMStream*) override { return PMString("RTF", PMString::kDontTranslateDuringCall); }

    ErrorCode ImportThis(IDataBase* db, IPMStream* stream, K2::UIFlags, UIDRef* imported, bool16* linkable) override
    {
        const UIDRef story = RtfReader::ImportStory(db, StreamUtil::ReadAll(stream));
        // A reference without a database is how a failed import shows. The output arguments are
        // then left as they were.
        if (!story.GetDataBase()) return kFailure;
        // Both outputs are optional. The text becomes a story of the document, so the caller is
        // told that there is nothing to link to.
        if (imported) *imported = story;
        if (linkable) *linkable = kFalse;
        return kSuccess;
    }
};

const PlugInResources& RtfImportResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host RTF import";
        // Uses the same service implementation as the providers in LinksResources.cpp; only the
        // import provider differs.
        r.fClasses = {{kRtfImportProviderBoss,
                       kInvalidClass,
                       {{IID_IK2SERVICEPROVIDER, kImportProviderServiceImpl},
                        {IID_IIMPORTPROVIDER, kRtfImportProviderImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

// Supplies the factory for the ID the table names.
REGISTER_HOST_IMPLEMENTATION(RtfImportProvider, kRtfImportProviderImpl)

[[maybe_unused]] static const bool gRtfImportResourcesAdded = AddHostResources(&RtfImportResources);
