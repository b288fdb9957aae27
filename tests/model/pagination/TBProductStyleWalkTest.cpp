// The population run and its walk: a template populated with its product in one undo step,
// the document back after a failure in the run's own step, products chosen by position codes
// and group labels, items deleted with the item list in step, grow-and-flow frames emptied,
// conditional text as the flags say.

#include "ProductTemplateFixture.h"

#include "../../host/base/ImageFiles.h"
#include "../FailingCommand.h"

#include "ITBActivityUtils.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPageItemData.h"
#include "ITBRuleData.h"
#include "ITBRulePersistData.h"
#include "TBGraphicUtils.h"
#include "TBGroupWrapper.h"
#include "TBPictureOptions.h"
#include "TBProductStyle.h"

#include "base/FileUtils.h"
#include "layout/FrameUtils.h"
#include "layout/IAppearanceList.h"
#include "layout/IFormFieldUtils.h"
#include "layout/LayoutIDs.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "scripting/IScriptLabel.h"

#include <gtest/gtest.h>

namespace {

using A = ITBPaginationPageItemAttributes;

// The activity service a companion would install: it notes each begin and end.
InterfaceFactory*& ActivityFactoryList()
{
    // Returned by reference, so whoever is given this function can put a new head on the list. As
    // a local static the head is null before its first use, whatever order the static initialisers
    // run in.
    static InterfaceFactory* head = nullptr;
    return head;
}
// The implementation ID stands both in the resource table and in the macro that defines
// ActivityDouble. The two must agree, or the interface on kUtilsBoss has no implementation behind
// it.
constexpr PluginID kActivityPluginID{0x191FE0};
constexpr ImplementationID kActivityDoubleImpl{0x191FE1};

// One log for the whole process, shared by the double that appends and the tests that compare. It
// outlives each test, so it has to be emptied before a run whose entries matter.
std::vector<std::string>& Activities()
{
    static std::vector<std::string> noted;
    return noted;
}

// Entries keep the order of the calls: a run that calls BeginActivity(6) and then EndActivity(6)
// leaves {"begin 6", "end 6"}. Comparing the whole vector therefore catches a missing end, a
// second begin and a wrong order alike.
class ActivityDouble : public CPMUnknown<ITBActivityUtils> {
public:
    explicit ActivityDouble(IPMUnknown* boss) : CPMUnknown<ITBActivityUtils>(boss) {}
    void BeginActivity(int32 code) override { Activities().push_back("begin " + std::to_string(code)); }
    void EndActivity(int32 code) override { Activities().push_back("end " + std::to_string(code)); }
};

// Adds ITBActivityUtils to kUtilsBoss, which is how the code under test comes upon the double
// without being handed it. The table is static, so the reference stays valid as long as the
// plug-in does.
const PlugInResources& ActivityResources()
{
    static const PlugInResources resources{kActivityPluginID,
                                           "product-style-activity",
                                           {},
                                           {{kUtilsBoss, {{IID_ITBACTIVITYUTILS, kActivityDoubleImpl}}}},
                                           {},
                                           {}};
    return resources;
}

PlugIn* ActivityPlugIn()
{
    // A single object for all tests. Callers get its address and must not delete it.
    static PlugIn plugIn(&ActivityResources, &ActivityFactoryList);
    return &plugIn;
}

}  // namespace

// Stands at global scope between the two unnamed namespaces. The names of the first one are still
// visible here, as they belong to the same source file.
TZ_DEFINE_IMPLEMENTATION_(ActivityFactoryList, ActivityDouble, kActivityDoubleImpl, nullptr)

