/*
 * Fills an empty story with the whole catalogue by way of rules, then checks that a data change
 * reaches the story and can be taken back. A second frame serves as the pattern for two rules that
 * differ only in their Category filter; it is deleted once both are captured. The rules are
 * gathered into a set, the set is named on the story, and only then does the populate call place
 * the category tree. The small readers at the top find their data through the record markers in
 * the story. The repriced record belongs to the project, not to the document, so its old values
 * are put back by hand at the end.
 */
#include "RuleSetStoryDemo.h"

#include "DemoRuleEdit.h"
#include "DemoText.h"

#include "CategoryTree.h"
#include "ListedView.h"
#include "PaginationModuleStandIn.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "ITBField.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "ITBRuleSetFacade.h"
#include "TBHierarchicalRangeData.h"
#include "TBID.h"
#include "TBRecordSet.h"
#include "TBRefCountedPtr.h"

#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <ostream>
#include <string>

namespace {

// The last value the level of the record range at `at` matches: a category or a SKU.
std::string LevelName(ITextModel* story, int32 at)
{
    // A missing marker passes on as null through the next pointer, so a position without a record
    // range ends as an empty string.
    InterfacePtr<ITBRecordMarkerAttrData> marker(Utils<ITBRecordMarkerFacade>()->QueryRecordMarkerDataAt(story, at));
    InterfacePtr<ITBRecordSetsPersistData> sets(marker, IID_ITBRECORDSETSPERSISTDATA);
    const TBRecordSet* level = sets ? sets->GetPaginationLevel() : nullptr;
    // The last entry is the deepest one: a level matching Living and then TB-100 gives TB-100. The
    // length is tested first because end() - 1 needs at least one entry.
    return level && level->Length() > 0 ? (level->end() - 1)->GetMatchValue().GetUTF8String() : std::string();
}

// Takes the same way through the marker as LevelName but asks it for the rule. A range without one
// gives an empty name and is printed as "TB-100 []".
std::string RuleName(ITextModel* story, int32 at)
{
    InterfacePtr<ITBRecordMarkerAttrData> marker(Utils<ITBRecordMarkerFacade>()->QueryRecordMarkerDataAt(story, at));
    InterfacePtr<ITBRulePersistData> rule(marker, IID_ITBRULEPERSISTDATA);
    return rule ? rule->GetRuleName().GetUTF8String() : std::string();
}

// "Living: TB-100 [Living Card], TB-200 [Living Card]", one line per category.
void PrintRanges(ITextModel* story, std::ostream& out)
{
    K2Vector<TBHierarchicalRangeData> trees;
    // The ranges come back as nested trees. The top level gets no line of its own; its children
    // are the category lines and their children the products on each line.
    Utils<ITBRecordMarkerFacade>()->GetRecordMarkersInRangeHierarchically(story, 0, story->TotalLength(), trees);
    for (const TBHierarchicalRangeData& top : trees)
        for (const TBHierarchicalRangeData& group : top) {
            out << "  " << LevelName(story, group.Start()) << ":";
            // Reset for every category, so each line starts with a space and only later products
            // get a comma.
            bool first = true;
            for (const TBHierarchicalRangeData& product : group) {
                out << (first ? " " : ", ") << LevelName(story, product.Start()) << " ["
                    << RuleName(story, product.Start()) << "]";
                first = false;
            }
            out << "\n";
        }
}

// The story's text without its marker characters, its lines joined by " / ".
std::string Shown(ITextModel* story)
{
    // The story's last character is left out of the shown text.
    std::string text = story->GetText(0, story->TotalLength() - 1).GetUTF8String();
    // These three bytes are U+FEFF in UTF-8, so they are erased together. The search starts again
    // from the front after each erase, and the loop ends because the text gets shorter every time.
    for (size_t at = text.find("\xEF\xBB\xBF"); at != std::string::npos; at = text.find("\xEF\xBB\xBF"))
        text.erase(at, 3);
    for (char& c : text)
        if (c == '\t') c = ' ';
    return text;
}

// The card's frame shows the first product's Name and Price and is put into text as its text.
bool MakeCardFrame(ITextModel* text, const UIDRef& frame, ITBProject* catalogue, ITBRecord* product)
{
    Utils<ITBCommands> commands;
    if (!text || !commands) return false;
    // Price goes in first, behind the tab the frame was built with, and Name then goes in at 0.
    // This order keeps position 1 valid: with Name placed first, the tab would no longer be at 0.
    // The result reads Name, tab, Price.
    for (const auto& [at, field] : {std::pair<int32, const char*>{1, "Price"}, {0, "Name"}}) {
        InterfacePtr<ICommand> place(commands->QueryTBPlaceFieldCmd(text, at, catalogue, product,
                                                                    product->GetFieldByName(Plain(field)),
                                                                    ITBPlaceFieldCmdData::kPlacedFlagNone));
        // A command that could not be created counts the same as one that failed, and the
        // remaining field is not tried.
        if (!place || CmdUtils::ProcessCommand(place) != kSuccess) return false;
    }
    // A frame without the module keeps its setting and the function still succeeds. The sequence
    // lives just as long as this block.
    if (PaginationModuleStandIn* module = PaginationModuleStandIn::Of(frame)) {
        CmdUtils::SequenceContext sequence;
        module->SetIndexedAttribute(ITBPaginationPageItemAttributes::kPaginateAs,
                                    ITBPaginationPageItemAttributes::kPaginateAsContents);
    }
    return true;
}

}  // namespace

