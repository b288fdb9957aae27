// The pagination module's stand-in on its own: moves of page items to a page and position,
// the rules of places, the switch that makes moves fail, and the run helper that finds an
// asset's snippet file, places its items and takes them away again.

#include "ITBPaginationHelperUtils.h"
#include "ITBPaginationUtils.h"
#include "PaginationModuleStandIn.h"
#include "PaginationUtilsStandIn.h"

#include "base/FileUtils.h"
#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommandHistory.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/ISpreadList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "testing/HostTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

class PaginationModuleStandInTest : public HostTestFixture {
protected:
    PaginationModuleStandInTest() : HostTestFixture("pagination") {}

    void SetUp() override
    {
        MakeSandbox();
        StartHost({PaginationModuleStandIn::GetPlugIn()}, false);
        fDocument = DocumentBuilder().Pages(2).Build();
        ASSERT_TRUE(fDocument.GetDataBase());
    }
    void TearDown() override
    {
        PaginationUtilsStandIn::FailMoves("");
        PaginationUtilsStandIn::ClearRules();
        StopHost();
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        RemoveSandbox();
    }

    UIDRef Page(int32 index) const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        return UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(index));
    }
    UIDRef Frame(const PMRect& bounds) const
    {
        return FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(Page(0)), bounds);
    }
    static PMRect Bounds(const UIDList& items)
    {
        return Utils<IGeometryFacade>()->GetItemsBounds(items, Transform::PasteboardCoordinates(),
                                                        Geometry::kPathBounds);
    }
    static std::string Corner(const PMRect& rect)
    {
        return std::to_string(static_cast<int>(rect.Left().GetValue())) + "," +
               std::to_string(static_cast<int>(rect.Top().GetValue()));
    }
    static ICommandHistory* History()
    {
        InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
        return history.get();
    }
    int32 Items() const
    {
        UIDList all(fDocument.GetDataBase());
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
            InterfacePtr<IHierarchy> spread(fDocument.GetDataBase(), spreads->GetNthSpreadUID(i), IID_IHIERARCHY);
            if (spread) spread->GetDescendents(&all, IID_IPAGEITEMLOCK);
        }
        return all.Length();
    }

    UIDRef fDocument;
};

TEST_F(PaginationModuleStandInTest, ItemsMoveTogetherOntoThePlaceOfAPositionAsOneStep)
{
    UIDList items(fDocument.GetDataBase());
    items.Append(Frame(PMRect(100, 100, 150, 150)).GetUID());
    items.Append(Frame(PMRect(160, 120, 200, 180)).GetUID());
    const PMRect before = Bounds(items);
    Utils<ITBPaginationUtils> module;
    ASSERT_TRUE(module);
    const int32 steps = History()->CountUndoSteps(fDocument);
    PMString error;
    ASSERT_TRUE(module->MoveItemsToPosition(nullptr, items, PMString("2"), 3, error)) << error.GetUTF8String();

    const PMPoint page = Bounds(UIDList(Page(1))).GetPoint(PMRect::kTopLeft);
    const PMPoint place = PaginationUtilsStandIn::PlaceOfPosition(3);
    EXPECT_EQ(Corner(Bounds(items)), Corner(PMRect(page.X() + place.X(), page.Y() + place.Y(), 0, 0)));
    EXPECT_EQ(Bounds(items).Width(), before.Width()) << "they keep where they stand to each other";
    EXPECT_EQ(History()->CountUndoSteps(fDocument), steps + 1);
    History()->Undo(fDocument);
    EXPECT_EQ(Corner(Bounds(items)), Corner(before));
}

TEST_F(PaginationModuleStandInTest, AMoveToAMissingPageOrUnderTheSwitchFailsWithItsMessageAndMovesNothing)
{
    UIDList items(Frame(PMRect(100, 100, 150, 150)));
    const PMRect before = Bounds(items);
    Utils<ITBPaginationUtils> module;
    PMString error;
    EXPECT_FALSE(module->MoveItemsToPosition(nullptr, items, PMString("9"), 1, error));
    EXPECT_EQ(error.GetUTF8String(), "The page 9 is not in the document: nothing was moved.");
    PaginationUtilsStandIn::FailMoves("The module refused the move.");
    EXPECT_FALSE(module->MoveItemsToPosition(nullptr, items, PMString("1"), 2, error));
    EXPECT_EQ(error.GetUTF8String(), "The module refused the move.");
    EXPECT_EQ(Corner(Bounds(items)), Corner(before));
    PaginationUtilsStandIn::FailMoves("");
    EXPECT_TRUE(module->MoveItemsToPosition(nullptr, items, PMString("1"), 2, error));
}

