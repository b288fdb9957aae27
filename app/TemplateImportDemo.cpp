/*
 * Fills a template frame from XML held in the product data, then refreshes it and prints the
 * entries stored on the frame. The XML goes into a temporary custom field of the catalogue's
 * records, and the pagination options are pointed at the example's snippet folder. A small tree of
 * the Living products tells the fill which records to use. The catalogue is shared with the rest
 * of the session, so the field and the options are put back at the end, whether or not the fill
 * worked.
 */
#include "TemplateImportDemo.h"

#include "CatalogueProject.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPaginationOptions.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTemplateImport.h"
#include "TBRefCountedPtr.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <ostream>
#include <string>

namespace {

// The frame's text, an anchored snippet shown as "[snippet]".
std::string TemplateFrameText(const UIDRef& story)
{
    // The last character, the story's final return, is left out of the text.
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    if (!text) return std::string();
    // Held here: a loop over the units of the returned string itself would outlive it.
    const WideString whole = text->GetText(0, text->TotalLength() - 1);
    PMString shown;
    for (char16_t unit : whole.Units()) {
        if (unit == 0xFFFC)
            shown.Append("[snippet]");
        else
            shown.AppendW(unit);
    }
    return shown.GetUTF8String();
}

// Each stored entry on one line, without its declaration.
void PrintTemplateEntries(const UIDRef& frame, std::ostream& out)
{
    K2Vector<PMString> entries;
    Utils<ITBTemplateImport>()->GetEntries(frame, entries);
    for (size_t n = 0; n < entries.size(); ++n) {
        std::string xml = entries[n].GetUTF8String();
        // Cuts off whatever stands before the root element, such as an XML declaration; an entry
        // without that element is printed whole.
        const size_t body = xml.find("<template-import");
        if (body != std::string::npos) xml = xml.substr(body);
        std::string line;
        // Line breaks inside the XML are dropped so that the entry stays on one output line.
        for (const char c : xml)
            if (c != '\n' && c != '\r') line += c;
        out << "  entry " << n << ": " << line << "\n";
    }
}

}  // namespace

bool ShowTemplateImport(const std::filesystem::path& example, std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    UIDRef source;
    PMString why;
    if (!manager || manager->GetProject(kCatalogue, source, why) != kSuccess) {
        out << "The template frame demo could not be set up: " << why.GetUTF8String() << "\n";
        return false;
    }
    InterfacePtr<ITBProject> project(source, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    Utils<ITBClassFactory> factory;
    if (!project || !definitions || !records || !factory) {
        out << "The template frame demo could not be set up: no catalogue.\n";
        return false;
    }
    // The template XML of each product in a field of the run's own, taken away again before
    // the catalogue is used further: the lamp anchored, the mug at half its width.
    const std::filesystem::path assets = std::filesystem::absolute(example / "assets");
    const std::string layout =
        "<template-import><idms filename=\"lamp.tzsnip\"/><idms filename=\"mug.tzsnip\" scalepercentx=\"50\"/>"
        "</template-import>";
    TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
    definition->SetName(PMString("Layout"));
    definition->SetIsCustomField(kTrue);
    // The field has to be added before the loop below, which looks it up by name in each record
    // and passes over a record that does not have it.
    project->AddCustomField(definition.get(), definitions.get(), records.get());
    for (int32 r = 0; r < records->Length(); ++r)
        if (ITBField* field = records->GetAt(r)->GetFieldByName(PMString("Layout")))
            field->SetFormattedContentAsOK(PMString(layout.c_str()));
    // Snippet files of the example's assets folder, not library items.
    InterfacePtr<ITBPaginationOptions> options(project, IID_ITBPAGINATIONOPTIONS);
    // The old type and folder are kept for the restore at the end. The fallback values are never
    // written back, as the restore also depends on the options being there.
    const int32 assetType = options ? static_cast<int32>(options->GetAssetType()) : 0;
    const PMString snippetFolder = options ? options->GetSnippetFolderLocation() : PMString();
    if (options) {
        options->SetAssetType(static_cast<ITBPaginationOptions::eAssetType>(1));
        options->SetSnippetFolderLocation(FileUtils::SysFileToPMString(IDFile(assets)));
    }

    // The Living products as a group of the catalogue's top-level group.
    TBRefCountedPtr<ITBProductGroupWrapper> top(factory->NewTopLevelGroupWrapper(project), kTrue);
    ITBProductGroupWrapper* living = factory->NewGroupWrapper(0);
    living->SetGroupName(PMString("Category"));
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        ITBField* category = record->GetFieldByName(PMString("Category"));
        // Records without a category, or with another one, stay out of the group.
        if (!category || category->GetFormattedContent() != PMString("Living")) continue;
        ITBProductGroupWrapper* product = factory->NewProductWrapper(project, record, 0);
        // The length before the append is the index the product is about to take: 0 for the first,
        // 1 for the second.
        product->SetIndexInParent(living->Length());
        living->Append(product);
    }
    // The group is the first child appended to the new top-level group, hence index 0.
    living->SetIndexInParent(0);
    top->Append(living);

    DocumentBuilder builder;
    const UIDRef document =
        builder.Name(PMString("Template Frame")).Pages(1).TextFrame(0, PMRect(36, 36, 336, 536), "").Build();
    Utils<ITBTemplateImport> templates;
    PMString error;
    // From here a failure is carried in this flag instead of returned, because the document, the
    // options and the custom field must still be cleaned up below. Each later step runs when the
    // ones before it succeeded.
    bool done = document != UIDRef::gNull && templates;
    // The name in brackets is that of the custom field added above, whose content is the snippet
    // XML.
    if (done)
        done = templates->FillFrame(builder.GetFrame(0), living, PMString("ALL[Layout]"), kFalse, &error) == kSuccess;
    if (done) {
        out << "Template frame filled from \"ALL[Layout]\" of the Living products: "
            << TemplateFrameText(builder.GetStory(0)) << "\n";
        // The refresh replaces the result of the fill, so a frame that was filled but not
        // refreshed ends in the failure message, after its text has been shown.
        done = templates->RefreshFrame(builder.GetFrame(0), &error) == kSuccess;
    }
    if (done) {
        out << "Refreshed from the catalogue, its entries:\n";
        PrintTemplateEntries(builder.GetFrame(0), out);
        out << "\n";
    } else {
        out << "The template frame could not be filled or refreshed: " << error.GetUTF8String() << "\n";
    }
    if (document != UIDRef::gNull) DocumentManager::Get().CloseDocument(document);
    // Undoes the change of the two options with the values read before it.
    if (options) {
        options->SetAssetType(static_cast<ITBPaginationOptions::eAssetType>(assetType));
        options->SetSnippetFolderLocation(snippetFolder);
    }
    // The counted pointer still holds the definition here, so it can be used to take the field out
    // again.
    project->RemoveCustomField(definition.get(), 0);
    return done;
}