namespace {

// Attribute keys that SetKeyed writes on a page item. The first says what the item is populated
// with (A::kTypeValueItem, A::kTypeValueGroup or an empty value), the second names the group to
// look for in the product wrapper.
constexpr const char* kType = "0x92100kTypeAttributeStringKey";
constexpr const char* kGroupLabel = "0x92100kGroupLabelAttributeStringKey";

// A group node that reports another kind, as relational data sources' nodes would.
class KindDouble : public TBGroupWrapper {
public:
    // The kind is fixed at construction and changes only what GetType answers; children and names
    // still work as in TBGroupWrapper.
    explicit KindDouble(int32 kind) : TBGroupWrapper(kFalse), fKind(kind) {}
    int32 GetType() const override { return fKind; }

private:
    int32 fKind;
};

class TBProductStyleWalkTest : public ProductTemplateFixture {
protected:
    TBProductStyleWalkTest() : ProductTemplateFixture("productstylewalk") {}
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // The base fixture has to load the activity plug-in too, or the runs would leave no
        // entries in the log.
        return {PaginationModuleDouble::GetPlugIn(), ActivityPlugIn()};
    }
    void SetUp() override
    {
        // Emptied first, so that nothing noted by an earlier test is left when the base fixture
        // starts its own work.
        Activities().clear();
        ProductTemplateFixture::SetUp();
    }

    // Items populated with a group say what they are populated with: here nothing special.
    void PopulateWithAnything(const std::vector<UIDRef>& items)
    {
        // The attribute is there but names neither an item nor a group, so a run with a group
        // wrapper asks for no group label. With A::kTypeValueItem and no label the same run ends
        // in kTBAttributeMissingErr.
        for (const UIDRef& item : items) SetKeyed(item, kType, "");
    }
    // Notes names each product's picture (TB-200 "desk.png", TB-300 "chair.png"), found in
    // the sandbox's Images folder.
    void NotesNamePictures()
    {
        const std::filesystem::path images = fSandbox / "Images";
        std::filesystem::create_directories(images);
        ImageFiles::Write(images / "desk.png", ImageFiles::PNG(40, 20));
        ImageFiles::Write(images / "chair.png", ImageFiles::PNG(30, 30));
        TBPictureOptions options;
        // The records carry bare file names, so the folder has to come from the options:
        // "desk.png" is looked up in the Images folder set on the next line.
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        options.SetImagePath(PMString(images.string().c_str()));
        ASSERT_TRUE(Definition("Notes"));
        Definition("Notes")->SetPictureOptions(options);
        Definition("Notes")->SetMissingImageContentIsError(kFalse);
        // Only records 1 and 2 get a file name. Record 0 is left as the fixture made it, so the
        // picture tests run with Product(1) and Product(2).
        const auto notes = [&](int32 record) { return Record(record)->GetFieldByName(PMString("Notes")); };
        notes(1)->SetContent(PMString("desk.png"), ITBField::kContentSourceDefault, nullptr);
        notes(2)->SetContent(PMString("chair.png"), ITBField::kContentSourceDefault, nullptr);
    }
    // An empty graphic frame in `parent` tagged with the field Notes alone, as templates tag.
    UIDRef TaggedPictureFrame(UID parent)
    {
        const UIDRef frame = FrameUtils::CreateSpline(UIDRef(DB(), parent), PMRect(360, 36, 460, 136));
        InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
        if (!tag) return UIDRef::gNull;
        // The tag is written directly and not by a command, so the writes need a sequence around
        // them. The multi-state test calls this with its own sequence open; the two then nest.
        CmdUtils::SequenceContext sequence;
        tag->SetFieldName(PMString("Notes"));
        tag->SetType(ITBPageItemData::kFieldSpecifierFrame);
        return frame;
    }
    // The file the frame's picture is linked to, by name; "-" for none.
    static std::string Picture(const UIDRef& frame)
    {
        PMString path;
        if (!TBGraphicUtils::GetGraphicPath(frame, path)) return "-";
        // Only the file name is compared, since the full path depends on where the sandbox lies.
        return FileUtils::PMStringToSysFile(path).GetPath().filename().string();
    }
};

TEST_F(TBProductStyleWalkTest, ATemplateShowsItsProductOnceAndOneUndoTakesItBack)
{
    BuildTemplate({"Name: <<Name>>", "Price: <<Price>>"}, true);
    const std::string before = Dump();
    UIDList populated;
    std::string error;
    // Context 0 is the one in which the run forms a single undo step; the checks below depend on
    // it.
    ASSERT_EQ(Run(Items({0, 1, 2}), Product(1), 0, 0xf, &error, &populated), kSuccess) << error;
    // Drawn sets the content placed for a field in brackets and leaves the template's own text
    // outside them. A field that got nothing shows as "[]".
    EXPECT_EQ(Drawn(0), "Name: [Desk]");
    EXPECT_EQ(Drawn(1), "Price: [99.00]");
    // The story shown by two frames of the template is populated once.
    EXPECT_EQ(Placed(1, "Price"), 1);
    // All three frames are reported, although two of them show the same story.
    EXPECT_EQ(UIDs(populated), UIDs(Items({0, 1, 2})));

    // The count is taken before Undo. The dump then shows that this one step held every change,
    // not only the text.
    ASSERT_EQ(History()->CountUndoSteps(fDocument), 1);
    ASSERT_EQ(History()->Undo(fDocument), kSuccess);
    EXPECT_EQ(Dump(), before);
}

