// Master-page items as slot assets: a slot's master frames (by their position attribute) are
// banked as its base asset in stacking order, as they show on the page; a library asset is
// copied to the place the product's position fields give, keeping its layout; a slot's
// master items give way on the page when its frame comes back.

#include "VersionRecordsFixture.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMasterItemUtils.h"
#include "layout/IMasterPage.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IOverrideGeometryUtils.h"
#include "layout/ISection.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ITransform.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "user/HeadlessUser.h"

#include "ITBLayoutUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBUtils.h"
#include "TBVersionFrameReinstator.h"
#include "scripting/IScript.h"
#include "text/ITextModel.h"

namespace {

// The key is marked as not to be translated, so it stays the literal text under which the
// attribute is set and read back.
PMString Key()
{
    return PMString("0x92100kTBPaginationPositionAttributeStringKey", PMString::kDontTranslateDuringCall);
}

// Page 1 shows a master with four frames, of which two, Back and Front, belong to slot 1::::1.
// Elsewhere has another position and Furniture is marked as a header, so each is left out for a
// different reason. The second page has no master, which gives the tests a slot without master
// frames.
class MasterAssetsTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        // X and Y have to be in the definition list before WithXY looks them up by name.
        InterfacePtr<ITBFieldDefinitionList> list(fProject, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : {"X", "Y"}) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            list->Append(definition);
        }
        // The two products lie on pages 1 and 2, both at position 1, and both carry the position
        // 10, 20.
        WithXY(Add({"DE1", "Lampe", "DE", "1", "1"}), "10", "20");
        WithXY(Add({"DE2", "Sofa", "DE", "2", "1"}), "10", "20");

        InterfacePtr<ICommand> made(
            PageCommandUtils::CreateNewMasterSpreadCmd(fDocument, 1, PMString("M"), PMString("Master")));
        ASSERT_EQ(CmdUtils::ProcessCommand(made), kSuccess);
        // The command's item list names the new master spread once the command has been processed.
        InterfacePtr<ISpread> master(made->GetItemListReference().GetRef(0), IID_ISPREAD);
        const UIDRef masterPage(fDocument.GetDataBase(), master->GetNthPageUID(0));
        // Back is made before Front and overlaps it, so it lies beneath, and that is the order the
        // asset has to keep. In Front's "1:2" the part before the colon is the slot position and
        // the part after it the frame's index within the slot.
        fBack = MasterFrame(masterPage, "Back", PMRect(36, 36, 200, 100), "1", "1");
        fFront = MasterFrame(masterPage, "Front", PMRect(100, 50, 300, 150), "1:2", "1:2");
        MasterFrame(masterPage, "Elsewhere", PMRect(36, 300, 100, 400), "2", "2");
        // This frame has the same position as Back, so nothing but its furniture mark can keep it
        // out of the slot's asset.
        PaginationModuleDouble::Of(MasterFrame(masterPage, "Furniture", PMRect(0, 0, 10, 10), "1", "1"))
            ->SetFurniture("header");
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fPage = UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0));
        // The master is applied to the first page alone.
        InterfacePtr<ICommand> apply(
            PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(fPage), made->GetItemListReference().GetRef(0)));
        ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
        Refresh();
        ASSERT_EQ(Error(), "");
    }
    void WithXY(ITBRecord* record, const char* x, const char* y)
    {
        InterfacePtr<ITBFieldDefinitionList> list(fProject, IID_ITBFIELDDEFINITIONLIST);
        // Each field is tied to its definition by name before it joins the record, and the
        // formatted content is made after both fields are in.
        for (const auto& [name, value] : {std::pair{"X", x}, {"Y", y}}) {
            auto* field = new TBField(PMString(name), PMString(value));
            field->SetFieldDefinition(list->GetByName(PMString(name)));
            record->AddField(field);
        }
        record->CreateRegularFieldsFormattedContent();
    }
    // The bounds are given as seen on the page and converted through the page's matrix to its
    // parent's coordinates, in which the frame is created. The position is set twice because it is
    // read in two ways: GetPositionIndex answers from the indexed attribute, while a banked frame
    // carries the keyed one, which FixupAssetFromMasterPage rewrites.
    UIDRef MasterFrame(const UIDRef& page, const char* name, const PMRect& onPage, const char* indexed,
                       const char* keyed)
    {
        InterfacePtr<ITransform> transform(page, IID_ITRANSFORM);
        const UIDRef frame = PageItemUtils::CreateSplineItem(PageItemUtils::GetPageItemParent(page),
                                                             transform->GetInnerToParentMatrix().Transform(onPage));
        Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(frame, IID_ISCRIPT), PMString(name));
        PaginationModuleDouble::Of(frame)->SetIndexedAttribute(17, indexed);
        PaginationModuleDouble::Of(frame)->SetAttribute(Key(), PMString(keyed));
        return frame;
    }
    static VersionSlot Slot(const char* name) { return VersionSlot(PMString("DE"), PMString(name)); }
    // A missing collection gives "none" and an empty one an empty text, so the two cannot be
    // confused. Each frame shows its name and its index within the slot.
    static std::string Frames(const VersionFrameCollectionPtr& collection)
    {
        if (!collection) return "none";
        std::string text;
        for (const VersionFramePtr& frame : collection->fFrames)
            text += Text(frame->fName) + "@" + std::to_string(frame->fPaginationPosition) + " ";
        return text;
    }
    // A master item has its own place on the master spread; this gives its bounds as it shows on
    // the first page, which is what the bank stores.
    PMRect OnPage(const UIDRef& masterItem) const
    {
        return Utils<IOverrideGeometryUtils>()->GetBoundsOnPage(masterItem, fPage);
    }

    // fBack and fFront are the items on the master itself, not overrides on the page.
    UIDRef fPage, fBack, fFront;
};