TEST_F(PaginationModuleStandInTest, APlaceHasTheRuleNamedForIt)
{
    Utils<ITBPaginationUtils> module;
    PMString rule("unchanged");
    EXPECT_FALSE(module->GetRuleForPosition(nullptr, PMString("1"), 2, rule));
    EXPECT_EQ(rule.GetUTF8String(), "unchanged");
    PaginationUtilsStandIn::NameRule("1", 2, "Price");
    EXPECT_TRUE(module->GetRuleForPosition(nullptr, PMString("1"), 2, rule));
    EXPECT_EQ(rule.GetUTF8String(), "Price");
    EXPECT_FALSE(module->GetRuleForPosition(nullptr, PMString("2"), 2, rule));
}

TEST_F(PaginationModuleStandInTest, TheHelperPlacesAnAssetsItemsAndItsCleanUpTakesThemAway)
{
    const std::filesystem::path folder = fSandbox / "assets";
    std::filesystem::create_directories(folder);
    {
        const UIDRef frame = Frame(PMRect(10, 10, 60, 60));
        InterfacePtr<IPMStream> file(StreamUtil::CreateFileStreamWrite(folder / "Lamp.tzsnip"));
        ASSERT_EQ(Utils<ISnippetExport>()->ExportToStream(file, UIDList(frame)), kSuccess);
    }
    const int32 items = Items();
    Utils<ITBPaginationHelperUtils> module;
    ASSERT_TRUE(module);
    std::unique_ptr<ITBPaginationHelper> helper(
        module->CreatePaginationHelper(fDocument, PMString(folder.string().c_str()), nullptr));
    ASSERT_TRUE(helper);
    PMString file;
    ASSERT_TRUE(helper->FindAssetFile(PMString("Lamp"), file));
    EXPECT_EQ(file.GetUTF8String(), (folder / "Lamp.tzsnip").string());
    EXPECT_EQ(Items(), items) << "the file alone places nothing";
    EXPECT_FALSE(helper->FindAssetFile(PMString("Sofa"), file));
    file = PMString();
    UIDList placed(fDocument.GetDataBase());
    ASSERT_TRUE(helper->FindAsset(PMString("Lamp"), file, placed));
    EXPECT_EQ(file.GetUTF8String(), (folder / "Lamp.tzsnip").string());
    EXPECT_EQ(placed.Length(), 1);
    EXPECT_EQ(Items(), items + 1);
    EXPECT_GT(Bounds(placed).Left(), Bounds(UIDList(Page(0))).Right()) << "beside the pages";
    for (const char* missing : {"Sofa", ""}) EXPECT_FALSE(helper->FindAsset(PMString(missing), file, placed));
    helper->CleanUp();
    EXPECT_EQ(Items(), items);
}

// Stored attributes with a count their bytes cannot hold, as a damaged document, snippet or
// rule file gives them: the read fails the stream and leaves the attributes as they were,
// rather than making room for billions of entries.
TEST_F(PaginationModuleStandInTest, StoredCountsBeyondWhatTheBytesHoldAreRefused)
{
    const auto stored = [](int32 strings, int32 actions, int32 codes) {
        InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
        out->XferInt32(strings);
        out->XferInt32(actions);
        int32 keys = codes < 0 ? 0 : 1;
        out->XferInt32(keys);
        if (keys) {
            PMString key("TB-100");
            key.ReadWrite(out.get());
            out->XferInt32(codes);
        }
        bool fail = false;
        out->XferBool(fail);
        return out->GetBytes();
    };
    const struct {
        const char* fWhat;
        int32 fStrings, fActions, fCodes;
    } cases[] = {
        {"attributes", 0x7FFFFFFF, 0, -1},
        {"negative attributes", -1, 0, -1},
        {"action entries", 0, 0x40000000, -1},
        {"a record's action codes", 0, 0, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        PaginationModuleStandIn attributes(nullptr);
        attributes.fStrings[3] = "kept";
        InterfacePtr<MemoryStream> in(StreamUtil::CreateMemoryStreamRead(stored(c.fStrings, c.fActions, c.fCodes)));
        EXPECT_THROW(attributes.ReadWriteAttributes(in.get()), StreamUtil::DamagedStream) << c.fWhat;
        EXPECT_EQ(in->GetStreamState(), IPMStream::kStreamStateFailure) << c.fWhat;
        EXPECT_EQ(attributes.fStrings.size(), 1u) << c.fWhat;
        EXPECT_TRUE(attributes.fActions.empty() && attributes.fShowHide.empty()) << c.fWhat;
    }
    PaginationModuleStandIn sound(nullptr);
    InterfacePtr<MemoryStream> in(StreamUtil::CreateMemoryStreamRead(stored(0, 0, 0)));
    sound.ReadWriteAttributes(in.get());
    EXPECT_EQ(sound.fShowHide.count("TB-100"), 1u) << "an empty list of codes is sound";
}

}  // namespace
