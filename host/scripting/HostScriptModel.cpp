// The host's own object types in the scripting object model's description: the application
// and its documents; a document's spreads, pages and page items; a text frame's characters;
// and the cells a cell finder hands out. Which members each type has lives with its kind
// (DocumentScriptMembers, LayoutScriptMembers, TextScriptMembers); this file says what
// reaches what.

#include "AllPropertiesProvider.h"
#include "DocumentScriptMembers.h"
#include "LayoutScriptMembers.h"
#include "ScriptDOMSupport.h"
#include "StyleScriptMembers.h"
#include "TextStyleScriptMembers.h"
#include "TextScriptMembers.h"

#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptTextRange.h"
#include "scripting/ScriptObject.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <tuple>

namespace HostScriptModel {
namespace {

using namespace ScriptInfo;
using namespace ScriptDOMSupport;

// Registers the type before it has any members; the caller goes on filling it through the shared
// pointer. A null `collection` leaves the collection name empty, as for Application and Cell.
ObjectElement NewType(ScriptInfoManager& d, ScriptID id, const char* name, const char* collection)
{
    auto type = std::make_shared<ObjectScriptElement>(d.NewElementID(), id, Text(name),
                                                      collection ? Text(collection) : PMString());
    d.AddObjectElement(type);
    return type;
}

// The item's ID in a collection is its UID, which tells objects apart within one database.
int32 UIDOf(IScript* object)
{
    return static_cast<int32>(ScriptObject(object).GetUIDRef().GetUID().Get());
}

// The common part of a collection of stored objects: how to list them and how to get their IDs.
// fName and fAdd stay unset, so a collection that finds items by name or takes new ones sets them
// after this call.
std::shared_ptr<ScriptCollectionProvider> Collection(std::function<ScriptObjects(IScript*)> items)
{
    auto collection = std::make_shared<ScriptCollectionProvider>();
    collection->fItems = std::move(items);
    collection->fID = &UIDOf;
    return collection;
}

// Adds the enumerations and returns their element IDs. The member descriptions get these IDs to
// declare a property's type, so this runs before any of them.
Enumerations DescribeEnumerations(ScriptInfoManager& d)
{
    Enumerations enums;
    enums.fContentType = d.NewElementID();
    d.AddEnumElement(std::make_shared<EnumScriptElement>(
        enums.fContentType, Text("ContentType"),
        std::vector<EnumValue>{{kTextContent, Text("TEXT_TYPE")},
                               {kGraphicContent, Text("GRAPHIC_TYPE")},
                               {kUnassignedContent, Text("UNASSIGNED")}}));
    enums.fSaveOptions = d.NewElementID();
    d.AddEnumElement(std::make_shared<EnumScriptElement>(
        enums.fSaveOptions, Text("SaveOptions"),
        std::vector<EnumValue>{{kSaveNo, Text("NO")}, {kSaveYes, Text("YES")}, {kSaveAsk, Text("ASK")}}));
    enums.fExportFormat = d.NewElementID();
    d.AddEnumElement(std::make_shared<EnumScriptElement>(enums.fExportFormat, Text("ExportFormat"),
                                                         std::vector<EnumValue>{{kPDFFormat, Text("PDF_TYPE")}}));
    enums.fJustification = d.NewElementID();
    d.AddEnumElement(std::make_shared<EnumScriptElement>(
        enums.fJustification, Text("Justification"),
        std::vector<EnumValue>{{kLeftAlign, Text("LEFT_ALIGN")},
                               {kCenterAlign, Text("CENTER_ALIGN")},
                               {kRightAlign, Text("RIGHT_ALIGN")}}));
    return enums;
}

// `properties` of `type`: the record of all the others, applied through their own setters.
void AddAllProperties(ScriptInfoManager& d, const ObjectElement& type)
{
    AddProperty(d, type, std::make_shared<AllPropertiesProvider>(type.get()), 0, kAllPropertiesProperty, "properties",
                RecordOf(type));
}

// A cell is reached from the code that has it (a cell finder's "cell"), not by a collection.
void DescribeCell(ScriptInfoManager& d)
{
    auto cell = NewType(d, kCellObjectScriptElement, "Cell", nullptr);
    auto members = std::make_shared<ScriptMemberProvider>();
    // An object without a text range gives a null story reference, and from there an empty text
    // instead of a failure. A cell holding "ABC" has a range of 4 characters, of which 3 are read;
    // the lower bound of 0 keeps an empty range from asking for a negative length.
    members->AddProperty(kContentsProperty, {[](IScript* o) {
                             InterfacePtr<IScriptTextRange> range(o, IID_ISCRIPTTEXTRANGE);
                             InterfacePtr<ITextModel> story(range ? range->GetStory() : UIDRef::gNull,
                                                            IID_ITEXTMODEL);
                             // The cell's text without its closing end-of-cell character.
                             const int32 length = range ? std::max<int32>(0, range->GetLength() - 1) : 0;
                             return ScriptData::String(
                                 story ? PMString(story->GetText(range->GetStart(), length)) : PMString());
                         }});
    AddProperty(d, cell, members, 1, kContentsProperty, "contents", TypeInfo(kStringType));
    AddToSpecifier(cell, members);
}

// Makes the types first, then their members, then the collections that link a parent to its
// children. The order matters, since descriptions refer to other types: the application's needs
// the document type, a page's needs the page item type, and a page item's needs the page type.
void DescribeHostObjects(ScriptInfoManager& d)
{
    const Enumerations enums = DescribeEnumerations(d);
    DescribeCell(d);
    auto application = NewType(d, kApplicationObjectScriptElement, "Application", nullptr);
    auto document = NewType(d, kDocumentObjectScriptElement, "Document", "documents");
    auto spread = NewType(d, kSpreadObjectScriptElement, "Spread", "spreads");
    auto page = NewType(d, kPageObjectScriptElement, "Page", "pages");
    auto pageItem = NewType(d, kPageItemObjectScriptElement, "PageItem", "pageItems");
    auto textFrame = NewType(d, kTextFrameObjectScriptElement, "TextFrame", "textFrames");
    auto rectangle = NewType(d, kRectangleObjectScriptElement, "Rectangle", "rectangles");
    auto graphicFrame = NewType(d, kGraphicFrameObjectScriptElement, "GraphicFrame", "graphicFrames");

    DocumentScriptMembers::DescribeApplication(d, application, document);
    DocumentScriptMembers::DescribeDocument(d, document, enums);
    LayoutScriptMembers::DescribeSpread(d, spread);
    LayoutScriptMembers::DescribePage(d, page, pageItem);

    // The application's collection of documents. Items are found by document name, and a new one
    // needs no parent, so fAdd leaves that argument out.
    auto documents = Collection(&DocumentScriptMembers::DocumentsOf);
    documents->fName = [](IScript* o) {
        InterfacePtr<IDocument> named(DocumentOf(o), IID_IDOCUMENT);
        return named ? named->GetName() : PMString();
    };
    documents->fAdd = [](IScript*, const ScriptDOMRequest& request, PMString& error) {
        return DocumentScriptMembers::AddDocument(request, error);
    };
    application->fChildren.push_back({document->GetElementID(), documents});
    AddCollectionMethods(d, document,
                         {Parameter(kWithPropertiesParameter, "withProperties", RecordOf(document))});

    // Spreads and pages: added to a document, at its end.
    auto spreads = Collection(&LayoutScriptMembers::SpreadsOf);
    spreads->fAdd = [](IScript* parent, const ScriptDOMRequest&, PMString& error) {
        return LayoutScriptMembers::AddSpread(parent, error);
    };
    document->fChildren.push_back({spread->GetElementID(), spreads});
    auto documentPages = Collection(&LayoutScriptMembers::PagesOf);
    // A page goes by its page number text, as the page list formats it, so finding a page by name
    // means finding it by that text. Without a page list the name is empty.
    documentPages->fName = [](IScript* o) {
        InterfacePtr<IPageList> pages(DocumentOf(o), IID_IPAGELIST);
        PMString number;
        if (pages) pages->GetPageString(ScriptObject(o).GetUIDRef().GetUID(), &number);
        return number;
    };
    documentPages->fAdd = [](IScript* parent, const ScriptDOMRequest&, PMString& error) {
        return LayoutScriptMembers::AddPage(parent, error);
    };
    document->fChildren.push_back({page->GetElementID(), documentPages});
    // A copy, so that clearing fAdd leaves the document's collection as it is. A spread lists its
    // pages through the same PagesOf, with the same names and IDs, but takes no new ones.
    auto spreadPages = std::make_shared<ScriptCollectionProvider>(*documentPages);
    spreadPages->fAdd = nullptr;
    spread->fChildren.push_back({page->GetElementID(), spreadPages});
    AddCollectionMethods(d, spread);
    AddCollectionMethods(d, page);

    // Page items of every kind, on documents, spreads and pages; all but the collection of
    // any kind take new items on a page.
    for (const auto& type : {pageItem, textFrame, rectangle, graphicFrame}) {
        // Each kind gets a provider of its own, shared between the type's properties and the fAdd
        // function below. AddItem can thus apply `withProperties` through the same members that a
        // later assignment uses.
        auto members = std::make_shared<ScriptMemberProvider>();
        LayoutScriptMembers::DescribePageItem(d, type, members, enums, page);
        // Styles and text formatting are described for text frames alone among the four kinds.
        if (type->GetScriptID() == kTextFrameObjectScriptElement) {
            StyleScriptMembers::DescribeAppliedStyles(d, type, members);
            TextStyleScriptMembers::DescribeTextStyle(d, type, members, enums);
        }
        const ScriptID kind = type->GetScriptID();
        // `kind` is captured by value because the function outlives this round of the loop. One
        // ItemsOf serves each collection, told apart by the kind.
        auto items = Collection([kind](IScript* parent) { return LayoutScriptMembers::ItemsOf(parent, kind); });
        items->fName = [](IScript* o) {
            InterfacePtr<IScriptLabel> label(o, IID_ISCRIPTLABEL);
            return label ? label->GetTag(Text("name")) : PMString();
        };
        if (kind != kPageItemObjectScriptElement) {
            // A plain pointer, good as long as the description holds the type.
            const ObjectScriptElement* itemType = type.get();
            items->fAdd = [itemType, members](IScript* parent, const ScriptDOMRequest& request, PMString& error) {
                return LayoutScriptMembers::AddItem(parent, *itemType, *members, request, error);
            };
            AddCollectionMethods(d, type, {Parameter(kWithPropertiesParameter, "withProperties", RecordOf(type))});
        } else {
            AddCollectionMethods(d, type);
        }
        // The three parents share one provider; which items belong to a parent is worked out by
        // ItemsOf from the parent it is given.
        for (const auto& parent : {document, spread, page}) parent->fChildren.push_back({type->GetElementID(), items});
    }
    // A document's paragraph and character styles, made and found by name.
    for (const auto& [id, name, collectionName, kind] :
         {std::make_tuple(kParagraphStyleObjectScriptElement, "ParagraphStyle", "paragraphStyles", IStyleInfo::kParagraphStyle),
          std::make_tuple(kCharacterStyleObjectScriptElement, "CharacterStyle", "characterStyles", IStyleInfo::kCharacterStyle)}) {
        auto type = NewType(d, id, name, collectionName);
        auto members = std::make_shared<ScriptMemberProvider>();
        StyleScriptMembers::DescribeStyle(d, type, members, kind, enums);
        AddAllProperties(d, type);
        // A copy under a name of its own, since a lambda in C++17 cannot capture a structured
        // binding.
        const IStyleInfo::StyleKind styleKind = kind;
        auto styles = Collection([styleKind](IScript* parent) { return StyleScriptMembers::StylesOf(parent, styleKind); });
        styles->fName = &StyleScriptMembers::StyleName;
        const ObjectScriptElement* styleType = type.get();
        // The new style's properties are applied through `members`, the provider DescribeStyle has
        // just filled, as for page items.
        styles->fAdd = [styleKind, styleType, members](IScript* parent, const ScriptDOMRequest& request, PMString& error) {
            return StyleScriptMembers::AddStyle(parent, styleKind, *styleType, *members, request, error);
        };
        document->fChildren.push_back({type->GetElementID(), styles});
        AddCollectionMethods(d, type, {Parameter(kWithPropertiesParameter, "withProperties", RecordOf(type))});
    }

    // A text frame's characters: text objects that carry the plug-ins' text attributes.
    auto character = NewType(d, kTextObjectScriptElement, "Character", "characters");
    TextScriptMembers::DescribeCharacter(d, character, enums);
    // Built without Collection(), so it has no fID: UIDOf is for stored objects, and characters
    // are text objects. It sets fCount and fItemAt besides fItems, which the other collections
    // here leave unset.
    auto characters = std::make_shared<ScriptCollectionProvider>();
    characters->fItems = &TextScriptMembers::CharactersOf;
    characters->fCount = &TextScriptMembers::CountCharactersOf;
    characters->fItemAt = &TextScriptMembers::CharacterOf;
    textFrame->fChildren.push_back({character->GetElementID(), characters});
    AddCollectionMethods(d, character);

    // The two style types got their `properties` in their own loop, and Cell gets none.
    for (const auto& type : {document, spread, page, pageItem, textFrame, rectangle, graphicFrame, character})
        AddAllProperties(d, type);

    // Narrows an object described as a page item to its actual kind, so that a rectangle found
    // among the page items has the members of Rectangle. The answer is 0 where KindOf knows
    // nothing closer than PageItem.
    d.AddTypeRefinement(kPageItemObjectScriptElement, [](IScript* object) -> ScriptID {
        const ScriptID kind = LayoutScriptMembers::KindOf(ScriptObject(object).GetUIDRef());
        return kind == kPageItemObjectScriptElement ? 0 : kind;
    });
}

// The initializer does the work: it registers the describer when the program loads, and the
// description is built later, when the describer is called with a manager. The variable's value is
// not read.
[[maybe_unused]] const bool gHostObjectsDescribed = ScriptDOMDescribers::Add(&DescribeHostObjects);

}  // namespace
}  // namespace HostScriptModel