TEST_F(MasterAssetsTest, ASlotsMasterFramesBecomeItsBaseAssetInStackingOrderAsTheyShowOnThePage)
{
    // The frames come in stacking order with the index from their attribute: Back has none and
    // gets 1, Front's "1:2" gives 2.
    const VersionFrameCollectionPtr asset = Data()->StoreMasterPageAsset(Slot("1::::1"));
    EXPECT_EQ(Frames(asset), "Back@1 Front@2 ") << "furniture and another position's frame are left";
    ASSERT_TRUE(asset);
    EXPECT_EQ(Data()->GetAssetBank().FindBaseAsset(Slot("1::::1")), asset);
    EXPECT_EQ(asset->fKeep, 1);
    EXPECT_EQ(asset->fFrames[0]->fPosition, OnPage(fBack).GetPoint(PMRect::kTopLeft));
    // Front runs from 100 to 300, hence a width of 200.
    EXPECT_EQ(asset->fFrames[1]->fWidth, 200.0);
    EXPECT_EQ(asset->fFrames[0]->fSpreadIndex, 0);
    PMString kept;
    // Of "1:2" just the "2" is left: the slot position is dropped when the frame is banked.
    asset->fFrames[1]->GetAttributes()->GetAttribute(Key(), kept);
    EXPECT_EQ(Text(kept), "2") << "the banked frame keeps its index alone";

    PMRect where;
    UID spread;
    ASSERT_TRUE(Data()->GetSlotPositionPasteboardBoundsForPageOrSpread(Slot("1::::1"), where, spread));
    // The slot's bounds are the union of its master frames. In page terms Back, 36,36 to 200,100,
    // and Front, 100,50 to 300,150, give 36,36 to 300,150.
    PMRect both = OnPage(fBack);
    both.Union(OnPage(fFront));
    EXPECT_EQ(where, both);

    // Page 2 shows no master frames: no asset, and the bank gets no entry.
    EXPECT_FALSE(Data()->StoreMasterPageAsset(Slot("2::::1")));
    EXPECT_FALSE(Data()->GetAssetBank().FindBaseAsset(Slot("2::::1")));
    EXPECT_FALSE(Data()->GetSlotPositionPasteboardBoundsForPageOrSpread(Slot("2::::1"), where, spread));

    // Every slot at once, after emptying what was there; a cancelled bar stops.
    Data()->GetAssetBank().StoreBaseAsset(Slot("2::::1"), std::make_shared<VersionFrameCollection>());
    EXPECT_TRUE(Data()->CreateMasterPageTemplateAssets());
    EXPECT_EQ(Frames(Data()->GetAssetBank().FindBaseAsset(Slot("1::::1"))), "Back@1 Front@2 ");
    EXPECT_FALSE(Data()->GetAssetBank().FindBaseAsset(Slot("2::::1")));
    // The old assets are cleared before new ones are banked, so a run cancelled at the first step
    // answers false and leaves 1::::1 without the asset it had a moment ago.
    HeadlessUser::Get().QueueProgressCancel(PMString("Synchronizing Assets"), 1);
    EXPECT_FALSE(Data()->CreateMasterPageTemplateAssets());
    EXPECT_FALSE(Data()->GetAssetBank().FindBaseAsset(Slot("1::::1")));
}

