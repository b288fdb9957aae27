#pragma once
// The record-marker attribute to the host, described with its whole data for people and
// document dumps.

#include "TBMarkerAttrReport.h"

class TBRecordMarkerAttrReport : public TBMarkerAttrReport {
public:
    using TBMarkerAttrReport::TBMarkerAttrReport;

    // `record start sets "..." level "..." rule "Price list" revision 42`; the sets, level
    // and rule only when there are.
    void AppendDescription(PMString* description, IDataBase* db, const AttributeBossList* list) const override;
};
