// Containers: frame names and positions, the actions each container's placements call for,
// the instances in error and the layers that carry them, and the status of a slot.

#include "PlacedVersionsFixture.h"

#include "ITBCommands.h"
#include "TBError.h"
#include "TBPictureOptions.h"
#include "TBVersionFrameReinstator.h"

#include "layout/FrameUtils.h"
#include "scripting/IScriptLabel.h"

namespace {

// Places frames on version layers, refreshes, and checks what the version data makes of them:
// container names, positions, actions, errors and slot status codes. Records say which versions
// have a product in which slot, and field markers or a slot tag tie a frame to such a slot.
// Refresh builds the containers anew from both, so a frame placed, moved or tagged later shows up
// only after another Refresh. Banked overrides add placeholder containers to the same list. The
// last fixture needs no frames on a page: it builds banked frames in memory and asks their
// reinstators whether they come back.
class ContainersTest : public PlacedVersionsTest {
protected:
    // The best action's text of the frame's container, "" for none, "-" without a container.
    std::string Best(const UIDRef& frame)
    {
        TBContainerData* container = Data()->FindContainer(frame);
        // A frame without a container gives "-" and a container without an action gives "", so a
        // test can tell the two apart. The first entry of fActions is the best action.
        if (!container) return "-";
        ContainerAction* best = container->fActions.GetAt(0);
        return best ? Text(fVersions->DescribeContainerAction(best)) : "";
    }
    bool InError(const UIDRef& frame)
    {
        TBContainerData* container = Data()->FindContainer(frame);
        // False also for a frame that has no container, so a false result alone does not prove
        // that one was found.
        return container && fVersions->IsErrorOnAnyInstanceOf(container);
    }
    // A second marker pair in the frame's story, after the first.
    void AddMarker(const UIDRef& frame, const char* key, const char* field = "Name")
    {
        InterfacePtr<ITextModel> story(Story(frame));
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        // Three characters go in at index 3, behind the three of the first pair: the opening mark
        // lands at 3, the y at 4 and the closing mark at 5. The start and end attributes below
        // rely on these indexes, so the text has to be inserted first.
        InterfacePtr<ICommand> insert(
            commands->InsertCmd(3, boost::make_shared<WideString>(std::u16string(u"\uFEFFy\uFEFF"))));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        for (const auto& [at, type] :
             {std::pair{3, ITBTagBoundsAttrData::eFieldStart}, {5, ITBTagBoundsAttrData::eFieldEnd}})
            ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at, type, PMString("Markets"), PMString(key),
                                                                    PMString(field), 0, 1));
    }
};

// A container kept by its holder (a row of the errors table) outlives the refresh that rebuilds
// the fields it was made of: its instances then name no field instead of reaching freed ones.
TEST_F(ContainersTest, AContainerKeptPastARefreshNamesNoFieldOfTheDataItWasBuiltFrom)
{
    Add({{"DE1", "Lampe", "DE", "1", "1"}, {"FR1", "Lampe FR", "FR", "1", "1"}});
    const UIDRef frame = PlaceMarker("DE", "DE1");
    Refresh();
    TBContainerData* container = Data()->FindContainer(frame);
    ASSERT_TRUE(container);
    ASSERT_GT(container->CountInstances(), 0);
    // This reference keeps the container alive when the refresh drops its own. Only EXPECT checks
    // follow, which do not leave the test, so the Release at the end is reached even when one of
    // them fails.
    container->AddRef();
    VersionedInstance* instance = container->GetInstance(0);
    EXPECT_EQ(instance->GetFieldName().GetUTF8String(), "Name");
    Refresh();
    // Comparing addresses is sound because the old container is still held: its memory cannot have
    // been given to the new one.
    EXPECT_NE(Data()->FindContainer(frame), container) << "the refresh builds its containers anew";
    EXPECT_EQ(instance->GetFieldName().GetUTF8String(), "");
    EXPECT_EQ(instance->GetFamilyMember(), nullptr);
    container->Release();
}

