// Commands that answer about a record's images and about PDF files. The catalogue's
// "Picture" field finds its images in Images/ (PNG), with "none.png" of the data source's
// image folder standing in for a missing one.

#include "CatalogueFixture.h"
#include "../../host/base/PaintedPNG.h"

#include "ITBProjectManager.h"
#include "TBPictureOptions.h"

#include "layout/DocumentManager.h"
#include "layout/IDocumentCommands.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::vector<uint8>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Creates the parent folders and replaces an existing file. The stream closes on return, so a
// command or tool started next sees the whole content.
void WriteDocumentFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Record 0 has an image of its own, 200 by 100; record 1 names one that does not exist, so only
// the 150 by 50 substitute is left. The differing ratios, 2.00 and 3.00, tell which of the two was
// measured.
class DocumentCommandsTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp only leaves that function; the macro makes it end
        // this one too, before the project is used.
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Picture", "Rtf"}, {{"wide", "{\\rtf1\\ansi Caf\\'e9 {\\b bold}\\par}"}, {"gone", ""}});
        fImages = fSandbox / "Images";
        fProjectImages = FileUtils::PMStringToSysFile(fProject->GetImageFolderLocation()).GetPath();
        ASSERT_FALSE(fProjectImages.empty());
        WriteDocumentFile(fImages / "wide.png", Bytes(PaintedPNG::Red(200, 100)));
        WriteDocumentFile(fProjectImages / "none.png", Bytes(PaintedPNG::Red(150, 50)));
        TBPictureOptions options;
        // Folder, field value and extension together make the path: "wide" leads to wide.png in
        // Images.
        options.SetImagePath(PMString(fImages.string()));
        options.SetImageExtensions(PMString("png"));
        options.SetImageSubstitute(PMString("none.png"));
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        // The definition exists only after MakeCatalogue has created the field, so its picture
        // options come last.
        definitions->GetByName(PMString("Picture"))->SetPictureOptions(options);
    }

    std::string Run(const std::string& text, int32 record = 0) { return RunFor(record, text.c_str()); }

    fs::path fImages;
    fs::path fProjectImages;
};

// Three kinds of "no image" are kept apart: an empty field name answers FALSE to all three
// commands, a missing image gives an empty path, and an unknown field is an error.
TEST_F(DocumentCommandsTest, ImagesOfANamedField)
{
    const struct {
        const char* fText;
        int32 fRecord;
        std::string fExpected;
    } cases[] = {
        {"DOESIMAGEEXIST(Picture)", 0, "TRUE"},
        {"IMAGEPATH(Picture)", 0, FileUtils::SysFileToPMString(IDFile(fImages / "wide.png")).GetUTF8String()},
        {"IMAGEASPECT(Picture)", 0, "2.00"},
        // A missing image: the substitute is no image of the record, but it is measured.
        {"DOESIMAGEEXIST(Picture)", 1, "FALSE"},
        {"IMAGEPATH(Picture)", 1, ""},
        {"IMAGEASPECT(Picture)", 1, "3.00"},
        {"DOESIMAGEEXIST('')/IMAGEPATH('')/IMAGEASPECT('')", 0, "FALSE/FALSE/FALSE"},
        {"IMAGEPATH(Colour)", 0, "error: The field \"Colour\" was not found."},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.fText, c.fRecord), c.fExpected) << c.fText << " #" << c.fRecord;
}

