// Any bytes as a field definitions file either apply to a list of definitions or are
// refused, never a crash. What applied is saved as a field definitions file and applied to
// a fresh copy of the same list: every definition must come out equal, so that a list read
// from a file and saved keeps what it read. The same bytes as a ".fdef" file the user loads
// into a data source (either form: the XML or the older binary one) are loaded into one with
// records and a custom field, or refused with its definitions left as they were. One host runs
// for the whole session; each input has a data source of its own, and the alerts a refused
// file shows are forgotten after every input.

#include "FuzzHost.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBXMLFDEF.h"
#include "project/TBTestProjects.h"

#include "base/FileUtils.h"

#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

std::filesystem::path gFolder;
std::filesystem::path gWorkspace;
int32 gProjects = 0;

// A project's list as the files apply to: a field of each type and a custom field.
InterfacePtr<ITBFieldDefinitionList> NewList()
{
    InterfacePtr<ITBFieldDefinitionList> list(
        static_cast<ITBFieldDefinitionList*>(CreateObject(kTBRecordListBoss, IID_ITBFIELDDEFINITIONLIST)));
    if (!list) std::abort();
    const struct {
        const char* fName;
        ITBFieldDefinition::eFieldType fType;
        bool fCustom;
    } fields[] = {
        {"Name", ITBFieldDefinition::kAlpha, false},     {"Price", ITBFieldDefinition::kNumeric, false},
        {"Link", ITBFieldDefinition::kHyperlink, false}, {"When", ITBFieldDefinition::kDateTime, false},
        {"Table", ITBFieldDefinition::kTabular, false},  {"Code", ITBFieldDefinition::kBarcode, false},
        {"Picture", ITBFieldDefinition::kAlpha, false},  {"Custom", ITBFieldDefinition::kAlpha, true},
    };
    for (const auto& field : fields) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(field.fName));
        definition->SetType(field.fType);
        definition->SetIsCustomField(field.fCustom ? kTrue : kFalse);
        list->Append(definition);
    }
    list->GetByIndex(0)->SetKeyField(kTrue);
    return list;
}

bool Merge(const IDFile& file, ITBFieldDefinitionList* list)
{
    int32 count = 0;
    bool16 alerted = kFalse;
    const bool16 merged = TBXMLFDEF::Merge(file, nullptr, list, count, alerted);
    HeadlessUser::Get().ClearRecord();
    return merged != kFalse;
}

// Every definition of the list as the user sees it: name, kind, key, custom and program.
std::string Definitions(ITBFieldDefinitionList* list)
{
    std::string text;
    for (int32 i = 0; i < list->Length(); ++i) {
        const ITBFieldDefinition* definition = list->GetByIndex(static_cast<uint32>(i));
        text += definition->GetName().GetUTF8String() + ":" + std::to_string(definition->GetType()) +
                (definition->IsKeyField() ? "k" : "") + (definition->IsCustomField() ? "c" : "") + "=" +
                definition->GetCustomFieldContent().GetUTF8String() + "|";
    }
    return text;
}

// A data source of a record with Name and Price (the key) and the custom field Label.
UIDRef NewProducts()
{
    const UIDRef ref = OpenTestProject(PMString(("Products" + std::to_string(++gProjects)).c_str()));
    InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> list(ref, IID_ITBFIELDDEFINITIONLIST);
    if (!project || !list) std::abort();
    for (const char* name : {"Name", "Price"}) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        list->Append(definition);
    }
    list->GetByName(PMString("Price"))->SetKeyField(kTrue);
    auto* record = new TBRecord(PMString("1"));
    for (const char* name : {"Name", "Price"}) {
        ITBField* field = Utils<ITBClassFactory>()->NewField();
        field->SetName(PMString(name));
        field->SetFieldDefinition(list->GetByName(PMString(name)));
        field->SetContent_Raw(PMString(name));
        record->AddField(field);
    }
    dynamic_cast<TBProject*>(project.get())->AddRecord(record);
    ITBFieldDefinition* label = Utils<ITBClassFactory>()->NewFieldDefinition();
    label->AddRef();
    label->SetName(PMString("Label"));
    label->SetIsCustomField(kTrue);
    label->SetCustomFieldContent(PMString("UPPER(Name)"));
    InterfacePtr<ITBRecordList> records(ref, IID_ITBRECORDLIST);
    project->AddCustomField(label, list.get(), records.get());
    label->Release();
    return ref;
}

void LoadIntoDataSource(const IDFile& file)
{
    const UIDRef ref = NewProducts();
    InterfacePtr<ITBFieldDefinitionList> list(ref, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBProjectUtils> utils(ref, IID_ITBPROJECTUTILS);
    const std::string before = Definitions(list.get());
    int32 count = 0;
    if (!utils->LoadFieldDefinitions(file, count) && Definitions(list.get()) != before) __builtin_trap();
    HeadlessUser::Get().ClearRecord();
    list.reset();
    utils.reset();
    InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>())->CloseProject(ref);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(gWorkspace, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFolder = StartFuzzHost("fielddefinitions");
    gWorkspace = gFolder / "Workspace";
    std::filesystem::create_directories(gWorkspace);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) std::abort();
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(gWorkspace)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IDFile stored(gFolder / "stored.xml");
    const IDFile saved(gFolder / "saved.xml");
    {
        std::ofstream out(stored.GetPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LoadIntoDataSource(stored);
    InterfacePtr<ITBFieldDefinitionList> list(NewList());
    if (!Merge(stored, list.get())) return 0;

    if (!TBXMLFDEF::SaveAs(saved, list.get())) __builtin_trap();
    InterfacePtr<ITBFieldDefinitionList> again(NewList());
    if (!Merge(saved, again.get())) __builtin_trap();
    if (again->Length() != list->Length()) __builtin_trap();
    for (int32 i = 0; i < list->Length(); ++i) {
        const uint32 index = static_cast<uint32>(i);
        if (!again->GetByIndex(index)->Compare(list->GetByIndex(index))) __builtin_trap();
    }
    return 0;
}
