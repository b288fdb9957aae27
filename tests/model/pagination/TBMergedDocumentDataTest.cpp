// A document's merged-document settings: the defaults, the command that sets them (undo,
// redo, equal settings leave the document clean) and a save and reopen.

#include "ModelHostTest.h"
#include "SubjectRecorder.h"

#include "ITBMergedDocumentData.h"
#include "TBID.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "session/LazyNotifier.h"
#include "testing/DocumentBuilder.h"

namespace {

using MergedDocument = ITBMergedDocumentData::MergedDocument;

// Sends whole settings structs through the command and reads back what the document then answers.
// Each test starts with a new one-page document, and two helpers do the work: one loads a command
// with settings and processes it, the other copies the settings out of the document. Both use the
// shared document reference, so a test that closes the document has to refresh that reference
// before it reads again. Results are compared field by field with a struct whose counts, choices
// and switches all differ from the defaults.
class TBMergedDocumentDataTest : public ModelHostTest {
protected:
    TBMergedDocumentDataTest() : ModelHostTest("mergeddocdata") {}

    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in. This wrapper also ends this
        // SetUp, so no document is built on a host that failed to start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = DocumentBuilder().Pages(1).Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
    }
    MergedDocument Held() const
    {
        // Answers a copy, so the value stays usable after the document changes. If the interface
        // is missing, the test is marked as failed and default settings are returned instead of
        // reading through null.
        InterfacePtr<ITBMergedDocumentData> data(fDocument, IID_ITBMERGEDDOCUMENTDATA);
        EXPECT_TRUE(data);
        return data ? *data->GetMergedDocument() : MergedDocument{};
    }
    ErrorCode Set(const MergedDocument& settings)
    {
        // The command has a settings interface of its own under the same ID as the document's. The
        // struct is written there, and the document changes only when the command is processed.
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBMergedDocumentDataCmdBoss, UIDList(fDocument)));
        InterfacePtr<ITBMergedDocumentData> data(command, IID_ITBMERGEDDOCUMENTDATA);
        if (!command || !data) return kFailure;
        *data->GetMergedDocument() = settings;
        return CmdUtils::ProcessCommand(command);
    }
    static MergedDocument AllChanged()
    {
        // The five whole numbers 1, 2, 7, 3 and 4 are all different, so two of these fields
        // swapped on the way would show. 12.25 and 0.125 are exact in binary, which lets them be
        // compared without a tolerance.
        MergedDocument d;
        d.fHorizontalGap = 12.25;
        d.fVerticalGap = 0.125;
        d.fDirection = 1;
        d.fRecordsPagination = 2;
        d.fMaxPagesPerDocument = 7;
        d.fMaxDocuments = 3;
        d.fLimitPagesPerDocument = kTrue;
        d.fLimitDocuments = kTrue;
        d.fRemoveEmptyFieldParas = kTrue;
        d.fMaxRecordsPerDocument = 4;
        d.fLimitRecordsPerDocument = kTrue;
        d.fShowReport = kTrue;
        return d;
    }
    static void ExpectSame(const MergedDocument& a, const MergedDocument& b)
    {
        EXPECT_EQ(ToDouble(a.fHorizontalGap), ToDouble(b.fHorizontalGap));
        EXPECT_EQ(ToDouble(a.fVerticalGap), ToDouble(b.fVerticalGap));
        EXPECT_EQ(a.fDirection, b.fDirection);
        EXPECT_EQ(a.fRecordsPagination, b.fRecordsPagination);
        EXPECT_EQ(a.fMaxPagesPerDocument, b.fMaxPagesPerDocument);
        EXPECT_EQ(a.fMaxDocuments, b.fMaxDocuments);
        EXPECT_EQ(a.fLimitPagesPerDocument, b.fLimitPagesPerDocument);
        EXPECT_EQ(a.fLimitDocuments, b.fLimitDocuments);
        EXPECT_EQ(a.fRemoveEmptyFieldParas, b.fRemoveEmptyFieldParas);
        EXPECT_EQ(a.fMaxRecordsPerDocument, b.fMaxRecordsPerDocument);
        EXPECT_EQ(a.fLimitRecordsPerDocument, b.fLimitRecordsPerDocument);
        EXPECT_EQ(a.fShowReport, b.fShowReport);
    }

    // The reopen test overwrites this with the reference of the newly opened document.
    UIDRef fDocument;
};

