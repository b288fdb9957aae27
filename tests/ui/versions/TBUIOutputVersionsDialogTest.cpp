// The output versions dialog over a versioned document: the stored settings shown, a blank
// folder refused, the chosen versions written as PDF files, a cancelled and a failing export,
// and the reveal button on a missing folder.

#include "VersionsDialogTestBase.h"

#include "drawing/PDFExportTesting.h"

#include <cstdlib>
#include <filesystem>

// Drives the output versions dialog from stored settings to PDF files on disk. In each test
// InDialog gets the steps for the dialog first, and the later ShowVersionsListDialog call opens it
// with the versions to export. Afterwards the tests look at the PDF count in a sandbox folder, the
// alerts raised and the settings held by the document. The forced export failure outlives a test's
// own objects, so it has to be reset after each test.
class TBUIOutputVersionsDialogTest : public VersionsDialogTestBase {
protected:
    void TearDown() override
    {
        // Without this reset, the failure forced by one test would still be in force for the
        // exports of the next.
        PDFExportTesting::FailAfter(-1);
        VersionsDialogTestBase::TearDown();
    }
    static int32 Files(const std::filesystem::path& folder)
    {
        int32 count = 0;
        // A folder that does not exist counts as 0 files; opening a directory_iterator on it would
        // throw.
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                count += entry.path().extension() == ".pdf" ? 1 : 0;
        return count;
    }
    static K2Vector<PMString> Names(std::initializer_list<const char*> names)
    {
        K2Vector<PMString> list;
        for (const char* name : names) list.push_back(VersionsDialogText(name));
        return list;
    }
    std::filesystem::path Out() const
    {
        // Creating a folder that is already there is no error, so repeated calls within a test
        // give the same path and keep its files.
        std::filesystem::create_directories(fSandbox / "out");
        return fSandbox / "out";
    }
};

TEST_F(TBUIOutputVersionsDialogTest, ShowsTheStoredSettingsAndRefusesABlankFolder)
{
    const UIDRef document = VersionedDocument();
    InterfacePtr<ITBVersionData> versions(Versions(document));
    versions->SetPDFPreset(VersionsDialogText("[Smallest File Size]"));
    versions->SetUsePDFPreset(kFalse);
    versions->SetOutputFolder(VersionsDialogText("/somewhere"));
    InDialog(455, [&](IPMUnknown* panel, IDialog* dialog) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        // The 51 characters compared end with the space after "Quality", which pins the two
        // settings entries ahead of the presets and leaves the rest of the list open.
        EXPECT_EQ(Entries(utils, 0x146cee).substr(0, 51), "Document Settings|Last Used Settings|[High Quality ");
        EXPECT_EQ(utils->GetSelectedIndex(WidgetID(0x146cee)), 4);
        EXPECT_FALSE(utils->IsChecked(WidgetID(0x146cf1))) << "the stored flag";
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0x146cee)));
        ASSERT_TRUE(Set(dialog, 0x146ceb, "  "));
        OK(dialog);
        EXPECT_TRUE(dialog->IsOpen()) << "a blank folder is refused";
        // The refused OK leaves the dialog open, so the steps have to close it themselves.
        Cancel(dialog);
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsListDialog(K2Vector<PMString>()));
    EXPECT_EQ(versions->GetOutputFolder().GetUTF8String(), "/somewhere") << "cancel stores nothing";
}

TEST_F(TBUIOutputVersionsDialogTest, TheChosenVersionsAreWrittenAndTheSettingsStored)
{
    const UIDRef document = VersionedDocument();
    const std::filesystem::path out = Out();
    InDialog(455, [&](IPMUnknown*, IDialog* dialog) {
        ASSERT_TRUE(Set(dialog, 0x146ceb, out.string()));
        // The version's name replaces [VERSION], so DE and FR go to DE.pdf and FR.pdf and the
        // count below is 2.
        ASSERT_TRUE(Set(dialog, 0x146ced, "[VERSION].pdf"));
        EXPECT_TRUE(OK(dialog));
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsListDialog(Names({"DE", "FR"})));
    EXPECT_EQ(Files(out), 2) << HeadlessUser::Get().Dump();
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Versions(document)->GetFileNamePattern().GetUTF8String(), "[VERSION].pdf");
    // The check of the PDF's structure runs only where qpdf is installed; elsewhere the test rests
    // on the file count alone.
    if (std::system("command -v qpdf >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("qpdf --check " + (out / "DE.pdf").string() + " >/dev/null 2>&1").c_str()), 0);
    }
}

TEST_F(TBUIOutputVersionsDialogTest, ACancelIsNoFailureAndAFailureIsToldWithTheSettingsKept)
{
    const UIDRef document = VersionedDocument();
    const std::filesystem::path out = Out();
    // The cancel is queued ahead of the export and takes effect after one of the two files is
    // written.
    HeadlessUser::Get().QueueProgressCancel(2);
    InDialog(455, [&](IPMUnknown*, IDialog* dialog) {
        ASSERT_TRUE(Set(dialog, 0x146ceb, out.string()));
        ASSERT_TRUE(Set(dialog, 0x146ced, "[VERSION].pdf"));
        EXPECT_TRUE(OK(dialog));
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsListDialog(Names({"DE", "FR"})));
    EXPECT_EQ(Files(out), 1) << "the file before the cancel is kept";
    EXPECT_TRUE(Alerts().empty()) << "a cancel is no failure";

    PDFExportTesting::FailAfter(0);
    // The file left by the cancelled run is removed, so the final count of 0 speaks of the failing
    // run alone.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    InDialog(455, [&](IPMUnknown*, IDialog* dialog) {
        ASSERT_TRUE(Set(dialog, 0x146ced, "again-[VERSION].pdf"));
        EXPECT_TRUE(OK(dialog));
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsListDialog(Names({"DE"})));
    // Stops the test here when there is no alert, since the next line reads the first one.
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0], "Export Failed") << "the export's own message";
    EXPECT_EQ(Versions(document)->GetFileNamePattern().GetUTF8String(), "again-[VERSION].pdf") << "stored";
    EXPECT_EQ(Files(out), 0);
}

TEST_F(TBUIOutputVersionsDialogTest, RevealingAMissingFolderAlerts)
{
    VersionedDocument();
    InDialog(455, [&](IPMUnknown*, IDialog* dialog) {
        // Unlike the folder from Out(), this one is never created, so the reveal button has
        // nothing to open.
        ASSERT_TRUE(Set(dialog, 0x146ceb, (fSandbox / "missing").string()));
        ASSERT_TRUE(Click(dialog, 0x146cf0));
        EXPECT_EQ(Alerts().size(), 1u) << "one alert a press";
        Cancel(dialog);
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsListDialog(K2Vector<PMString>()));
}