// The pages numbered 2 and 3: a slot's page number names the page the numbering gives it,
// else the page at that position; every version of a slot banks an asset of its own.
TEST_F(MasterAssetsTest, EverySlotsMasterFramesAreFoundOnThePageItsNumberNames)
{
    // The section starts at the first page, so the first page is numbered 2 and the second 3. Slot
    // page 1 matches no number and falls back to the first place, 2 is the first page, and 3 is
    // the second.
    SectionNumbering numbering;
    numbering.fStartNumber = 2;
    InterfacePtr<ICommand> section(PageCommandUtils::CreateNewSectionCmd(UIDList(fPage), numbering));
    ASSERT_EQ(CmdUtils::ProcessCommand(section), kSuccess);
    // These give slot 2::::1 a second version and add a slot on the page numbered 3.
    Add({{"FR2", "Canape", "FR", "2", "1"}, {"DE3", "Tisch", "DE", "3", "1"}});
    Refresh();
    ASSERT_EQ(Error(), "");

    ASSERT_TRUE(Data()->CreateMasterPageTemplateAssets());
    const VersionFrameCollectionBank& bank = Data()->GetAssetBank();
    EXPECT_EQ(Frames(bank.FindBaseAsset(Slot("1::::1"))), "Back@1 Front@2 ") << "no page numbered 1: the first";
    EXPECT_EQ(Frames(bank.FindBaseAsset(Slot("2::::1"))), "Back@1 Front@2 ") << "the first page is numbered 2";
    EXPECT_EQ(Frames(bank.FindBaseAsset(Slot("3::::1"))), "none") << "the second page has no master";
    const VersionSlot french(PMString("FR"), PMString("2::::1"));
    EXPECT_EQ(Frames(bank.FindBaseAsset(french)), "Back@1 Front@2 ");
    ASSERT_TRUE(bank.FindBaseAsset(french) && bank.FindBaseAsset(Slot("2::::1")));
    // DE and FR show the same master frames, but neither the frames nor their attributes may be
    // shared: fixing up or changing one version's asset would otherwise alter the other's.
    EXPECT_NE(bank.FindBaseAsset(french)->fFrames[0], bank.FindBaseAsset(Slot("2::::1"))->fFrames[0]);
    EXPECT_NE(bank.FindBaseAsset(french)->fFrames[0]->GetAttributes(),
              bank.FindBaseAsset(Slot("2::::1"))->fFrames[0]->GetAttributes());
    // Outside a run the same look-up answers the same.
    EXPECT_EQ(Frames(Data()->StoreMasterPageAsset(Slot("2::::1"))), "Back@1 Front@2 ");
    EXPECT_EQ(Frames(Data()->StoreMasterPageAsset(Slot("3::::1"))), "none");
}