TEST_F(TBMergedDocumentDataTest, ADocumentWithoutSettingsAnswersTheDefaults)
{
    const MergedDocument held = Held();
    EXPECT_EQ(held.fMaxPagesPerDocument, 50);
    EXPECT_EQ(held.fMaxDocuments, 10);
    EXPECT_EQ(held.fMaxRecordsPerDocument, 10);
    EXPECT_EQ(held.fDirection, 0);
    EXPECT_EQ(held.fRecordsPagination, 0);
    EXPECT_FALSE(held.fLimitPagesPerDocument || held.fLimitDocuments || held.fRemoveEmptyFieldParas ||
                 held.fLimitRecordsPerDocument || held.fShowReport);
}

TEST_F(TBMergedDocumentDataTest, TheCommandSetsAllTwelveAndUndoesAndRedoes)
{
    ASSERT_EQ(Set(AllChanged()), kSuccess);
    ExpectSame(Held(), AllChanged());
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    // Nothing was set before the command, so undo has to lead back to the defaults.
    ExpectSame(Held(), MergedDocument{});
    ASSERT_EQ(CmdUtils::Redo(fDocument.GetDataBase()), kSuccess);
    ExpectSame(Held(), AllChanged());

    // One switch alone still changes the document.
    MergedDocument report = AllChanged();
    report.fShowReport = kFalse;
    ASSERT_EQ(Set(report), kSuccess);
    ExpectSame(Held(), report);
}

TEST_F(TBMergedDocumentDataTest, TheWorkspaceHearsOfTheChange)
{
    InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    ASSERT_TRUE(subject);
    // Has to listen before the command runs, or the change would go unheard.
    SubjectRecorder heard(subject.get(), IID_ITBMERGEDDOCUMENTDATA);
    ASSERT_EQ(Set(AllChanged()), kSuccess);
    // Notices may be held back for lazy delivery, so they are flushed before being counted.
    LazyNotifier::Flush();
    ASSERT_EQ(heard.fHeard.size(), 1u);
    EXPECT_EQ(heard.fHeard[0].fMessage, MessageID(kTBMergedDocumentDataCmdBoss.Get()));
}

TEST_F(TBMergedDocumentDataTest, EqualSettingsLeaveASavedDocumentClean)
{
    ASSERT_EQ(Set(AllChanged()), kSuccess);
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(fDocument, IDFile(fSandbox / "clean.tzdoc")), kSuccess);
    // The baseline: the save must have cleared the modified state, or the checks below would prove
    // nothing.
    ASSERT_FALSE(fDocument.GetDataBase()->IsModified());
    ASSERT_EQ(Set(AllChanged()), kSuccess);
    EXPECT_FALSE(fDocument.GetDataBase()->IsModified());
    MergedDocument gap = AllChanged();
    gap.fHorizontalGap = 12.25 + 1e-10;  // within the real-number tolerance
    ASSERT_EQ(Set(gap), kSuccess);
    EXPECT_FALSE(fDocument.GetDataBase()->IsModified());
    // A real change, from 0.125 to 1, shows that the modified state can still be raised after two
    // settings that left it alone.
    gap.fVerticalGap = 1;
    ASSERT_EQ(Set(gap), kSuccess);
    EXPECT_TRUE(fDocument.GetDataBase()->IsModified());
}

TEST_F(TBMergedDocumentDataTest, SettingsSurviveSaveAndReopen)
{
    ASSERT_EQ(Set(AllChanged()), kSuccess);
    const IDFile file(fSandbox / "settings.tzdoc");
    DocumentManager& manager = DocumentManager::Get();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    // Writes the new reference into the fixture, since the old one belongs to the closed document
    // and the helper reads through this field.
    ASSERT_EQ(manager.OpenDocument(file, &fDocument), kSuccess);
    ExpectSame(Held(), AllChanged());
}

}  // namespace
