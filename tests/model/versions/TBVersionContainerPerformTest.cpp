// A container's action carried out as one undo step: a move copies the frame onto every
// target layer (made when missing), each copy filled from its version, and deletes it; a
// relink needs exactly one target; a create without its reinstator does nothing; a frame
// gone stops before anything changes; the best action runs only when the user says so.

#include "PlacedVersionsFixture.h"

#include "../FailingCommand.h"

#include "ITBUtils.h"
#include "TBVersionFrameReinstator.h"

#include "scripting/IScript.h"

#include "layout/LayoutIDs.h"
#include "layout/PageItemCommandUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

namespace {

class PerformTest : public PlacedVersionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PlacedVersionsTest::SetUp());
        Add({{"DE1", "Lampe", "DE", "1", "1"}, {"IT1", "Lampada", "IT", "1", "1"}});
        Data()->SetVersioningMethod(ITBVersionData::kFrameBased);
        fSource = PlaceMarker("DE", "DE1");
        InterfacePtr<IScriptLabel> label(fSource, IID_ISCRIPTLABEL);
        label->SetTag(PMString("TBVersionSlotTag"), PMString("1::::1"));
        Refresh();
        ASSERT_EQ(Error(), "");
        ASSERT_TRUE(Source());
        HeadlessUser::Get().Reset();
    }
    TBContainerData* Source() const { return Data()->FindContainer(fSource); }
    // A new action kept for the test's length.
    ContainerAction* Action(ContainerAction::eAction kind, const K2Vector<PMString>& targets)
    {
        auto* action = new ContainerAction(kind, targets);
        fKept.Append(action);
        return action;
    }
    // What the layer's frames show, in stacking order.
    std::string OnLayer(const char* layer) const
    {
        UIDList all(fDocument.GetDataBase());
        Data()->GetUserSelectableItems(fDocument, all);
        std::string shown;
        for (int32 i = 0; i < all.Length(); ++i) {
            if (Text(Layout()->GetLayerName(all.GetRef(i))) != layer) continue;
            InterfacePtr<ITextModel> story(Story(all.GetRef(i)));
            std::string text = story ? PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String() : "?";
            std::string visible;
            for (size_t c = 0; c < text.size(); ++c) {
                if (text.compare(c, 3, "\xEF\xBB\xBF") == 0) {
                    c += 2;
                    continue;
                }
                visible += text[c];
            }
            shown += visible + (all[i] == fSource.GetUID() ? "(source)" : "") + " ";
        }
        return shown;
    }
    static size_t Alerts() { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(); }

    UIDRef fSource;
    TBRefCountedList<ContainerAction> fKept;
};

TEST_F(PerformTest, AMoveCopiesOntoEveryTargetMakingMissingLayersAndDeletesTheFrameInOneStep)
{
    ASSERT_FALSE(Layout()->DoesLayerExist(fDocument, PMString("IT")));
    const int32 steps = Steps();
    EXPECT_TRUE(fVersions->DoContainerAction(Source(), Action(ContainerAction::kMoveTo, {"DE", "IT"}), kFalse));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_FALSE(fSource.ExistsInDB());
    EXPECT_EQ(OnLayer("DE"), "Lampe ");
    EXPECT_EQ(OnLayer("IT"), "Lampada ") << "each copy filled from its version's record";
    EXPECT_EQ(Alerts(), 0u);

    Undo();
    EXPECT_TRUE(fSource.ExistsInDB());
    EXPECT_EQ(OnLayer("DE"), "x(source) ");
    EXPECT_FALSE(Layout()->DoesLayerExist(fDocument, PMString("IT")));
}

// The original goes only once every target has its copy: a copy that cannot be made takes
// the whole move back, the copies made before it and the layer made for them included.
TEST_F(PerformTest, AMoveWhoseCopyFailsKeepsTheFrameAndTakesEverythingBack)
{
    const int32 steps = Steps();
    {
        FailingCommand refuse(kDuplicateItemsCmdBoss, 2);
        EXPECT_FALSE(fVersions->DoContainerAction(Source(), Action(ContainerAction::kMoveTo, {"DE", "IT"}), kFalse));
    }
    EXPECT_TRUE(fSource.ExistsInDB());
    EXPECT_EQ(OnLayer("DE"), "x(source) ");
    EXPECT_FALSE(Layout()->DoesLayerExist(fDocument, PMString("IT")));
    EXPECT_EQ(Steps(), steps);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(),
              "The frame could not be copied to the version IT: it was not moved, and stays where it was.");
}