TEST_F(ContainersTest, FramesAreNamedByLabelFieldsTagOrKindAndPlacedByTheirPositionAttribute)
{
    const UIDRef labelled = PlaceMarker("DE", "DE1");
    // This frame also has a marker for the field Name, so the expected "Headline" shows that the
    // label goes before the fields.
    InterfacePtr<IScriptLabel>(labelled, IID_ISCRIPTLABEL)
        ->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString("Headline"));
    const UIDRef fields = PlaceMarker("DE", "DE1", "Name", "Markets", 1);
    // Two different fields in one story are joined with a hyphen in text order, giving
    // "Name-Price".
    AddMarker(fields, "DE1", "Price");
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
    const UIDRef tagged = FrameUtils::CreateSpline(layer, PMRect(36, 300, 136, 400));
    Utils<ITBCommands> commands;
    // The field is tied to the frame itself here, not to text inside it; without a label its name,
    // Version, becomes the frame's name.
    InterfacePtr<ICommand> tag(
        commands->QueryTBSetPageItemDataCmd(tagged, PMString("Markets"), PMString("DE1"), PMString("Version"), 0));
    ASSERT_EQ(commands->ProcessCommand(tag), kSuccess);
    const UIDRef graphic = FrameUtils::CreateSpline(layer, PMRect(200, 300, 300, 400));
    // The placed image is the one difference between this frame and the empty one below, and it
    // decides between "Graphic Frame" and "Frame".
    InterfacePtr<ICommand> place(
        FrameUtils::CreatePlaceItemInFrameCmd(FrameUtils::CreateImageItem(fDocument.GetDataBase(), 10, 10), graphic));
    ASSERT_EQ(CmdUtils::ProcessCommand(place), kSuccess);
    const UIDRef empty = FrameUtils::CreateSpline(layer, PMRect(400, 300, 500, 400));

    // Frames named by their kind carry their UID in brackets, which is known only at run time, so
    // the expected text is put together here.
    const std::string uid = std::to_string(graphic.GetUID().Get());
    const std::pair<UIDRef, std::string> names[] = {
        {labelled, "Headline"},
        {fields, "Name-Price"},
        {tagged, "Version"},
        {graphic, "Graphic Frame [" + uid + "]"},
        {empty, "Frame [" + std::to_string(empty.GetUID().Get()) + "]"},
    };
    // The containers are built directly from the frames, so this test needs neither records nor a
    // Refresh.
    for (const auto& [frame, name] : names) EXPECT_EQ(Text(TBContainerData(frame, PMString("DE")).fFrameName), name);

    // Whole numbers from 0 to 99 are kept. What lies outside, such as 100 or -1, and text that is
    // no number fall back to position 1, not to 0 or the nearest limit.
    const std::pair<const char*, int32> positions[] = {{"0", 0}, {"99", 99}, {"7", 7}, {"100", 1}, {"-1", 1}, {"x", 1}};
    for (const auto& [value, position] : positions) {
        PaginationModuleDouble::Of(empty)->SetAttribute(PMString("0x92100kTBPaginationPositionAttributeStringKey"),
                                                        PMString(value));
        // The same frame is used for each value; a new container is built each time because the
        // position is read when the container is made.
        EXPECT_EQ(TBContainerData(empty, PMString("DE")).fPosition, position) << value;
    }
}

