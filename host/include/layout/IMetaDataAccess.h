#pragma once
// A document's metadata as the host writes it into a report: a fixed block (the stand-in keeps
// no metadata of its own), every call recorded so that tests can see what was asked.

#include "base/BaseTypes.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <string>
#include <vector>

class IPMStream;

class IMetaDataAccess : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMETADATAACCESS;

    // Writes the metadata block at the stream's position; the four flags are recorded only.
    virtual void WriteXMP(IPMStream* stream, bool16 first, bool16 second, bool16 third, bool16 fourth) = 0;
    // The calls so far on this document: "write t,t,t,f" each.
    virtual const std::vector<std::string>& GetRecord() const = 0;
    // The block WriteXMP writes.
    static constexpr const char* kFixedBlock =
        "<x:xmpmeta xmlns:x=\"urn:tabrova-host:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></x:xmpmeta>";
};
