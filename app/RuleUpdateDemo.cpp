/*
 * Places the best fitting rule for every product of the catalogue, then shows that editing one
 * rule makes its placed copy out of date and that the document update repairs this. Two rules are
 * captured from one group of Name and Price frames and told apart by a Category filter; the set
 * holding them is then asked for a rule product by product. The group is deleted after the
 * captures, so the products' cards are what the update later works on. The document is handed on
 * to the rules suite while still open and is closed last.
 */
#include "RuleUpdateDemo.h"

#include "RulesSuiteDemo.h"

#include "DemoRuleEdit.h"
#include "DemoText.h"

#include "ListedView.h"

#include "ITBCommands.h"
#include "ITBDSVFilter.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRuleData.h"
#include "TBID.h"
#include "TBRefCountedPtr.h"

#include "base/PMRect.h"
#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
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

}  // namespace

// The result combines four outcomes: every placing call succeeded, one placed rule was reported as
// updated, the undo restored the document, and the suite passed. The last three are all tried even
// if placing failed.
bool ShowRuleUpdate(std::ostream& out)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(Plain("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    Utils<ITBCommands> commands;
    // One record is enough here, since the first product supplies the fields of the pattern group.
    // A missing manager or project also ends up as a null list.
    if (!records || records->Length() == 0 || !commands) {
        out << "The catalogue is not open for updating rules.\n";
        return false;
    }
    DocumentBuilder builder;
    // Two empty frames give two stories, one for each field.
    builder.Name(Plain("Category Cards"))
        .Pages(1)
        .TextFrame(0, PMRect(36, 36, 236, 60), "")
        .TextFrame(0, PMRect(36, 62, 236, 86), "");
    const UIDRef document = builder.Build();
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(document, IID_ITBFORMATTINGRULESETMGR);
    if (!rules || !sets) {
        out << "The category cards' document could not be built.\n";
        return false;
    }
    // A frame group of the first product's name and price.
    ITBRecord* first = records->GetAt(0);
    // Moves in step with the field names, so Name goes to story 0 and Price to story 1.
    int32 story = 0;
    for (const char* field : {"Name", "Price"}) {
        InterfacePtr<ITextModel> text(builder.GetStory(story++), IID_ITEXTMODEL);
        // Each field goes to position 0 of an empty story, so the order of the two does not
        // matter.
        InterfacePtr<ICommand> place(commands->QueryTBPlaceFieldCmd(text, 0, catalogue, first,
                                                                    first->GetFieldByName(Plain(field)),
                                                                    ITBPlaceFieldCmdData::kPlacedFlagNone));
        if (!place || CmdUtils::ProcessCommand(place) != kSuccess) {
            out << "The field \"" << field << "\" could not be placed.\n";
            return false;
        }
    }
    UIDList frames(builder.GetFrame(0));
    frames.Append(builder.GetFrame(1).GetUID());
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(frames));
    // After it has run, the command's item list must hold exactly one entry, the new group. With
    // any other number there would be no single item to capture.
    if (!group || CmdUtils::ProcessCommand(group) != kSuccess || group->GetItemList()->Length() != 1) {
        out << "The frames could not be grouped.\n";
        return false;
    }
    // A copy of the command's list, used for both captures and for the deletion.
    const UIDList grouped(*group->GetItemList());
    const char* const cards[][2] = {{"Living Card", "Living"}, {"Kitchen Card", "Kitchen"}};
    K2Vector<WideString> members;
    for (const auto& card : cards) {
        members.push_back(WideString(card[0]));
        // Captures the group under the card's name, then edits the new rule. The edit depends on
        // the rule existing, so it is skipped when the capture fails.
        if (rules->ProcessNewRuleFromPageItemCmdSequence(members.back(), grouped, nullptr) != kSuccess ||
            !EditRule(rules, card[0], [&](ITBRuleData* data) {
                // Both rules share this usage and the same content, so the category filter is the
                // only thing that can decide between them.
                data->SetUsage(ITBRuleData::eOncePerRecord);
                data->AddFilter(WideString("Category"), ITBDSVFilter::kEquals, WideString(card[1]));
            })) {
            out << "The rule \"" << card[0] << "\" could not be made.\n";
            return false;
        }
    }
    // Must come after the loop, because each pass captures the same group. With it gone, the
    // products' cards are the only ones left on the page.
    InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(grouped));
    CmdUtils::ProcessCommand(remove);
    PMString error;
    const WideString set("By Category");
    if (sets->AddRuleSet(set, members, error) != kSuccess) {
        out << "The rule set could not be made: " << error.GetUTF8String() << "\n";
        return false;
    }

    // The view stays alive to the end of the function; the factory and the wrappers below are
    // obtained from it.
    ListedView view(Plain("Catalogue"));
    UIDRef viewRef = view.Ref();
    // A view without a database gets no populate command. The populate has to run before the
    // factory is asked, so that the view has its products when the wrappers are made.
    InterfacePtr<ICommand> populate(viewRef.GetDataBase() ? commands->QueryTBDSVPopulateCmd(viewRef) : nullptr);
    if (populate) commands->ProcessCommand(populate, kFalse, nullptr);
    InterfacePtr<ITBProductGroupWrapperFactory> factory(view.Part<ITBProductGroupWrapperFactory>());
    TBRefCountedPtr<ITBProductGroupWrapper> all(factory ? factory->QueryWrapperForAll() : nullptr, kFalse);
    // Covers a missing factory as well as a factory that gives nothing.
    if (!all.get()) {
        out << "The catalogue gives no products to place rules for.\n";
        return false;
    }
    out << "Rule set \"By Category\" (Living Card: Category = Living; Kitchen Card: Category = "
           "Kitchen, the default); best rule placed per product:\n";
    // One failed placing does not stop the loop; the remaining products are still tried and the
    // failure is remembered here.
    bool placedAll = true;
    for (int32 i = 0; i < all->Length(); ++i) {
        ITBProductGroupWrapper* product = all->GetByIndex(static_cast<uint32>(i));
        // The product's first field leads to its record. A wrapper without one is passed over
        // without a line and does not count as a failure.
        ITBRecord* record = product ? product->GetRecordForFieldByIndex(0) : nullptr;
        if (!record) continue;
        const std::string sku = record->GetUniqueIdentifier().GetUTF8String();
        // The set is asked anew for each product, and the filters made above steer the answer: a
        // record whose Category is Living fits "Living Card".
        InterfacePtr<ITBRuleData> best(sets->QueryBestRule(set, product));
        if (!best) {
            // A product that no rule fits is reported but leaves the overall result as it is.
            out << "  " << sku << ": no rule of the set fits\n";
            continue;
        }
        // Declared inside the loop, so every product starts from fresh values whatever the placing
        // call does with them.
        PMReal x(300.0);
        // Each product gets a row 60 points high: index 0 starts at 36, index 1 at 96, index 2 at
        // 156. A skipped product leaves its row empty, since the index still counts it.
        PMReal y(36.0 + 60.0 * i);
        UIDRef placed;
        const ErrorCode result = rules->PlaceRule(PMString(best->GetName()), document, product, 1, x, y,
                                                  PMRect::kTopLeft, placed, error);
        out << "  " << sku << ": " << best->GetName().GetUTF8String()
            << (result == kSuccess && placed != UIDRef::gNull ? "" : " (could not be placed: " + std::string(error.GetUTF8String()) + ")")
            << "\n";
        if (result != kSuccess) placedAll = false;
    }

    // The edit changes nothing in the data. Going through EditRule is enough to mark the rule as
    // newer than its placed copy, while "Living Card" stays current, so the update has one rule to
    // report.
    if (!EditRule(rules, "Kitchen Card", [](ITBRuleData*) {})) {
        out << "The rule \"Kitchen Card\" could not be edited.\n";
        return false;
    }
    // The document update runs the update of every placed rule and shows its statistics.
    InterfacePtr<ITBProjectUtils> utils(catalogue, IID_ITBPROJECTUTILS);
    if (!utils) {
        out << "The catalogue cannot update documents.\n";
        return false;
    }
    // Taken after the edit, so the undo is expected to take back the update only and the edit
    // remains in both dumps.
    const std::string before = DocumentDumper::Dump(document);
    // Remembered so that an alert from an earlier step is not mistaken for this update's
    // statistics.
    const size_t alertsBefore = HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size();
    utils->UpdateDocumentAll(document, kDontApplyPaginationRules, kApplyFormattingRules, kTrue, kFalse, kFalse);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // Without a new alert the placeholder text is used; the search for the statistics below then
    // finds nothing and the function returns false.
    std::string message = alerts.size() > alertsBefore ? alerts.back().fText.GetUTF8String() : "(no message)";
    // Makes an indented new line of each double carriage return, so the statistics line up under
    // their heading.
    for (size_t at = 0; (at = message.find("\r\r", at)) != std::string::npos;) message.replace(at, 2, "\n  ");
    out << "\"Kitchen Card\" edited, the document update brings its placed rules up to date:\n  " << message << "\n";
    // The singular wording is matched word for word, so zero or several updated rules do not pass.
    const bool updatedOne = message.find("1 formatting rule was updated.") != std::string::npos;
    // A single undo has to cover everything the update did. If it fails, no second dump is made.
    const bool undone = CmdUtils::Undo(db) == kSuccess && DocumentDumper::Dump(document) == before;
    out << "Undone: the document is as before the update: " << (undone ? "yes" : "NO") << "\n\n";
    // Works on this same document with its rules still placed, and so has to run before the close.
    // Its result is kept for the return.
    const bool suite = ShowRulesSuite(document, out);
    DocumentManager::Get().CloseDocument(document);
    return placedAll && updatedOne && undone && suite;
}