// One document, one frame per case of the decision, each named by the action it gets.
TEST_F(ContainersTest, EachContainerGetsTheActionItsPlacementsCallFor)
{
    // Slots 1, 4, 5 and 6 have a record in both versions, slot 2 only in DE and slot 3 only in FR.
    // Slot 4 has the same name, Tisch, in both versions, which is what lets one frame serve both.
    Add({{"DE1", "Lampe", "DE", "1", "1"},
         {"FR1", "Lampe FR", "FR", "1", "1"},
         {"DE2", "Sofa", "DE", "2", "1"},
         {"FR3", "Canape", "FR", "3", "1"},
         {"DE4", "Tisch", "DE", "4", "1"},
         {"FR4", "Tisch", "FR", "4", "1"},
         {"DE5", "Stuhl", "DE", "5", "1"},
         {"FR5", "Chaise", "FR", "5", "1"},
         {"DE6", "Bett", "DE", "6", "1"},
         {"FR6", "Lit", "FR", "6", "1"}});
    const UIDRef conflicted = PlaceMarker("DE", "DE2", "Name", "Markets", 0);
    // The frame now shows DE2, whose slot only DE has, and FR3, whose slot only FR has, so no
    // single layer suits both instances.
    AddMarker(conflicted, "FR3");
    // Slot 1 is shown on FR by its own record and nowhere on DE, so the frame stays and DE needs a
    // copy.
    const UIDRef copy = PlaceMarker("FR", "FR1", "Name", "Markets", 1);
    // DE's record stands on the FR layer and slot 5 is shown nowhere else: the frame has to be
    // relinked to FR's record and DE given a copy.
    const UIDRef relinkAndCopy = PlaceMarker("FR", "DE5", "Name", "Markets", 2);
    const UIDRef placedDE = PlaceMarker("DE", "DE6", "Name", "Markets", 3);
    const UIDRef placedFR = PlaceMarker("FR", "FR6", "Name", "Markets", 4);
    // XX has no records, and slot 6 is already shown on both DE and FR by the two frames above, so
    // nothing is left for this frame to do but go.
    const UIDRef stray = PlaceMarker("XX", "DE6", "Name", "Markets", 5);
    // Both versions of slot 4 read Tisch, so the frame can move to Base and stand for DE and FR at
    // once.
    const UIDRef common = PlaceMarker("FR", "FR4", "Name", "Markets", 6);
    Refresh();
    ASSERT_EQ(Error(), "");

    const std::pair<UIDRef, const char*> cases[] = {
        {conflicted, "Conflicted"},
        {copy, "Copy To DE"},
        {relinkAndCopy, "Relink and Copy To DE"},
        {placedDE, ""},
        {placedFR, ""},
        {stray, "Delete"},
        {common, "Move To Base"},
    };
    for (const auto& [frame, best] : cases) EXPECT_EQ(Best(frame), best) << best;
    TBContainerData* relinked = Data()->FindContainer(relinkAndCopy);
    // The first target is the version the frame itself is relinked to and the others get copies.
    // The action's text names only the copies, so FR is missing from "Relink and Copy To DE".
    EXPECT_EQ(Join(relinked->fActions.GetAt(0)->fTargets), "FR DE ");
    // Names are compared without case but as a whole: "Copy To DE" is not found although the
    // action's text ends with it. A null container gives null.
    EXPECT_EQ(fVersions->GetActionByName(relinked, PMString("relink and copy to de")), relinked->fActions.GetAt(0));
    EXPECT_EQ(fVersions->GetActionByName(relinked, PMString("Copy To DE")), nullptr);
    EXPECT_EQ(fVersions->GetActionByName(nullptr, PMString("Delete")), nullptr);

    // An instance on its target layer, or on a layer its family wants, is never in error;
    // one where nothing of it belongs is, and its layer gets an entry of its own.
    EXPECT_FALSE(InError(copy));
    EXPECT_FALSE(InError(relinkAndCopy));
    EXPECT_TRUE(InError(stray));
    // XX was never a version of the records; the stray instance on that layer is what brings the
    // entry in, marked as an error layer.
    const ITBVersionData::Version* xx = fVersions->Get(PMString("XX"));
    ASSERT_TRUE(xx);
    EXPECT_TRUE(xx->fActive && xx->fErrorLayer && !xx->fVisible);
    K2Vector<PMString> versions;
    // With kTrue the names leave out XX, although its entry is active.
    fVersions->GetVersionNames(versions, kTrue);
    EXPECT_EQ(Join(versions), "DE FR ");

    // On DE the instance belongs to its layer, so the frame needs no action, even though another
    // frame there already shows the same record.
    ASSERT_EQ(Layout()->MoveToLayer(stray, PMString("DE"), nullptr), kSuccess);
    Refresh();
    EXPECT_FALSE(fVersions->Get(PMString("XX"))) << "the next refresh finds no instance there";
    EXPECT_EQ(Best(stray), "");
}