// Takes qpdf's own count as the reference for the same pages stored in five ways, so qpdf has to
// be installed.
TEST_F(DocumentCommandsTest, PDFPageCountAgreesWithQpdf)
{
    // Three pages, "/Type/Pages" without a blank, no cross-reference table.
    std::string plain =
        "%PDF-1.4\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
        "2 0 obj <</Type/Pages/Kids[3 0 R 4 0 R 5 0 R]/Count 3>> endobj\n";
    // Objects 3 to 5 are the pages that Kids refers to; the numbers must match for the page tree
    // to hold together.
    for (int page = 3; page <= 5; ++page)
        plain += std::to_string(page) + " 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>> endobj\n";
    // Size 6 covers the objects 0 to 5. No startxref is given either, so a reader has to find the
    // objects by scanning the file.
    plain += "trailer <</Root 1 0 R/Size 6>>\n%%EOF\n";
    const fs::path folder = fProjectImages;
    WriteDocumentFile(folder / "plain.pdf", plain);
    const std::string source = (folder / "plain.pdf").string();
    // Output name and qpdf options. Without options qpdf rewrites the file with a regular
    // cross-reference table; object streams pack page objects in compressed form, out of reach of
    // a plain byte search; the encrypted file has an empty user password, so it opens without one.
    const std::pair<const char*, std::string> made[] = {
        {"classic.pdf", ""},
        {"linearised.pdf", "--linearize"},
        {"objstreams.pdf", "--object-streams=generate"},
        {"encrypted.pdf", "--encrypt '' owner 256 --"},
    };
    for (const auto& [name, options] : made) {
        const std::string command =
            "qpdf " + options + " '" + source + "' '" + (folder / name).string() + "' 2>/dev/null";
        // std::system returns a wait status, from which the tool's exit code has to be extracted.
        const int status = WEXITSTATUS(std::system(command.c_str()));
        ASSERT_TRUE(status == 0 || status == 3) << name << ": qpdf ended with " << status;  // 3: warnings only
    }
    for (const char* name : {"plain.pdf", "classic.pdf", "linearised.pdf", "objstreams.pdf", "encrypted.pdf"}) {
        const std::string path = (folder / name).string();
        std::string expected = ToolOutput("qpdf --show-npages '" + path + "' 2>/dev/null");
        // qpdf ends its output with a line break, which the command's result does not have.
        if (!expected.empty() && expected.back() == '\n') expected.pop_back();
        // Pins the reference itself, so that a qpdf run without output is noticed here and not
        // only as a mismatch with the command.
        EXPECT_EQ(expected, "3") << name;
        EXPECT_EQ(Run("PDFPAGECOUNT('" + path + "')"), expected) << name;
    }

    WriteDocumentFile(folder / "damaged.pdf", "%PDF-1.4\nnot a document\n");
    // A sound three-page file whose only flaw is its place outside the project's image folder.
    WriteDocumentFile(fSandbox / "Outside" / "elsewhere.pdf", plain);
    // Whatever cannot be counted gives "0" and no error: a damaged file, a missing one, one from
    // outside, a folder and an empty path.
    for (const std::string& path : {(folder / "damaged.pdf").string(), (folder / "missing.pdf").string(),
                                    (fSandbox / "Outside" / "elsewhere.pdf").string(), folder.string(), std::string()})
        EXPECT_EQ(Run("PDFPAGECOUNT('" + path + "')"), "0") << path;
}

TEST_F(DocumentCommandsTest, PDFPageCountCountsThePagesNotTheStatedCount)
{
    const fs::path folder = fProjectImages;
    // The stated count is in turn the largest int32, too small, negative and not a number at all.
    // The result stays 3, the number of pages listed in Kids.
    for (const char* stated : {"2147483647", "1", "-4", "(three)"}) {
        std::string pdf =
            "%PDF-1.4\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
            "2 0 obj <</Type/Pages/Kids[3 0 R 4 0 R 5 0 R]/Count " +
            std::string(stated) + ">> endobj\n";
        for (int page = 3; page <= 5; ++page)
            pdf += std::to_string(page) + " 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>> endobj\n";
        pdf += "trailer <</Root 1 0 R/Size 6>>\n%%EOF\n";
        WriteDocumentFile(folder / "stated.pdf", pdf);
        EXPECT_EQ(Run("PDFPAGECOUNT('" + (folder / "stated.pdf").string() + "')"), "3") << stated;
    }
}

