/*
 * Sets up in the constructor all that a placement needs, leaving Populate as the one step to
 * repeat. Records go into a project, a view over the project groups them by category, and the
 * view's top wrapper is what the rule set is applied to. On the document side, one thread of
 * frames takes the cards, while a separate frame is the pattern, exported once as a snippet that
 * every rule gets. The rules need the records and the document, and Populate needs the rules, the
 * view and the wrapper, so the order of the steps matters.
 */
#pragma once
// A catalogue placed through a set of card rules: a data source of `products` (SKU, Category,
// Name, Price; keyed by SKU, indexed), one card rule per category in the set "Cards" (a text
// frame with the product's name and price, put into text as its contents, for the products
// whose Category equals the rule's), a view grouped by category and a story threaded over one
// page per five products with the set applied. Made in the program host of the given name.

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecordList.h"
#include "ITBRuleData.h"
#include "ITBRuleSetFacade.h"
#include "ITBUtils.h"
#include "PaginationModuleStandIn.h"
#include "RuleSnippet.h"
#include "TBError.h"
#include "TBField.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "project/TBTestProjects.h"

#include "BenchHost.h"
#include "base/MemoryStream.h"
#include "base/RangeData.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Holds references into the program host, so an object of this class must be gone before that host
// ends; a source that keeps one can drop it through ProgramHostRelease.
class CardCatalogue {
public:
    static constexpr int kProductsPerPage = 5;

    // Deals the products out in turn: with 4 categories, products 1, 5 and 9 all get "Category 1".
    // The records and the rule filters both take their text from here, so they match. `categories`
    // is the divisor and must not be zero.
    static std::string CategoryOf(int product, int categories)
    {
        return "Category " + std::to_string(product % categories);
    }

    // `products` must be at least 1, since MakeRules places its fields from the first record.
    CardCatalogue(const std::string& host, int products, int categories) : fCategories(categories)
    {
        ProgramHost(host, {PaginationModuleStandIn::GetPlugIn()});
        const std::string name = "Shop" + std::to_string(products);
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString(name.c_str())), IID_ITBPROJECT);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        const char* const names[] = {"SKU", "Category", "Name", "Price"};
        // Filled in the order of `names`, so that names[f], made[f] and values[f] below belong to
        // one field.
        std::vector<ITBFieldDefinition*> made;
        for (const char* field : names) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(field));
            definition->SetType(ITBFieldDefinition::kAlpha);
            definition->SetKeyField(std::string(field) == "SKU" ? kTrue : kFalse);
            definitions->Append(definition);
            made.push_back(definition);
        }
        fRecords = InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST);
        for (int i = 0; i < products; ++i) {
            // Starting at 100000 keeps the keys equally long up to 900,000 products, so their text
            // order is also their number order: product 7 is "P100007".
            const std::string key = "P" + std::to_string(100000 + i);
            auto* record = new TBRecord(PMString(key.c_str()));
            record->SetIndex(i);
            // Prices run from 10.50 to 99.50 and repeat every 90 products: product 95 gives 10 +
            // 5, so "15.50".
            const std::string values[] = {key, CategoryOf(i, fCategories), "Product " + std::to_string(i),
                                          std::to_string(10 + i % 90) + ".50"};
            for (size_t f = 0; f < std::size(names); ++f) {
                auto* field = new TBField(PMString(names[f]), PMString(values[f].c_str()));
                field->SetFieldDefinition(made[f]);
                record->AddField(field);
            }
            record->CreateRegularFieldsFormattedContent();
            fRecords->Append(record);
        }
        // Comes after the last Append, when all the records are in the list.
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();

        DocumentBuilder builder;
        // The division rounds down: 12 products get 2 pages, and 3 products would get none but for
        // the lower bound of 1.
        const int pages = std::max(1, products / kProductsPerPage);
        builder.Pages(pages).TextFrame(0, PMRect(36, 36, 576, 756), "");
        for (int p = 1; p < pages; ++p) builder.ThreadedFrame(p, PMRect(36, 36, 576, 756));
        // The card pattern stands to the right of the thread's first frame. Its tab is what the
        // name and the price are placed around.
        builder.TextFrame(0, PMRect(600, 36, 900, 100), "\t");
        fDocument = builder.Build();
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        // The thread took frames 0 to pages - 1, so index `pages` is the card frame; threaded
        // frames share story 0, which makes the card's story number 1.
        MakeRules(builder.GetStory(1), builder.GetFrame(pages));
        MakeView();
    }
    ~CardCatalogue()
    {
        // The wrapper came from the view, so it is let go before the view.
        fTop.reset();
        fView = InterfacePtr<ITBDSV>();
    }
    CardCatalogue(const CardCatalogue&) = delete;
    CardCatalogue& operator=(const CardCatalogue&) = delete;

    ITBRuleSetFacade* Facade() const { return fFacade.get(); }
    ITextModel* Story() const { return fStory.get(); }
    const UIDRef& Document() const { return fDocument; }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    ITBRecordList* Records() const { return fRecords.get(); }
    // The wrapper of every product of the view, by category.
    ITBProductGroupWrapper* Top() const { return fTop->get(); }
    // The names of the set's rules, in its order.
    const K2Vector<WideString>& RuleNames() const { return fRuleNames; }

    // The whole catalogue placed through the set at the story's start, as one step.
    ErrorCode Populate()
    {
        // Stays open until the function returns, so the whole placement is one step that a single
        // Undo takes back.
        CmdUtils::SequenceContext sequence;
        PMString error;
        return fFacade->Populate(fView, fTop->get(), RangeData(0, 0), error);
    }
    // Takes back the latest step in the document's database, so call it straight after Populate to
    // have the story as it was.
    void Undo() { CmdUtils::Undo(DB()); }

