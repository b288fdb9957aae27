// The document's metadata as the stand-in offers it: one fixed block for every document.

#include "layout/IMetaDataAccess.h"

#include "base/IPMStream.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

#include <string>

namespace {

// Writes one RDF block, whose metadata is the same for every document, to a stream that is open
// for writing. Serialize builds the whole text in memory and sends it in a single transfer; its
// four switches affect only the XML declaration and white space. The class keeps no state: the
// resource table adds it to kDocBoss under the implementation ID that the registration ties to it.
class MetaDataAccess : public CPMUnknown<IMetaDataAccess> {
public:
    explicit MetaDataAccess(IPMUnknown* boss) : CPMUnknown<IMetaDataAccess>(boss) {}

    ErrorCode Serialize(IPMStream* stream, bool16 omitDeclaration, bool16 lineEnds, bool16 indent,
                        bool16 padding) const override
    {
        if (!stream || !stream->IsWriting()) return kFailure;
        const std::string end = lineEnds ? "\n" : "";
        // Indenting depends on line ends: with indent set but lineEnds clear, tab stays empty.
        const std::string tab = indent && lineEnds ? "\t" : "";
        std::string block;
        if (!omitDeclaration) block += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + end;
        block += "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">" + end;
        block += tab + "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" + end;
        block += tab + tab + "<dc:format>application/x-tzdoc</dc:format>" + end;
        block += tab + "</rdf:Description>" + end;
        block += "</rdf:RDF>" + end;
        if (padding) block += std::string(64, ' ') + end;
        const int32 length = static_cast<int32>(block.size());
        // A short transfer is a failure; the stream state is checked too, so an error reported
        // despite a full count is not lost.
        if (stream->XferBytes(block.data(), length) != length) return kFailure;
        return stream->GetStreamState() == IPMStream::kStreamStateFailure ? kFailure : kSuccess;
    }
};

const PlugInResources& MetadataResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host document metadata";
        r.fAddIns = {{kDocBoss, {{IID_IMETADATAACCESS, kMetaDataAccessImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

REGISTER_HOST_IMPLEMENTATION(MetaDataAccess, kMetaDataAccessImpl)

[[maybe_unused]] static const bool gMetadataResourcesAdded = AddHostResources(&MetadataResources);
