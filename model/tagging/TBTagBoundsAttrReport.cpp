/*
 * Builds the readable text of one field marker from the interfaces on its own boss: kind, project,
 * key and field in fixed order, then error and data only when present. AppendDescription adds to
 * the caller's string without clearing it; TypeName supplies the kind and AppendQuoted each
 * labelled value.
 */
#include "TBTagBoundsAttrReport.h"

#include "ITBTagBoundsAttrData.h"
#include "TBID.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextAttrString.h"

REGISTER_IMPLEMENTATION(TBTagBoundsAttrReport, kTBTagBoundsAttrReportImpl)

namespace {

const char* TypeName(int16 type)
{
    switch (type) {
        case ITBTagBoundsAttrData::eFieldStart: return "field start";
        case ITBTagBoundsAttrData::eFieldEnd: return "field end";
        case ITBTagBoundsAttrData::eSpecifierStart: return "specifier start";
        case ITBTagBoundsAttrData::eSpecifierEnd: return "specifier end";
        case ITBTagBoundsAttrData::eLockedFieldStart: return "locked field start";
        case ITBTagBoundsAttrData::eLockedFieldEnd: return "locked field end";
        // A type outside the six cases still gets a word, so the description keeps its shape.
        default: return "unspecified";
    }
}

// The separating space belongs to the label: " key" with K1 gives ` key "K1"`.
void AppendQuoted(PMString* description, const char* label, const PMString& value)
{
    description->Append(label);
    description->Append(" \"");
    description->Append(value);
    description->Append("\"");
}

}  // namespace

void TBTagBoundsAttrReport::AppendDescription(PMString* description, IDataBase*, const AttributeBossList*) const
{
    InterfacePtr<ITBTagBoundsAttrData> marker(this, IID_ITBTAGBOUNDSATTRDATA);
    if (!description || !marker) return;
    description->Append(TypeName(marker->GetType()));
    AppendQuoted(description, " project", marker->GetProjectName());
    AppendQuoted(description, " key", marker->GetUniqueIdentifier());
    AppendQuoted(description, " field", marker->GetFieldName());
    if (marker->GetError() != 0) {
        description->Append(" error ");
        description->AppendNumber(static_cast<int32>(marker->GetError()));
    }
    InterfacePtr<ITextAttrString> data(this, IID_ITEXTATTRSTRING);
    // The data interface is optional, and empty data is left out rather than shown as "".
    if (data && !data->Get().IsEmpty()) AppendQuoted(description, " data", data->Get());
}
