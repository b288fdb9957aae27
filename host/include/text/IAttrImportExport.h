#pragma once
// An attribute class's form in tagged text: the tag's name and abbreviation, and its value,
// which the attribute writes into the export stream itself in the export's encoding. The
// exporter writes "<abbreviation:value>" where a run holding the attribute begins and
// "<abbreviation:>" where it ends.

#include "base/EncodingType.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IDataBase;
class IPMStream;

class IAttrImportExport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IATTRIMPORTEXPORT;

    virtual void GetTagName(PMString* name) const = 0;
    virtual void GetTagAbbr(PMString* abbreviation) const = 0;
    virtual void GetTagValue(PMString* value, IDataBase* db) const = 0;
    // What an import read for the tag.
    virtual void SetTagValue(const PMString& value, IDataBase* db) = 0;
    // The interface that holds the attribute's data, and the attribute's class.
    virtual PMIID GetDataPMIID() const = 0;
    virtual ClassID GetClassID() const = 0;
    // Writes the value into a writing stream (reads it from a reading one).
    virtual void ReadWriteTagValue(IPMStream* stream, EncodingType encoding, IDataBase* db) = 0;
};
