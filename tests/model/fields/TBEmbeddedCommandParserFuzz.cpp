// Any program text in the field command language parses and runs without crashing or running
// away: unbalanced brackets and quotes, unknown commands, nested calls and parameters that
// are no numbers included. The text runs both ways a custom field uses it, for one record and
// over a whole data source, against a data source with two groups and a second one to
// cross-reference, so that group and cross-reference commands do their work.

#include "FuzzHost.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBEmbeddedCommandParser.h"
#include "TBField.h"
#include "../project/TBTestProjects.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"

#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// A data source kept open for the whole session; "Result" is the custom field the runs fill.
ITBProject* MakeProject(const char* name, const Row& fields, const std::vector<Row>& rows)
{
    InterfacePtr<ITBProject> project(OpenTestProject(PMString(name)), IID_ITBPROJECT);
    if (!project) std::abort();
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    for (const std::string& field : fields) {
        TBRefCountedPtr<ITBFieldDefinition> definition(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(field));
        definition->SetType(field == "Price" ? ITBFieldDefinition::kNumeric : ITBFieldDefinition::kAlpha);
        if (field == "Result") definition->SetIsCustomField(kTrue);
        definitions->Append(definition.get());
    }
    int32 index = 0;
    for (const Row& row : rows) {
        auto* record = new TBRecord(PMString(row.front()));
        record->SetIndex(index++);
        for (size_t i = 0; i < fields.size(); ++i) {
            auto* field = new TBField(PMString(fields[i]), PMString(i < row.size() ? row[i] : ""));
            field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(i)));
            record->AddField(field);
        }
        record->CreateRegularFieldsFormattedContent();
        records->Append(record);
    }
    return project.forget();
}

ITBProject* gCatalogue = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzHost("commandparser");
    gCatalogue = MakeProject("Catalogue", {"SKU", "Name", "Category", "Price", "Parent", "Result"},
                             {{"A1", "Oak Desk Lamp", "Light", "49.90", "B2"},
                              {"B2", "Linen Cushion", "Textile", "24.50", "A1"},
                              {"C3", "Ceramic Mug", "Kitchen", "12.00", ""},
                              {"D4", "Pendant Lamp", "Light", "89", "C3"},
                              {"E5", "Wool Throw", "Textile", "x", ""},
                              {"F6", "Floor Lamp", "light", "", "F6"}});
    // Known to the project manager under its name, for cross-references into it.
    MakeProject("Parts", {"SKU", "Name", "Category", "Price", "Result"},
                {{"P1", "Oak Desk Lamp", "Spare", "3"}, {"P2", "Shade", "Spare", "4.5"}})
        ->Release();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PMString program(std::string(reinterpret_cast<const char*>(data), size).c_str());
    InterfacePtr<ITBRecordList> records(gCatalogue, IID_ITBRECORDLIST);

    PMString result;
    PMString error;
    TBEmbeddedCommandParser parser(PMString("Result"));
    (void)parser.ParseAndExecuteRecordOnlyCommands(gCatalogue, records->GetAt(0), program, result, &error);
    TBEmbeddedCommandParser projectWide(gCatalogue, PMString("Result"), 0);
    (void)projectWide.ParseAndExecuteProjectWideCommands(program);
    TBEmbeddedCommandParser dependencies(gCatalogue, PMString("Result"), 1);
    (void)dependencies.ParseAndExecuteProjectWideCommands(program);
    return 0;
}