// Laid out by spreads, each page of the slot's spread is asked for its own master: a page's
// place in the document is not the number its section gives it.
TEST_F(MasterAssetsTest, BySpreadsEachPageOfTheSpreadShowsItsOwnMaster)
{
    // With the numbering moved by one, a mix-up of number and place shows at once: the page
    // numbered 2 is the first and has the master, while the page in second place has none.
    SectionNumbering numbering;
    numbering.fStartNumber = 2;
    InterfacePtr<ICommand> section(PageCommandUtils::CreateNewSectionCmd(UIDList(fPage), numbering));
    ASSERT_EQ(CmdUtils::ProcessCommand(section), kSuccess);
    // Turning pagination off selects the layout by spreads.
    Data()->SetPaginate(kFalse);
    EXPECT_EQ(Frames(Data()->StoreMasterPageAsset(Slot("2::::1"))), "Back@1 Front@2 ");
    EXPECT_EQ(Frames(Data()->StoreMasterPageAsset(Slot("3::::1"))), "none") << "the page numbered 3 has no master";
}

TEST_F(MasterAssetsTest, TheSlotsMasterItemsGiveWayOnThePage)
{
    // The asset has to be banked first, because the override works from the slot's base asset.
    ASSERT_TRUE(Data()->StoreMasterPageAsset(Slot("1::::1")));
    const int32 steps = Steps();
    Data()->OverrideMasterPageSlotItems(Slot("1::::1"));
    // Back and Front are overridden one at a time, which makes two undo steps.
    EXPECT_EQ(Steps(), steps + 2) << "one override a master item";
    // The list holds the master items that still show through on the page, and a negative Location
    // means that the item is not among them. Of the four, Elsewhere and Furniture remain.
    const UIDList shown = Utils<IMasterItemUtils>()->GetMasterItems(fPage);
    EXPECT_LT(shown.Location(fBack.GetUID()), 0);
    EXPECT_LT(shown.Location(fFront.GetUID()), 0);
    EXPECT_EQ(shown.Length(), 2) << "another slot's frame and the furniture still show";
    // A slot without a base asset changes nothing.
    Data()->OverrideMasterPageSlotItems(Slot("2::::1"));
    EXPECT_EQ(Steps(), steps + 2);
}

TEST_F(MasterAssetsTest, PositionAttributesNameASlotPositionFrom1To65536)
{
    const UIDRef item = PageItemOnFirstPage();
    struct Case {
        const char* value;
        int32 position;  // 0: none
    };
    // The number before a colon counts, and blanks around it are ignored. 0 and 70000 fall outside
    // the range, whose upper end 65536 is still accepted; "x" and an empty text are no numbers and
    // give no position.
    const Case cases[] = {{"2:3", 2}, {" 2 ", 2}, {"0", 0}, {"70000", 0}, {"65536", 65536}, {"x", 0}, {"", 0}};
    for (const Case& c : cases) {
        PaginationModuleDouble::Of(item)->SetIndexedAttribute(17, c.value);
        int32 position = 0;
        // The SDK's boolean is compared with kFalse so that both sides are plain bool. The
        // position itself is checked just for values that give one.
        EXPECT_EQ(Data()->GetPositionIndex(item, position) != kFalse, c.position != 0) << c.value;
        if (c.position) {
            EXPECT_EQ(position, c.position) << c.value;
        }
    }

    VersionFrameCollection collection;
    for (const char* value : {"3:2", "3", "2:150"}) {
        auto frame = std::make_shared<VersionFrame>();
        // 7 is an index that none of the three texts would give, so a 7 in the result means that
        // the fix-up left the field alone.
        frame->fPaginationPosition = 7;
        frame->GetAttributes()->SetAttribute(Key(), PMString(value));
        collection.fFrames.push_back(frame);
    }
    collection.FixupAssetFromMasterPage();
    std::string fixed;
    for (const VersionFramePtr& frame : collection.fFrames) {
        PMString value;
        frame->GetAttributes()->GetAttribute(Key(), value);
        fixed += std::to_string(frame->fPaginationPosition) + "[" + Text(value) + "] ";
    }
    // "3:2" gives index 2 and keeps "2". "3" has no index, so the frame gets 1 and its attribute
    // is emptied. "2:150" keeps "150" as its text, but 150 is not taken as an index and the
    // earlier 7 stays.
    EXPECT_EQ(fixed, "2[2] 1[] 7[150] ");
}

