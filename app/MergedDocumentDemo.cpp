/*
 * Builds a one-page card template with name, price and picture frames, saves it, and has the
 * merged-document facade lay out the catalogue's products on it. The merged document is then found
 * by its place in the document manager's list, and its cards are read back from the frames'
 * markers, to show where each product landed. Two reports on the merged document follow, and both
 * documents are closed at the end. The template must be complete before it is saved, and saved
 * before the merge.
 */
#include "MergedDocumentDemo.h"

#include "DemoSpecifiers.h"
#include "ExamplePictures.h"
#include "RunDocuments.h"
#include "testing/FrameStory.h"
#include "DemoText.h"
#include "SpaceUsageDemo.h"

#include "ITBClassFactory.h"
#include "ITBMergedDocumentData.h"
#include "ITBMergedDocumentFacade.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"

#include "base/FileUtils.h"
#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "layout/FrameUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ILayoutUtils.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The field a card's frame shows and its text between the markers, or empty.
bool CardField(const UIDRef& frame, std::string& field, std::string& text)
{
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
    // The shortest field story is three characters: a marker at each end and the story's closing
    // character. At exactly three the field is there but its text is empty.
    if (!story || story->TotalLength() < 3) return false;
    InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(story, 0));
    if (!marker) return false;
    field = marker->GetFieldName().GetUTF8String();
    // Starts after the opening marker and leaves out three characters in all. For "Oak Desk Lamp",
    // 13 characters in a story of 16, this reads 13 characters from position 1.
    text = PMString(story->GetText(1, story->TotalLength() - 3)).GetUTF8String();
    return true;
}

// Each card's Name frame, page by page: "page 1 at 36,36 pt: Oak Desk Lamp".
std::vector<std::string> CardNames(const UIDRef& document)
{
    std::vector<std::string> cards;
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    Utils<IGeometryFacade> geometry;
    Utils<ILayoutUtils> layout;
    IDataBase* db = document.GetDataBase();
    if (!pages || !geometry || !layout) return cards;
    // Goes through every object in the document's database, so the lines come in the order of
    // GetUIDs and are not sorted by page or position.
    for (const UID item : db->GetUIDs()) {
        InterfacePtr<IHierarchy> hierarchy(db, item, IID_IHIERARCHY);
        std::string field, text;
        // The class is tested before the story is looked for, so other page items are passed over
        // early. Price frames are read too but dropped by the field name, which leaves one line
        // for each card.
        if (!hierarchy || db->GetClass(item) != kSplineItemBoss || !CardField(UIDRef(db, item), field, text) ||
            field != "Name")
            continue;
        const UID page = layout->GetOwnerPageUID(hierarchy);
        const PMRect pageBounds =
            geometry->GetItemBounds(UIDRef(db, page), Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        // The page and the frame are both measured in pasteboard coordinates, so their difference
        // is the place on the page whatever spread the page is in. A page starting at 612 and a
        // frame at 648 give 36.
        const PMRect bounds =
            geometry->GetItemBounds(UIDRef(db, item), Transform::PasteboardCoordinates(), Geometry::kPathBounds);
        char line[160];
        // Page indexes start at 0, hence the added 1. A long product name is cut to fit the 160
        // characters of the buffer, closing null included.
        std::snprintf(line, sizeof line, "page %d at %g,%g pt: %s", pages->GetPageIndex(page) + 1,
                      ToDouble(bounds.Left() - pageBounds.Left()), ToDouble(bounds.Top() - pageBounds.Top()),
                      text.c_str());
        cards.push_back(line);
    }
    return cards;
}

// The card's picture frame: an empty graphic frame under the price, tagged with the Picture
// field as a template tags it.
bool AddPictureFrame(const DocumentBuilder& builder)
{
    InterfacePtr<IHierarchy> text(builder.GetFrame(0), IID_IHIERARCHY);
    if (!text) return false;
    // The new frame takes the parent of the first text frame, so that it lies on the same page as
    // the rest of the card. It is 260 pt square and starts 6 pt below the price frame.
    const UIDRef frame =
        FrameUtils::CreateSpline(UIDRef(builder.GetFrame(0).GetDataBase(), text->GetParentUID()), PMRect(36, 116, 296, 376));
    InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
    if (!tag) return false;
    CmdUtils::SequenceContext sequence;
    tag->SetFieldName(PMString("Picture", PMString::kDontTranslateDuringCall));
    tag->SetType(ITBPageItemData::kFieldSpecifierFrame);
    return true;
}

}  // namespace

