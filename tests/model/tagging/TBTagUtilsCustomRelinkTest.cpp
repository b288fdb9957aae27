// The tag toolbox's custom relink: link data for the relink dialog, a relink script file
// from the menu, and a script text over a document or one item.

#include "../customer/CustomRelinkFixture.h"

#include "ITBTagUtils.h"

#include "layout/ILayerList.h"
#include "layout/LayerCommandUtils.h"

namespace {

class TBTagUtilsCustomRelinkTest : public TBCustomRelinkTest {
protected:
    std::filesystem::path ScriptFile(const std::string& text) const
    {
        const std::filesystem::path file = fSandbox / "relink.lua";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // The toolbox lives on the utility boss, which exists once the host has started.
    static Utils<ITBTagUtils> Tags() { return Utils<ITBTagUtils>(); }
};

// The dialog's round: links collected, worked out in a dry run, then applied from the list
// the dry run gave back. A reference without a document does nothing.
TEST_F(TBTagUtilsCustomRelinkTest, TheDialogCollectsWorksOutAndAppliesTheLinks)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    Links collected;
    Tags()->DoCollectCustomRelinkTagData(fProject, fDocument, collected);
    EXPECT_EQ(collected.Length(), 4);

    const PMString script("if key == 'TB-100' then key = 'K9' end");
    Links links;
    Tags()->DoCustomRelink(fProject, UIDRef(), links, 1, script, 0);
    EXPECT_EQ(links.Length(), 0) << "no document";
    const std::string before = DocumentDumper::Dump(fDocument);
    Tags()->DoCustomRelink(fProject, fDocument, links, 1, script, 4);
    ASSERT_EQ(links.Length(), 4);
    EXPECT_EQ(Describe(links)[3], "Products/TB-100/Name -> Products/K9/Name (7/7)");
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    Tags()->DoCustomRelink(fProject, fDocument, links, 0, script, 4);
    EXPECT_EQ(links.Length(), 4) << "applying adds no links";
    EXPECT_EQ(NamesAt(fStory, 3), "Products/K9/Name");
    EXPECT_EQ(NamesAt(fStory, 26), "Products/K9/Price");
    EXPECT_EQ(FrameNames(fFrame), "Products/TB-300/Name");
    EXPECT_EQ(Field("K9", "Name")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 0);
}

// The menu's script file relinks as one undo step. A script that fails on any link shows
// its last failure and relinks nothing. An empty file relinks nothing; a file that cannot be
// read does nothing and says nothing.
TEST_F(TBTagUtilsCustomRelinkTest, TheMenuAppliesTheFileOrShowsTheFailureAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    const std::string before = DocumentDumper::Dump(fDocument);
    Tags()->DoCustomRelinkMenuOption(fProject, fDocument, IDFile(fSandbox / "missing.lua"));
    Tags()->DoCustomRelinkMenuOption(fProject, fDocument, IDFile(ScriptFile("")));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_TRUE(Alerts().empty());

    // UTF-8, with a byte-order mark.
    const int32 steps = CmdUtils::GetUndoStepCount(fDocument.GetDataBase());
    Tags()->DoCustomRelinkMenuOption(fProject, fDocument,
                                     IDFile(ScriptFile("\xEF\xBB\xBF-- Verknüpfung\n"
                                                       "if fieldname == 'Price' then error('Preis ' .. key) end\n"
                                                       "key = 'K9'\n")));
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Preis TB-100"), std::string::npos) << alerts[0];
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), steps);
    EXPECT_EQ(Field("K9", "Name")->GetPlacedCount(), 0);
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 1);

    Tags()->DoCustomRelinkMenuOption(fProject, fDocument,
                                     IDFile(ScriptFile("if fieldname == 'Name' then key = 'K9' end\n")));
    EXPECT_EQ(Alerts().size(), 1u) << "no new alert";
    EXPECT_EQ(NamesAt(fStory, 3), "Products/K9/Name");
    EXPECT_EQ(NamesAt(fStory, 13), "Products/K9/Name");
    EXPECT_EQ(NamesAt(fStory, 26), "Products/TB-100/Price");
    EXPECT_EQ(FrameNames(fFrame), "Products/K9/Name");
    EXPECT_EQ(Field("K9", "Name")->GetPlacedCount(), 3);

    Undo();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Field("K9", "Name")->GetPlacedCount(), 0);
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 1);
}

// A script text on one tagged frame relinks that frame alone; a dry run that fails, or a
// target that is no document or page item, answers true with its message and applies nothing.
TEST_F(TBTagUtilsCustomRelinkTest, AScriptTextRelinksOneItemOrReportsItsFailure)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    PMString error;
    EXPECT_FALSE(Tags()->DoCustomRelink(fProject, fFrame, PMString("key = 'K9'"), error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(FrameNames(fFrame), "Products/K9/Name");
    EXPECT_EQ(NamesAt(fStory, 3), "Products/TB-100/Name");
    EXPECT_EQ(Field("K9", "Name")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-300", "Name")->GetPlacedCount(), 0);

    const std::string before = DocumentDumper::Dump(fDocument);
    const UIDRef root(fDocument.GetDataBase(), fDocument.GetDataBase()->GetRootUID());
    EXPECT_TRUE(Tags()->DoCustomRelink(
        fProject, root, PMString("if key == 'TB-200' then error('not this one') end key = 'TB-300'"), error));
    EXPECT_NE(error.GetUTF8String().find("not this one"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // Nothing to relink is not a relink done.
    for (const UIDRef& nowhere : {UIDRef(), UIDRef(fDocument.GetDataBase(), kInvalidUID)}) {
        error = PMString();
        EXPECT_TRUE(Tags()->DoCustomRelink(fProject, nowhere, PMString("key = 'TB-300'"), error));
        EXPECT_EQ(error.GetUTF8String(), "There is no document or page item to relink.");
    }
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    error = PMString();
    EXPECT_FALSE(Tags()->DoCustomRelink(fProject, root, PMString("key = 'TB-300'"), error));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(NamesAt(fStory, 13), "Products/TB-300/Name");
    EXPECT_EQ(Field("TB-300", "Name")->GetPlacedCount(), 3) << "A, B and the frame";
    EXPECT_EQ(Field("TB-300", "Price")->GetPlacedCount(), 1);
}

// Markers and frames on a locked layer keep their links.
TEST_F(TBTagUtilsCustomRelinkTest, ALockedLayerKeepsItsLinks)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
    InterfacePtr<ICommand> lock(LayerCommandUtils::CreateLockLayerCmd(
        UIDList(UIDRef(fDocument.GetDataBase(), layers->GetNthLayerUID(0))), kTrue));
    ASSERT_EQ(CmdUtils::ProcessCommand(lock), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    Links links;
    Tags()->DoCollectCustomRelinkTagData(fProject, fDocument, links);
    EXPECT_EQ(links.Length(), 0);
    Tags()->DoCustomRelinkMenuOption(fProject, fDocument, IDFile(ScriptFile("key = 'K9'")));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

}  // namespace
