#pragma once
// The field-marker attribute to the host (untouched by clearing all overrides), described
// with its whole data for people and document dumps.

#include "TBMarkerAttrReport.h"

class TBTagBoundsAttrReport : public TBMarkerAttrReport {
public:
    using TBMarkerAttrReport::TBMarkerAttrReport;

    // `field start project "Catalogue" key "K1" field "Name"`, then ` error 2` and
    // ` data "..."` when there are.
    void AppendDescription(PMString* description, IDataBase* db, const AttributeBossList* list) const override;
};
