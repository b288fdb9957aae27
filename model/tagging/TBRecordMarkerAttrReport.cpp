#include "TBRecordMarkerAttrReport.h"

#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRulePersistData.h"
#include "TBID.h"
#include "TBRecordSets.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBRecordMarkerAttrReport, kTBRecordMarkerAttrReportImpl)

namespace {

void AppendRecordMarkerQuoted(PMString* description, const char* label, const PMString& value)
{
    description->Append(label);
    description->Append(" \"");
    description->Append(value);
    description->Append("\"");
}

}  // namespace

void TBRecordMarkerAttrReport::AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const
{
    InterfacePtr<ITBRecordMarkerAttrData> marker(this, IID_ITBRECORDMARKERATTRDATA);
    if (!description || !marker) return;
    if (marker->IsStartMarker()) {
        description->Append("record start");
    } else if (marker->IsEndMarker()) {
        description->Append("record end");
    } else {
        description->Append("record type ");
        description->AppendNumber(static_cast<int32>(marker->GetType()));
    }
    InterfacePtr<ITBRecordSetsPersistData> sets(this, IID_ITBRECORDSETSPERSISTDATA);
    if (sets && sets->HasRecordSetsData())
        AppendRecordMarkerQuoted(description, " sets", sets->GetRecordSetsData()->ToString());
    if (sets && sets->GetPaginationLevel())
        AppendRecordMarkerQuoted(description, " level", sets->GetPaginationLevel()->ToString());
    InterfacePtr<ITBRulePersistData> rule(this, IID_ITBRULEPERSISTDATA);
    if (rule && !rule->GetRuleName().empty()) {
        AppendRecordMarkerQuoted(description, " rule", PMString(rule->GetRuleName()));
        description->Append(" revision ");
        description->Append(std::to_string(rule->GetRevisionNo()).c_str());
    }
}
