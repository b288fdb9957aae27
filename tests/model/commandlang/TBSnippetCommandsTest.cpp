// Commands that bring files and snippets into a working document: a file's text as the host's
// importers read it, and the size of a snippet placed with a record or with its group.

#include "CatalogueFixture.h"

#include "../text/FieldStoryBuilder.h"

#include "ITBProjectManager.h"
#include "ITBUtils.h"

#include "layout/DocumentManager.h"
#include "snippets/INXOptions.h"
#include "testing/DocumentBuilder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Evaluates snippet and file-import commands against a catalogue of three records, with the files
// they read written into the project's asset folder. A test exports a one-frame snippet or writes
// a text file, passes command text to the parser and compares the returned string, errors
// included. Several tests also take the number of open documents after their files are written and
// compare it again at the end, so that a scratch document left open shows up.
class SnippetCommandsTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        // Grouping by Kind gives a metal group of two records and a wood group of one. The records
        // are numbered from 0, so record 2 is Peg.
        MakeCatalogue({"Name", "Kind"}, {{"Bolt", "metal"}, {"Nut", "metal"}, {"Peg", "wood"}});
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        PMString path;
        IDFile assets;
        manager->GetPathToFolder(PMString("Catalogue"), ITBProjectManager::eAssetsFolder, &path, &assets);
        // The folder may come back only as a path string, in which case the file object is built
        // from that.
        if (assets.IsEmpty()) FileUtils::PMStringToIDFile(path, assets);
        fAssets = assets.GetPath();
        fs::create_directories(fAssets);
    }

    // A snippet file in the asset folder of one text frame of 200 x 100 points; with
    // `withField`, its text is a placed field.
    fs::path WriteFrameSnippet(const char* name, bool withField)
    {
        DocumentBuilder builder;
        // The rectangle runs from 36 to 236 across and from 36 to 136 down, which gives the 200 x
        // 100 the tests expect.
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 236, 136),
                                   withField ? WideString(std::u16string_view(u"\uFEFFa\uFEFF")) : WideString("box"));
        // The field text is three characters: a marker at index 0, the letter at 1 and a marker at
        // 2. Each run tags one marker character, so the letter lies between the field's start and
        // end.
        if (withField) {
            builder.Run(0, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "Name")});
            builder.Run(2, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "Name")});
        }
        const UIDRef document = builder.Build();
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a path.
        EXPECT_NE(document, UIDRef::gNull);
        const fs::path file = fAssets / name;
        // The export must come before the document is closed, since the frame belongs to the open
        // document.
        const PMPoint size =
            Utils<ITBUtils>()->ExportPageItemsToFile(IDFile(file), UIDList(builder.GetFrame(0)), INXOptions());
        EXPECT_GE(size.X(), 0);
        DocumentManager::Get().CloseDocument(document);
        return file;
    }

    // The argument order is the reverse of RunFor's, so that the record can default to the first
    // one, Bolt.
    std::string Run(const std::string& text, int32 record = 0) { return RunFor(record, text.c_str()); }

    fs::path fAssets;
};

TEST_F(SnippetCommandsTest, ImportFileGivesTheTextOfAUTF16File)
{
    const fs::path file = fAssets / "note.txt";
    {
        // Binary mode keeps the line feed byte from being translated. The length is given because
        // the text contains zero bytes: 2 for the byte-order mark plus 6 units of 2 bytes make 14.
        // The literal is split after the mark because the C would otherwise be read as part of the
        // hex escape.
        std::ofstream out(file, std::ios::binary);
        // "Café" and a second line, little-endian with its byte-order mark.
        out << std::string(
            "\xFF\xFE"
            "C\0a\0f\0\xE9\0\n\0x\0",
            14);
    }
    const int32 before = DocumentManager::Get().GetDocumentCount();
    // The mark is dropped, the accented letter arrives as two UTF-8 bytes and the line feed comes
    // back as a carriage return.
    EXPECT_EQ(Run("IMPORTFILE('" + file.string() + "')"), "Caf\xC3\xA9\rx");
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), before) << "the scratch document was closed";
    // A file outside the data source's folders is answered as one that is not there.
    const fs::path outside = fSandbox / "outside.txt";
    // This is a copy of the file just read successfully, so only its location can account for the
    // refusal.
    fs::copy_file(file, outside);
    for (const fs::path& unread : {fAssets / "missing.txt", outside})
        EXPECT_EQ(Run("IMPORTFILE('" + unread.string() + "')"), "The file \"" + unread.string() + "\" cannot be opened.");
}