TEST_F(MasterAssetsTest, ALibraryAssetIsCopiedToTheGivenPositionKeepingItsLayout)
{
    auto asset = std::make_shared<VersionFrameCollection>();
    // The second frame lies 50 to the right of the first and 100 below it; the copy has to keep
    // this offset.
    for (const PMRect& rect : {PMRect(100, 100, 110, 110), PMRect(150, 200, 170, 220)}) {
        auto frame = std::make_shared<VersionFrame>();
        frame->fPosition = rect.GetPoint(PMRect::kTopLeft);
        frame->fWidth = rect.Width();
        frame->fHeight = rect.Height();
        asset->fFrames.push_back(frame);
    }
    fVersions->SetEnablePosition(kTrue);
    fVersions->SetPositionX(PMString("X"));
    fVersions->SetPositionY(PMString("Y"));
    // The wrapper stands for the slot's product, here DE2 with X 10 and Y 20, and the position is
    // read from its fields.
    InterfacePtr<ITBProductGroupWrapper> wrapper(Data()->QuerySlotWrapper(Slot("2::::1")));
    ASSERT_TRUE(wrapper);
    // 0 is the answer for an asset that was stored.
    ASSERT_EQ(Data()->StoreLibraryAssetToBase(wrapper, Slot("2::::1"), asset), 0);
    const VersionFrameCollectionPtr base = Data()->GetAssetBank().FindBaseAsset(Slot("2::::1"));
    // The base asset must be a collection of its own, since its frames are moved while the
    // library's stay at their old places.
    ASSERT_TRUE(base && base != asset);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    const PMPoint page = Utils<IGeometryFacade>()
                             ->GetItemBounds(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(1)),
                                             Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                             .GetPoint(PMRect::kTopLeft);
    // The given position counts from the corner of the slot's page. The first frame lands at 10,
    // 20 and the second at 10 + 50, 20 + 100, that is 60, 120; the slot's page lies on the second
    // spread, index 1.
    EXPECT_EQ(base->fFrames[0]->fPosition, page + PMPoint(10, 20));
    EXPECT_EQ(base->fFrames[1]->fPosition, page + PMPoint(60, 120));
    EXPECT_EQ(base->fFrames[1]->fSpreadIndex, 1);
    EXPECT_EQ(asset->fFrames[0]->fPosition, PMPoint(100, 100)) << "the library's own asset is left";

    // A slot naming a page the document lacks is answered 1, its base asset untouched.
    EXPECT_EQ(Data()->StoreLibraryAssetToBase(wrapper, VersionSlot(PMString("DE"), PMString("9::::1")), asset), 1);
    EXPECT_FALSE(Data()->GetAssetBank().FindBaseAsset(VersionSlot(PMString("DE"), PMString("9::::1"))));

    // Position fields that cannot be read say so.
    fVersions->SetPositionY(PMString("Name"));
    PMPoint point;
    try {
        Data()->GetGivenPosition_throw(Slot("2::::1"), wrapper, point);
        // Reached just when nothing was thrown; without it a call that wrongly succeeds would pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const TBError& error) {
        EXPECT_EQ(Text(error.GetErrorText()), "Failed to convert the value Sofa in field Name to a number");
    }
    // Y still names the unreadable Name field, so the unknown X has to be reported ahead of it,
    // with an error code of its own.
    fVersions->SetPositionX(PMString("Nowhere"));
    try {
        Data()->GetGivenPosition_throw(Slot("2::::1"), wrapper, point);
        ADD_FAILURE() << "no error";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), kTBSpecialNameUnknownErr);
    }
    // Once the position is switched off the answer is a plain false, without an error, although
    // both field names are still unusable.
    fVersions->SetEnablePosition(kFalse);
    EXPECT_FALSE(Data()->GetGivenPosition_throw(Slot("2::::1"), wrapper, point));
}