TEST_F(ContainersTest, ASlotsStatusSumsItsContainers)
{
    // Slot 1::::1 holds three records for DE, at positions 0, 1 and 2, and one for FR.
    Add({{"DE1", "Lampe", "DE", "1", "1"},
         {"DE2", "Stehlampe", "DE", "1", "1"},
         {"DE3", "Leuchte", "DE", "1", "1"},
         {"FR1", "Lampe FR", "FR", "1", "1"}});
    PlaceMarker("DE", "DE1", "Name", "Markets", 0);
    PlaceMarker("DE", "DE3", "Name", "Markets", 1);
    PlaceMarker("FR", "FR1", "Name", "Markets", 2);
    // Wraps the long list of output arguments and keeps the returned code and, when asked, the
    // positions found. The codes met here are 0 for a slot without records, 1 when each record of
    // the slot is placed and 2 when some are not.
    const auto status = [this](const char* version, const char* slot, std::string* positions = nullptr) {
        int32 members = 0, creates = 0;
        K2Vector<int32> found;
        bool16 hasCreate = kFalse, allCreate = kFalse, hasOverride = kFalse;
        const int32 code = fVersions->GetSlotError2(PMString(version), PMString(slot), members, found, hasCreate,
                                                    allCreate, creates, hasOverride);
        if (positions) {
            positions->clear();
            for (int32 position : found) *positions += std::to_string(position) + " ";
        }
        return code;
    };
    Refresh();
    std::string positions;
    // DE1 and DE3 are placed, so positions 0 and 2 are found, position 1 is missing and the code
    // is 2.
    EXPECT_EQ(status("DE", "1::::1", &positions), 2) << "position 1 of three is empty";
    EXPECT_EQ(positions, "0 2 ");
    EXPECT_EQ(status("FR", "1::::1"), 1);
    EXPECT_EQ(status("IT", "9::::9"), 0);
    PlaceMarker("DE", "DE2", "Name", "Markets", 3);
    // The status is summed from the containers, so the frame just placed for DE2 counts only after
    // this refresh; then all three positions are filled and the code turns to 1.
    Refresh();
    EXPECT_EQ(status("DE", "1::::1"), 1);
}

