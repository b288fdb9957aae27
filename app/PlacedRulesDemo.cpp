/*
 * Makes a formatting rule out of a frame with one placed Name field, places that rule down a page
 * for the products of a populated catalogue view, and inserts it once into running text. The order
 * matters: the field is placed before the rule is made from the frame, and the frame is deleted
 * only after that. From then on the rule is reached by its name through the document's rules
 * manager. RuleFrameText and Where read back what landed on the page, so the printed lines show
 * the document's state, not the requests made.
 */
#include "PlacedRulesDemo.h"

#include "DemoText.h"

#include "ListedView.h"
#include "PaginationModuleStandIn.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"

#include "base/PMRect.h"
#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <cstdio>
#include <ostream>
#include <string>

// Goes from the frame to its text content, from there to the column object, and from that to the
// story. A missing link passes kInvalidUID on to the next step, so the one test of the story
// covers all three.
std::string RuleFrameText(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> columns(frame.GetDataBase(), data ? data->GetTextContentUID() : kInvalidUID,
                                                IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(frame.GetDataBase(), columns ? columns->GetTextModelUID() : kInvalidUID,
                                   IID_ITEXTMODEL);
    if (!story) return "(no text)";
    // The last character is the return that closes the story, so it is left out. In UTF-8 the
    // marker character U+FEFF takes three bytes, which is why three are erased per hit.
    std::string text = story->GetText(0, story->TotalLength() - 1).GetUTF8String();
    // The field markers are zero-width: what a reader sees is the text between them.
    for (size_t at = text.find("\xEF\xBB\xBF"); at != std::string::npos; at = text.find("\xEF\xBB\xBF"))
        text.erase(at, 3);
    return text;
}

namespace {

// Gives the item's top-left corner in pasteboard coordinates, rounded to whole points: 36.4 prints
// as 36. Without the geometry facade a default rectangle is used.
std::string Where(const UIDRef& item)
{
    Utils<IGeometryFacade> geometry;
    const PMRect bounds =
        geometry ? geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds) : PMRect();
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", bounds.Left().GetValue(), bounds.Top().GetValue());
    return text;
}

}  // namespace

