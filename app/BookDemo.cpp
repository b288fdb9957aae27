/*
 * Writes two chapter documents with field markers already in their text, joins them in a book, and
 * runs the book-wide field update and then the page number update over it. The chapters have the
 * same content but start at pages 1 and 3. The page list is looked up again as a data source of
 * its own to print the pages found for one product. Only a book that cannot be made gives false;
 * the outcome of the updates is printed.
 */
#include "BookDemo.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTagUtils.h"
#include "TBID.h"

#include "base/PMRect.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IPageList.h"
#include "layout/ISection.h"
#include "layout/PageCommandUtils.h"
#include "links/IBook.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IdlePump.h"
#include "testing/BookBuilder.h"
#include "testing/DocumentBuilder.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The character that holds a marker's place in the text; the marker's data hangs on it as an
// attribute.
constexpr char16_t kMarker = 0xFEFF;
// One name used in three places: as the source of the page-list markers, in the list given to the
// page number update, and in the lookup by PagesOf.
const PMString kPageList("Page list", PMString::kDontTranslateDuringCall);

InterfacePtr<IPMUnknown> Marker(int16 type, const std::string& key, const char* field, const PMString& source)
{
    // CreateObject returns an untyped interface pointer, so the cast is right only while the
    // interface asked for is the one cast to.
    InterfacePtr<ITBTagBoundsAttrData> data(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    if (!data) return InterfacePtr<IPMUnknown>();
    data->SetType(type);
    data->SetFieldName(PMString(field, PMString::kDontTranslateDuringCall));
    data->SetUniqueIdentifier(PMString(key, PMString::kDontTranslateDuringCall));
    data->SetProjectName(source);
    // Queries a reference of its own for the result, so the object outlives the release of data at
    // the end of the function.
    return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
}

// One paragraph per product with its price, then TB-200's page-list name; its page numbered
// from `firstPage`.
UIDRef Chapter(const CatalogueLines& records, int32 firstPage)
{
    struct Field {
        int32 fStart;
        int32 fEnd;
        std::string fKey;
        const char* fName;
        PMString fSource;
    };
    std::u16string text;
    std::vector<Field> fields;
    // Appends one marked paragraph and notes where its two markers stand, in UTF-16 units. For
    // "19.95" at the start of the text, fStart is 0, the price takes 1 to 5, fEnd is 6 and the
    // return is at 7, so the next paragraph starts at 8. fEnd has to be taken before the closing
    // marker is added.
    const auto add = [&](const std::string& key, const std::string& shown, const char* name, const PMString& source) {
        const int32 start = static_cast<int32>(text.size());
        text += kMarker;
        text += WideString(shown.c_str()).Units();
        fields.push_back({start, static_cast<int32>(text.size()), key, name, source});
        text += kMarker;
        text += u'\r';
    };
    // The price is the third formatted value; shorter records are passed over.
    for (const CatalogueLine& record : records)
        if (record.fFormatted.size() >= 3) add(record.fKey, record.fFormatted[2], "Price", kCatalogue);
    add("TB-200", "Linen Cushion", "Name", kPageList);
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), WideString(text));
    // The marker data goes onto runs of one character, exactly the two marker characters noted by
    // add. The start and end differ only in their type.
    for (const Field& field : fields) {
        builder.Run(field.fStart, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, field.fKey, field.fName, field.fSource)});
        builder.Run(field.fEnd, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, field.fKey, field.fName, field.fSource)});
    }
    const UIDRef document = builder.Build();
    // A first page of 1 needs no section. A failed build leaves here as well, before its database
    // is used.
    if (document == UIDRef::gNull || firstPage == 1) return document;
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    InterfacePtr<ICommand> section(PageCommandUtils::CreateNewSectionCmd(
        UIDList(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0))), SectionNumbering{PMString(), firstPage}));
    // A chapter that could not be renumbered is given back as gNull, like one that was not built.
    return CmdUtils::ProcessCommand(section) == kSuccess ? document : UIDRef::gNull;
}

// Keeps two cases apart: a product without a Pages field, and a product or page list that is not
// there.
std::string PagesOf(const char* key)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> list(manager ? manager->QueryProjectByName(kPageList, kFalse) : nullptr);
    InterfacePtr<ITBRecordList> records(list, IID_ITBRECORDLIST);
    for (int32 i = 0; records && i < records->Length(); ++i) {
        ITBRecord* record = records->GetAt(i);
        if (record && record->GetUniqueIdentifier() == PMString(key)) {
            ITBField* pages = record->GetFieldByName(PMString("Pages"));
            return pages ? pages->GetContent().GetUTF8String() : std::string("(no Pages field)");
        }
    }
    return "(not found)";
}

}  // namespace

bool ShowBook(const CatalogueLines& placed, const std::filesystem::path& workspace, std::ostream& out)
{
    const std::filesystem::path folder = workspace / "Catalogue Book";
    std::filesystem::create_directories(folder);
    IBook* book = BookBuilder(folder)
                      .Chapter("Chapter1.indd", Chapter(placed, 1))
                      .Chapter("Chapter2.indd", Chapter(placed, 3))
                      .Build("Catalogue Book.indb");
    if (!book) {
        out << "The catalogue book could not be made.\n";
        return false;
    }
    Utils<ITBTagUtils> tags;
    PMString message;
    tags->UpdateBook(book, K2Vector<int32>(), message);
    std::string said = message.GetUTF8String();
    // The message's paragraphs, one line each.
    for (size_t at = 0; (at = said.find("\r\r", at)) != std::string::npos;) said.replace(at, 2, "\n  ");
    out << "Book update after the synchronise:\n  " << said << "\n";
    // The chapters the update opened are saved and closed once it has finished.
    IdlePump::RunUntilQuiet();

    const K2Vector<PMString> names{kPageList};
    // Runs after the idle work above has saved and closed the chapters. TB-200's name stands in
    // both chapters, on the pages numbered 1 and 3.
    tags->UpdatePageNumbersFromBook(kTrue, kFalse, UIDRef::gNull, book, K2Vector<int32>(), names, PMString("Pages"),
                                    ITBTagUtils::kAllOccurrences, ITBTagUtils::kAnyTag, PMString());
    out << "Book page numbers:\n  TB-200: " << PagesOf("TB-200") << "\n";
    // The dump is split into lines only to indent them.
    std::istringstream lines(DumpBook(book));
    out << "The book afterwards:\n";
    for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
    out << "\n";
    return true;
}