TEST_F(TBProductStyleWalkTest, AFormFieldOfTheTemplateShowsItsFieldsContent)
{
    BuildTemplate({"<<Name>>"});
    InterfacePtr<IHierarchy> frame(fFrames[0], IID_IHIERARCHY);
    const UID layerUID = frame->GetParentUID();
    InterfacePtr<IHierarchy> layer(DB(), layerUID, IID_IHIERARCHY);
    UID button;
    {
        // The button is built by direct calls, so they share one sequence.
        CmdUtils::SequenceContext sequence;
        button = DB()->NewUID(kMultiStateObjectItemBoss);
        layer->AddChild(button);
        // The link between layer and button is kept on both sides. AddChild and SetParentUID are
        // both called, so that a walk down the tree and a walk up it agree.
        InterfacePtr<IHierarchy>(DB(), button, IID_IHIERARCHY)->SetParentUID(layerUID);
        InterfacePtr<IScriptLabel> label(DB(), button, IID_ISCRIPTLABEL);
        // The label ties the form field to the product: its name element points to the field Name,
        // whose content becomes the value.
        label->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey),
                      PMString("<tbscript><formfield><name field=\"Name\"/></formfield></tbscript>"));
    }
    // Drops the steps that built the button, so the run starts with an empty history.
    History()->DiscardHistory(fDocument);
    UIDList items = Items({0});
    items.Append(button);
    std::string error;
    ASSERT_EQ(Run(items, Product(1), 0, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[Desk]");
    // The form field holds the plain content, without the brackets Drawn adds for text.
    EXPECT_EQ(Utils<IFormFieldUtils>()->GetValue(UIDRef(DB(), button)).GetUTF8String(), "Desk");
}

TEST_F(TBProductStyleWalkTest, ATaggedGraphicFrameOfTheTemplateShowsItsProductsPicture)
{
    BuildTemplate({"Name: <<Name>>", "Price: <<Price>>"});
    ASSERT_NO_FATAL_FAILURE(NotesNamePictures());
    InterfacePtr<IHierarchy> text(fFrames[0], IID_IHIERARCHY);
    // Put under the text frame's parent, so that text and picture are siblings and take part in
    // the run as equals.
    const UIDRef picture = TaggedPictureFrame(text->GetParentUID());
    ASSERT_NE(picture, UIDRef::gNull);
    // Must come after the frame is made and before the dump. Otherwise the count of one undo step
    // below would include the set-up.
    History()->DiscardHistory(fDocument);
    const std::string before = Dump();
    ASSERT_EQ(Picture(picture), "-");

    UIDList items = Items({0, 1});
    items.Append(picture.GetUID());
    UIDList populated;
    std::string error;
    ASSERT_EQ(Run(items, Product(1), 0, 0xf, &error, &populated), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "Name: [Desk]");
    EXPECT_EQ(Drawn(1), "Price: [99.00]");
    EXPECT_EQ(Picture(picture), "desk.png");
    EXPECT_EQ(UIDs(populated), UIDs(items));

    // The picture joins the run's one undo step.
    ASSERT_EQ(History()->CountUndoSteps(fDocument), 1);
    ASSERT_EQ(History()->Undo(fDocument), kSuccess);
    EXPECT_EQ(Picture(picture), "-");
    EXPECT_EQ(Dump(), before);

    // Another product's run places that product's picture.
    ASSERT_EQ(Run(items, Product(2), 0, 0xf, &error), kSuccess) << error;
    EXPECT_EQ(Picture(picture), "chair.png");
    EXPECT_EQ(Drawn(0), "Name: [Chair]");
}

TEST_F(TBProductStyleWalkTest, EveryStateOfAMultiStateObjectShowsItsProductsPictureAndTheActiveStateStays)
{
    BuildTemplate({"<<Name>>"});
    ASSERT_NO_FATAL_FAILURE(NotesNamePictures());
    InterfacePtr<IHierarchy> text(fFrames[0], IID_IHIERARCHY);
    const UID layerUID = text->GetParentUID();
    UID button;
    std::vector<UIDRef> pictures;
    {
        CmdUtils::SequenceContext sequence;
        button = DB()->NewUID(kMultiStateObjectItemBoss);
        InterfacePtr<IHierarchy>(DB(), layerUID, IID_IHIERARCHY)->AddChild(button);
        InterfacePtr<IHierarchy>(DB(), button, IID_IHIERARCHY)->SetParentUID(layerUID);
        InterfacePtr<IAppearanceList> states(DB(), button, IID_IAPPEARANCELIST);
        ASSERT_TRUE(states);
        for (int i = 0; i < 3; ++i) {
            const UID state = DB()->NewUID(kAppearanceItemBoss);
            states->AddState(state);
            // The parent is the state and not the layer, so the picture can be reached only
            // through the multi-state object.
            pictures.push_back(TaggedPictureFrame(state));
            ASSERT_NE(pictures.back(), UIDRef::gNull);
        }
        // The second of three states is made active. A run that left the first or the last state
        // active would then fail the comparison at the end.
        states->SetActiveState(states->GetNthStateUID(1), kFalse);
    }
    History()->DiscardHistory(fDocument);
    InterfacePtr<IAppearanceList> states(DB(), button, IID_IAPPEARANCELIST);
    const UID active = states->GetActiveStateUID();

    std::string error;
    // The list names the button alone. The run has to go down into all three states by itself, the
    // two inactive ones included.
    ASSERT_EQ(Run(UIDList(UIDRef(DB(), button)), Product(1), 0, 0xf, &error), kSuccess) << error;
    for (const UIDRef& picture : pictures) EXPECT_EQ(Picture(picture), "desk.png");
    EXPECT_EQ(states->GetActiveStateUID(), active);
    EXPECT_EQ(History()->CountUndoSteps(fDocument), 1);
}

TEST_F(TBProductStyleWalkTest, AFailingWalkLeavesTheDocumentAsBeforeInContextZeroAndKeepsWhatChangedInOthers)
{
    BuildTemplate({"<<Name>>", "<<Price>>"});
    // Frame 0 can be populated and comes first in the list; frame 1 asks for a group "Nope" that
    // Group({0}) does not hold. The failure thus comes after a real change, which is what makes
    // the roll-back visible.
    PopulateWithAnything({fFrames[0]});
    SetKeyed(fFrames[1], kType, A::kTypeValueGroup);
    SetKeyed(fFrames[1], kGroupLabel, "Nope");
    History()->DiscardHistory(fDocument);
    const std::string before = Dump();

    std::string error;
    // Entries made while the template was prepared would spoil the exact comparison below.
    Activities().clear();
    EXPECT_EQ(Run(Items({0, 1}), Group({0}), 0, 0xd, &error), kTBNoSuchProductGroupErr);
    EXPECT_NE(error.find("\"Nope\""), std::string::npos) << error;
    // The activity is ended also when the run fails.
    EXPECT_EQ(Activities(), (std::vector<std::string>{"begin 6", "end 6"}));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(History()->CountUndoSteps(fDocument), 0);

    // The same failure in context 1 is not rolled back. Frame 0 keeps the product it got, and
    // frame 1 is left with its field blank.
    EXPECT_EQ(Run(Items({0, 1}), Group({0}), 1, 0xd, &error), kTBNoSuchProductGroupErr);
    EXPECT_EQ(Drawn(0), "[Lamp]");
    EXPECT_EQ(Drawn(1), "[]");

    // A group the product has is found, without regard to case.
    SetKeyed(fFrames[1], kGroupLabel, "brand");
    ITBProductGroupWrapper* top = Group({0});
    ITBProductGroupWrapper* brand = Utils<ITBClassFactory>()->NewGroupWrapper(0);
    brand->SetGroupName(PMString("Brand"));
    // Record 2 has the price 20.00 and record 0, the top group's own product, 49.90. "[20.00]"
    // therefore proves that the product came out of the nested group.
    brand->Append(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(2), 0));
    top->Append(brand);
    EXPECT_EQ(Run(Items({1}), top, 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(1), "[20.00]");
}

TEST_F(TBProductStyleWalkTest, AnItemPopulatedWithAnItemOrGroupNeedsItsGroupLabel)
{
    BuildTemplate({"<<Name>>"});
    SetKeyed(fFrames[0], kType, A::kTypeValueItem);
    std::string error;
    EXPECT_EQ(Run(Items({0}), Group({0}), 1, 0xd, &error), kTBAttributeMissingErr);
    // The message names the attribute as the user reads it.
    EXPECT_NE(error.find("\"Group label\""), std::string::npos) << error;
    // A record has no groups to choose from: the attributes are not read.
    EXPECT_EQ(Run(Items({0}), Product(1), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[Desk]");
}

TEST_F(TBProductStyleWalkTest, PositionCodesChooseTheProductAndAnItemChoosingNoneIsDeleted)
{
    BuildTemplate({"<<Name>>", "<<Name>>"});
    PopulateWithAnything(fFrames);
    // Codes count from 1. The group holds records 0 and 1, so "3" points past the end and chooses
    // nothing, while "2" chooses record 1, the Desk.
    SetPositionCode(fFrames[0], "3");
    SetPositionCode(fFrames[1], "2");
    UIDList populated;
    std::string error;
    ASSERT_EQ(Run(Items({0, 1}), Group({0, 1}), 1, 0xd, &error, &populated), kSuccess) << error;
    EXPECT_FALSE(Exists(fFrames[0]));
    EXPECT_EQ(Drawn(1), "[Desk]");
    // The deleted frame must be gone from the reported list too, or callers would hold the UID of
    // an item that no longer exists.
    EXPECT_EQ(UIDs(populated), UIDs(Items({1})));
}

TEST_F(TBProductStyleWalkTest, InContextFiveTopLevelCodesApplyOnlyAfterTheirColon)
{
    BuildTemplate({"<<Name>>", "<<Name>>"});
    PopulateWithAnything(fFrames);
    // Without a colon the "3" is passed over in context 5, so the frame stays and takes the first
    // product, the Lamp. In context 1 the same code would delete it. For "1:2" the part after the
    // colon counts, and 2 chooses the Desk.
    SetPositionCode(fFrames[0], "3");
    SetPositionCode(fFrames[1], "1:2");
    std::string error;
    ASSERT_EQ(Run(Items({0, 1}), Group({0, 1}), 5, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[Lamp]");
    EXPECT_EQ(Drawn(1), "[Desk]");
}

TEST_F(TBProductStyleWalkTest, AGroupsChildrenTakeItsProductAndACodeOnARecordIsNotApplied)
{
    BuildTemplate({"<<Name>>", "<<Price>>"});
    const UIDRef group = GroupFrames({0, 1});
    PopulateWithAnything({group, fFrames[0], fFrames[1]});
    // The code on the group narrows the two products to record 1, and the children are then
    // populated with that record. The "1" on frame 0 would give the Lamp if it were applied;
    // "[Desk]" shows that it is not.
    SetPositionCode(group, "2");
    SetPositionCode(fFrames[0], "1");
    std::string error;
    ASSERT_EQ(Run(UIDList(group), Group({0, 1}), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[Desk]");
    EXPECT_EQ(Drawn(1), "[99.00]");
}

TEST_F(TBProductStyleWalkTest, DeletingOneOfAGroupsTwoItemsGivesTheOtherTheGroupsPlaceInTheList)
{
    BuildTemplate({"<<Name>>", "<<Name>>", "<<Name>>"});
    const UIDRef group = GroupFrames({0, 1});
    PopulateWithAnything({group, fFrames[0], fFrames[1], fFrames[2]});
    // With three products, "3" gives frame 0 the Chair and "2" gives frame 2 the Desk. "9" chooses
    // none, so frame 1 is deleted and the group is left with a single child.
    SetPositionCode(fFrames[0], "3");
    SetPositionCode(fFrames[1], "9");
    SetPositionCode(fFrames[2], "2");
    // The group is a placed formatting rule: its rule is to go to the frame that stays.
    InterfacePtr<ITBFormattingRulesMgr> rules(DB(), DB()->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    ASSERT_TRUE(rules);
    UIDRef rule;
    ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString("Card"), &rule), kSuccess);
    InterfacePtr<ITBRuleData> ruleData(rule, IID_ITBRULEDATA);
    // The rule is attached to the group alone before the run, so finding it on frame 0 afterwards
    // means that it was moved there.
    ASSERT_EQ(rules->ProcessSetRulePersistDataCmd(group, ruleData), kSuccess);
    History()->DiscardHistory(fDocument);
    UIDList items(DB());
    items.Append(group.GetUID());
    items.Append(fFrames[2].GetUID());
    UIDList populated;
    std::string error;
    ASSERT_EQ(Run(items, Group({0, 1, 2}), 1, 0xd, &error, &populated), kSuccess) << error;
    EXPECT_FALSE(Exists(fFrames[1]));
    EXPECT_EQ(Drawn(0), "[Chair]");
    EXPECT_EQ(Drawn(2), "[Desk]");
    // Neither the group nor the deleted frame may remain in the list; frame 0 now stands in for
    // the group.
    EXPECT_EQ(UIDs(populated), UIDs(Items({2, 0})));
    InterfacePtr<ITBRulePersistData> moved(fFrames[0], IID_ITBRULEPERSISTDATA);
    ASSERT_TRUE(moved);
    EXPECT_EQ(PMString(moved->GetRuleName()).GetUTF8String(), "Card");
}

TEST_F(TBProductStyleWalkTest, ARefusedDeleteLeavesTheItemAndTheListAsTheyWere)
{
    BuildTemplate({"<<Name>>", "<<Name>>"});
    const UIDRef group = GroupFrames({0, 1});
    PopulateWithAnything({group, fFrames[0], fFrames[1]});
    SetPositionCode(fFrames[1], "9");
    UIDList populated;
    std::string error;
    {
        // Makes the first delete command fail, for as long as this object lives. The inner block
        // ends its effect before the checks.
        FailingCommand refuse(kDeleteCmdBoss, 1);
        // A refused delete does not fail the run. Frame 1, whose code "9" chooses nothing, stays
        // with its field blank, and the list still names the group because the group still has
        // both children.
        ASSERT_EQ(Run(UIDList(group), Group({0, 1}), 1, 0xd, &error, &populated), kSuccess) << error;
    }
    EXPECT_TRUE(Exists(fFrames[1]));
    EXPECT_EQ(Drawn(1), "[]");
    EXPECT_EQ(Drawn(0), "[Lamp]");
    EXPECT_EQ(UIDs(populated), UIDs(UIDList(group)));
}

TEST_F(TBProductStyleWalkTest, WrapperKindsTwoAndThreeAreGroupsAndAKindThreeWithoutFieldsIsNoProduct)
{
    BuildTemplate({"<<Name>>", "<<Name>>"});
    PopulateWithAnything(fFrames);
    ITBProductGroupWrapper* top = Group({0});
    // Becomes the second entry after record 0. The code "2" does point to it, yet with no fields
    // in it frame 0 is treated as having no product and is deleted, just as for a code past the
    // end.
    auto* empty = new KindDouble(3);
    top->Append(empty);
    SetPositionCode(fFrames[0], "2");
    UIDList populated;
    std::string error;
    ASSERT_EQ(Run(Items({0, 1}), top, 1, 0xd, &error, &populated), kSuccess) << error;
    EXPECT_FALSE(Exists(fFrames[0]));
    EXPECT_EQ(Drawn(1), "[Lamp]");

    // Kind 2 is a group: its items' group labels are honoured.
    auto* relational = new KindDouble(2);
    relational->AddRef();
    relational->Append(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(1), 0));
    fProducts.push_back(relational);
    // The wrapper holds one product and no group "Colour". Were kind 2 taken for a record, the
    // label would not be read and the run would succeed; the error is the proof that it is walked
    // as a group.
    SetKeyed(fFrames[1], kType, A::kTypeValueItem);
    SetKeyed(fFrames[1], kGroupLabel, "Colour");
    EXPECT_EQ(Run(Items({1}), relational, 1, 0xd, &error), kTBNoSuchProductGroupErr);
}

TEST_F(TBProductStyleWalkTest, AGrowAndFlowTextFrameIsEmptiedAndNotPopulated)
{
    BuildTemplate({"Name: <<Name>>", "Price: <<Price>>"});
    SetKeyed(fFrames[0], A::kFittingKey, A::kFittingPageFlow);
    std::string error;
    // The last argument is kTrue in this run only; the other tests leave it out.
    ASSERT_EQ(Run(Items({0, 1}), Product(0), 1, 0xd, &error, nullptr, kTrue), kSuccess) << error;
    // Empty and not "[]": the template's own text "Name: " has gone along with the field.
    EXPECT_EQ(Drawn(0), "");
    EXPECT_EQ(Drawn(1), "Price: [49.90]");
}

TEST_F(TBProductStyleWalkTest, ConditionalTextIsEvaluatedOnlyWithItsFlag)
{
    const char* text = "@@if {Name} = 'Lamp'@@yes@@else@@no@@endif@@ <<Price>>";
    // Two frames with the same text, one for each run, so the second run does not meet text the
    // first has already changed.
    BuildTemplate({text, text});
    std::string error;
    // 0xc and 0xd differ in the lowest bit alone, and that bit turns the conditions on. Fields are
    // populated either way: the price appears in both results.
    ASSERT_EQ(Run(Items({0}), Product(0), 1, 0xc, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "@@if {Name} = 'Lamp'@@yes@@else@@no@@endif@@ [49.90]");
    ASSERT_EQ(Run(Items({1}), Product(0), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(1), "yes [49.90]");
}

TEST_F(TBProductStyleWalkTest, AnEmptyListRunsAndAnItemDeletedBeforeTheRunIsSkipped)
{
    BuildTemplate({"<<Name>>"});
    std::string error;
    EXPECT_EQ(Run(UIDList(DB()), Product(0), 0, 0xf, &error), kSuccess) << error;
    UIDList gone(DB());
    // No item has this UID. It stands before a real frame to show that the walk goes on after
    // skipping it.
    gone.Append(UID(999999));
    gone.Append(fFrames[0].GetUID());
    EXPECT_EQ(Run(gone, Product(0), 0, 0xf, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[Lamp]");
}

TEST_F(TBProductStyleWalkTest, LuaLabelsOfPopulatedItemsRunAfterTheWalkAndTheFirstFailureEndsTheRun)
{
    BuildTemplate({"<<Name>>", "<<Price>>", "<<Name>>", "<<Price>>"});
    // Tags are written directly on the frame, hence the sequence inside the lambda.
    const auto label = [&](int n, const char* text) {
        CmdUtils::SequenceContext sequence;
        InterfacePtr<IScriptLabel>(fFrames[n], IID_ISCRIPTLABEL)
            ->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString(text));
    };
    // The scripts for frames 0 and 1 do nothing that can fail, so this run shows that a label by
    // itself does not disturb the result.
    label(0, "-- frame:\nlocal checked = 1");
    label(1, "-- frame:\nlocal checked = 2");
    std::string error;
    ASSERT_EQ(Run(Items({0, 1}), Product(0), 1, 0xd, &error), kSuccess) << error;
    EXPECT_EQ(Drawn(0), "[Lamp]");

    // Level 0 keeps Lua from adding a position to the message. Both scripts would fail, so the
    // text of the error tells which of them ran.
    label(2, "-- frame:\nerror('stopped here', 0)");
    label(3, "-- frame:\nerror('second ran', 0)");
    // Taken after the labels are set and after the first run, whose changes in context 1 stay.
    // Only what the failing run does may be taken back.
    const std::string before = Dump();
    EXPECT_EQ(Run(Items({2, 3}), Product(0), 0, 0xd, &error), 1);
    EXPECT_NE(error.find("Script Tag:"), std::string::npos) << error;
    EXPECT_NE(error.find("stopped here"), std::string::npos) << error;
    EXPECT_EQ(error.find("second ran"), std::string::npos) << error;
    // The labels ran once the items were populated: the run's own step takes it all back.
    EXPECT_EQ(Dump(), before);
}

}  // namespace
