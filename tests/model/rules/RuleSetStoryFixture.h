/*
 * Builds the project, the document, the rules and the grouped view in SetUp, in that order, so
 * that a test can begin with Populate. The rule and rule set managers are reached from the
 * database's root object and the facade from the story. A rule's content is a frame exported to
 * snippet bytes; later changes go through a free copy of the rule that an update command writes
 * back. Populate hands the view and its wrapper tree to the facade, and Outline turns the record
 * markers found in the story into a string to compare.
 */
#pragma once
// A story with the rule set "Cards" applied and the catalogue's products grouped by Category:
// the product rules "Living Card" and "Kitchen Card" (each a text frame showing the product's
// Name, chosen by a Category filter), no rule for groups; helpers to place the records and
// to read the record ranges back as an outline.

#include "../text/TextProjectFixture.h"
#include "PaginationModuleDouble.h"
#include "RuleSnippet.h"

#include "ITBCommands.h"
#include "ITBDSV.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "ITBRuleSetFacade.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBHierarchicalRangeData.h"
#include "TBRecordSet.h"
#include "TBRecordTrait.h"
#include "TBRefCountedPtr.h"

#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/ObjectModel.h"
#include "snippets/ISnippetExport.h"
#include "testing/HeadlessHost.h"
#include "text/ITextUtils.h"

#include <memory>
#include <string>

