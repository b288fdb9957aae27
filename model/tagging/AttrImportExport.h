#pragma once
// The field-marker attribute in tagged text: the tag "Tabrova", abbreviated "TBROV", whose
// value the marker data writes ("FieldStart-project-field-key" and the like). Import reads
// the tag and takes nothing from it.

#include "objectmodel/CPMUnknown.h"
#include "text/IAttrImportExport.h"

class AttrImportExport : public CPMUnknown<IAttrImportExport> {
public:
    explicit AttrImportExport(IPMUnknown* boss) : CPMUnknown<IAttrImportExport>(boss) {}

    void GetTagName(PMString* name) const override;
    void GetTagAbbr(PMString* abbreviation) const override;
    void GetTagValue(PMString* value, IDataBase*) const override { GetTagAbbr(value); }
    void SetTagValue(const PMString&, IDataBase*) override {}
    PMIID GetDataPMIID() const override;
    ClassID GetClassID() const override;
    void ReadWriteTagValue(IPMStream* stream, EncodingType encoding, IDataBase* db) override;
};
