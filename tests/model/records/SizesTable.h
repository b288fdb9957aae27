#pragma once
// The tabular field the prototype-table tests place: delimited content with a header row
// "Size,Price", then one row per size (S, M, L); cells are named by their column number and
// their row's first cell.

#include "ITBTabularData.h"
#include "TBField.h"
#include "TBFieldDefinition.h"

class ITBProject;
class ITBRecord;

// Makes `definition` that of a tabular field of delimited content: a row a line, cells
// separated by commas, named by their column number and their row's first cell.
inline void MakeDelimitedTabular(ITBFieldDefinition* definition)
{
    definition->SetType(ITBFieldDefinition::kTabular);
    definition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    definition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    definition->SetTabularRow(PMString("\n", PMString::kDontTranslateDuringCall));
    definition->SetTabularColumn(PMString(",", PMString::kDontTranslateDuringCall));
    definition->SetTabularFieldID(ITBTabularData::kColumnNumber);
    definition->SetTabularRecordID(ITBTabularData::kFirstColumnContent);
}

// Makes `field` (with `definition`) that tabular field of `record`, holding `content`, and answers its table,
// one reference for the caller.
inline ITBTabularData* QuerySizesTable(TBField* field, TBFieldDefinition* definition, ITBProject* project,
                                       ITBRecord* record,
                                       const char* content = "Size,Price\nS,10\nM,12\nL,14\n")
{
    const auto text = [](const char* t) { return PMString(t, PMString::kDontTranslateDuringCall); };
    definition->SetName(text("Sizes"));
    MakeDelimitedTabular(definition);
    field->SetFieldDefinition(definition);
    field->SetFormattedContentAsOK(text(content));
    int32 status = 0;
    PMString error;
    ITBTabularData* table = field->QueryTabularData(project, record, status, error, 0);
    if (table)
        for (int32 c = 0; c < table->ColCount(); ++c) table->GetCell(0, c)->AddState(ITBTabularData::kCellHeader);
    return table;
}