bool ShowMergedDocument(const std::filesystem::path& example, std::ostream& out)
{
    out << "Create Merged Documents, the catalogue on a grid of cards:\n";
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> project(manager ? manager->QueryProjectByName(Plain("Catalogue"), 0) : nullptr);
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    Utils<ITBMergedDocumentFacade> facade;
    Utils<ITBClassFactory> factory;
    if (!records || !facade || !factory) {
        out << "  The catalogue or the merged-document facade is missing.\n";
        return false;
    }

    // A card 260 x 340 pt: two across and two down the margin box of a letter page; its
    // picture frame names the Picture field, whose pictures are the example's images.
    DocumentBuilder builder;
    // The frames are addressed later by the order they are added in: 0 is the name and 1 the
    // price.
    builder.Pages(1)
        .TextFrame(0, PMRect(36, 36, 296, 76), "<<Name>>")
        .TextFrame(0, PMRect(36, 80, 296, 110), "<<Price>>");
    UIDRef card = builder.Build();
    IDFile documents;
    FileUtils::GetDocumentsFolder(documents);
    InterfacePtr<ITextModel> name(QueryStoryOfFrame(builder.GetFrame(0)));
    InterfacePtr<ITextModel> price(QueryStoryOfFrame(builder.GetFrame(1)));
    // Saving stands last in the chain, so the file is written only when both texts have their
    // specifiers, the picture frame is tagged and the example's pictures are in use.
    if (card == UIDRef::gNull || !MakeSpecifiers(name) || !MakeSpecifiers(price) || !AddPictureFrame(builder) ||
        !UseExamplePictures(example) ||
        DocumentManager::Get().SaveDocumentAs(card, IDFile(documents.GetPath() / "Card.tzdoc")) != kSuccess) {
        out << "  The card template could not be made.\n";
        return false;
    }

    ITBProductGroupWrapper* products = factory->NewGroupWrapper(kFalse);
    products->AddRef();
    // Products are appended in the order of the record list, which is the order the facade is
    // given them in.
    for (int32 i = 0; i < records->Length(); ++i)
        products->Append(factory->NewProductWrapper(project, records->GetAt(i), kFalse));
    ITBMergedDocumentData::MergedDocument settings;
    settings.fRecordsPagination = 1;
    settings.fDirection = 1;
    // With these gaps two cards take 260 + 12 + 260 = 532 pt across and 340 + 12 + 340 = 692 pt
    // down, within a letter page of 612 by 792. A third would need 804 across or 1044 down, so a
    // page holds four.
    settings.fHorizontalGap = 12;
    settings.fVerticalGap = 12;
    // Counted after the template is open, so that the merge alone accounts for the difference.
    const int32 before = DocumentManager::Get().GetDocumentCount();
    const RunDocuments made;
    const UIDRef source = ::GetUIDRef(project.get());
    // The call's own success is not enough: exactly one document more must be open, because the
    // next step finds the result by its index.
    if (!facade->Paginate(card, source, products, &settings) ||
        DocumentManager::Get().GetDocumentCount() != before + 1) {
        out << "  The records could not be merged.\n";
        DocumentManager::Get().CloseDocument(card);
        return false;
    }
    // Indexes start at 0, so the old count is the index of the document added last: with two open
    // before, the new one is number 2.
    UIDRef merged = DocumentManager::Get().GetNthDocument(before);
    InterfacePtr<IDocument> document(merged, IID_IDOCUMENT);
    out << "  Template: Card.tzdoc, " << records->Length() << " products on 2 x 2 cards\n";
    out << "  Document: " << document->GetName().GetUTF8String() << ", " << facade->GetNumberOfPages(merged)
        << " page(s)\n";
    for (const std::string& line : CardNames(merged)) out << "  Card " << line << "\n";
    out << "\n";
    // The steps run from left to right and stop at the first that fails. The outcome is kept in a
    // variable so that both documents are closed in either case.
    const bool reported = ShowSpaceUsageReport(merged, out) && ShowOfferReport(merged, out) && made.Keep({}, out);
    DocumentManager::Get().CloseDocument(merged);
    DocumentManager::Get().CloseDocument(card);
    return reported;
}
