#pragma once
// Placed Price fields for the document benchmarks: a data source of records "0" to "N-1"
// with a text field "Price", and the marker pair of each record's field in a built story.

#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBTagBoundsAttrData.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "project/TBTestProjects.h"
#include "text/MarkerData.h"

#include "testing/DocumentBuilder.h"

#include <functional>
#include <string>

// The data source `name` with `count` records whose Price of record i holds price(i), as
// formatted content too; their one definition is kept for the program's life. False when the
// data source cannot be opened.
inline bool AddPriceRecords(const PMString& name, int count, const std::function<std::string(int)>& price)
{
    InterfacePtr<ITBProject> project(OpenTestProject(name), IID_ITBPROJECT);
    auto* catalogue = dynamic_cast<TBProject*>(project.get());
    if (!catalogue) return false;
    auto* definition = new TBFieldDefinition;
    definition->AddRef();
    definition->SetName(PMString("Price"));
    definition->SetType(ITBFieldDefinition::kAlpha);
    for (int i = 0; i < count; ++i) {
        const std::string value = price(i);
        auto* record = new TBRecord(PMString(std::to_string(i).c_str()));
        auto* field = new TBField(PMString("Price"), PMString(value.c_str()));
        field->SetFieldDefinition(definition);
        field->SetFormattedContentAsOK(PMString(value.c_str()));
        record->AddField(field);
        catalogue->AddRecord(record);
    }
    return true;
}

// The markers of record `key`'s Price of data source `name`: the start marker at `start`,
// the end marker after the `length` characters it shows.
inline void MarkPriceField(DocumentBuilder& builder, const PMString& name, int key, int32 start, int32 length)
{
    const PMString record(std::to_string(key).c_str());
    builder.Run(start, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, PMString("Price"), record, name)});
    builder.Run(start + 1 + length, 1,
                {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, PMString("Price"), record, name)});
}
