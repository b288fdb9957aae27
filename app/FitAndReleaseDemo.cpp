/*
 * Builds a small product card in a document of its own, exports it as a snippet and keeps the
 * snippet's bytes in memory. Those bytes are placed once for each record with at least four
 * formatted values, and the second placed frame takes the fourth value as its text. A second pass
 * then fits that frame and releases the frame anchored in the first one. The undo step count and
 * the dump taken between the two passes mark the state to return to, so all placing has to be
 * finished before any fitting starts.
 */
#include "FitAndReleaseDemo.h"

#include "testing/FrameStory.h"

#include "ITBFitAndRelease.h"
#include "ITBSnippetImportContext.h"
#include "ITBUtils.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/PMRect.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "snippets/INXOptions.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Frames on the layer and frames anchored in text are both measured in spread coordinates, so
// bounds taken before and after a change of parent can be compared directly.
PMRect SpreadBounds(const UIDRef& item)
{
    return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::SpreadCoordinates(), Geometry::kPathBounds);
}

std::string Number(double value)
{
    // %g keeps up to six significant digits and drops trailing zeros: 36.0 prints as 36 and 120.50
    // as 120.5, well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Takes over the reference to `made`. A null command counts as a failure, so a factory's result
// can be passed straight in.
ErrorCode Process(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // The outcome is already held in `result`; an error left standing globally would make the
    // commands after this one fail too.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// The card: a Name frame with a price badge anchored after the name, and a Description frame
// below it, one line high. Answers the snippet's bytes; empty when a step fails.
std::string MakeCardSnippet(const IDFile& file)
{
    std::u16string name = u"Name ";
    name += kTextChar_ObjectReplacement;
    DocumentBuilder builder;
    builder.Pages(1)
        .TextFrame(0, PMRect(36, 36, 216, 60), WideString(name))
        .TextFrame(0, PMRect(36, 64, 216, 80), "Description")
        .TextFrame(0, PMRect(300, 36, 350, 52), "Price");
    const UIDRef document = builder.Build();
    if (document == UIDRef::gNull) return std::string();
    ICommand* anchor = CmdUtils::CreateCommand(kChangeILGCmdBoss);
    InterfacePtr<IRangeData> range(anchor, IID_IRANGEDATA);
    InterfacePtr<IUIDData> target(anchor, IID_IUIDDATA);
    if (range && target) {
        // The text is "Name " and the placeholder, six characters, so the placeholder's index is 6
        // - 1 = 5; the range starts and ends there.
        const int32 at = static_cast<int32>(name.size()) - 1;
        range->Set(at, at, 0);
        target->Set(builder.GetFrame(2));
        anchor->SetItemList(UIDList(builder.GetStory(0)));
    }
    const bool anchored = Process(anchor) == kSuccess;
    // The price frame is not listed, because it now belongs to the Name frame's story and travels
    // with it. The order matters: the placed items are later read back as Name first and
    // Description second.
    UIDList card(builder.GetFrame(0));
    card.Append(builder.GetFrame(1).GetUID());
    if (anchored) Utils<ITBUtils>()->ExportPageItemsToFile(file, card, INXOptions());
    DocumentManager::Get().CloseDocument(document);
    std::ifstream in(file.GetPath(), std::ios::binary);
    // `anchored` is asked as well as the file, so that a file already at this path cannot pass for
    // the card when anchoring failed.
    return anchored ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
}

// The story keeps its owned items on a strand of their own. The first of them is the anchor, and
// the frame wanted is that anchor's first child; the answer is null when any link of this chain is
// missing.
UIDRef AnchoredIn(const UIDRef& frame)
{
    InterfacePtr<ITextModel> story(QueryStoryOfFrame(frame));
    InterfacePtr<IItemStrand> owned(
        story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
    if (!owned) return UIDRef::gNull;
    OwnedItemDataList items;
    owned->CollectOwnedItems(0, story->TotalLength(), &items);
    InterfacePtr<IHierarchy> anchor(items.empty() ? UIDRef::gNull : UIDRef(frame.GetDataBase(), items[0].fUID),
                                    IID_IHIERARCHY);
    return anchor && anchor->GetChildCount() > 0 ? UIDRef(frame.GetDataBase(), anchor->GetChildUID(0)) : UIDRef::gNull;
}

}  // namespace

bool ShowFitAndRelease(const CatalogueLines& records, std::ostream& out)
{
    out << "Product cards placed from a snippet, fitted and released:\n";
    IDFile documents;
    FileUtils::GetDocumentsFolder(documents);
    const std::string snippet = MakeCardSnippet(IDFile(documents.GetPath() / "Card.tzsnip"));
    DocumentBuilder builder;
    const UIDRef document = builder.Name("Cards").Pages(1).Build();
    if (snippet.empty() || document == UIDRef::gNull) {
        out << "  The card snippet or its document could not be made.\n";
        return false;
    }
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ITBSnippetImportContext> context(
        static_cast<ITBSnippetImportContext*>(CreateObject(kTBSnippetImportContextBoss, IID_ITBSNIPPETIMPORTCONTEXT)));
    Utils<ITBFitAndRelease> fitting;
    if (!context || !fitting) {
        out << "  The snippet import context or the fitting service is missing.\n";
        return false;
    }
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const UIDRef page(db, pages ? pages->GetNthPageUID(0) : kInvalidUID);
    const UIDRef layer = PageItemUtils::GetPageItemParent(page);

    struct Card {
        UIDRef fName, fDescription;
    };
    std::vector<Card> cards;
    for (size_t n = 0; n < records.size(); ++n) {
        const CatalogueLine& record = records[n];
        // The description is the fourth value, index 3, so a shorter record has none to show and
        // gets no card.
        if (record.fFormatted.size() < 4) continue;
        // The first spread's space is the pasteboard's.
        const double top = 36 + 120 * static_cast<double>(n);
        // Cards stand 120 points apart by record number: record 0 at 36, record 1 at 156, record 2
        // at 276. The rectangle has no extent because one point is all that is converted.
        PMPoint at = PageItemUtils::PageToSpread(page, PMRect(36, top, 36, top)).LeftTop();
        // The stream reads the bytes where `snippet` holds them, so that string has to outlive it.
        // Each card needs a new stream, as one already read stands at its end.
        InterfacePtr<MemoryStream> stream(StreamUtil::CreatePointerStreamRead(snippet.data(), snippet.size()));
        UIDList placed;
        const TBError placedError =
            context->ImportSnippetIntoPosition(stream.get(), layer, &at, nullptr, placed, PMRect::kTopLeft);
        // Two items are expected, Name and Description; the badge arrives inside the Name frame's
        // text and is not counted.
        if (placedError.GetErrorCode() != kSuccess || placed.Length() != 2) {
            out << "  The card of " << record.fKey
                << " could not be placed: " << placedError.GetErrorText().GetUTF8String() << "\n";
            return false;
        }
        cards.push_back(Card{placed.GetRef(0), placed.GetRef(1)});
        const PMRect bounds = SpreadBounds(placed.GetRef(0));
        out << "  " << record.fKey << ": card at (" << Number(ToDouble(bounds.Left())) << ", "
            << Number(ToDouble(bounds.Top())) << ")\n";
        // The description the card shows, as the host's text commands put it in.
        InterfacePtr<ITextModel> story(QueryStoryOfFrame(placed.GetRef(1)));
        InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
        // The replaced range stops one short of the end to leave the story's closing paragraph
        // return alone: "Description" is 11 characters in a story of 12.
        if (!edit ||
            Process(edit->ReplaceCmd(0, story->TotalLength() - 1,
                                     boost::make_shared<WideString>(record.fFormatted[3].c_str()))) != kSuccess) {
            out << "  The description of " << record.fKey << " could not be set.\n";
            return false;
        }
    }
    const int32 placedSteps = CmdUtils::GetUndoStepCount(db);
    const std::string placedDump = DocumentDumper::Dump(document);

    for (size_t n = 0; n < cards.size(); ++n) {
        const Card& card = cards[n];
        PMString message;
        int16 fits = 0;
        const ErrorCode fitted =
            fitting->FitFrameToText(card.fDescription, 0, Transform::TransformOrigin(), 0.0, 0.0, 0.0, message, &fits);
        // The badge has to be found and measured before the release, since afterwards the story no
        // longer owns it and AnchoredIn could not reach it.
        const UIDRef badge = AnchoredIn(card.fName);
        const PMRect badgeBounds = SpreadBounds(badge);
        UIDList released;
        const ErrorCode freed = fitting->ReleaseAnchoredFrames(card.fName, released);
        if (fitted != kSuccess || freed != kSuccess || released.Length() != 1) {
            out << "  The card of " << records[n].fKey
                << " could not be fitted or released: " << message.GetUTF8String() << "\n";
            return false;
        }
        // Being on the layer is tested as having the same parent as the Name frame.
        InterfacePtr<IHierarchy> freedBadge(released.GetRef(0), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> name(card.fName, IID_IHIERARCHY);
        out << "  " << records[n].fKey << ": Description fitted to "
            << Number(ToDouble(SpreadBounds(card.fDescription).Height()))
            << " pt (all its text shown: " << (fits ? "yes" : "no") << "), price badge released onto the layer: "
            << (freedBadge && freedBadge->GetParentUID() == name->GetParentUID() ? "yes" : "no")
            << ", where it lay: " << (SpreadBounds(released.GetRef(0)) == badgeBounds ? "yes" : "no") << "\n";
    }
    // The loop goes by the step count, so it does not matter how many steps a fit or a release
    // records. The break ends it when an undo fails, as the count might then never come down.
    while (CmdUtils::GetUndoStepCount(db) > placedSteps)
        if (CmdUtils::Undo(db) != kSuccess) break;
    out << "  Fitting and release undone, the cards as placed: "
        << (DocumentDumper::Dump(document) == placedDump ? "yes" : "NO") << "\n\n";
    DocumentManager::Get().CloseDocument(document);
    return true;
}