// Frame-based versioning: slot-tagged frames are containers found by their tag, and the
// bank's frames of a slot become placeholders where no real frame of theirs stands.
class PlaceholdersTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        Add({{"DE1", "Lampe", "DE", "1", "1"}, {"FR1", "Lampe", "FR", "1", "1"}});
        // The versions are entered by hand so that their layers can be made before the first
        // Refresh, ready for SlotFrame to move frames onto them.
        fVersions->AppendVersion(ITBVersionData::Version(PMString("DE"), kTrue, kTrue, kFalse));
        fVersions->AppendVersion(ITBVersionData::Version(PMString("FR"), kTrue, kTrue, kFalse));
        ASSERT_FALSE(Data()->CreateLayersForAllVersions(fDocument));
    }
    // A frame on the layer tagged with the slot and labelled with its name.
    UIDRef SlotFrame(const char* layer, const char* name, const char* slot = "1::::1")
    {
        // The counter gives each call a page item of its own, so a second frame does not retag the
        // first.
        const UIDRef frame = PageItemOnFirstPage(fFrames++);
        EXPECT_EQ(Utils<ITBLayoutUtils>()->MoveToLayer(frame, PMString(layer), nullptr), kSuccess);
        InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL);
        // The tag ties the frame to the slot without any field marker. The label becomes the
        // frame's name, which is what a banked frame is matched by.
        label->SetTag(PMString("TBVersionSlotTag"), PMString(slot));
        label->SetTag(PMString(IScriptLabel::kDefaultScriptLabelKey), PMString(name));
        return frame;
    }
    // An override of the version's slot 1::::1 banking frames of these names at position 1.
    void Bank(const char* version, std::initializer_list<const char*> names)
    {
        auto collection = std::make_shared<VersionFrameCollection>();
        collection->fName = PMString("Lamps");
        for (const char* name : names) {
            auto frame = std::make_shared<VersionFrame>();
            frame->fName = PMString(name);
            frame->fOverride = kTrue;
            collection->fFrames.push_back(frame);
        }
        // The collection is stored under version and slot, so one call has to list all the frames
        // wanted for a version.
        Data()->GetAssetBank().ReplaceOrAddOverrideAsset(VersionSlot(PMString(version), PMString("1::::1")),
                                                         collection);
    }
    std::string Placeholders()
    {
        std::string text;
        // Writes each placeholder as version, frame name and best action, in the order of the
        // container list. Real containers are skipped first, since the cast below holds only for
        // placeholders. One without an action ends in a bare ">", as in "FR:Frame B> ".
        for (TBContainerData* container : fVersions->GetContainers()) {
            if (!container->IsPlaceHolder()) continue;
            auto* placeholder = static_cast<PlaceHolderContainerData*>(container);
            ContainerAction* best = placeholder->fActions.GetAt(0);
            text += Text(placeholder->GetVersionName()) + ":" + Text(placeholder->fFrameName) + ">" +
                    (best ? Text(ContainerActionText(*best)) : "") + (placeholder->fIsDeleted ? " deleted" : "") + " ";
        }
        return text;
    }
    int32 Status(const char* version, bool16* allCreate = nullptr, bool16* hasOverride = nullptr)
    {
        int32 members = 0, creates = 0;
        K2Vector<int32> positions;
        bool16 hasCreate = kFalse, all = kFalse, overridden = kFalse;
        const int32 code = fVersions->GetSlotError2(PMString(version), PMString("1::::1"), members, positions,
                                                    hasCreate, all, creates, overridden);
        if (allCreate) *allCreate = all;
        if (hasOverride) *hasOverride = overridden;
        return code;
    }

    int32 fFrames = 0;
};

TEST_F(PlaceholdersTest, ABankedOverrideOfAnotherVersionIsAPlaceholderToCreate)
{
    const UIDRef de = SlotFrame("DE", "Frame A");
    Bank("FR", {"Frame A", "Frame B"});
    Refresh();
    ASSERT_EQ(Error(), "");
    // No frame stands on FR yet, so both banked frames ask to be created, Frame A included,
    // although DE has a real frame of that name.
    EXPECT_EQ(Placeholders(), "FR:Frame A>Create FR:Frame B>Create ");
    TBContainerData* real = Data()->FindContainer(de);
    ASSERT_TRUE(real);
    EXPECT_EQ(Text(real->fSlotTag), "1::::1");
    EXPECT_EQ(Text(fVersions->DescribeContainerAction(real->fActions.GetAt(0))), "Move To FR")
        << "the version without the frame is where it goes";
    K2Vector<TBContainerData*> inSlot;
    Data()->GetSlotContainers(VersionSlot(PMString("DE"), PMString("1::::1")), inSlot, nullptr);
    EXPECT_EQ(inSlot.size(), 1u) << "a slot-tagged frame without instances is found by its tag";
    bool16 allCreate = kFalse, hasOverride = kFalse;
    // Code 6 goes with a slot in which nothing real stands and each placeholder wants to be
    // created.
    EXPECT_EQ(Status("FR", &allCreate, &hasOverride), 6);
    EXPECT_TRUE(allCreate && hasOverride);

    // A real FR frame of one of them: that placeholder has nothing to do, the other still
    // asks to be made.
    SlotFrame("FR", "Frame B");
    Refresh();
    // Frame B now has its real frame on FR; its placeholder stays in the list but loses its
    // action. One create is left, so the code drops from 6 to 4 and allCreate turns false.
    EXPECT_EQ(Placeholders(), "FR:Frame A>Create FR:Frame B> ");
    EXPECT_EQ(Status("FR", &allCreate), 4);
    EXPECT_FALSE(allCreate);
}