// A failed setup step returns at once, while a product whose rule cannot be placed only clears
// placedAll, so the remaining products are still tried.
bool ShowPlacedRules(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(Plain("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    Utils<ITBCommands> commands;
    // At least one record is needed here because record 0 supplies the field from which the rule
    // is made.
    if (!records || records->Length() == 0 || !commands) {
        out << "The catalogue is not open for placing rules.\n";
        return false;
    }
    // Frame 0 starts empty and becomes the rule's source. Frame 1 starts with a space, so that a
    // name inserted at position 0 reads as a sentence.
    DocumentBuilder builder;
    builder.Name(Plain("Rule Cards"))
        .Pages(1)
        .TextFrame(0, PMRect(36, 36, 236, 76), "")
        .TextFrame(0, PMRect(300, 36, 560, 120), " is on offer.");
    const UIDRef document = builder.Build();
    InterfacePtr<ITextModel> source(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    if (!source || !rules) {
        out << "The rule document could not be built.\n";
        return false;
    }
    // This record is only the sample that fills the source frame; PlaceRule is later given the
    // product to show.
    ITBRecord* first = records->GetAt(0);
    InterfacePtr<ICommand> place(commands->QueryTBPlaceFieldCmd(source, 0, catalogue, first,
                                                                first->GetFieldByName(Plain("Name")),
                                                                ITBPlaceFieldCmdData::kPlacedFlagNone));
    const UIDRef frame = builder.GetFrame(0);
    // Put into text, the rule gives its text rather than its frame.
    if (PaginationModuleStandIn* module = PaginationModuleStandIn::Of(frame)) {
        // The sequence ends with this block, so the attribute is set before the place command and
        // the making of the rule run.
        CmdUtils::SequenceContext sequence;
        module->SetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                    ITBPaginationPageItemAttributes::kPaginateAsContents);
    }
    // The tests run from left to right: the rule is made from the frame only once the field is in
    // it, and not at all if placing the field failed.
    if (!place || CmdUtils::ProcessCommand(place) != kSuccess ||
        rules->ProcessNewRuleFromPageItemCmdSequence(WideString("Name Card"), UIDList(frame), nullptr) != kSuccess) {
        out << "The rule \"Name Card\" could not be made.\n";
        return false;
    }
    // The source frame stands at (36, 36), where the first placed rule also goes, so it would lie
    // under that card if it stayed.
    InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(frame)));
    CmdUtils::ProcessCommand(remove);

    ListedView view(Plain("Catalogue"));
    UIDRef viewRef = view.Ref();
    // The view has to be populated before its wrapper of all products is asked for below.
    InterfacePtr<ICommand> populate(viewRef.GetDataBase() ? commands->QueryTBDSVPopulateCmd(viewRef) : nullptr);
    if (populate) commands->ProcessCommand(populate, kFalse, nullptr);
    InterfacePtr<ITBProductGroupWrapperFactory> factory(view.Part<ITBProductGroupWrapperFactory>());
    // This is a plain pointer whose reference is given back by hand: once on the early return
    // below and once after the loop.
    ITBProductGroupWrapper* all = factory ? factory->QueryWrapperForAll() : nullptr;
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    InterfacePtr<IHierarchy> page(document.GetDataBase(), pages ? pages->GetNthPageUID(0) : kInvalidUID,
                                  IID_IHIERARCHY);
    if (!all || !page) {
        out << "The catalogue gives no products to place the rule for.\n";
        if (all) all->Release();
        return false;
    }
    out << "Formatting rule \"Name Card\" placed for each product:\n";
    bool placedAll = true;
    for (int32 i = 0; i < all->Length(); ++i) {
        ITBProductGroupWrapper* product = all->GetByIndex(static_cast<uint32>(i));
        // Field 0 leads to the product's record. An entry without a record is passed over and does
        // not count as a failure.
        ITBRecord* record = product ? product->GetRecordForFieldByIndex(0) : nullptr;
        if (!record) continue;
        // Below one another from the page's top-left corner, 40 points apart.
        PMReal x(36.0);
        // The row follows the index, so the third product gets 36 + 80 = 116, and an entry that
        // was passed over leaves its row empty.
        PMReal y(36.0 + 40.0 * i);
        UIDRef placed;
        PMString error;
        const ErrorCode result = rules->PlaceRule(Plain("Name Card"), document, product, 1, x, y, PMRect::kTopLeft,
                                                  placed, error);
        // Success needs both the result code and a frame to show for it, because the frame is read
        // back below.
        if (result != kSuccess || placed == UIDRef::gNull) {
            out << "  " << record->GetUniqueIdentifier().GetUTF8String() << ": could not place the rule: "
                << error.GetUTF8String() << "\n";
            placedAll = false;
            continue;
        }
        out << "  " << record->GetUniqueIdentifier().GetUTF8String() << ": \"" << RuleFrameText(placed) << "\" at "
            << Where(placed) << "\n";
    }
    all->Release();

    // The same rule in running text, for the second product.
    InterfacePtr<ITextModel> story(builder.GetStory(1), IID_ITEXTMODEL);
    InterfacePtr<ITBFieldDefinitionList> definitions(catalogue, IID_ITBFIELDDEFINITIONLIST);
    // Stays null when the catalogue has no definition called Name; with several of that name the
    // last one is kept.
    ITBFieldDefinition* name = nullptr;
    for (int32 i = 0; definitions && i < definitions->Length(); ++i)
        if (definitions->GetByIndex(static_cast<uint32>(i))->GetName() == Plain("Name"))
            name = definitions->GetByIndex(static_cast<uint32>(i));
    // The length test comes before GetAt(1) in the condition below, so the second record is asked
    // for only when there is one.
    int32 inserted = 0;
    PMString error;
    if (!story || records->Length() < 2 ||
        rules->InsertRule(name, catalogue, records->GetAt(1), Plain("Name Card"), story, 0, inserted, 1, 0, error, 0) !=
            kSuccess) {
        out << "The rule could not be put into text: " << error.GetUTF8String() << "\n";
        return false;
    }
    std::string text = story->GetText(0, story->TotalLength() - 1).GetUTF8String();
    for (size_t at = text.find("\xEF\xBB\xBF"); at != std::string::npos; at = text.find("\xEF\xBB\xBF"))
        text.erase(at, 3);
    out << "In text: \"" << text << "\" (" << inserted << " characters inserted)\n";
    // The dump is searched for the name SnippetImport; a single hit makes the whole function
    // return false, even when the placing went well.
    const bool noScratch = DocumentDumper::Dump(document).find("SnippetImport") == std::string::npos;
    out << "Scratch spreads left in the document: " << (noScratch ? "none" : "SOME") << "\n\n";
    return placedAll && noScratch;
}
