#include "SizesTable.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBTabularData.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/Utils.h"

#include <fstream>
#include <ostream>
#include <sstream>

bool ShowSizesTable(const std::filesystem::path& example, std::ostream& out)
{
    std::ifstream in(example / "sizes.csv");
    std::stringstream content;
    content << in.rdbuf();
    Utils<ITBClassFactory> factory;
    if (!in || !factory) {
        out << "The sizes table of the example could not be read.\n";
        return false;
    }
    // A tabular field whose content is delimited text; its cells are named by the first
    // row (the field ID) and the first column (the record ID).
    TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
    definition->SetName(PMString("Sizes"));
    definition->SetType(ITBFieldDefinition::kTabular);
    definition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    definition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    definition->SetTabularRow(PMString("\n"));
    definition->SetTabularColumn(PMString(","));
    definition->SetTabularFieldID(ITBTabularData::kFirstRowContent);
    definition->SetTabularRecordID(ITBTabularData::kFirstColumnContent);
    TBRefCountedPtr<ITBField> field(factory->NewField(), kTrue);
    field->SetFieldDefinition(definition.get());
    field->SetContent(PMString(content.str().c_str()), ITBField::kContentSourceDefault, nullptr);
    TBRefCountedPtr<ITBTabularData> table(factory->NewTabularData(), kTrue);
    PMString error;
    if (field->PopulateTabularData(table.get(), nullptr, nullptr, error) != 0) {
        out << "The sizes table could not be built: " << error.GetUTF8String() << "\n";
        return false;
    }
    table->RebuildCommands(definition.get());
    out << "Tabular field Sizes of TB-200 (" << table->RowCount() << " rows):\n";
    for (int32 r = 0; r < table->RowCount(); ++r) {
        out << " ";
        for (int32 c = 0; c < table->ColCount(); ++c) out << " | " << table->GetCell(r, c)->GetContent().GetUTF8String();
        out << " |\n";
    }
    const ITBTabularData::ICell* price = table->GetCellByID(PMString("Price"), PMString("45 x 45 cm"));
    out << "  The cell " << (price ? price->GetCommand().GetUTF8String() : std::string("(not found)")) << " holds "
        << (price ? price->GetContent().GetUTF8String() : std::string("nothing")) << "\n\n";
    return price != nullptr;
}
