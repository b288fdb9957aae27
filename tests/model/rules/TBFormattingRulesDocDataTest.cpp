// A document's rule settings: set through their command, undone, announced by what changed,
// copied by valid fields, and kept over a save.

#include "ModelHostTest.h"
#include "SubjectRecorder.h"

#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesDocData.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPreferenceManager.h"
#include "TBID.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/LazyNotifier.h"
#include "session/SessionIDs.h"
#include "testing/DocumentBuilder.h"

namespace {

// Checks a document's formatting rule settings through the commands that change them, watching
// undo, notifications and what a saved file brings back. Every test starts from a fresh one-page
// document held in fDocument. The save tests close it and open the file again, which puts a new
// reference into fDocument, so interfaces must be fetched again after that. Values are chosen to
// differ from the defaults or from the session setting, so that a lost value cannot pass for a
// kept one.
class TBFormattingRulesDocDataTest : public ModelHostTest {
protected:
    TBFormattingRulesDocDataTest() : ModelHostTest("rulesdocdata") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = DocumentBuilder().Pages(1).Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
    }
    // Asks for the interface anew on each call, so it follows fDocument when a test reopens or
    // replaces the document.
    InterfacePtr<ITBFormattingRulesDocData> Data() const
    {
        return InterfacePtr<ITBFormattingRulesDocData>(fDocument, IID_ITBFORMATTINGRULESDOCDATA);
    }

    UIDRef fDocument;
};

TEST_F(TBFormattingRulesDocDataTest, EachSettingChangesAloneIsAnnouncedWhereItBelongsAndUndoes)
{
    ASSERT_TRUE(Data());
    // The starting values, an empty source and shown labels, are checked first because the later
    // steps only prove something as changes from them.
    EXPECT_TRUE(Data()->GetDefaultDataSource().empty());
    EXPECT_EQ(Data()->GetAdornmentDisplay(), ITBFormattingRulesDocData::kRuleLabelsShown);
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    // Two listeners tell the announcements apart: this one hears rule changes on the document, the
    // next one page item changes on its workspace.
    SubjectRecorder rules(InterfacePtr<ISubject>(fDocument, IID_ISUBJECT).get(), IID_ITBFORMATTINGRULESMGR);
    SubjectRecorder items(InterfacePtr<ISubject>(document->GetDocWorkSpace(), IID_ISUBJECT).get(),
                          IID_IPAGEITEMCHANGE_PROTOCOL);

    ASSERT_EQ(Data()->ProcessSetDefaultDataSourceCmd(WideString("Shop")), kSuccess);
    // Rule changes are delivered lazily, so the recorder would still be empty without the flush.
    LazyNotifier::Flush();
    EXPECT_EQ(Data()->GetAdornmentDisplay(), ITBFormattingRulesDocData::kRuleLabelsShown);
    EXPECT_EQ(rules.fHeard.size(), 1u);
    // A new data source does not touch how page items are drawn, so the workspace must hear
    // nothing.
    EXPECT_TRUE(items.fHeard.empty());

    ASSERT_EQ(Data()->ProcessSetAdornmentDisplayCmd(ITBFormattingRulesDocData::kRuleLabelsHidden), kSuccess);
    EXPECT_EQ(Data()->GetDefaultDataSource(), WideString("Shop"));
    // The label display does concern page items, and this is the first announcement the workspace
    // gets: 0 before, 1 now.
    EXPECT_EQ(items.fHeard.size(), 1u);

    // One undo takes back the display command alone; the data source, set by the command before
    // it, must stay "Shop".
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(Data()->GetAdornmentDisplay(), ITBFormattingRulesDocData::kRuleLabelsShown);
    EXPECT_EQ(Data()->GetDefaultDataSource(), WideString("Shop"));
}

TEST_F(TBFormattingRulesDocDataTest, SettingsSurviveSaveAndReopen)
{
    ASSERT_EQ(Data()->ProcessSetDefaultDataSourceCmd(WideString("Shop")), kSuccess);
    // Hidden is the opposite of what a new document starts with, so finding it after reopening
    // proves that it was stored.
    ASSERT_EQ(Data()->ProcessSetAdornmentDisplayCmd(ITBFormattingRulesDocData::kRuleLabelsHidden), kSuccess);
    const IDFile file(fSandbox / "settings.tzd");
    DocumentManager& manager = DocumentManager::Get();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    // Closing in between makes the values come from the file and not from the document still in
    // memory.
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    EXPECT_EQ(Data()->GetDefaultDataSource(), WideString("Shop"));
    EXPECT_EQ(Data()->GetAdornmentDisplay(), ITBFormattingRulesDocData::kRuleLabelsHidden);
    EXPECT_EQ(Data()->GetValidFields(), -1);
}

TEST_F(TBFormattingRulesDocDataTest, TheRuleStorageNameSurvivesSaveAndReopen)
{
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    ASSERT_EQ(sets->ProcessSetRuleSetCmd(PMString("Shop")), kSuccess);
    const IDFile file(fSandbox / "storage.tzd");
    DocumentManager& manager = DocumentManager::Get();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    // Fetched from the reopened document; the earlier pointer was obtained from the one that has
    // been closed.
    InterfacePtr<ITBFormattingRuleSetMgr> reopened(fDocument, IID_ITBFORMATTINGRULESETMGR);
    EXPECT_EQ(reopened->GetSetName().GetUTF8String(), "Shop");
    // Goes beyond the name: with a storage named, the reopened document must also stop treating
    // its rules as embedded.
    EXPECT_FALSE(InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR)->EmbedInDocument());
}

// A new document takes the setting; afterwards the document's own value counts, undoably,
// and over a save.
TEST_F(TBFormattingRulesDocDataTest, PopulatingOnDropStartsFromTheSettingAndIsTheDocumentsOwnAfterwards)
{
    // The document from SetUp was made before the setting was changed and so shows the value
    // without it.
    EXPECT_FALSE(InterfacePtr<ITBFormattingRuleSetMgr>(fDocument, IID_ITBFORMATTINGRULESETMGR)->ShouldPopulateOnDrop());
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    ASSERT_TRUE(settings);
    settings->SetKeyValue(PMString("PopulateFormattingRulesOnDrop"), PMString("yes"), PMString("Tabrova"), kFalse);
    // A second document is needed because the setting is taken over when a document is made; from
    // here on fDocument means this one.
    fDocument = DocumentBuilder().Pages(1).Build();
    InterfacePtr<ITBFormattingRuleSetMgr> sets(fDocument, IID_ITBFORMATTINGRULESETMGR);
    EXPECT_TRUE(sets->ShouldPopulateOnDrop());
    // The session setting still says "yes", so a false answer can only come from the document
    // itself.
    ASSERT_EQ(sets->ProcessSetPopulateOnDragNDropCmd(kFalse), kSuccess);
    EXPECT_FALSE(sets->ShouldPopulateOnDrop());
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_TRUE(sets->ShouldPopulateOnDrop());
    // Redo brings false back before saving. Saved as true, the document could not be told apart
    // from one that had read the session setting again.
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);

    const IDFile file(fSandbox / "populate.tzd");
    DocumentManager& manager = DocumentManager::Get();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    EXPECT_FALSE(InterfacePtr<ITBFormattingRuleSetMgr>(fDocument, IID_ITBFORMATTINGRULESETMGR)->ShouldPopulateOnDrop());
}

}  // namespace
