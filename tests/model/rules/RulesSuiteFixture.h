#pragma once
// The rule-set story of RuleSetStoryFixture with the catalogue placed into it, and what the
// rules suites and utilities are tried on beside it: more text frames on the page, frames
// anchored in text, page items naming a rule, and the selection made of them.

#include "RecordingRuleSetFacade.h"
#include "RuleSetStoryFixture.h"

#include "ITBFormattingRulesUtils.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBRuleFacade.h"
#include "ITBRulesSuite.h"

#include "commands/ICommandHistory.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "text/StoryUtils.h"
#include "text/TextChar.h"
#include "text/TextIDs.h"

class RulesSuiteFixture : public RuleSetStoryFixture {
protected:
    std::vector<PlugIn*> EarlierPlugIns() const override { return {RecordingRuleSetFacade::GetPlugIn()}; }

    // The catalogue placed: "[ [Kitchen: TB-300] [Living: TB-100 TB-200]]", Sofa at 13..16
    // and Lamp at 21..24 (see RuleSetPopulateTest).
    void SetUp() override
    {
        RecordingRuleSetFacade::Reset();
        ASSERT_NO_FATAL_FAILURE(RuleSetStoryFixture::SetUp());
        PMString error;
        ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
    }
    void TearDown() override
    {
        fSuite = InterfacePtr<ITBRulesSuite>();
        fListedProducts.reset();
        RecordingRuleSetFacade::Reset();
        if (Utils<ISelectionUtils> selection; selection) selection->DeselectAll();
        RuleSetStoryFixture::TearDown();
    }

    UIDRef Page() const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return UIDRef(DB(), pages->GetNthPageUID(0));
    }
    // A new text frame on the page holding `text`, or showing `story` after its last frame.
    UIDRef NewFrame(const PMRect& bounds, const char* text = "", UID story = kInvalidUID) const
    {
        const UIDRef frame = StoryUtils::CreateTextFrame(Page(), bounds, story);
        EXPECT_NE(frame, UIDRef::gNull);
        if (story == kInvalidUID && *text) {
            InterfacePtr<ICommand> insert(
                Utils<ITBCommands>()->QueryInsertTextCmd(StoryOf(frame), 0, new WideString(text)));
            EXPECT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        }
        return frame;
    }
    static InterfacePtr<ITextModel> StoryOf(const UIDRef& frame)
    {
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        InterfacePtr<IMultiColumnTextFrame> text(
            frame.GetDataBase(), hierarchy && hierarchy->GetChildCount() > 0 ? hierarchy->GetChildUID(0) : kInvalidUID,
            IID_IMULTICOLUMNTEXTFRAME);
        return InterfacePtr<ITextModel>(text ? text->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    }
    // `item` hung inline at `at` of `story`, an object replacement character put there first.
    static void Anchor(ITextModel* story, const UIDRef& item, int32 at)
    {
        InterfacePtr<ICommand> insert(
            Utils<ITBCommands>()->QueryInsertTextCmd(story, at, new WideString(std::u16string_view(u"\uFFFC"))));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kChangeILGCmdBoss));
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
        range->Set(at, at, 0);
        target->Set(item);
        command->SetItemList(UIDList(story->GetUIDRef()));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    // The page item names the rule (empty: none), locked or not, as a placed rule does.
    static void NameRule(const UIDRef& item, const char* rule, bool locked = false)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss));
        InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
        ASSERT_TRUE(data);
        data->SetRuleName(WideString(rule));
        if (locked) data->Lock();
        command->SetItemList(UIDList(item));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    static InterfacePtr<ITBRulePersistData> RuleOf(const UIDRef& item)
    {
        return InterfacePtr<ITBRulePersistData>(item, IID_ITBRULEPERSISTDATA);
    }

    void Select(std::initializer_list<UIDRef> items) const
    {
        UIDList list(DB());
        for (const UIDRef& item : items) list.Append(item.GetUID());
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(list));
    }
    void SelectText(ITextModel* story, int32 start, int32 length) const
    {
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(story->GetUIDRef(), start, length));
    }

    // The abstract suite of the active selection, as the user interface reaches it.
    ITBRulesSuite* Suite()
    {
        fSuite = InterfacePtr<ITBRulesSuite>(Utils<ISelectionUtils>()->QueryActiveSuite<ITBRulesSuite>());
        return fSuite.get();
    }
    // A concrete suite of its own boss, whose target holds nothing.
    static InterfacePtr<ITBRulesSuite> Unselected(ClassID concrete)
    {
        return InterfacePtr<ITBRulesSuite>(static_cast<ITBRulesSuite*>(CreateObject(concrete, IID_ITBRULESSUITE)));
    }
    int32 UndoSteps() const { return CmdUtils::GetUndoStepCount(DB()); }

    // A view of the catalogue kept by the workspace, as a panel's is, filled with every
    // product; their wrapper goes to fListedProducts. UIDRef::gNull on failure.
    UIDRef MakeListedView()
    {
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> make(
            commands->QueryTBDSVNewBossCmd(::GetUIDRef(fProject.get()), PMString("Catalogue"), kFalse, kFalse));
        if (commands->ProcessCommand(make, kFalse, nullptr) != kSuccess) return UIDRef::gNull;
        UIDRef view = make->GetItemListReference().GetRef(0);
        InterfacePtr<ICommand> fill(commands->QueryTBDSVPopulateCmd(view));
        if (commands->ProcessCommand(fill, kFalse, nullptr) != kSuccess) return UIDRef::gNull;
        InterfacePtr<ITBProductGroupWrapperFactory> factory(view, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
        fListedProducts =
            std::make_unique<TBRefCountedPtr<ITBProductGroupWrapper>>(factory->QueryWrapperForAll(), kFalse);
        return fListedProducts->get() ? view : UIDRef::gNull;
    }

    InterfacePtr<ITBRulesSuite> fSuite;
    std::unique_ptr<TBRefCountedPtr<ITBProductGroupWrapper>> fListedProducts;
};
