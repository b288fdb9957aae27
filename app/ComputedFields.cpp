#include "ComputedFields.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <ostream>

namespace {

struct CustomField {
    const char* fName;
    const char* fProgram;
};

// A label per product, and the total of every price (the empty group path makes all
// records one group).
constexpr CustomField kCustomFields[] = {
    {"Label", "CONCAT(UPPER(Name),': ',ROUNDVAL(FIELDSTR(Price),0))"},
    {"Total", "GROUPSUM('','Price')"},
};

void AddDefinition(ITBClassFactory* factory, ITBFieldDefinitionList* list, const std::string& name)
{
    TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
    definition->SetName(PMString(name.c_str()));
    definition->SetType(name == "Price" ? ITBFieldDefinition::kNumeric : ITBFieldDefinition::kAlpha);
    definition->SetKeyField(name == "SKU" ? kTrue : kFalse);
    list->Append(definition.get());
}

void AddRecord(ITBClassFactory* factory, ITBFieldDefinitionList* list, ITBRecordList* records,
               const std::vector<std::string>& row)
{
    TBRefCountedPtr<ITBRecord> record(factory->NewRecord(), kTrue);
    for (int32 c = 0; c < list->Length(); ++c) {
        ITBField* field = factory->NewField();
        field->SetFieldDefinition(list->GetByIndex(static_cast<uint32>(c)));
        field->SetContent(PMString(static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)].c_str() : ""),
                          ITBField::kContentSourceDefault, nullptr);
        record->AddField(field);
    }
    record->BuildUniqueIdentifier();
    record->SetIndex(records->Length());
    records->Append(record.get());
}

std::string Content(ITBRecord* record, const char* name)
{
    ITBField* field = record->GetFieldByName(PMString(name));
    return field ? field->GetFormattedContent().GetUTF8String() : std::string("(no field)");
}

// The run's data source lives in the workspace only while the fields are shown.
class TemporaryProject {
public:
    explicit TemporaryProject(IDataBase* db) : fDataBase(db)
    {
        if (!db) return;
        fUID = db->NewUID(kTBProjectBoss);
        fProject = InterfacePtr<ITBProject>(db, fUID, IID_ITBPROJECT);
    }
    ~TemporaryProject()
    {
        fProject.reset();
        if (fDataBase && fUID != kInvalidUID) fDataBase->DeleteUID(fUID);
    }
    TemporaryProject(const TemporaryProject&) = delete;
    TemporaryProject& operator=(const TemporaryProject&) = delete;

    ITBProject* get() const { return fProject.get(); }

private:
    IDataBase* fDataBase;
    UID fUID = kInvalidUID;
    InterfacePtr<ITBProject> fProject;
};

}  // namespace

bool ShowComputedFields(const std::vector<std::vector<std::string>>& rows, std::ostream& out)
{
    Utils<ITBClassFactory> factory;
    ISession* session = GetExecutionContextSession();
    TemporaryProject project(session ? session->GetWorkspaceDataBase() : nullptr);
    InterfacePtr<ITBFieldDefinitionList> list(project.get(), IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project.get(), IID_ITBRECORDLIST);
    if (!factory || !list || !records || rows.empty()) {
        out << "The model plug-in's data sources are not available.\n";
        return false;
    }
    for (const std::string& name : rows[0]) AddDefinition(factory.get(), list.get(), name);
    for (size_t r = 1; r < rows.size(); ++r) AddRecord(factory.get(), list.get(), records.get(), rows[r]);

    out << "Custom fields computed over the catalogue:\n";
    for (const CustomField& custom : kCustomFields) {
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        definition->SetName(PMString(custom.fName));
        definition->SetIsCustomField(kTrue);
        definition->SetCustomFieldContent(PMString(custom.fProgram));
        project.get()->AddCustomField(definition.get(), list.get(), records.get());
        out << "  " << custom.fName << " = " << custom.fProgram << "\n";
    }
    project.get()->CustomFieldsAddedOrRemoved();

    bool computed = records->Length() > 0;
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        out << "  " << record->GetUniqueIdentifier().GetUTF8String();
        for (const CustomField& custom : kCustomFields) {
            out << " | " << custom.fName << ": " << Content(record, custom.fName);
            ITBField* field = record->GetFieldByName(PMString(custom.fName));
            if (!field || field->IsErroneous()) computed = false;
        }
        out << "\n";
    }
    out << "\n";
    if (!computed) out << "The custom fields could not be computed.\n";
    return computed;
}
