// Any bytes as a template frame's outside or stored text fill or refresh the frame or are
// refused, never a crash. The first byte names which:
//   0  the template XML of the second record's "Layout" field: the frame filled from the
//      group of both records fails with a message and leaves the frame's text and entries as
//      they were, or fills it and then refreshes
//   1  the frame's labels, NUL-separated: the first two entries, the group path and the group
//      values, put on a frame that a fill made, which then refreshes
// One host, with the pagination module's stand-in, and the data source "Catalogue" with its
// snippet folder run for the whole session; each input has a document of its own.
//
// With TZ_FUZZ_WRITE_SEEDS=<folder> the program writes the labels a fill of the group gives,
// as a seed, into that folder and ends.

#include "FuzzHost.h"
#include "PaginationModuleDouble.h"
#include "project/TBTestProjects.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationOptions.h"
#include "ITBPreferences.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecordList.h"
#include "ITBTemplateImport.h"
#include "ITBUtils.h"
#include "TBDrevonTemplateImport.h"
#include "TBField.h"
#include "TBRecord.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "snippets/INXOptions.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCardAndNote =
    "<template-import><idms filename=\"Card.tzsnip\"/><idms filename=\"Note.tzsnip\" insertType=\"Content\"/>"
    "</template-import>";

ITBProject* gProject = nullptr;
ITBProductGroupWrapper* gGroup = nullptr;

PMString Text(const std::string& text)
{
    PMString made;
    made.SetUTF8String(text);
    made.SetTranslatable(kFalse);
    return made;
}

ITBField* Layout(int32 record)
{
    InterfacePtr<ITBRecordList> records(gProject, IID_ITBRECORDLIST);
    return records->GetAt(record)->GetFieldByName(PMString("Layout"));
}

void SetLayout(int32 record, const PMString& xml)
{
    ITBField* field = Layout(record);
    field->SetContent_Raw(xml);
    field->SetFormattedContentAsOK(xml);
}

void WriteSnippet(const fs::path& folder, const char* name, const char* text)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(0, 0, 100, 40), text).Build();
    if (!document.GetDataBase()) std::abort();
    Utils<ITBUtils>()->ExportPageItemsToFile(IDFile(folder / name), UIDList(builder.GetFrame(0)), INXOptions());
    DocumentManager::Get().CloseDocument(document);
}

void MakeCatalogue(const fs::path& snippets)
{
    static InterfacePtr<ITBProject> project(OpenTestProject(PMString("Catalogue")), IID_ITBPROJECT);
    gProject = project.get();
    if (!gProject) std::abort();
    InterfacePtr<ITBFieldDefinitionList> definitions(gProject, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(gProject, IID_ITBRECORDLIST);
    const std::vector<std::string> names{"Brand", "Name", "Layout", "Page_Number"};
    for (const std::string& name : names) {
        ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
        definition->SetName(PMString(name));
        definitions->Append(definition);
    }
    for (int32 r = 0; r < 2; ++r) {
        auto* record = new TBRecord(PMString(std::to_string(r + 1)));
        record->SetIndex(r);
        const std::vector<std::string> row{"A", r ? "Elm" : "Oak", kCardAndNote, "1"};
        for (size_t i = 0; i < names.size(); ++i) {
            auto* field = new TBField(PMString(names[i]), PMString(row[i]));
            field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(i)));
            record->AddField(field);
        }
        record->CreateRegularFieldsFormattedContent();
        records->Append(record);
    }
    InterfacePtr<ITBPaginationOptions> options(gProject, IID_ITBPAGINATIONOPTIONS);
    options->SetAssetType(static_cast<ITBPaginationOptions::eAssetType>(1));
    options->SetSnippetFolderLocation(FileUtils::SysFileToPMString(IDFile(snippets)));

    // A top-level group of one Brand group holding both records.
    // Kept for the whole session: the factory's objects come without a reference.
    ITBProductGroupWrapper* top = Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(gProject);
    top->AddRef();
    ITBProductGroupWrapper* group = Utils<ITBClassFactory>()->NewGroupWrapper(0);
    group->SetGroupName(PMString("Brand"));
    for (int32 r = 0; r < 2; ++r) {
        ITBProductGroupWrapper* wrapper = Utils<ITBClassFactory>()->NewProductWrapper(gProject, records->GetAt(r), 0);
        wrapper->SetIndexInParent(group->Length());
        group->Append(wrapper);
    }
    group->SetIndexInParent(0);
    top->Append(group);
    gGroup = group;
}