TEST_F(PlaceholdersTest, AnEmptyOverrideIsADeletedPlaceholderWithoutAction)
{
    SlotFrame("DE", "Frame A");
    Bank("FR", {"Frame A"});
    // Version, slot, name and position 1 together have to name the banked frame; its placeholder
    // is then marked as deleted and offers no create.
    Data()->GetAssetBank().fEmptyOverrides.push_back(
        VersionFrameID(VersionSlot(PMString("FR"), PMString("1::::1")), PMString("Frame A"), 1));
    Refresh();
    EXPECT_EQ(Placeholders(), "FR:Frame A> deleted ");
    bool16 hasOverride = kFalse;
    EXPECT_EQ(Status("FR", nullptr, &hasOverride), 2) << "FR's one record shows nowhere";
    EXPECT_TRUE(hasOverride);

    // A placeholder of a version the list no longer has brings its entry back.
    fVersions->Remove(PMString("FR"));
    // Called directly and not through Refresh, which shows that this step alone restores the
    // missing entry. Unlike an entry made for a stray instance, it is visible and not an error
    // layer.
    Data()->RepositionPlaceHoldersBasedOnGrouping();
    const ITBVersionData::Version* fr = fVersions->Get(PMString("FR"));
    ASSERT_TRUE(fr);
    EXPECT_TRUE(fr->fVisible && fr->fActive && !fr->fErrorLayer);
}

TEST_F(PlaceholdersTest, APlaceholderWithoutAPlacedItemIsReinstatedFirst)
{
    Bank("FR", {"Frame A"});
    Refresh();
    ASSERT_EQ(fVersions->GetContainers().Length(), 1);
    // The cast relies on the bank being the only source of containers here: no frame was tagged,
    // so the single entry is the placeholder.
    auto* placeholder = static_cast<PlaceHolderContainerData*>(fVersions->GetContainers().GetAt(0));
    // Its banked frame names no spread of the document: nothing can be placed.
    try {
        // A null item asks for the banked frame to be reinstated first. That has to throw;
        // returning normally counts as a failure of the test.
        fVersions->ConvertPlaceHolderToReal(UIDRef::gNull, placeholder, PMString("FR"), PMString("1::::1"));
        ADD_FAILURE() << "no error";
    } catch (const TBError& error) {
        EXPECT_TRUE(Text(error.GetErrorText()).find("internal error") != std::string::npos)
            << Text(error.GetErrorText());
    }
    // The failed attempt must leave the list as it was, because the same placeholder is converted
    // again below.
    EXPECT_EQ(fVersions->GetContainers().Length(), 1) << "nothing placed, the placeholder kept";

    const UIDRef placed = PageItemOnFirstPage();
    EXPECT_TRUE(fVersions->ConvertPlaceHolderToReal(placed, placeholder, PMString("FR"), PMString("1::::1")));
    // The real container takes the placeholder's place and is not added beside it, so the count
    // stays at one.
    ASSERT_EQ(fVersions->GetContainers().Length(), 1);
    TBContainerData* real = Data()->FindContainer(placed);
    ASSERT_TRUE(real);
    // The placed item was given neither label nor tag, so both the name and the slot come from the
    // placeholder.
    EXPECT_EQ(Text(real->fFrameName) + " " + Text(real->fSlotTag), "Frame A 1::::1");
}

class PlaceholdersWithoutModuleTest : public PlaceholdersTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {}; }
};

TEST_F(PlaceholdersWithoutModuleTest, NoPlaceholderIsMade)
{
    SlotFrame("DE", "Frame A");
    Bank("FR", {"Frame A"});
    Refresh();
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Placeholders(), "");
    // The tagged DE frame still gets its container without the extra plug-ins; only the banked FR
    // frame goes without one.
    EXPECT_EQ(fVersions->GetContainers().Length(), 1);
}

}  // namespace

