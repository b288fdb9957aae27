/*
 * Makes a small data source from the products file, places its products over a two-page document
 * and has the tag utilities work out two things from those placements: the pages of each product
 * and the first product on each page. The list is written as a CSV file, opened as a project and
 * saved under a name before anything is placed, since the page number update is given that name as
 * its key. Both updates run only after the placing, because the placed fields are what they report
 * on.
 */
#include "PageNumbersDemo.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "PaginationModuleStandIn.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The products file's SKU and Name columns, with an empty Pages column.
bool WritePageList(const std::filesystem::path& products, const std::filesystem::path& list)
{
    std::ifstream in(products);
    std::ofstream out(list);
    std::string line;
    // Also takes the header line off the input, as the list gets a header of its own; an empty
    // products file fails here.
    if (!in || !out || !std::getline(in, line)) return false;
    out << "SKU,Name,Pages\n";
    while (std::getline(in, line)) {
        // Keeps what stands before the second comma: "TB-200,Cushion,24.00" has commas at 6 and 14
        // and becomes "TB-200,Cushion,". Lines with fewer than two commas, such as blank ones, are
        // skipped. Quotes are not looked at, so the key and the name must hold no comma of their
        // own.
        const size_t first = line.find(',');
        const size_t second = first == std::string::npos ? first : line.find(',', first + 1);
        if (second == std::string::npos) continue;
        out << line.substr(0, second) << ",\n";
    }
    // Both files close as the function returns, so the list is closed before the project is made
    // from it.
    return static_cast<bool>(out);
}

// The story's text for printing, without its last character, the paragraph end that closes a
// story, so that a head stays on one line.
std::string StoryText(const UIDRef& story)
{
    InterfacePtr<ITextModel> text(story, IID_ITEXTMODEL);
    std::u16string units = text->GetText(0, text->TotalLength() - 1).Units();
    // Field markers are characters of their own; the reader sees the content.
    std::erase(units, u'\uFEFF');
    return PMString(std::u16string_view(units)).GetUTF8String();
}

}  // namespace