// The frame's text and entries, to tell a frame that was left alone.
std::string State(const UIDRef& frame, const UIDRef& story)
{
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    std::string state = PMString(text->GetText(0, text->TotalLength())).GetUTF8String();
    K2Vector<PMString> entries;
    Utils<ITBTemplateImport>()->GetEntries(frame, entries);
    for (const PMString& entry : entries) state += "|" + entry.GetUTF8String();
    return state;
}

void WriteLabelsSeed(const fs::path& folder)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 736), "").Build();
    PMString error;
    if (Utils<ITBTemplateImport>()->FillFrame(builder.GetFrame(0), gGroup, PMString("ALL[Layout]"), kFalse, &error) !=
        kSuccess)
        std::abort();
    InterfacePtr<IHierarchy> frame(builder.GetFrame(0), IID_IHIERARCHY);
    std::string seed(1, '\1');
    for (const PMString& label : {TBDrevonTemplateImport::GetNthScriptLabel(frame, 1),
                                  TBDrevonTemplateImport::GetNthScriptLabel(frame, 2),
                                  TBDrevonTemplateImport::GetGroupPathScriptLabel(frame),
                                  TBDrevonTemplateImport::GetGroupValuesScriptLabel(frame)})
        seed += label.GetUTF8String() + std::string(1, '\0');
    seed.pop_back();
    fs::create_directories(folder);
    std::ofstream(folder / "filled-labels", std::ios::binary) << seed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const fs::path sandbox =
        StartFuzzHost("templateimport", HeadlessHostOptions{{}, {}, {GetPlugIn(), PaginationModuleDouble::GetPlugIn()}});
    const fs::path workspace = sandbox / "Workspace";
    const fs::path snippets = sandbox / "Snippets";
    fs::create_directories(workspace);
    fs::create_directories(snippets);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) std::abort();
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    WriteSnippet(snippets, "Card.tzsnip", "card");
    WriteSnippet(snippets, "Note.tzsnip", "note");
    MakeCatalogue(snippets);
    if (const char* seeds = std::getenv("TZ_FUZZ_WRITE_SEEDS")) {
        WriteLabelsSeed(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 736), "").Build();
    const UIDRef frame = builder.GetFrame(0);
    Utils<ITBTemplateImport> templates;
    PMString error;
    if (data[0] % 2 == 0) {
        SetLayout(1, Text(bytes));
        const std::string before = State(frame, builder.GetStory(0));
        if (templates->FillFrame(frame, gGroup, PMString("ALL[Layout]"), kFalse, &error) != kSuccess) {
            if (error.IsEmpty() || State(frame, builder.GetStory(0)) != before) __builtin_trap();
        } else {
            templates->RefreshFrame(frame, &error);
        }
        SetLayout(1, PMString(kCardAndNote));
    } else {
        if (templates->FillFrame(frame, gGroup, PMString("ALL[Layout]"), kFalse, &error) != kSuccess)
            __builtin_trap();
        std::vector<std::string> parts(1);
        for (char c : bytes) {
            if (c == '\0')
                parts.emplace_back();
            else
                parts.back() += c;
        }
        parts.resize(4);
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        TBDrevonTemplateImport::SetNthScriptLabel(hierarchy, 1, Text(parts[0]));
        TBDrevonTemplateImport::SetNthScriptLabel(hierarchy, 2, Text(parts[1]));
        TBDrevonTemplateImport::SetGroupPathScriptLabel(hierarchy, Text(parts[2]));
        TBDrevonTemplateImport::SetGroupValuesScriptLabel(hierarchy, Text(parts[3]));
        templates->RefreshFrame(frame, &error);
        templates->IsTemplateFrame(frame);
    }
    DocumentManager::Get().CloseDocument(document);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    HeadlessUser::Get().ClearRecord();
    return 0;
}
