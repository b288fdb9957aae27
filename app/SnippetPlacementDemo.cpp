/*
 * Builds a small snippet file in a temporary document, then places it once per product of the
 * catalogue in a second document and undoes it all. The file on disk is the link between the
 * halves: it must be written and its document closed before placement starts. For each product an
 * import context loads the snippet, fills its fields and moves it to a grid position. The placed
 * items are then measured and read back from the document, and the item count before and after the
 * undo shows that a single step covers everything.
 */
#include "SnippetPlacementDemo.h"

#include "CatalogueProject.h"
#include "ListedView.h"

#include "ITBDSV.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBSnippetImportContext.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "TBProductGroupWrapperIterator.h"
#include "TBRefCountedPtr.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "snippets/INXOptions.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace {

// Stands in the text at both ends of a field. The same constant is used to write the card's
// markers and to leave them out when the text is printed.
constexpr char16_t kFieldMarker = 0xFEFF;

// Makes the attribute that ties a marker character to a field: start or end, the field's name and
// the project it belongs to. Gives a null pointer if the object cannot be created.
InterfacePtr<IPMUnknown> CardMarker(int16 type, const char* field)
{
    InterfacePtr<ITBTagBoundsAttrData> data(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    if (!data) return InterfacePtr<IPMUnknown>();
    data->SetType(type);
    data->SetFieldName(PMString(field, PMString::kDontTranslateDuringCall));
    data->SetProjectName(kCatalogue);
    return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
}

// The card: a 250 x 60 frame with the product's Name and Price fields, and a price badge
// beside it.
bool WriteCardSnippet(const std::filesystem::path& file)
{
    // The marker characters alone do not make a field; each also needs its attribute, applied by
    // position below. The text and those positions must be changed together.
    std::u16string text;
    text += kFieldMarker;
    text += u"Name";
    text += kFieldMarker;
    text += u"\r";
    // Measured instead of written out so that it follows the text before it. Here it is 7: a
    // marker, the four letters of "Name", a marker and the carriage return.
    const int32 priceStart = static_cast<int32>(text.size());
    text += kFieldMarker;
    text += u"Price";
    text += kFieldMarker;
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 286, 96), WideString(text));
    // Each run covers exactly one character. "Name" has its markers at 0 and 5, with the letters
    // at 1 to 4 between them.
    builder.Run(0, 1, {CardMarker(ITBTagBoundsAttrData::eFieldStart, "Name")});
    builder.Run(5, 1, {CardMarker(ITBTagBoundsAttrData::eFieldEnd, "Name")});
    builder.Run(priceStart, 1, {CardMarker(ITBTagBoundsAttrData::eFieldStart, "Price")});
    // "Price" has five letters, so its end marker is 6 after its start, at position 13.
    builder.Run(priceStart + 6, 1, {CardMarker(ITBTagBoundsAttrData::eFieldEnd, "Price")});
    builder.TextFrame(0, PMRect(296, 36, 346, 66), "Badge");
    const UIDRef document = builder.Build();
    if (document == UIDRef::gNull) return false;
    // The list takes its database from the first frame, so the second is added by its UID alone.
    UIDList frames(builder.GetFrame(0));
    frames.Append(builder.GetFrame(1).GetUID());
    Utils<ITBUtils> utils;
    // The export reports the size of the items, and a negative width stands for failure, including
    // the case where the utility is not available.
    const PMPoint size = utils ? utils->ExportPageItemsToFile(IDFile(file), frames, INXOptions()) : PMPoint(-1, -1);
    // Closed before the result is judged, so the temporary document goes away whether or not the
    // export worked.
    DocumentManager::Get().CloseDocument(document);
    // Passing an error code makes the file check return false for a missing file instead of
    // throwing.
    std::error_code error;
    return size.X() >= 0 && std::filesystem::is_regular_file(file, error);
}

// The text of the first text frame among the items, field markers left out, lines joined by " / ".
std::string CardText(const UIDList& items)
{
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IGraphicFrameData> frame(items.GetRef(i), IID_IGRAPHICFRAMEDATA);
        // Items that are not text frames are passed over; the first one with a readable story
        // decides the result.
        if (!frame || !frame->GetTextContentUID().IsValid()) continue;
        InterfacePtr<IMultiColumnTextFrame> columns(items.GetDataBase(), frame->GetTextContentUID(),
                                                    IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(columns ? columns->GetTextModelRef() : UIDRef(), IID_ITEXTMODEL);
        if (!story) continue;
        // Stops short of the story's final carriage return, which would otherwise add a trailing "
        // / ". The unfilled card would thus read "Name / Price".
        const WideString text = story->GetText(0, story->TotalLength() - 1);
        std::u16string shown;
        for (const char16_t unit : text.Units()) {
            if (unit == kFieldMarker) continue;
            if (unit == u'\r')
                shown += u" / ";
            else
                shown += unit;
        }
        return WideString(shown).GetUTF8String();
    }
    return std::string();
}

// Finds the spread through the first page and counts the items on its layers. That equals the
// items on page 1 because the document has a single page.
int32 ItemsOnPage(const UIDRef& document)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    InterfacePtr<IHierarchy> page(document.GetDataBase(), pages ? pages->GetNthPageUID(0) : kInvalidUID,
                                  IID_IHIERARCHY);
    InterfacePtr<IHierarchy> spread(document.GetDataBase(), page ? page->GetSpreadUID() : kInvalidUID, IID_IHIERARCHY);
    InterfacePtr<ISpread> pageSpread(spread, IID_ISPREAD);
    int32 count = 0;
    // The pages layer holds the pages themselves, not placed items. Counting it would keep the
    // total above 0 even after a complete undo.
    for (int32 i = 0; spread && i < spread->GetChildCount(); ++i)
        if (spread->GetChildUID(i) != pageSpread->GetPagesLayerUID()) {
            InterfacePtr<IHierarchy> layer(spread->QueryChild(i));
            // Only direct children are counted, so a group would count as one item.
            count += layer ? layer->GetChildCount() : 0;
        }
    return count;
}