private:
    void MakeRules(const UIDRef& cardStory, const UIDRef& cardFrame)
    {
        InterfacePtr<ITextModel> text(cardStory, IID_ITEXTMODEL);
        ITBRecord* first = fRecords->GetAt(0);
        // Back to front: Price goes in at 1, behind the tab, then Name at 0, before it. With Name
        // first, the tab would have moved and 1 would no longer be the place behind it.
        for (const auto& [at, field] : {std::pair<int32, const char*>{1, "Price"}, {0, "Name"}}) {
            InterfacePtr<ICommand> place(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
                text, at, fProject.get(), first, first->GetFieldByName(PMString(field)),
                ITBPlaceFieldCmdData::kPlacedFlagNone));
            CmdUtils::ProcessCommand(place);
        }
        {
            // The braces end this sequence before the export below, so the snippet carries the
            // attribute as well as the two fields.
            CmdUtils::SequenceContext sequence;
            PaginationModuleStandIn::Of(cardFrame)->SetIndexedAttribute(
                ITBPaginationPageItemAttributes::kPaginateAs, ITBPaginationPageItemAttributes::kPaginateAsContents);
        }
        InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
        Utils<ISnippetExport>()->ExportToStream(bytes.get(), UIDList(cardFrame));
        // Built from a range and not as a C string, so a zero byte in the stream does not cut the
        // snippet short.
        const std::string snippet(bytes->GetBytes().begin(), bytes->GetBytes().end());
        InterfacePtr<ITBFormattingRulesMgr> rules(fDocument, IID_ITBFORMATTINGRULESMGR);
        InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
        for (int k = 0; k < fCategories; ++k) {
            const WideString name(("Card " + std::to_string(k)).c_str());
            UIDRef rule;
            rules->P_ProcessNewRuleCmd(name, &rule);
            // A free rule object is filled from the new rule, edited, then handed to the update
            // command, so the document's own rule is changed by a command and not in place.
            InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
            data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
            SetRuleSnippet(data.get(), snippet);
            data->SetUsage(ITBRuleData::eOncePerRecord);
            // As k is below fCategories, the filter text is "Category k": with 4 categories, rule
            // 1 takes products 1, 5, 9 and so on.
            data->AddFilter(WideString("Category"), ITBDSVFilter::kEquals,
                            WideString(CategoryOf(k, fCategories).c_str()));
            rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr);
            fRuleNames.push_back(name);
        }
        sets->P_UpdateRuleSet(-1, WideString("Cards"), fRuleNames);
        // The facade is that of the threaded story, so this is the story the set is applied to and
        // Populate fills.
        fFacade = InterfacePtr<ITBRuleSetFacade>(fStory, IID_ITBRULESETFACADE);
        fFacade->ProcessSetAppliedRuleSetCmd(WideString("Cards"));
    }
    void MakeView()
    {
        TBError failure(0);
        fView = InterfacePtr<ITBDSV>(Utils<ITBUtils>()->QueryNonPersistentDSV2(fProject, failure));
        InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        ITBDSVGroupOptions::GroupCriteria byCategory;
        byCategory.fField = PMString("Category");
        byCategory.fDisplay = PMString("Category");
        K2Vector<ITBDSVGroupOptions::GroupCriteria> criteria;
        criteria.push_back(byCategory);
        group->SetCriteriaList(criteria);
        // Sorting follows the criteria it works by, and the wrapper is queried last, from the view
        // as grouped.
        utils->ApplySort();
        InterfacePtr<ITBProductGroupWrapperFactory> factory(fView, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        fTop = std::make_unique<TBRefCountedPtr<ITBProductGroupWrapper>>(factory->QueryWrapperForAll(), kFalse);
    }

    const int fCategories;
    K2Vector<WideString> fRuleNames;
    InterfacePtr<ITBProject> fProject;
    InterfacePtr<ITBRecordList> fRecords;
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    InterfacePtr<ITBRuleSetFacade> fFacade;
    InterfacePtr<ITBDSV> fView;
    // Null until MakeView has run, and Top() does not check for that.
    std::unique_ptr<TBRefCountedPtr<ITBProductGroupWrapper>> fTop;
};
