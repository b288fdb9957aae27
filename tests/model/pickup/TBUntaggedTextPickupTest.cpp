// Untagged text stretches picked up into new records, through the auto pickup with new
// records and no templates: their keys, what is skipped, the field that takes the text, a
// second pickup of the same text, and a save that fails.

#include "PickupFixture.h"

#include "ITBPreferences.h"
#include "ITBProjectManager.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "tables/TableAnchorUtils.h"

#include <filesystem>
#include <fstream>

namespace {

class TBUntaggedTextPickupTest : public PickupFixture {
protected:
    // "Intro text here", a table, " and the tail" in a document saved as "Catalogue"; a
    // second story "ab". Code (key) and Body.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PickupFixture::SetUp());
        Define({{"Code", true}, {"Body"}}, {});
        ASSERT_NO_FATAL_FAILURE(Build({u"Intro text here and the tail", u"ab"}));
        ASSERT_NE(TableAnchorUtils::CreateAnchoredTable(fStories[0], 15, 1, 1), UIDRef::gNull);
        ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(fDocument, IDFile(fSandbox / "Catalogue")), kSuccess);
    }

    ErrorCode PickUp(size_t story)
    {
        HeadlessUser::Get().ClearRecord();
        ITBSelectionSuite* suite = SelectText(story, 0, Story(story)->GetPrimaryStoryThreadSpan() - 1);
        const ErrorCode result = suite ? suite->AutoPickup(fProject, PMString(), PMString(), 1) : -1;
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    std::string Key(size_t story, int32 start, int32 length)
    {
        return "Catalogue/0x" + std::to_string(fStories[story].GetUID().Get()) + "/" + std::to_string(start) + "/" +
               std::to_string(length);
    }

    int32 RecordCount() const { return InterfacePtr<ITBRecordList>(fProject, IID_ITBRECORDLIST)->Length(); }
};

// Each stretch between tables and fields becomes a record keyed by document, story, start
// and length, its text marked as the first field that is not a key; a stretch of two
// characters is none.
TEST_F(TBUntaggedTextPickupTest, StretchesBecomeRecords)
{
    EXPECT_EQ(PickUp(0), kSuccess);
    const std::string first = Key(0, 0, 15);
    const std::string second = Key(0, 16, 13);
    EXPECT_EQ(Marked(), "<" + first + ".Body>Intro text here</>\x16<" + second + ".Body> and the tail</>");
    EXPECT_EQ(Content(first.c_str(), "Body"), "Intro text here");
    EXPECT_EQ(Content(second.c_str(), "Body"), " and the tail");
    EXPECT_EQ(Record(second.c_str())->GetFieldByName(PMString("Body"))->GetPlacedCount(), 1);
    EXPECT_TRUE(Alerts().empty()) << Alerts()[0];

    EXPECT_EQ(PickUp(1), kSuccess);
    EXPECT_EQ(Marked(1), "ab");
    EXPECT_EQ(RecordCount(), 2);
}

// The text goes to the first field that is not a key, never into a key through the second
// field: when every field is a key, nothing is picked up and the user is told.
TEST_F(TBUntaggedTextPickupTest, TheTextNeverGoesIntoAKeyField)
{
    InterfacePtr<ITBFieldDefinitionList> list(fProject, IID_ITBFIELDDEFINITIONLIST);
    EXPECT_EQ(PickUp(1), kSuccess) << "two characters: nothing to pick up";
    list->GetByName(PMString("Body"))->SetKeyField(kTrue);
    EXPECT_EQ(PickUp(0), kFailure) << "no field is left for the text";
    EXPECT_NE(Alerts()[0].find("no field to take the text"), std::string::npos) << Alerts()[0];
    EXPECT_EQ(RecordCount(), 0);
    EXPECT_EQ(Marked(), "Intro text here\x16 and the tail");
}

// The same untouched text picked up again (its markers undone): an error naming the key, and
// neither a record nor a marker of the second attempt is left.
TEST_F(TBUntaggedTextPickupTest, PickingTheSameTextTwiceLeavesNothingHalfMade)
{
    ASSERT_EQ(PickUp(0), kSuccess);
    Undo();
    ASSERT_EQ(Marked(), "Intro text here\x16 and the tail");
    EXPECT_EQ(RecordCount(), 2) << "records made stay after undo";
    EXPECT_EQ(PickUp(0), kFailure);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find(Key(0, 16, 13)), std::string::npos) << alerts[0];
    EXPECT_EQ(Marked(), "Intro text here\x16 and the tail");
    EXPECT_EQ(RecordCount(), 2);
}

// A save that fails keeps the records and their markers and says so; nothing is reloaded.
TEST_F(TBUntaggedTextPickupTest, AFailedSaveKeepsTheRecords)
{
    // A workspace folder, and folders where the records and the field definitions are written.
    const std::filesystem::path workspace = fSandbox / "Workspace";
    std::filesystem::create_directories(workspace);
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())
        ->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    for (const auto selector : {ITBProjectManager::eSnapshotFile, ITBProjectManager::eFieldsFile}) {
        IDFile file;
        manager->GetPathToFile(PMString("Shop"), selector, nullptr, &file);
        ASSERT_FALSE(file.GetPath().empty());
        std::filesystem::create_directories(file.GetPath());
    }

    EXPECT_EQ(PickUp(0), kFailure);
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("could not be saved"), std::string::npos) << alerts[0];
    EXPECT_EQ(RecordCount(), 2);
    EXPECT_EQ(Content(Key(0, 0, 15).c_str(), "Body"), "Intro text here");
    EXPECT_NE(Marked().find("<" + Key(0, 0, 15) + ".Body>"), std::string::npos);
}

}  // namespace