// A master based on a master: the slot's frames come from both, nearest master first, each
// with the master page it was found on; an item inside a group is not a slot frame, the group
// is.
TEST_F(MasterAssetsTest, MastersOfMastersGiveTheirFramesNearestFirstAndGroupsAreOneFrame)
{
    InterfacePtr<ICommand> made(
        PageCommandUtils::CreateNewMasterSpreadCmd(fDocument, 1, PMString("N"), PMString("Near")));
    ASSERT_EQ(CmdUtils::ProcessCommand(made), kSuccess);
    const UIDRef nearSpread = made->GetItemListReference().GetRef(0);
    InterfacePtr<ISpread> nearMaster(nearSpread, IID_ISPREAD);
    const UIDRef nearPage(fDocument.GetDataBase(), nearMaster->GetNthPageUID(0));
    // The first master is read from the page before the new one is applied there; after that the
    // page would name the new master instead.
    InterfacePtr<IMasterPage> far(fPage, IID_IMASTERPAGE);
    const UIDRef farSpread(fDocument.GetDataBase(), far->GetMasterSpreadUID());
    // The new master N is based on M, and only N is then applied to the page, so M's frames reach
    // it through N.
    InterfacePtr<ICommand> basedOn(PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(nearPage), farSpread));
    ASSERT_EQ(CmdUtils::ProcessCommand(basedOn), kSuccess);
    InterfacePtr<ICommand> apply(PageCommandUtils::CreateApplyMasterSpreadCmd(UIDList(fPage), nearSpread));
    ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);

    const UIDRef own = MasterFrame(nearPage, "Near", PMRect(20, 400, 60, 440), "1", "1");
    // Inner carries position 1 itself and would count as a slot frame if it stood alone. Partner
    // has position 3, so the group belongs to the slot by the group's own attribute, set below,
    // and not by its members.
    const UIDRef inner = MasterFrame(nearPage, "Inner", PMRect(300, 400, 340, 440), "1", "1");
    const UIDRef partner = MasterFrame(nearPage, "Partner", PMRect(350, 400, 390, 440), "3", "3");
    UIDList grouped(inner);
    grouped.Append(partner.GetUID());
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(grouped));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    const UIDRef groupItem = group->GetItemListReference().GetRef(0);
    Utils<ITBUtils>()->SetScriptLabel(InterfacePtr<IScript>(groupItem, IID_ISCRIPT), PMString("Group"));
    PaginationModuleDouble::Of(groupItem)->SetIndexedAttribute(17, "1");

    UIDList frames(fDocument.GetDataBase());
    K2Vector<UID> masterPages, pages;
    // The arguments are page 1 and position 1. The three lists run in parallel: the frame, the
    // master page it was found on, and the document page that shows it. The four frames are Near,
    // the group, Back and Front.
    EXPECT_EQ(Data()->GetFramesOnTheMasterPage(1, 1, frames, masterPages, pages), 4);
    std::string found;
    // Each entry shows the master, then 1 if the frame is Near, then 1 if it is the group.
    // "near:01" is therefore the group, and "far:00" stands for Back or Front.
    for (int32 i = 0; i < frames.Length(); ++i)
        found += std::string(masterPages[i] == nearPage.GetUID() ? "near:" : "far:") +
                 std::to_string(frames[i].Get() == own.GetUID().Get()) +
                 std::to_string(frames[i] == groupItem.GetUID()) + " ";
    EXPECT_EQ(found, "near:10 near:01 far:00 far:00 ") << "the inner item is never one, nor the furniture";
    ASSERT_EQ(pages.size(), 4u);
    // The last frame comes from the far master, yet the page given with it is the document page
    // and not the nearer master's.
    EXPECT_EQ(pages[3], fPage.GetUID());
    EXPECT_EQ(Frames(Data()->StoreMasterPageAsset(Slot("1::::1"))).find("Inner"), std::string::npos);
}

