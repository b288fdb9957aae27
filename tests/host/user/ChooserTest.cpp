#include "UserTestFixture.h"

#include "user/SDKFileOpenChooser.h"
#include "user/SDKFileSaveChooser.h"
#include "user/SDKFolderChooser.h"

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

}  // namespace