namespace {

// Whether a banked frame comes back: its box-empty behaviour against the product's data,
// and the comparison of what two candidates show.
class ReinstatorTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        // In slot 1::::1 DE's name is empty, FR's is an address and IT has no record. In slot
        // 2::::1 DE and IT have the same name, and FR's differs only in case.
        Add({{"DE1", "", "DE", "1", "1"},
             {"FR1", "http://pictures.example/lamp.png", "FR", "1", "1"},
             {"DE2", "Lampe", "DE", "2", "1"},
             {"FR2", "lampe", "FR", "2", "1"},
             {"IT2", "Lampe", "IT", "2", "1"}});
        Refresh();
        ASSERT_EQ(Error(), "");
    }
    std::shared_ptr<VersionFrameReinstator> Reinstator(const char* version, const char* slot,
                                                       std::initializer_list<const char*> fields, bool deleteWhenEmpty)
    {
        auto frame = std::make_shared<VersionFrame>();
        for (const char* field : fields) frame->fFieldNames.push_back(PMString(field));
        if (deleteWhenEmpty)
            static_cast<PaginationModuleDouble*>(frame->GetAttributes())
                ->SetIndexedAttribute(ITBPaginationPageItemAttributes::kEmptyFrameAction,
                                      "0x92100kWhenBoxIsEmptyDeleteStringKey");
        // The wrapper is passed on unchecked: for IT, which has no record in slot 1::::1, the
        // reinstator itself has to cope and answer no.
        InterfacePtr<ITBProductGroupWrapper> wrapper(
            Data()->QuerySlotWrapper(VersionSlot(PMString(version), PMString(slot))));
        return std::make_shared<VersionFrameReinstator>(PMString(version), std::make_shared<VersionFrameCollection>(),
                                                        frame, wrapper);
    }
    void LivePictures()
    {
        InterfacePtr<ITBFieldDefinitionList> list(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* name = list->GetByName(PMString("Name"));
        // This is a copy of the field's options, so the change takes effect only once it is set
        // back below.
        TBPictureOptions options = name->GetPictureOptions();
        options.SetLocationType(TBPictureOptions::kLocationURLLive);
        name->SetPictureOptions(options);
    }
};

TEST_F(ReinstatorTest, AFrameDeletedWhenEmptyComesBackOnlyWithContent)
{
    // Has to come before the cases, as it makes the content of Name count as a live picture
    // address.
    LivePictures();
    struct Case {
        const char* version;
        std::initializer_list<const char*> fields;
        bool deleteWhenEmpty;
        bool back;
    };
    const Case cases[] = {
        {"DE", {"Name"}, true, false},            // an empty live address
        {"FR", {"Name"}, true, true},             // an address, no file looked for
        {"DE", {"Name"}, false, true},            // kept when empty
        {"DE", {}, true, false},                  // no fields at all
        {"DE", {"Name", "Version"}, true, true},  // one field of two has content
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reinstator(c.version, "1::::1", c.fields, c.deleteWhenEmpty)->ShouldReinstate(), c.back)
            << c.version << " " << c.fields.size() << " " << c.deleteWhenEmpty;
    // The answer is no even though the frame is not one to be deleted when empty: without a
    // product there is nothing to bring it back for.
    EXPECT_FALSE(Reinstator("IT", "1::::1", {"Name"}, false)->ShouldReinstate()) << "no product in that slot";
}

TEST_F(ReinstatorTest, ContentMatchesNamesWithoutCaseAndContentsExactly)
{
    const auto german = Reinstator("DE", "2::::1", {"Name"}, false);
    // NAME matches Name, and both records read Lampe, so the frames show the same.
    EXPECT_TRUE(german->ContentMatches(*Reinstator("IT", "2::::1", {"NAME"}, false)));
    EXPECT_FALSE(german->ContentMatches(*Reinstator("FR", "2::::1", {"Name"}, false))) << "lampe is not Lampe";
    // The shared field has equal content, but one frame has one field and the other two, which is
    // enough to tell them apart.
    EXPECT_FALSE(german->ContentMatches(*Reinstator("IT", "2::::1", {"Name", "Version"}, false)));
}

}  // namespace
