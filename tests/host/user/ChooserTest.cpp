#include "UserTestFixture.h"

#include "user/SDKFileOpenChooser.h"
#include "user/SDKFileSaveChooser.h"
#include "user/SDKFolderChooser.h"

#include "base/FileUtils.h"

#include <filesystem>

namespace {

using ChooserTest = UserTest;

// A four-character type code from its letters, first letter in the high byte.
constexpr uint32 TypeCode(const char (&c)[5])
{
    return uint32(uchar(c[0])) << 24 | uint32(uchar(c[1])) << 16 | uint32(uchar(c[2])) << 8 | uint32(uchar(c[3]));
}

TEST_F(ChooserTest, ScriptedAnswersInOrderThenCancel)
{
    InstallTranslator({{u"0x53500kTBLoadTextTagsDialogTextKey", u"Load Text Tags"},
                       {u"0x53500kTBXMLFileTypeTextKey", u"XML file"}});
    User().QueueChooserAnswer("/sandbox/tags.xml");
    User().QueueChooserCancel();

    SDKFileOpenChooser open;
    open.SetTitle("0x53500kTBLoadTextTagsDialogTextKey");
    open.AddFilter(TypeCode("ttxt"), TypeCode("text"), "xml", "0x53500kTBXMLFileTypeTextKey");
    open.AddFilter(291, "Text");
    open.AddAllFiles();
    EXPECT_EQ(open.IsChosen(), kFalse);
    open.ShowDialog();
    EXPECT_EQ(open.IsChosen(), kTrue);
    EXPECT_EQ(open.GetPath(), PMString("/sandbox/tags.xml"));
    EXPECT_EQ(open.GetIDFile(), IDFile("/sandbox/tags.xml"));

    SDKFileSaveChooser save;
    save.SetTitle("Save");
    save.SetFilename("report.txt");
    save.ShowDialog();
    EXPECT_EQ(save.IsChosen(), kFalse);
    EXPECT_TRUE(save.GetPath().IsEmpty());
    EXPECT_TRUE(save.GetIDFile().IsEmpty());

    SDKFolderChooser folder;
    folder.ShowDialog();
    EXPECT_EQ(folder.IsChosen(), kFalse);

    EXPECT_EQ(User().Dump(),
              "chooser open-file \"Load Text Tags\" filters \"XML file\" 'ttxt' 'text' .xml; \"Text\" type 291; "
              "\"All Documents\" all -> \"/sandbox/tags.xml\" (queued)\n"
              "chooser save-file \"Save\" name \"report.txt\" -> cancel (queued)\n"
              "chooser folder \"\" -> cancel (default)\n");
}

TEST_F(ChooserTest, ShowingAgainAsksAgain)
{
    User().QueueChooserAnswer("Volume:sandbox:a");
    SDKFolderChooser folder;
    folder.ShowDialog();
    ASSERT_EQ(folder.IsChosen(), kTrue);
    EXPECT_EQ(folder.GetIDFile(), IDFile("/sandbox/a"));
    folder.ShowDialog();
    EXPECT_EQ(folder.IsChosen(), kFalse);
    EXPECT_TRUE(folder.GetPath().IsEmpty());
}

// OK on the chooser as it opens gives what it offers: the start folder and, for a file, the
// default name in it. A start folder that is not there opens the documents folder; a file
// chooser without a default name cannot be answered with OK and stays cancelled.
TEST_F(ChooserTest, OKOnWhatIsOfferedGivesTheStartFolderWithTheDefaultName)
{
    const auto root = std::filesystem::temp_directory_path() / "tz-chooser-offered";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Exports");
    const IDFile previousRoot = FileUtils::GetSandboxRoot();
    FileUtils::SetSandboxRoot(root);
    IDFile documents;
    ASSERT_TRUE(FileUtils::GetDocumentsFolder(documents));
    std::filesystem::create_directories(documents.GetPath());
    const IDFile exports(root / "Exports");
    struct Case {
        const char* fName;
        IDFile fStart;
        const char* fDefaultName;
        IDFile fExpected;  // empty: cancelled
    } cases[] = {
        {"save in a folder", exports, "report.txt", FileUtils::AppendPath(exports, "report.txt")},
        {"save, no folder", IDFile(), "report.txt", FileUtils::AppendPath(documents, "report.txt")},
        {"save, folder gone", IDFile(root / "Gone"), "report.txt", FileUtils::AppendPath(documents, "report.txt")},
        {"save, no name", exports, "", IDFile()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        User().QueueChooserAcceptOffered();
        SDKFileSaveChooser save;
        if (!c.fStart.IsEmpty()) save.SetStartFolder(c.fStart);
        save.SetFilename(c.fDefaultName);
        save.ShowDialog();
        EXPECT_EQ(bool(save.IsChosen()), !c.fExpected.IsEmpty());
        EXPECT_EQ(save.GetIDFile(), c.fExpected);
    }

    User().ClearRecord();
    User().QueueChooserAcceptOffered();
    SDKFolderChooser folder;
    folder.SetStartFolder(exports);
    folder.ShowDialog();
    EXPECT_EQ(folder.GetIDFile(), exports);
    EXPECT_EQ(User().Dump(), "chooser folder \"\" in \"" + FileUtils::SysFileToPMString(exports).GetUTF8String() +
                                 "\" -> \"" + FileUtils::SysFileToPMString(exports).GetUTF8String() + "\" (queued)\n");
    FileUtils::SetSandboxRoot(previousRoot.GetPath());
    std::filesystem::remove_all(root);
}

// A bare name, as typed into the dialog, is an item of the folder the dialog opens in; any
// other answer is taken as given.
TEST_F(ChooserTest, ABareNameIsTakenInTheFolderTheChooserOpensIn)
{
    const auto root = std::filesystem::temp_directory_path() / "tz-chooser-bare-name";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Exports");
    const IDFile previousRoot = FileUtils::GetSandboxRoot();
    FileUtils::SetSandboxRoot(root);
    IDFile documents;
    ASSERT_TRUE(FileUtils::GetDocumentsFolder(documents));
    std::filesystem::create_directories(documents.GetPath());
    const IDFile exports(root / "Exports");
    for (const char* answer : {"r.txt", "Sub", "..", "/elsewhere/r.txt"}) User().QueueChooserAnswer(answer);

    SDKFileSaveChooser save;
    save.SetStartFolder(exports);
    save.ShowDialog();
    EXPECT_EQ(save.GetIDFile(), FileUtils::AppendPath(exports, "r.txt"));
    SDKFolderChooser folder;
    folder.ShowDialog();
    EXPECT_EQ(folder.GetIDFile(), FileUtils::AppendPath(documents, "Sub")) << "no start folder: the documents";
    SDKFileOpenChooser up;
    up.ShowDialog();
    EXPECT_TRUE(up.GetIDFile().IsEmpty()) << "\"..\" is no name";
    SDKFileOpenChooser absolute;
    absolute.ShowDialog();
    EXPECT_EQ(absolute.GetIDFile(), IDFile("/elsewhere/r.txt"));
    EXPECT_NE(User().Dump().find("-> \"" +
                                 FileUtils::SysFileToPMString(FileUtils::AppendPath(exports, "r.txt")).GetUTF8String() +
                                 "\" (queued)"),
              std::string::npos)
        << User().Dump();
    FileUtils::SetSandboxRoot(previousRoot.GetPath());
    std::filesystem::remove_all(root);
}

// A file that none of an open-file chooser's extension families shows cannot be chosen: the
// answer is refused and recorded, the chooser cancelled; letter case does not matter, and a
// chooser that also lists all files or a host file type takes any answer.
TEST_F(ChooserTest, AnAnswerOutsideTheExtensionFamiliesIsRefused)
{
    const struct {
        const char* fAnswer;
        bool fAllFiles;
        bool fChosen;
        bool fTypeCodeToo = false;  // a family of a type code alone besides: it shows no file here
    } rows[] = {
        {"/pictures/a.PNG", false, true},
        {"/pictures/a.tif", false, true},
        {"/pictures/a.txt", false, false},
        {"/pictures.png/a", false, false},
        {"/pictures/a.txt", true, true},
        {"/pictures/a.txt", false, false, true},
        {"/pictures/a.png", false, true, true},
    };
    for (const auto& row : rows) {
        User().Reset();
        User().QueueChooserAnswer(row.fAnswer);
        SDKFileOpenChooser open;
        open.SetTitle("Picture");
        open.AddFilter(0, 0, "png", "PNG");
        open.AddFilter(0, 0, ".tif", "TIFF");
        if (row.fAllFiles) open.AddAllFiles();
        if (row.fTypeCodeToo) open.AddFilter(0x504E4766, 0, "", "PNG");
        open.ShowDialog();
        EXPECT_EQ(open.IsChosen() != kFalse, row.fChosen) << row.fAnswer;
        const std::string dump = User().Dump();
        EXPECT_EQ(dump.find("refused \"" + std::string(row.fAnswer) + "\" outside the filters -> cancel "
                            "(queued answer refused, default)") != std::string::npos,
                  !row.fChosen)
            << dump;
    }
}

}  // namespace