// A placeholder of the slot whose banked frame lies at `rect` on the spread at `spread`.
void AddBankedPlaceholder(TBVersionData* data, const VersionSlot& slot, const PMRect& rect, int32 spread)
{
    auto frame = std::make_shared<VersionFrame>();
    frame->fPosition = rect.GetPoint(PMRect::kTopLeft);
    frame->fWidth = rect.Width();
    frame->fHeight = rect.Height();
    frame->fSpreadIndex = spread;
    auto* placeholder = new PlaceHolderContainerData(PMString("Banked"), slot, 1);
    // The collection is empty and the last argument null: the slot's bounds are worked out from
    // the banked frame's place, size and spread index, so nothing more is filled in.
    placeholder->fReinstator = std::make_shared<VersionFrameReinstator>(
        slot.GetVersion(), std::make_shared<VersionFrameCollection>(), frame, nullptr);
    data->AppendContainer(placeholder);
}

// Without master frames a slot lies where its placeholders' banked frames lie, on the spread
// of the first; a label frame covers whichever location the slot has and shows its position.
TEST_F(MasterAssetsTest, ASlotsActualLocationAndItsLabelFrame)
{
    // Containers left from SetUp are removed, so that the first look-up finds no placeholders and
    // the later ones just those added here.
    Data()->ClearContainers();
    PMRect rect;
    UID spread = kInvalidUID;
    EXPECT_FALSE(Data()->ComputeVersionSlotBounds(Slot("2::::1"), spread, rect)) << "no placeholders";
    // The first placeholder decides the spread, index 1. The next one lies on spread 0 and the
    // last belongs to FR, so both are left out; the FR frame is large enough that counting it
    // would show at once.
    AddBankedPlaceholder(Data(), Slot("2::::1"), PMRect(700, 40, 760, 80), 1);
    AddBankedPlaceholder(Data(), Slot("2::::1"), PMRect(10, 10, 20, 20), 0);
    AddBankedPlaceholder(Data(), Slot("2::::1"), PMRect(720, 60, 800, 120), 1);
    AddBankedPlaceholder(Data(), VersionSlot(PMString("FR"), PMString("2::::1")), PMRect(0, 0, 900, 900), 1);
    ASSERT_TRUE(Data()->ComputeVersionSlotBounds(Slot("2::::1"), spread, rect));
    // The union of 700,40 to 760,80 and 720,60 to 800,120.
    EXPECT_EQ(rect, PMRect(700, 40, 800, 120)) << "the second spread's frames only";
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    EXPECT_EQ(spread, spreads->GetNthSpreadUID(1));

    // Text frames are picked out of the selectable items, since the call that makes a label does
    // not return it. They keep the list's order, so the second label is found at index 1 below.
    const auto labels = [this] {
        UIDList all(fDocument.GetDataBase());
        Data()->GetUserSelectableItems(fDocument, all);
        UIDList made(fDocument.GetDataBase());
        for (int32 i = 0; i < all.Length(); ++i)
            if (InterfacePtr<IGraphicFrameData> frame(all.GetRef(i), IID_IGRAPHICFRAMEDATA);
                frame && frame->IsTextFrame())
                made.Append(all[i]);
        return made;
    };
    const auto bounds = [](const UIDRef& item) {
        return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    };
    const int32 steps = Steps();
    // The return value says nothing about success, so the test looks at the document for the new
    // frame.
    EXPECT_FALSE(fVersions->CreateTextFrameForSlot(Slot("1::::1"))) << "the answer is always false";
    UIDList made = labels();
    ASSERT_EQ(made.Length(), 1);
    PMRect master;
    // Slot 1::::1 has master frames and no placeholders, so its label covers the union of Back and
    // Front.
    ASSERT_TRUE(Data()->GetSlotPositionPasteboardBoundsForPageOrSpread(Slot("1::::1"), master, spread));
    EXPECT_EQ(bounds(made.GetRef(0)), master) << "the master location";
    EXPECT_EQ(Utils<ITBLayoutUtils>()->GetStrokeWeight(made.GetRef(0)), PMReal(8));
    InterfacePtr<IGraphicFrameData> graphic(made.GetRef(0), IID_IGRAPHICFRAMEDATA);
    // The frame's text is reached through its text content and that column's story. A missing
    // column frame gives a null story, which the assertion below catches.
    InterfacePtr<IMultiColumnTextFrame> columns(fDocument.GetDataBase(), graphic->GetTextContentUID(),
                                                IID_IMULTICOLUMNTEXTFRAME);
    InterfacePtr<ITextModel> story(columns ? columns->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    // The story's last character is left out of the comparison; what remains is the position, the
    // part of 1::::1 after the colons.
    EXPECT_EQ(Text(PMString(story->GetText(0, story->TotalLength() - 1))), "1");
    EXPECT_EQ(Steps(), steps + 1);

    // Page 2 shows no master frames, so this label takes the bounds of the slot's placeholders
    // worked out above.
    EXPECT_FALSE(fVersions->CreateTextFrameForSlot(Slot("2::::1")));
    made = labels();
    ASSERT_EQ(made.Length(), 2);
    EXPECT_EQ(bounds(made.GetRef(1)), PMRect(700, 40, 800, 120)) << "the actual location";
    // Slot 3::::1 has neither master frames nor placeholders, and the number of labels stays at
    // two.
    fVersions->CreateTextFrameForSlot(Slot("3::::1"));
    EXPECT_EQ(labels().Length(), 2) << "a slot with neither gets no label";
}

// Empty position fields place at the page's own corner.
TEST_F(MasterAssetsTest, EmptyPositionFieldsGiveThePagesTopLeft)
{
    // A second product on page 2, at position 2, whose X and Y exist but are empty. Refresh()
    // follows so that slot 2::::2 is there when its wrapper is asked for.
    WithXY(Add({"DE3", "Tisch", "DE", "2", "2"}), "", "");
    Refresh();
    fVersions->SetEnablePosition(kTrue);
    fVersions->SetPositionX(PMString("X"));
    fVersions->SetPositionY(PMString("Y"));
    InterfacePtr<ITBProductGroupWrapper> wrapper(Data()->QuerySlotWrapper(Slot("2::::2")));
    ASSERT_TRUE(wrapper);
    PMPoint point;
    // An empty value counts as 0 and the position still counts as given, unlike text such as
    // "Sofa", which raises a conversion error.
    ASSERT_TRUE(Data()->GetGivenPosition_throw(Slot("2::::2"), wrapper, point));
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    // With 0, 0 added, the point is the corner of the second page, index 1.
    EXPECT_EQ(point, Utils<IGeometryFacade>()
                         ->GetItemBounds(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(1)),
                                         Transform::PasteboardCoordinates(), Geometry::kPathBounds)
                         .GetPoint(PMRect::kTopLeft));
}

