#pragma once
// A document's descriptive metadata, on the document. The stand-in keeps no metadata of its
// own: it writes one fixed RDF block, the same for every document, where a report or a file
// embeds it.

#include "base/BaseTypes.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPMStream;

class IMetaDataAccess : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMETADATAACCESS;

    // Writes the block into `stream` at its position, as UTF-8 markup: without an XML
    // declaration when `omitDeclaration`, each element on a line of its own when `lineEnds`,
    // nested elements led by tabs when `indent`, and followed by a line of spaces when
    // `padding` (room an editor may fill in place). kFailure when a byte did not reach the
    // stream.
    virtual ErrorCode Serialize(IPMStream* stream, bool16 omitDeclaration, bool16 lineEnds, bool16 indent,
                                bool16 padding) const = 0;
};