bool ShowPageNumbersAndFurniture(const std::filesystem::path& example, const std::filesystem::path& workspace,
                                 std::ostream& out)
{
    const std::filesystem::path list = workspace / "pages.csv";
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager || !WritePageList(example / "products.csv", list)) {
        out << "The page list could not be made.\n";
        return false;
    }
    UIDRef made = manager->CreateProject(PMString("File"), PMString(), FileUtils::SysFileToPMString(IDFile(list)));
    const PMString name("Page list", PMString::kDontTranslateDuringCall);
    InterfacePtr<ICommand> save(Utils<ITBCommands>()->QueryTBSaveProjectCmd(made, name, kFalse));
    PMString error;
    if (!save || Utils<ITBCommands>()->ProcessCommand(save, kFalse, &error) != kSuccess) {
        out << "The page list could not be saved: " << error.GetUTF8String() << "\n";
        return false;
    }
    InterfacePtr<ITBProject> pages(made, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(pages, IID_ITBRECORDLIST);
    // Three records are the least that will do, because the placements below use indexes 0 to 2.
    if (!pages || !records || records->Length() < 3) {
        // A count of -1 means that there was no record list at all, as against 0 for an empty one.
        out << "The page list's data source could not be made (" << (made.GetDataBase() ? "made" : "not made") << ", "
            << (records ? records->Length() : -1) << " records).\n";
        return false;
    }

    // Two pages of two columns of text each, and a running head above each.
    DocumentBuilder builder;
    builder.Name("Page list").Pages(2);
    for (int32 page = 0; page < 2; ++page) builder.TextFrame(page, PMRect(36, 72, 576, 756), " ");
    // Built after the product frames, so the heads are frames and stories 2 and 3, while 0 and 1
    // hold the products. The code below reaches a head as 2 + page and breaks if this order
    // changes.
    for (int32 page = 0; page < 2; ++page) builder.TextFrame(page, PMRect(36, 24, 576, 60), "");
    const UIDRef document = builder.Build();
    if (!document.GetDataBase()) {
        out << "The page list's document could not be made.\n";
        return false;
    }
    // The first product on page 1, the second on both pages, the third on page 2.
    const std::vector<std::pair<int32, int32>> placements{{0, 0}, {1, 0}, {1, 1}, {2, 1}};
    // Every field goes in at position 0 and pushes the earlier ones to the right, so the list is
    // run backwards to read forwards on the page. Page 2 gets record 2 and then record 1 before
    // it; page 1 gets record 1 and then record 0 before it. The first products are thus record 0
    // on page 1 and record 1 on page 2, which the running heads rely on.
    for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
        InterfacePtr<ITextModel> story(builder.GetStory(it->second), IID_ITEXTMODEL);
        ITBRecord* record = records->GetAt(it->first);
        InterfacePtr<ICommand> place(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
            story, 0, pages, record, record->GetFieldByName(PMString("Name")), ITBPlaceFieldCmdData::kPlacedFlagNone));
        if (!place || CmdUtils::ProcessCommand(place) != kSuccess) {
            out << "A product could not be placed.\n";
            return false;
        }
    }
    Utils<ITBTagUtils> tags;
    // With the placements above, the first record stands on page 1, the second on pages 1 and 2
    // and the third on page 2. Any further records in the list are placed nowhere.
    tags->UpdatePageNumbers(kTrue, kFalse, UIDRef::gNull, document, ITBTagUtils::Keys{name}, PMString("Pages"),
                            ITBTagUtils::kAllOccurrences, ITBTagUtils::kAnyTag, PMString());
    out << "Pages of each product, written into the \"Pages\" field:\n";
    for (int32 i = 0; i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        ITBField* field = record->GetFieldByName(PMString("Pages"));
        // A question mark stands for a record without a "Pages" field, as against an empty field,
        // which prints nothing after the colon.
        out << "  " << record->GetUniqueIdentifier().GetUTF8String() << ": "
            << (field ? field->GetContent().GetUTF8String() : "?") << "\n";
    }

    // Running heads: furniture of the pagination module showing the page's first product.
    CmdUtils::SequenceContext sequence(PMString("Running heads", PMString::kDontTranslateDuringCall));
    // The sequence opened before this loop lasts until the function returns, so it covers the
    // furniture update as well as the markers.
    for (int32 page = 0; page < 2; ++page) {
        PaginationModuleStandIn* module = PaginationModuleStandIn::Of(builder.GetFrame(2 + page));
        InterfacePtr<ITextModel> head(builder.GetStory(2 + page), IID_ITEXTMODEL);
        Utils<ITBTextMarkers> markers;
        if (!module || !head || !markers) {
            out << "Running heads need the pagination module, which is not loaded.\n";
            return false;
        }
        module->SetFurniture(ITBPaginationPageItemAttributes::kFirstItemOnPage);
        // A marker takes up one character, so the end marker at position 1 stands right behind the
        // start marker at 0. The pair encloses nothing yet; the update below fills it.
        markers->InsertFieldMarker(head, 0, ITBTagBoundsAttrData::eSpecifierStart, PMString("Name"));
        markers->InsertFieldMarker(head, 1, ITBTagBoundsAttrData::eSpecifierEnd, PMString("Name"));
    }
    const bool16 keepOverridden = kFalse;
    // Called once for the whole document, after both frames are marked as furniture and have their
    // markers. The flag is handed over by address, which is why it is a variable.
    tags->UpdateFurniture(document, -1, -1, nullptr, &keepOverridden);
    out << "Running heads (the first product on the page):\n";
    for (int32 page = 0; page < 2; ++page)
        out << "  page " << page + 1 << ": " << StoryText(builder.GetStory(2 + page)) << "\n";
    out << "\n";
    return true;
}