// True asks for more than every step having run: the undo must restore the document exactly and
// the statistics must name one updated rule set.
bool ShowRuleSetStory(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // A missing manager or project ends as a null record list, so the one test below covers the
    // whole chain. Two records are needed because the first fills the card and the second is
    // repriced.
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(Plain("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    if (!records || records->Length() < 2) {
        out << "The catalogue is not open for placing it through a rule set.\n";
        return false;
    }
    DocumentBuilder builder;
    // Story 0 is the empty target. Story 1 holds a single tab, which MakeCardFrame relies on to
    // keep Name and Price apart.
    builder.Name(Plain("Category Story"))
        .Pages(1)
        .TextFrame(0, PMRect(36, 36, 576, 600), "")
        .TextFrame(0, PMRect(36, 620, 300, 660), "\t");
    const UIDRef document = builder.Build();
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITextModel> cardText(builder.GetStory(1), IID_ITEXTMODEL);
    // The card is filled last in this condition, after the pointers have been tested, so nothing
    // is placed when one of them is missing.
    if (!story || !facade || !sets || !rules ||
        !MakeCardFrame(cardText, builder.GetFrame(1), catalogue, records->GetAt(0))) {
        out << "The category story's document could not be built.\n";
        return false;
    }
    K2Vector<WideString> members;
    for (const auto& card :
         {std::pair<const char*, const char*>{"Living Card", "Living"}, {"Kitchen Card", "Kitchen"}}) {
        const char* category = card.second;
        // Both passes capture the same frame. The edit runs only after a successful capture, since
        // it looks the rule up by name; its filter then ties the rule to one category, for example
        // "Kitchen Card" to Category equal to Kitchen.
        if (rules->ProcessNewRuleFromPageItemCmdSequence(WideString(card.first), UIDList(builder.GetFrame(1)),
                                                         nullptr) != kSuccess ||
            !EditRule(rules, card.first, [category](ITBRuleData* data) {
                data->SetUsage(ITBRuleData::eOncePerRecord);
                data->AddFilter(WideString("Category"), ITBDSVFilter::kEquals, WideString(category));
            })) {
            out << "The rule \"" << card.first << "\" could not be made.\n";
            return false;
        }
        members.push_back(WideString(card.first));
    }
    // The frame can go only after the loop, as both captures read it.
    InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(builder.GetFrame(1))));
    CmdUtils::ProcessCommand(remove);
    PMString error;
    // The set must exist before it can be named on the story, and the story must have it before
    // Populate is called.
    if (sets->AddRuleSet(WideString("By Category"), members, error) != kSuccess ||
        facade->ProcessSetAppliedRuleSetCmd(WideString("By Category")) != kSuccess) {
        out << "The rule set could not be applied to the story: " << error.GetUTF8String() << "\n";
        return false;
    }

    ListedView view(Plain("Catalogue"));
    // The tree and the data source view below come from the same listed view, so the wrappers and
    // the view handed to Populate belong together.
    TBRefCountedPtr<ITBProductGroupWrapper> top = QueryCategoryTree(view);
    InterfacePtr<ITBDSV> dsv = view.Part<ITBDSV>();
    if (!top) {
        out << "The catalogue's view gave no wrapper tree.\n";
        return false;
    }
    ErrorCode placed = kFailure;
    {
        // The inner braces end the sequence before the result is tested and the story is read.
        CmdUtils::SequenceContext sequence;
        // The range from 0 to 0 is empty: the content goes in at the start of the story and
        // replaces nothing.
        placed = facade->Populate(dsv, top.get(), RangeData(0, 0), error);
    }
    // An error text counts as a failure even when the call returns success.
    if (placed != kSuccess || !error.IsEmpty()) {
        out << "The catalogue could not be placed through \"By Category\": " << error.GetUTF8String() << "\n";
        return false;
    }
    out << "The catalogue placed into a story through the rule set \"By Category\", its record ranges:\n";
    PrintRanges(story, out);
    out << "  Text: " << Shown(story) << "\n";

    // TB-200 repriced in the data; the update brings its range, and only it, up to date.
    ITBRecord* cushion = records->GetAt(1);
    ITBField* price = cushion ? cushion->GetFieldByName(Plain("Price")) : nullptr;
    if (!price) {
        out << "TB-200 has no price to change.\n";
        return false;
    }
    // The price is written straight to the record and not through a command, so the undo below is
    // not what restores it. The old price and stamp are kept for that.
    const PMString oldPrice = price->GetContent();
    const uint32 oldStamp = cushion->GetTimeStamp();
    price->SetContent_Raw(Plain("19.90"));
    // The formatted content is made anew from the raw value just written, so that the two agree.
    cushion->CreateRegularFieldsFormattedContent();
    // The later stamp marks the record as changed since it was placed: a stamp of 1000 would
    // become 1060.
    cushion->SetTimeStamp(oldStamp + 60);
    // Taken after the data change and just before the update, so the comparison below covers the
    // update and its undo alone.
    const std::string before = DocumentDumper::Dump(document);
    // The document update re-applies every rule set of the document and shows its statistics.
    InterfacePtr<ITBProjectUtils> projectUtils(catalogue, IID_ITBPROJECTUTILS);
    if (!projectUtils) {
        out << "The catalogue cannot update documents.\n";
        return false;
    }
    // Alerts pile up in one record for the session. Comparing counts tells whether the update
    // raised a new one or whether the last entry is from an earlier step.
    const size_t alertsBefore = HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size();
    projectUtils->UpdateDocumentAll(document, kDontApplyPaginationRules, kApplyFormattingRules, kTrue, kFalse, kFalse);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    std::string message = alerts.size() > alertsBefore ? alerts.back().fText.GetUTF8String() : "(no message)";
    // Each pair of carriage returns becomes a line break with an indent. The search goes on from
    // the same place, which cannot loop because the new text holds no carriage return; of three in
    // a row, the third stays.
    for (size_t at = 0; (at = message.find("\r\r", at)) != std::string::npos;) message.replace(at, 2, "\n  ");
    // The text has to be printed here, since the undo that follows takes the new price out of the
    // story again.
    out << "TB-200 repriced to 19.90, the document update brings every rule set up to date:\n  " << message
        << "\n  Text: " << Shown(story) << "\n";
    // One undo must take back the whole update. The dump is compared only if that undo succeeded.
    const bool undone = CmdUtils::Undo(db) == kSuccess && DocumentDumper::Dump(document) == before;
    out << "Undone: the story is as before the update: " << (undone ? "yes" : "NO") << "\n\n";
    // The example's data as it was, for what the demo shows later.
    price->SetContent_Raw(oldPrice);
    // Follows the order used for the change: raw value first, then the formatted content made from
    // it, then the stamp.
    cushion->CreateRegularFieldsFormattedContent();
    cushion->SetTimeStamp(oldStamp);
    DocumentManager::Get().CloseDocument(document);
    return undone && message.find("1 rule set was updated.") != std::string::npos;
}