// Four pages numbered from 5: a slot's page is the page of that number, else the page at that
// place, else none.
TEST_F(MasterAssetsTest, SlotPagesAreNumbersFirstThenPlaces)
{
    DocumentBuilder builder;
    builder.Pages(4).Name("Numbered");
    const UIDRef document = builder.Build();
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    SectionNumbering numbering;
    // The four pages are numbered 5 to 8, so the numbers 1 to 4 can match a place but no page
    // number.
    numbering.fStartNumber = 5;
    InterfacePtr<ICommand> section(PageCommandUtils::CreateNewSectionCmd(
        UIDList(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0))), numbering));
    ASSERT_EQ(CmdUtils::ProcessCommand(section), kSuccess);
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    // The methods under test belong to the implementing class and not to the interface, hence the
    // cast.
    auto* data = dynamic_cast<TBVersionData*>(versions.get());
    ASSERT_TRUE(data);
    // Number 6 is the second page of a run that starts at 5, index 1. Taken as a place, 6 would
    // lie beyond the four pages.
    EXPECT_EQ(data->GetPageUID(6), pages->GetNthPageUID(1)) << "the page numbered 6";
    EXPECT_EQ(data->ConvertPageIndexToActualPageIndex(6), 1);
    EXPECT_EQ(data->GetPageUID(2), pages->GetNthPageUID(1)) << "no page numbered 2: the second page";
    // This look-up knows page numbers alone and answers -1 for 2, where GetPageUID goes on to the
    // second place.
    EXPECT_EQ(data->ConvertPageIndexToActualPageIndex(2), -1);
    EXPECT_EQ(data->GetPageUID(9), kInvalidUID) << "neither numbered 9 nor a ninth page";
}

}  // namespace