class RuleSetStoryFixture : public TextProjectFixture {
protected:
    RuleSetStoryFixture() : TextProjectFixture("rulesetstory") {}
    // MakeCardRule sets the pagination attribute of its frame through this double, so the plug-in
    // has to be there before SetUp makes the rules.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void SetUp() override
    {
        // A fatal assertion inside a helper leaves that helper alone and not its caller; the
        // wrapper makes SetUp stop here too instead of going on with a half-made project.
        ASSERT_NO_FATAL_FAILURE(TextProjectFixture::SetUp());
        // The columns are named without the key, so each row has one value more than there are
        // names: the key first, then Category, Name and Price. Record(0) is therefore TB-100, the
        // Sofa.
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Category", "Name", "Price"}, {{"TB-100", "Living", "Sofa", "900"},
                                                                            {"TB-200", "Living", "Lamp", "40"},
                                                                            {"TB-300", "Kitchen", "Pan", "25"}}));
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 576, 756), "");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        fFrame = builder.GetFrame(0);
        ASSERT_TRUE(fStory);
        ASSERT_NO_FATAL_FAILURE(MakeCardRule("Living Card", "Living"));
        ASSERT_NO_FATAL_FAILURE(MakeCardRule("Kitchen Card", "Kitchen"));
        // The set refers to its rules by name, so both rules are made before it. The order here is
        // not that of the placed products: Living stands first, yet Kitchen is placed first,
        // because the view is sorted by Category.
        K2Vector<WideString> members;
        members.push_back(WideString("Living Card"));
        members.push_back(WideString("Kitchen Card"));
        ASSERT_EQ(Sets()->P_UpdateRuleSet(-1, WideString("Cards"), members), kSuccess);
        ASSERT_EQ(Facade()->ProcessSetAppliedRuleSetCmd(WideString("Cards")), kSuccess);
        ASSERT_NO_FATAL_FAILURE(MakeView());
    }
    void TearDown() override
    {
        // The wrapper tree goes before the view it was made from, and both before the base class
        // tears down the project. Left to the destructor, they would be released after that
        // teardown.
        fTop.reset();
        fView = InterfacePtr<ITBDSV>();
        TextProjectFixture::TearDown();
    }

    InterfacePtr<ITBFormattingRulesMgr> Rules() const
    {
        return InterfacePtr<ITBFormattingRulesMgr>(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    }
    InterfacePtr<ITBFormattingRuleSetMgr> Sets() const
    {
        return InterfacePtr<ITBFormattingRuleSetMgr>(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESETMGR);
    }
    InterfacePtr<ITBRuleSetFacade> Facade() const
    {
        return InterfacePtr<ITBRuleSetFacade>(fStory, IID_ITBRULESETFACADE);
    }
    static Utils<ITBRecordMarkerFacade> Markers() { return Utils<ITBRecordMarkerFacade>(); }
    InterfacePtr<ITBRuleData> RuleData(const char* name) const
    {
        return InterfacePtr<ITBRuleData>(Rules()->P_GetRuleUIDRef(WideString(name)), IID_ITBRULEDATA);
    }

    // The rule `name`: a text frame showing the first record's Name, for products whose
    // Category is `category`.
    void MakeCardRule(const char* name, const char* category)
    {
        // The sample frame comes from a builder of its own, so fStory and fFrame keep pointing at
        // the story that the catalogue is placed into.
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 100), "");
        ASSERT_NE(builder.Build(), UIDRef::gNull);
        const UIDRef frame = builder.GetFrame(0);
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        // The first record serves as the sample for both rules. The Kitchen rule is thus made from
        // the Sofa, a Living product that its own filter turns away; which products a rule takes
        // is decided by the filter added below.
        InterfacePtr<ICommand> place(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
            story, 0, fProject.get(), Record(0), Record(0)->GetFieldByName(PMString("Name")),
            ITBPlaceFieldCmdData::kPlacedFlagNone));
        ASSERT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
        {
            // The attribute is set directly and not by a command, so a sequence is opened around
            // it. The block closes that sequence before the frame is exported.
            CmdUtils::SequenceContext sequence;
            PaginationModuleDouble::Of(frame)->SetIndexedAttribute(
                ITBPaginationPageItemAttributes::kPaginateAs, ITBPaginationPageItemAttributes::kPaginateAsContents);
        }
        // Exported after the field is placed and the pagination attribute set, since the bytes
        // hold the frame as it is at this moment.
        InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(bytes.get(), UIDList(frame)), kSuccess);
        UIDRef rule;
        ASSERT_EQ(Rules()->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        // A rule object outside the document, filled from the new rule and edited freely. Copying
        // first keeps what the new rule already holds in everything not set below; the document's
        // rule changes with the update command at the end.
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
        // Built from a pair of iterators, so that a zero byte in the stream does not end the
        // string early.
        SetRuleSnippet(data.get(), std::string(bytes->GetBytes().begin(), bytes->GetBytes().end()));
        data->SetUsage(ITBRuleData::eOncePerRecord);
        data->AddFilter(WideString("Category"), ITBDSVFilter::kEquals, WideString(category));
        ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }
    // The rule keeps its name and filter, but its content is gone, so it cannot be placed.
    void BreakRule(const char* name)
    {
        ChangeRule(name, [](ITBRuleData* data) { SetRuleSnippet(data, "not a snippet"); });
    }
    // Changes the type and leaves the name, the snippet and the filter as they were.
    void MakeFunctionRule(const char* name)
    {
        ChangeRule(name, [](ITBRuleData* data) { data->SetType(ITBRuleData::eFunction); });
    }
    // Lets `change` edit a free copy of the rule and writes the copy back by command. The rule
    // must exist under `name`. The pointer given to `change` belongs to this call and must not be
    // kept after it.
    template <class Change>
    void ChangeRule(const char* name, Change change)
    {
        const UIDRef rule = Rules()->P_GetRuleUIDRef(WideString(name));
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
        change(data.get());
        ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }

    // A view of the catalogue grouped by Category, and its wrapper tree.
    void MakeView()
    {
        // Filled by the query below, and read for the failure message when no view comes back.
        TBError failure(0);
        fView = InterfacePtr<ITBDSV>(Utils<ITBUtils>()->QueryNonPersistentDSV2(fProject, failure));
        ASSERT_TRUE(fView) << failure.GetErrorText().GetUTF8String();
        InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        ASSERT_TRUE(group && utils);
        ITBDSVGroupOptions::GroupCriteria byCategory;
        byCategory.fField = PMString("Category");
        byCategory.fDisplay = PMString("Category");
        K2Vector<ITBDSVGroupOptions::GroupCriteria> criteria;
        criteria.push_back(byCategory);
        // The criteria come first, then the sort that uses them, and the tree last, so that the
        // wrappers reflect the grouped and sorted view.
        group->SetCriteriaList(criteria);
        utils->ApplySort();
        RefreshTree();
    }
    // Takes the wrapper tree from the view again. To be called after the view's criteria, sort or
    // content change, since fTop otherwise goes on holding the tree of the earlier state.
    void RefreshTree()
    {
        InterfacePtr<ITBProductGroupWrapperFactory> factory(fView, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        fTop = std::make_unique<TBRefCountedPtr<ITBProductGroupWrapper>>(factory->QueryWrapperForAll(), kFalse);
        ASSERT_TRUE(fTop->get());
    }
    // Needs the view and the tree that MakeView leaves behind, as fTop is dereferenced without a
    // check. `error` receives the facade's message.
    ErrorCode Populate(const RangeData& range, PMString& error)
    {
        return Facade()->Populate(fView, fTop->get(), range, error);
    }

    // A new record of the catalogue, after the others, with Category, Name and Price.
    void MakeProjectRecord(const char* key, const Row& values)
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ASSERT_TRUE(records && definitions);
        // The fields are handed to the record by AddField and the record to the list by Append;
        // nothing is deleted here.
        auto* record = new TBRecord(PMString(key));
        // The length before the append is the position the record will take: 3 for the first one
        // added to the three of SetUp.
        record->SetIndex(records->Length());
        // The key is field 0, so the values line up with the definitions: {"Kitchen", "Pot", "30"}
        // under "TB-400" fills the key, Category, Name and Price. There must be a definition for
        // each value.
        Row all{key};
        all.insert(all.end(), values.begin(), values.end());
        for (size_t i = 0; i < all.size(); ++i) {
            ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
            auto* field = new TBField(definition->GetName(), PMString(all[i]));
            field->SetFieldDefinition(definition);
            record->AddField(field);
        }
        // Comes after the loop, so that the fields it works on are all there.
        record->CreateRegularFieldsFormattedContent();
        record->SetTimeStamp(500);
        records->Append(record);
    }

    ErrorCode InsertText(int32 at, const char* text)
    {
        InterfacePtr<ICommand> insert(Utils<ITBCommands>()->QueryInsertTextCmd(fStory, at, new WideString(text)));
        return CmdUtils::ProcessCommand(insert);
    }
    UIDRef NewStory() const { return Utils<ITextUtils>()->CreateNewStory(DB()); }
    void RunIdle() { fHost->RunIdle(); }

    std::vector<RangeData> Ranges(bool outermostOnly) const
    {
        K2Vector<RangeData> ranges;
        Markers()->GetRecordMarkersInRange(fStory, 0, fStory->TotalLength(), ranges, outermostOnly);
        return std::vector<RangeData>(ranges.begin(), ranges.end());
    }
    // The record ranges as "[group: product (rule) ...]", a range with a rule as its
    // level's last value and the rule's name in brackets.
    std::string Outline() const
    {
        K2Vector<TBHierarchicalRangeData> trees;
        Markers()->GetRecordMarkersInRangeHierarchically(fStory, 0, fStory->TotalLength(), trees);
        std::string out;
        for (const TBHierarchicalRangeData& tree : trees) out += (out.empty() ? "" : " ") + Outline(tree);
        return out;
    }
    // Describes one range and, by recursion, those inside it. The marker is looked up at the
    // range's first character; a range without record sets or rule data gets an empty label or
    // rule name instead of failing.
    std::string Outline(const TBHierarchicalRangeData& range) const
    {
        InterfacePtr<ITBRecordMarkerAttrData> marker(Markers()->QueryRecordMarkerDataAt(fStory, range.Start()));
        InterfacePtr<ITBRecordSetsPersistData> sets(marker, IID_ITBRECORDSETSPERSISTDATA);
        InterfacePtr<ITBRulePersistData> rule(marker, IID_ITBRULEPERSISTDATA);
        std::string label;
        const TBRecordSet* level = sets ? sets->GetPaginationLevel() : nullptr;
        // The last value of the level is the innermost one, so a product shows its own key and not
        // the category above it.
        if (level && level->Length() > 0) label = (level->end() - 1)->GetMatchValue().GetUTF8String();
        std::string children;
        for (const TBHierarchicalRangeData& child : range) children += " " + Outline(child);
        const std::string ruleName = rule ? rule->GetRuleName().GetUTF8String() : "";
        // Each child brings its own leading space: "Kitchen" with one product gives "[Kitchen:
        // TB-300 (Kitchen Card)]". The outermost range has no label, hence the space in "[
        // [Kitchen: ...] [Living: ...]]".
        if (ruleName.empty()) return "[" + (label.empty() ? "" : label + ":") + children + "]";
        return label + " (" + ruleName + ")" + (children.empty() ? "" : " {" + children + " }");
    }

    UIDRef FrameOfStory() const { return fFrame; }

    UIDRef fFrame;
    InterfacePtr<ITBDSV> fView;
    // Held through a unique_ptr so that it can be emptied and replaced. Declared after fView, it
    // is also destroyed before it.
    std::unique_ptr<TBRefCountedPtr<ITBProductGroupWrapper>> fTop;
};
