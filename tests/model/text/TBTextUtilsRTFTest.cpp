// RTF field content to plain text: the host's import read back and rolled back, leaving
// neither a change, an undo step nor a file behind.

#include "ModelHostTest.h"

#include "ITBTextUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <filesystem>

namespace {

// Converts RTF strings while a document is open and compares the plain text with the expected one.
// A dump of the document and its undo step count, both taken beforehand, and the number of
// temporary files afterwards show that the conversion leaves no trace.
class TBTextUtilsRTFTest : public ModelHostTest {
protected:
    TBTextUtilsRTFTest() : ModelHostTest("textrtf") {}

    // Counts the files whose name begins with the temporary file prefix; rfind with position 0
    // matches at the start alone. A folder that does not exist counts as 0.
    static int32 RoamingFiles()
    {
        IDFile folder;
        if (!FileUtils::GetAppRoamingDataFolder(folder) || !std::filesystem::exists(folder.GetPath())) return 0;
        int32 count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.GetPath()))
            count += entry.path().filename().string().rfind("TB_temp_RTF_file", 0) == 0 ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST_F(TBTextUtilsRTFTest, ParagraphsComeBackAsTextAndTheDocumentStaysAsItWas)
{
    DocumentBuilder builder;
    builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 200), "existing");
    const UIDRef document = builder.Build();
    ASSERT_NE(document, UIDRef::gNull);
    Utils<ITBTextUtils> utils;
    const std::string before = DocumentDumper::Dump(document);
    const int32 steps = CmdUtils::GetUndoStepCount(document.GetDataBase());

    PMString text("stale");
    ASSERT_TRUE(utils->ConvertRTFToPlainText(
        document, PMString(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\*\generator x;}a\par b\par})"), text));
    // The font table and the generator group give no text, and the last \par adds no trailing
    // break: two paragraphs give one \r between them.
    EXPECT_EQ(text.GetUTF8String(), "a\rb");
    // Each conversion stands alone.
    ASSERT_TRUE(utils->ConvertRTFToPlainText(document, PMString(R"({\rtf1 caf\'e9})"), text));
    // The escape \'e9 is one character, written in UTF-8 as the two bytes C3 A9.
    EXPECT_EQ(text.GetUTF8String(), "caf\xC3\xA9");

    EXPECT_EQ(DocumentDumper::Dump(document), before);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(document.GetDataBase()), steps);
    EXPECT_EQ(RoamingFiles(), 0);

    // Nothing to convert, and RTF the importer refuses: false with no text.
    EXPECT_FALSE(utils->ConvertRTFToPlainText(document, PMString(), text));
    EXPECT_TRUE(text.empty());
    text = PMString("stale");
    EXPECT_FALSE(utils->ConvertRTFToPlainText(document, PMString("{\\rtf1 never closed"), text));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(DocumentDumper::Dump(document), before);
    EXPECT_EQ(RoamingFiles(), 0);
}