TEST_F(PerformTest, CopiesRelinksAndCreatesDoWhatTheirTargetsAllow)
{
    int32 steps = Steps();
    EXPECT_TRUE(fVersions->DoContainerAction(Source(), Action(ContainerAction::kCopyTo, {"IT"}), kFalse));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(OnLayer("DE") + "| " + OnLayer("IT"), "x(source) | Lampada ");
    Undo();

    // A relink needs one target and a relink-and-copy two: otherwise nothing happens.
    struct Case {
        ContainerAction::eAction kind;
        K2Vector<PMString> targets;
        const char* de;
        const char* it;
    };
    const Case cases[] = {
        {ContainerAction::kRelinkTo, {"IT", "DE"}, "x(source) ", ""},
        {ContainerAction::kRelinkAndCopyTo, {"IT"}, "x(source) ", ""},
        {ContainerAction::kRelinkTo, {"IT"}, "Lampada(source) ", ""},
        {ContainerAction::kRelinkAndCopyTo, {"IT", "DE"}, "Lampada(source) Lampe ", ""},
    };
    for (const Case& c : cases) {
        steps = Steps();
        EXPECT_TRUE(fVersions->DoContainerAction(Source(), Action(c.kind, c.targets), kFalse));
        EXPECT_EQ(OnLayer("DE"), c.de) << c.kind << " " << c.targets.size();
        EXPECT_EQ(OnLayer("IT"), c.it);
        if (Steps() > steps) Undo();
    }

    // A placeholder's create without its reinstator still commits its (empty) step.
    auto* placeholder =
        new PlaceHolderContainerData(PMString("Price"), VersionSlot(PMString("IT"), PMString("1::::1")), 1);
    TBRefCountedList<TBContainerData> keep;
    keep.Append(placeholder);
    steps = Steps();
    EXPECT_TRUE(placeholder->DoAction(*Data(), Action(ContainerAction::kCreate, {"IT"}), kFalse));
    EXPECT_EQ(OnLayer("IT"), "");
    EXPECT_EQ(Alerts(), 0u);
}

// The frame's label script fails wherever a version has a record to fill it with: IT's copy
// fails and is shown, XX (no records) still gets its copy.
TEST_F(PerformTest, ACopyWhoseFirstTargetFailsIsShownAndTheOthersAreStillMade)
{
    Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(fSource, IID_ISCRIPT), PMString("frame:fail()"));
    const int32 steps = Steps();
    EXPECT_TRUE(fVersions->DoContainerAction(Source(), Action(ContainerAction::kCopyTo, {"IT", "XX"}), kFalse));
    EXPECT_EQ(Alerts(), 1u);
    EXPECT_EQ(OnLayer("IT"), "") << "the failed copy is taken back";
    EXPECT_EQ(OnLayer("XX"), "x ");
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(PerformTest, AGoneFrameStopsTheActionWithoutAnAlert)
{
    TBContainerData* source = Source();
    InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(fSource)));
    ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    const int32 steps = Steps();
    for (ContainerAction::eAction kind : {ContainerAction::kMoveTo, ContainerAction::kCopyTo,
                                          ContainerAction::kRelinkTo, ContainerAction::kTransformTo})
        EXPECT_FALSE(fVersions->DoContainerAction(source, Action(kind, {"IT"}), kTrue)) << kind;
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Alerts(), 0u);
    EXPECT_FALSE(Layout()->DoesLayerExist(fDocument, PMString("IT")));
    // No action only refreshes.
    EXPECT_TRUE(fVersions->DoContainerAction(source, nullptr, kTrue));
    EXPECT_FALSE(fVersions->FindContainer(fSource));
}

TEST_F(PerformTest, TheBestActionRunsOnlyWhenTheUserSaysYes)
{
    TBContainerData* source = Source();
    source->fActions.EmptyList();
    source->fActions.Append(new ContainerAction(ContainerAction::kCopyTo, K2Vector<PMString>{PMString("IT")}));
    PMString message;
    const int32 steps = Steps();
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(fVersions->AutoPerformBestAction(fSource, message, kTrue), 0);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(OnLayer("IT"), "");
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(Text(alerts[0].fText), "Copy To IT");

    HeadlessUser::Get().QueueAlertAnswer(1);
    EXPECT_EQ(fVersions->AutoPerformBestAction(fSource, message, kTrue), 0);
    EXPECT_EQ(OnLayer("IT"), "Lampada ");

    EXPECT_EQ(fVersions->AutoPerformBestAction(PageItemOnFirstPage(3), message, kTrue), 1) << "no container";
}

// A thread's copies are the frame's copy: no alert follows them.
TEST_F(PerformTest, CopyingAThreadedFrameCopiesItsThreadWithoutAnAlert)
{
    DocumentBuilder builder;
    builder.Pages(1)
        .TextFrame(0, PMRect(36, 36, 300, 100), "one two three")
        .ThreadedFrame(0, PMRect(36, 200, 300, 260));
    const UIDRef document = builder.Build();
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    auto* data = dynamic_cast<TBVersionData*>(versions.get());
    ASSERT_TRUE(data);
    auto* container = new TBContainerData(builder.GetFrame(0), PMString("DE"));
    TBRefCountedList<TBContainerData> keep;
    keep.Append(container);
    EXPECT_TRUE(container->DoAction(*data, Action(ContainerAction::kCopyTo, {"FR"}), kFalse));
    EXPECT_EQ(Alerts(), 0u);
    UIDList items(document.GetDataBase());
    data->GetUserSelectableItems(document, items);
    int32 onFR = 0;
    for (int32 i = 0; i < items.Length(); ++i)
        if (Text(Layout()->GetLayerName(items.GetRef(i))) == "FR") ++onFR;
    EXPECT_EQ(onFR, 2);

    // A thread that cannot be copied is said so, and leaves no copy.
    {
        FailingCommand refuse(kDuplicateItemsCmdBoss, 1);
        container->DoAction(*data, Action(ContainerAction::kCopyTo, {"IT"}), kFalse);
    }
    EXPECT_EQ(Alerts(), 1u);
    EXPECT_FALSE(Layout()->DoesLayerExist(document, PMString("IT")));
}

}  // namespace