TEST_F(SnippetCommandsTest, RecordAndGroupSnippetsMeasureTheirFrame)
{
    const fs::path snippet = WriteFrameSnippet("Box.tzsnip", false);
    const fs::path outside = fSandbox / "Outside.tzsnip";
    fs::copy_file(snippet, outside);
    const int32 before = DocumentManager::Get().GetDocumentCount();
    // A full path and a bare name both find the snippet, the bare name through the asset folder.
    // Text between commands, such as the slash, is passed through to the result.
    const struct {
        std::string fText;
        std::string fExpected;
    } cases[] = {
        {"SNIPPETDIMENSIONS('" + snippet.string() + "')", "200 x 100"},
        {"SNIPPETWIDTH('Box.tzsnip')/SNIPPETDEPTH('Box.tzsnip')", "200/100"},
        {"SNIPPETDIMENSIONS('Box.tzsnip',GETSCRATCHDOCUMENTID())", "200 x 100"},
        {"SNIPPETDEPTH('Box.tzsnip','12345')", "error: File '12345' Not Found"},
        {"SNIPPETDEPTH('Gone.tzsnip')", "error: The file \"Gone.tzsnip\" cannot be opened."},
        // A snippet outside the data source's folders is one that is not there.
        {"SNIPPETDEPTH('" + outside.string() + "')", "error: The file \"" + outside.string() + "\" cannot be opened."},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.fText), c.fExpected) << c.fText;
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), before) << "nothing stays open after the parser";

    // The answer is given once for each record, so the wood group of one and the metal group of
    // two both report the frame's size.
    EXPECT_EQ(RunOverAll("GROUPSNIPPETDIMENSIONS('Kind','','Box.tzsnip')"),
              (std::vector<std::string>{"200 x 100", "200 x 100", "200 x 100"}));
    EXPECT_EQ(RunOverAll("GROUPSNIPPETWIDTH('','','Box.tzsnip',GETSCRATCHDOCUMENTID())"),
              (std::vector<std::string>{"200", "200", "200"}));
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), before);
}

TEST_F(SnippetCommandsTest, CollectingDependenciesMeasuresNothing)
{
    const int32 before = DocumentManager::Get().GetDocumentCount();
    // With 1 as the last argument, neither the absent snippet nor the unknown document '9' leads
    // to an error. Each command yields 0 and the slash between them stays, hence 0/0.
    TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 1);
    PMString result, error;
    ASSERT_TRUE(parser.ParseAndExecuteRecordOnlyCommands(
        fProject.get(), Record(0), PMString("SNIPPETDIMENSIONS('Gone.tzsnip')/SNIPPETDEPTH(Name,'9')"), result, &error))
        << error.GetUTF8String();
    EXPECT_EQ(result.GetUTF8String(), "0/0");
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), before);
}

TEST_F(SnippetCommandsTest, AScratchDocumentOfAnotherParserIsNotFound)
{
    WriteFrameSnippet("Box.tzsnip", false);
    // This parser lives until the end of the test, so its document id is refused while its owner
    // still exists.
    TBEmbeddedCommandParser other(fProject.get(), PMString("Result"), 0);
    PMString id, error;
    ASSERT_TRUE(other.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(0), PMString("GETSCRATCHDOCUMENTID()"),
                                                        id, &error));
    const std::string text = id.GetUTF8String();
    EXPECT_EQ(Run("SNIPPETDEPTH('Box.tzsnip','" + text + "')"), "error: File '" + text + "' Not Found");
    EXPECT_EQ(Run("GROUPSNIPPETDEPTH('','','Box.tzsnip','" + text + "')"), "error: File '" + text + "' Not Found");
}

// The card is filled with each record on trial: every measurement answers, and the parser's
// one scratch document is all that opens.
TEST_F(SnippetCommandsTest, ASnippetWithFieldsIsMeasuredFilledWithItsRecords)
{
    WriteFrameSnippet("Field.tzsnip", true);
    const int32 before = DocumentManager::Get().GetDocumentCount();
    EXPECT_EQ(Run("SNIPPETDEPTH('Field.tzsnip')"), "100");
    // Record 2 is Peg, so the field is filled from a different record than in the line above, and
    // both commands share one parser run.
    EXPECT_EQ(Run("SNIPPETDIMENSIONS('Field.tzsnip')/SNIPPETWIDTH('Field.tzsnip')", 2), "200 x 100/200");
    EXPECT_EQ(RunOverAll("GROUPSNIPPETDEPTH('Kind','','Field.tzsnip')"),
              (std::vector<std::string>{"100", "100", "100"}));
    EXPECT_EQ(Run("SNIPPETDEPTH('Field.tzsnip',GETSCRATCHDOCUMENTID())"), "100");
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), before);
}

}  // namespace