TEST_F(DocumentCommandsTest, AScratchDocumentIsMadeOncePerParserAndClosedWithIt)
{
    DocumentManager& documents = DocumentManager::Get();
    // Other documents may be open already, so the checks compare with this count and not with
    // zero.
    const int32 before = documents.GetDocumentCount();
    {
        // The block bounds the life of the parser: the count after it shows what its destructor
        // closed.
        TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 0);
        PMString first, second, error;
        ASSERT_TRUE(parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(0),
                                                             PMString("GETSCRATCHDOCUMENTID()"), first, &error))
            << error.GetUTF8String();
        ASSERT_TRUE(parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(1),
                                                             PMString("GETSCRATCHDOCUMENTID()"), second, &error));
        // Both requests go through one parser, though for different records, and so share one
        // document: the count rises by 1, not by 2.
        EXPECT_EQ(first, second);
        EXPECT_EQ(documents.GetDocumentCount(), before + 1);

        // Another parser knows no ID of this one.
        const std::string other = Run("RTF2TXT(" + first.GetUTF8String() + ",'x')");
        EXPECT_EQ(other,
                  "error: \"" + first.GetUTF8String() + "\" names no scratch document of this field's commands.");
    }
    EXPECT_EQ(documents.GetDocumentCount(), before) << "the parser closed its scratch document";
}

TEST_F(DocumentCommandsTest, RTFBecomesPlainTextInAScratchDocument)
{
    // The markup is gone, the escaped byte e9 has become the two UTF-8 bytes C3 A9, and the
    // closing paragraph mark leaves no line break at the end.
    EXPECT_EQ(Run("RTF2TXT(GETSCRATCHDOCUMENTID(),FIELDSTR(Rtf))"), "Caf\xC3\xA9 bold");
    // The ID must come from this parser's own request; a made-up number is refused. Finding the
    // text at position 0 with rfind means that the result starts with it.
    EXPECT_EQ(Run("RTF2TXT('12',FIELDSTR(Rtf))").rfind("error: \"12\" names no scratch", 0), 0u);
}

TEST_F(DocumentCommandsTest, AScratchDocumentByNameIsFoundInTheAssetFolder)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    PMString path;
    IDFile assets;
    manager->GetPathToFolder(PMString("Catalogue"), ITBProjectManager::eAssetsFolder, &path, &assets);
    // The look-up may leave the file object empty and give only the path, so the file is then
    // derived from the path.
    if (assets.IsEmpty()) FileUtils::PMStringToIDFile(path, assets);
    fs::create_directories(assets.GetPath());
    Utils<IDocumentCommands> commands;
    UIDRef made;
    // The template is made, saved and closed, so it exists on disk only and is not among the open
    // documents counted below.
    ASSERT_EQ(commands->New(&made), kSuccess);
    ASSERT_EQ(commands->SaveAs(made, IDFile(assets.GetPath() / "Template.indd")), kSuccess);
    ASSERT_EQ(commands->Close(made), kSuccess);

    const int32 before = DocumentManager::Get().GetDocumentCount();
    const std::string id = Run("GETSCRATCHDOCUMENTID('Template.indd')");
    EXPECT_FALSE(id.empty());
    // The ID is made of decimal digits alone, so it can stand as an unquoted parameter in another
    // command.
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    // The document opened for the command is closed again by the time Run returns.
    EXPECT_EQ(DocumentManager::Get().GetDocumentCount(), before);
    EXPECT_EQ(Run("GETSCRATCHDOCUMENTID('Missing.indd')"), "error: File 'Missing.indd' Not Found");
    // A name that steps through other folders is refused with the same kind of message as a
    // missing file.
    EXPECT_EQ(Run("GETSCRATCHDOCUMENTID('../Catalogue/Assets/Template.indd')").rfind("error: File '", 0), 0u);
}

}  // namespace
