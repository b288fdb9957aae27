// Asset-bank synchronisation: each slot's asset, named by its records' Asset field, loaded
// from the asset folder into the bank once and again when its file changes, with the report
// of what was loaded, missing or in conflict; and the slot tags pagination's callback gives.

#include "AssetVersionsFixture.h"

#include "ITBProductGroupWrapper.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/PageItemCommandUtils.h"
#include "scripting/IScriptLabel.h"
#include "user/ModifierKeys.h"

namespace {

// Writes asset files into the sandbox, gives records an Asset value, and compares the complete
// report text that Sync returns, so a change in its wording or order fails here. The leading digit
// is the result: 1 when the run went through, 0 when it failed. Records must be followed by
// Refresh before the slots can be synchronised or looked up. Apart from the reports, the
// pagination callback is called directly with a hand-made list of items, and a fixture without
// extra plug-ins shows the failure that has no text.
class AssetSyncTest : public AssetVersionsTest {};

TEST_F(AssetSyncTest, AssetsLoadOnceAndAgainWhenTheirFileChanges)
{
    for (const char* name : {"Lamp", "Sofa", "Chair"}) WriteAsset(name);
    AddWithAsset("DE1", "DE", "1", "Lamp");
    AddWithAsset("DE2", "DE", "2", "Sofa");
    AddWithAsset("FR1", "FR", "1", "Chair");
    Refresh();
    ASSERT_EQ(Error(), "");
    const int32 steps = Steps();
    const int32 items = ItemsOnSpreads();

    const std::string info = " [information] Synchronize of 3 Assets Completed.\n\n";
    // The 3 before "Assets Completed" counts assets found, not assets loaded: it stays 3 in the
    // runs below that load none or one.
    EXPECT_EQ(Sync(), "1" + info + "3 Loaded\n");
    ASSERT_TRUE(Data()->GetAssetBank().FindLibraryAssetByName(PMString("Sofa")));
    EXPECT_EQ(Data()->GetAssetBank().FindLibraryAssetByName(PMString("Sofa"))->fFrames.size(), 1u);
    EXPECT_FALSE(Data()->GetAssetBank().FindLibraryAssetByName(PMString("Sofa"))->fFrames[0]->fSnippet.empty());
    EXPECT_EQ(Steps(), steps) << "the look-ups leave no step";
    EXPECT_EQ(ItemsOnSpreads(), items) << "nor any item";
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(fSandbox) / "bank"));

    EXPECT_EQ(Sync(), "1" + info);
    Touch("Sofa");
    EXPECT_EQ(Sync(), "1" + info + "1 Loaded\n");
    // Shift after a run that read the bank file: everything again.
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kShift);
    EXPECT_EQ(Sync(), "1" + info + "3 Loaded\n");
}

TEST_F(AssetSyncTest, MissingAssetsAreListedAndTwoAssetsInASlotAreAConflict)
{
    WriteAsset("Lamp");
    AddWithAsset("DE1", "DE", "1", "Lamp");
    AddWithAsset("DE2", "DE", "1", "Sofa");
    AddWithAsset("DE3", "DE", "2", "a");
    AddWithAsset("DE4", "DE", "3", "b");
    AddWithAsset("DE5", "DE", "4", "c");
    AddWithAsset("FR1", "FR", "1", "");
    // Two more slots in conflict, one of them by three records: a line each.
    AddWithAsset("DE6", "DE", "1", "Chair");
    // Slot 1::::1 now names Lamp, Sofa and Chair, and slot 1::::2 names a and d. The first
    // record's asset stands for its slot, so Lamp is loaded and a is missing, while Sofa, Chair
    // and d are not listed although they have no file either.
    AddWithAsset("DE7", "DE", "2", "d");
    Refresh();
    ASSERT_EQ(Error(), "");
    EXPECT_EQ(Sync(),
              "1 [information] Synchronize of 1 Assets Completed.\n\n1 Loaded\n3 Missing: \na,b,c\n"
              "multiple styles specified in version DE, slot 1::::1\n"
              "multiple styles specified in version DE, slot 1::::2")
        << "the record without an asset names none";
}

TEST_F(AssetSyncTest, WithoutAnAssetFieldThereIsNothingToDoAndAnUnknownOneIsAnError)
{
    AddWithAsset("DE1", "DE", "1", "Lamp");
    Refresh();
    Data()->SetAssetField(PMString());
    // An empty field name gives a bare 1, with no report at all.
    EXPECT_EQ(Sync(), "1");
    Data()->SetAssetField(PMString("Artwork"));
    EXPECT_EQ(Sync(), "0 [error] The field \"Artwork\" was not found.");
}

TEST_F(AssetSyncTest, PaginationsCallbackTagsThePlacedDirectChildrenOfASpreadLayerWithTheProductsSlot)
{
    AddWithAsset("DE1", "DE", "2", "Lamp");
    Refresh();
    const UIDRef loose = PageItemOnFirstPage(0);
    const UIDRef member = PageItemOnFirstPage(1);
    const UIDRef other = PageItemOnFirstPage(2);
    UIDList members(member);
    members.Append(other.GetUID());
    // Grouping puts member below the group, so it is no longer a direct child of the spread layer,
    // though it is still passed to the callback.
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(members));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    // The wrapper is held as a plain pointer, so the Release at the end of the test has to balance
    // this query.
    ITBProductGroupWrapper* wrapper = fVersions->QueryWrapper(VersionSlot(PMString("DE"), PMString("1::::2")));
    ASSERT_TRUE(wrapper);
    UIDList placed(loose);
    placed.Append(member.GetUID());
    fVersions->CallbackFromPagination(placed, wrapper->GetFirstRecordWrapper());
    const auto tag = [](const UIDRef& item) {
        return InterfacePtr<IScriptLabel>(item, IID_ISCRIPTLABEL)->GetTag(PMString("TBVersionSlotTag")).GetUTF8String();
    };
    EXPECT_EQ(tag(loose), "1::::2");
    EXPECT_EQ(tag(member), "") << "inside a group";
    wrapper->Release();
}

class AssetSyncWithoutModuleTest : public AssetSyncTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {}; }
};

TEST_F(AssetSyncWithoutModuleTest, FailsSilently)
{
    AddWithAsset("DE1", "DE", "1", "Lamp");
    Refresh();
    // A bare 0, unlike the unknown field above, which adds an error text.
    EXPECT_EQ(Sync(), "0");
}

}  // namespace