PMRect PageBounds(const UIDRef& document)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const UIDRef page(document.GetDataBase(), pages ? pages->GetNthPageUID(0) : kInvalidUID);
    // Uses the same coordinate system and bounds type as the measurement of the cards, so that the
    // two can be subtracted.
    return Utils<IGeometryFacade>()->GetItemBounds(page, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

std::string Number(const PMReal& value)
{
    PMString text;
    text.AppendNumber(value, -1, kFalse, kFalse);
    return text.GetUTF8String();
}

}  // namespace

bool DemoSnippetPlacement(std::ostream& out)
{
    IDFile documents;
    FileUtils::GetDocumentsFolder(documents);
    const std::filesystem::path card = documents.GetPath() / "Card.tzsnip";
    if (!WriteCardSnippet(card)) {
        out << "The card snippet could not be written.\n";
        return false;
    }
    ListedView view(kCatalogue);
    InterfacePtr<ITBDSV> dsv = view.Part<ITBDSV>();
    // The view is initialised before its wrapper factory is asked for the products.
    if (dsv) dsv->Initialise(kFalse);
    InterfacePtr<ITBProductGroupWrapperFactory> factory = view.Part<ITBProductGroupWrapperFactory>();
    // This pointer owns the top of the product tree and has to outlive the loop, which walks the
    // tree through a plain pointer.
    TBRefCountedPtr<ITBProductGroupWrapper> all(factory ? factory->QueryWrapperForAll() : nullptr, kFalse);
    DocumentBuilder builder;
    const UIDRef document = builder.Name("Cards").Pages(1).Build();
    if (!all || document == UIDRef::gNull) {
        out << "The card placement cannot start: no products or no document.\n";
        return false;
    }
    out << "Card snippets placed on page 1, one per product:\n";
    const PMString name = FileUtils::SysFileToPMString(IDFile(card));
    int32 placed = 0;
    // A failure sets this flag instead of returning, so the remaining products are skipped but the
    // count, the undo and the closing of the document still take place.
    bool failed = false;
    {
        // One undo step for the whole placement, scratch spread and all.
        CmdUtils::SequenceContext sequence(PMString("Place Cards", PMString::kDontTranslateDuringCall));
        TBProductGroupWrapperIterator nodes(all.get());
        for (ITBProductGroupWrapper* product : nodes) {
            // The walk visits the nodes of the whole tree; only those of type 0 get a card.
            if (product->GetType() != 0 || failed) continue;
            // Each card has its own context, so the item list read from it later belongs to this
            // card and not to earlier ones.
            InterfacePtr<ITBSnippetImportContext> context(static_cast<ITBSnippetImportContext*>(
                CreateObject(kTBSnippetImportContextBoss, IID_ITBSNIPPETIMPORTCONTEXT)));
            // Two cards to a row, 72 points apart.
            PMReal x = 36.0 + 270.0 * (placed % 2);
            // The division drops the remainder, so two cards share a row. Cards 0 to 3 land at
            // (36, 36), (306, 36), (36, 108) and (306, 108).
            PMReal y = 36.0 + 72.0 * (placed / 2);
            if (!context) {
                out << "The snippet import context is not available.\n";
                failed = true;
                continue;
            }
            // Importing only loads the snippet; filling the fields with the product and moving the
            // items to x and y is the next call, made on the same context and only if this one
            // succeeded.
            TBError result = context->ImportSnippetOrLibraryItem(nullptr, nullptr, name, document);
            if (result.GetErrorCode() == 0)
                result = context->PopulateAndMoveIntoPosition(name, 0, x, y, product, 1.0, 1.0, 0);
            // Checks whichever call ran last, so the text printed belongs to the import or to the
            // populate step that failed.
            if (result.GetErrorCode() != 0) {
                out << "  " << product->GetName().GetUTF8String() << ": " << result.GetErrorText().GetUTF8String()
                    << "\n";
                failed = true;
                continue;
            }
            const UIDList items = context->GetUIDList();
            const PMRect bounds = Utils<IGeometryFacade>()->GetItemsBounds(items, Transform::PasteboardCoordinates(),
                                                                           Geometry::kPathBounds);
            const PMRect page = PageBounds(document);
            // Subtracting the page's corner turns pasteboard positions into page positions, which
            // can be compared with the x and y asked for.
            out << "  " << product->GetName().GetUTF8String() << " at (" << Number(bounds.Left() - page.Left()) << ", "
                << Number(bounds.Top() - page.Top()) << ") on page 1, " << items.Length()
                << " items: " << CardText(items) << "\n";
            // Counted only after success, and it also picks the next grid position, so the cards
            // fill the grid without gaps.
            ++placed;
        }
    }
    out << "Items on page 1: " << ItemsOnPage(document) << "\n";
    // The sequence has ended with the block above, so one undo is expected to remove all the
    // cards. Success also requires an item count of 0, not just an undo that reports no error.
    const bool undone = CmdUtils::Undo(document.GetDataBase()) == kSuccess && ItemsOnPage(document) == 0;
    out << "After undo, items on page 1: " << ItemsOnPage(document) << "\n\n";
    DocumentManager::Get().CloseDocument(document);
    // Requiring at least one card keeps a catalogue without products from passing as a success.
    return !failed && placed > 0 && undone;
}
