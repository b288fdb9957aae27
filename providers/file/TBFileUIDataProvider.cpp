#include "TBFileUIDataProvider.h"

#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "TBFileDataProvider.h"
#include "TBFileProviderID.h"
#include "TBRecordTableBuilder.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

#include <filesystem>
#include <fstream>

REGISTER_IMPLEMENTATION(TBFileUIDataProvider, kTBFileUIDataProviderImpl)

namespace {

PMString UntranslatableUI(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

}  // namespace

TBFileUIDataProvider::TBFileUIDataProvider(IPMUnknown* boss) : CPMUnknown<ITBUIDataProvider>(boss) {}

int32 TBFileUIDataProvider::PrepareNewDataSource()
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    auto* file = dynamic_cast<TBFileDataProvider*>(provider.get());
    if (!file) return 6;
    const std::string path = file->FileSystemPath();
    std::error_code ignored;
    if (!path.empty() && std::filesystem::is_regular_file(path, ignored) && std::ifstream(path, std::ios::binary))
        return 0;
    PMString error = file->GetSpecifier();
    error.Append(UntranslatableUI(": the file cannot be read"));
    error.SetTranslatable(kFalse);
    file->SetLastErrorText(error);
    return 6;
}

int32 TBFileUIDataProvider::ConfigureNewDataSource()
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    InterfacePtr<ITBFieldDefinitionList> definitions(this, IID_ITBFIELDDEFINITIONLIST);
    auto* file = dynamic_cast<TBFileDataProvider*>(provider.get());
    if (!file || !definitions) return 6;
    TBDelimitedText::Table table;
    PMString error;
    if (!file->ReadTable(table, error)) {
        file->SetLastErrorText(error);
        return 6;
    }
    std::vector<PMString> header;
    for (const std::string& name : table.Header()) header.push_back(UntranslatableUI(name));
    // Only the header: no record is appended to the project's (empty) list.
    TBRecordTableBuilder builder(std::move(header), file->KeyFields());
    InterfacePtr<ITBRecordList> records(this, IID_ITBRECORDLIST);
    if (!records) return 6;
    if (!builder.CanDeliver(error)) {
        file->SetLastErrorText(error);
        return 6;
    }
    definitions->EmptyList();
    if (!builder.Deliver(records, definitions, error)) {
        file->SetLastErrorText(error);
        return 6;
    }
    return 0;
}

int32 TBFileUIDataProvider::LoadRecordsWithUI(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                              ITBProject::eSynchronizeType type, int16)
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (!provider) return 6;
    PMString error;
    const int32 result = provider->LoadRecords(records, definitions, type, &error);
    if (result != 6 || error.IsEmpty()) return result;
    // The user-interface side tells the user itself; the caller shows nothing more.
    CAlert::ErrorAlert(error);
    return 2;
}

int32 TBFileUIDataProvider::SaveRecordsWithUI(ITBRecordList* records)
{
    InterfacePtr<ITBDataProvider> provider(this, IID_ITBDATAPROVIDER);
    if (!provider) return 6;
    return provider->SaveRecords(records, ITBDataProvider::kSaveDefault);
}
