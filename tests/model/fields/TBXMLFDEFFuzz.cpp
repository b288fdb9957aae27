// Any bytes as a field definitions file either apply to a list of definitions or are
// refused, never a crash. What applied is saved as a field definitions file and applied to
// a fresh copy of the same list: every definition must come out equal, so that a list read
// from a file and saved keeps what it read. One host runs for the whole session; the alerts
// a refused file shows are forgotten after every input.

#include "FuzzHost.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "TBID.h"
#include "TBXMLFDEF.h"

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

namespace {

std::filesystem::path gFolder;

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
        {"Name", ITBFieldDefinition::kAlpha, false},       {"Price", ITBFieldDefinition::kNumeric, false},
        {"Link", ITBFieldDefinition::kHyperlink, false},   {"When", ITBFieldDefinition::kDateTime, false},
        {"Table", ITBFieldDefinition::kTabular, false},    {"Code", ITBFieldDefinition::kBarcode, false},
        {"Picture", ITBFieldDefinition::kAlpha, false},    {"Custom", ITBFieldDefinition::kAlpha, true},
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gFolder = StartFuzzHost("fielddefinitions");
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
