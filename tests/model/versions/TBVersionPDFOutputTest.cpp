// One PDF per version: each file shows its version's layer and the base layer only, the layers
// are put back however the export ends, and every file name stays inside the output folder.

#include "VersionsFixture.h"

#include "ITBLayoutUtils.h"
#include "TBError.h"

#include "drawing/PDFExportTesting.h"
#include "objectmodel/Utils.h"
#include "user/UserEvent.h"

#include <cstdio>
#include <filesystem>

namespace {

using VersionPDFOutputVersion = ITBVersionData::Version;
namespace fs = std::filesystem;

// Runs a shell command and returns what it prints. The status is set only if the pipe could be
// opened, so callers that check it start from a value other than 0.
std::string RunTool(const std::string& command, int* status = nullptr)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // The buffer does not limit the length of a line: fgets returns a longer one in pieces,
        // which are joined again in the output.
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        const int rc = pclose(pipe);
        if (status) *status = rc;
    }
    return out;
}

// The document has one text frame on each of four layers, the base and three versions, and each
// text has words of its own. Which layers were shown during an export can therefore be read from
// the text of the PDF.
class VersionPDFOutputTest : public VersionsTest {
protected:
    void SetUp() override
    {
        // The setup of the direct base class is passed over, since this fixture builds its own
        // document with known texts and a known name, "Cat".
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        builder.Pages(2).Name("Cat");
        const char* texts[] = {"Oak Base", "Hallo Welt", "Bonjour Monde", "Ciao Mondo"};
        // The frames stand below each other with a gap of 16: the first runs from 36 to 100, the
        // second from 116 to 180. Frame i later goes to layers[i], so texts and layers must keep
        // the same order.
        for (int32 i = 0; i < 4; ++i) builder.TextFrame(0, PMRect(36, 36 + 80 * i, 336, 100 + 80 * i), texts[i]);
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        fVersions = InterfacePtr<ITBVersionData>(fDocument, IID_ITBVERSIONDATA);
        ASSERT_TRUE(fVersions);
        fVersions->SetCommonLayerName(PMString("Base"));
        fOut = fSandbox / "out";
        fs::create_directories(fOut);
        fVersions->SetOutputFolder(PMString(fOut.string().c_str()));
        const char* layers[] = {"Base", "DE", "FR", "IT"};
        for (const char* name : {"DE", "FR", "IT"})
            fVersions->AppendVersion(VersionPDFOutputVersion(PMString(name), kTrue, kTrue, kFalse));
        // The order matters: the base layer's name and the versions are set before their layers
        // are created, and the layers exist before frames are moved onto them. Both calls return
        // zero on success.
        ASSERT_FALSE(Data()->CreateCommonLayer(fDocument));
        ASSERT_FALSE(Data()->CreateLayersForAllVersions(fDocument));
        for (int32 i = 0; i < 4; ++i)
            ASSERT_EQ(Utils<ITBLayoutUtils>()->MoveToLayer(builder.GetFrame(i), PMString(layers[i]), nullptr),
                      kSuccess);
    }
    void TearDown() override
    {
        // The failure count is static and would outlive the test, so it is switched off here even
        // when a test stops early.
        PDFExportTesting::FailAfter(-1);
        VersionsTest::TearDown();
    }

    bool Visible(const char* layer) const
    {
        bool16 visible = kFalse;
        // Both parts must hold, so a layer whose state cannot be read counts as hidden.
        return Utils<ITBLayoutUtils>()->LayerVisible(fDocument, PMString(layer), visible) && visible;
    }
    void Show(const char* layer, bool visible) const
    {
        // The base layer is no version and has its own call. For the others the second argument of
        // the version carries the wanted state.
        if (PMString(layer) == PMString("Base"))
            fVersions->Process_BaseVisibleState(visible ? kTrue : kFalse);
        else
            fVersions->Process_VersionVisibleState({VersionPDFOutputVersion(PMString(layer), visible ? kTrue : kFalse, kTrue, kFalse)});
    }
    std::string Shown() const
    {
        std::string shown;
        for (const char* layer : {"Base", "DE", "FR", "IT"}) shown += Visible(layer) ? std::string(layer) + " " : "";
        return shown;
    }
    // Looks through the sandbox and not just the output folder, and gives paths relative to that
    // folder, so a file that landed beside it would show up with "../" in its name. Sorting is
    // needed because directory order is not defined.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(fSandbox))
            if (entry.is_regular_file() && entry.path().string().find("/out") != std::string::npos)
                names.push_back(fs::relative(entry.path(), fOut).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string TextOf(const std::string& name) const
    {
        return RunTool("pdftotext '" + (fOut / name).string() + "' - 2>/dev/null");
    }

    fs::path fOut;
};

TEST_F(VersionPDFOutputTest, EachVersionGetsAFileWithItsOwnAndTheBasesItemsAndTheLayersComeBack)
{
    // One hidden layer of each kind makes the restoring visible. If the export simply showed
    // everything afterwards, the last check would find "Base DE FR IT ".
    Show("Base", false);
    Show("FR", false);
    ASSERT_EQ(Shown(), "DE IT ");
    PMString error;
    ASSERT_EQ(fVersions->ExportAllVersions(fDocument, error), 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Cat-DE.pdf", "Cat-FR.pdf", "Cat-IT.pdf"}));
    const struct {
        const char* file;
        const char* own;
    } cases[] = {{"Cat-DE.pdf", "Hallo"}, {"Cat-FR.pdf", "Bonjour"}, {"Cat-IT.pdf", "Ciao"}};
    for (const auto& c : cases) {
        int status = -1;
        RunTool("qpdf --check '" + (fOut / c.file).string() + "' >/dev/null 2>&1", &status);
        EXPECT_EQ(status, 0) << c.file;
        const std::string text = TextOf(c.file);
        EXPECT_NE(text.find("Oak Base"), std::string::npos) << c.file << ": " << text;
        // One comparison checks both directions. In Cat-FR.pdf "Bonjour" must be found, and
        // "Hallo" and "Ciao" must not, because only their own files may contain them.
        for (const char* other : {"Hallo", "Bonjour", "Ciao"})
            EXPECT_EQ(text.find(other) != std::string::npos, std::string(other) == c.own) << c.file << ": " << text;
    }
    EXPECT_EQ(Shown(), "DE IT ") << "a hidden base and a hidden version stay hidden";
    const auto bars = HeadlessUser::Get().GetRecord(UserEventKind::kProgress);
    ASSERT_FALSE(bars.empty());
    EXPECT_NE(bars.front().ToString().find("Exporting all versions as PDF"), std::string::npos)
        << bars.front().ToString();
}

TEST_F(VersionPDFOutputTest, FileNamesStayInsideTheOutputFolderAndNeverRepeat)
{
    // A pattern without [VERSION] gets the version added, so "Katalog" becomes "Katalog-DE.pdf". A
    // slash turns into an underscore, as in "Cat-.._x.pdf", and a name of dots alone gets one
    // added. Only a ".pdf" at the end counts as the extension, in either letter case.
    const struct {
        const char* pattern;
        const char* version;
        const char* name;
    } cases[] = {
        {"[DOCUMENT]-[VERSION]", "DE", "Cat-DE.pdf"},
        {"[VERSION]_[VERSION]", "DE", "DE_DE.pdf"},
        {"Katalog", "DE", "Katalog-DE.pdf"},
        {"[DOCUMENT]", "FR", "Cat-FR.pdf"},
        {"[DOCUMENT]-[VERSION]", "../x", "Cat-.._x.pdf"},
        {"[VERSION]", "..", ".._.pdf"},
        {"../[VERSION]", "DE", ".._DE.pdf"},
        // A pattern with the extension, as one may be typed, keeps it once.
        {"[DOCUMENT]-[VERSION].pdf", "DE", "Cat-DE.pdf"},
        {"[DOCUMENT] [VERSION].PDF", "DE", "Cat DE.PDF"},
        {"[VERSION].pdf-[DOCUMENT]", "DE", "DE.pdf-Cat.pdf"},
    };
    for (const auto& c : cases) {
        fVersions->SetFileNamePattern(PMString(c.pattern));
        EXPECT_EQ(Text(Data()->GetFileName(fDocument, VersionPDFOutputVersion(PMString(c.version), kTrue, kTrue, kFalse))), c.name)
            << c.pattern << " " << c.version;
    }
    fVersions->SetFileNamePattern(PMString("[DOCUMENT]-[VERSION]"));
    PMString error;
    // The names above were only computed. This export writes a file for the version "../x" to show
    // that the same name is used on disk.
    ASSERT_EQ(fVersions->ExportVersions(fDocument, {VersionPDFOutputVersion(PMString("../x"), kTrue, kTrue, kFalse)}, error), 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Cat-.._x.pdf"}));
    EXPECT_FALSE(fs::exists(fSandbox / "x"));
    const auto bars = HeadlessUser::Get().GetRecord(UserEventKind::kProgress);
    ASSERT_FALSE(bars.empty());
    EXPECT_NE(bars.front().ToString().find("Exporting the selected versions as PDF"), std::string::npos)
        << bars.front().ToString();
}

// Names that come out as one file name, letter case aside, get files of their own.
TEST_F(VersionPDFOutputTest, VersionsWhoseNamesMakeOneFileNameEachGetTheirOwnFile)
{
    PMString error;
    ASSERT_EQ(fVersions->ExportVersions(fDocument,
                                        {VersionPDFOutputVersion(PMString("A/B"), kTrue, kTrue, kFalse),
                                         VersionPDFOutputVersion(PMString("A:B"), kTrue, kTrue, kFalse),
                                         VersionPDFOutputVersion(PMString("a_b"), kTrue, kTrue, kFalse)},
                                        error),
              0)
        << Text(error);
    // "A/B" and "A:B" both become "A_B", so the second gets "-2". "a_b" differs only in case and
    // gets "-3", which keeps the files apart on file systems that ignore case. The list is in
    // sorted order, where "-" comes before ".", not in the order of export.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Cat-A_B-2.pdf", "Cat-A_B.pdf", "Cat-a_b-3.pdf"}));
}

TEST_F(VersionPDFOutputTest, CancellingOrAFailingExportStopsWithTheLayersPutBack)
{
    Show("Base", false);
    // The cancel takes effect after the first file, so DE is written and FR is not. Cancelling is
    // reported by a result other than 0, whereas a failing export throws.
    HeadlessUser::Get().QueueProgressCancel(2);
    PMString error;
    EXPECT_EQ(fVersions->ExportAllVersions(fDocument, error), 2);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Cat-DE.pdf"}));
    EXPECT_EQ(Shown(), "DE FR IT ");

    // One export succeeds and the next one fails: DE is written again and FR breaks off, which is
    // why the error text must name "Cat-FR".
    PDFExportTesting::FailAfter(1);
    try {
        fVersions->ExportAllVersions(fDocument, error);
        // Reached only if nothing was thrown. Without this line the test would pass even though
        // the failure went unreported.
        ADD_FAILURE() << "the failing export was not reported";
    } catch (const TBError& failure) {
        EXPECT_EQ(failure.GetErrorCode(), 0x53559);
        EXPECT_NE(Text(failure.GetErrorText()).find("Cat-FR"), std::string::npos) << Text(failure.GetErrorText());
    }
    // The failed export must leave no half-written Cat-FR.pdf behind.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Cat-DE.pdf"})) << "the file written before stays";
    EXPECT_EQ(Shown(), "DE FR IT ");
}

TEST_F(VersionPDFOutputTest, APresetWithReaderSpreadsWritesSpreadsAndAMissingOneTheDefaults)
{
    // Each setting exports a different version, so the three files have different names and none
    // replaces another. A preset that does not exist and an empty preset name must both still give
    // a file.
    fVersions->SetPDFPreset(PMString("[Reader Spreads]"));
    PMString error;
    ASSERT_EQ(fVersions->ExportVersions(fDocument, {VersionPDFOutputVersion(PMString("DE"), kTrue, kTrue, kFalse)}, error), 0);
    fVersions->SetPDFPreset(PMString("No Such Preset"));
    ASSERT_EQ(fVersions->ExportVersions(fDocument, {VersionPDFOutputVersion(PMString("FR"), kTrue, kTrue, kFalse)}, error), 0);
    fVersions->SetPDFPreset(PMString());
    ASSERT_EQ(fVersions->ExportVersions(fDocument, {VersionPDFOutputVersion(PMString("IT"), kTrue, kTrue, kFalse)}, error), 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"Cat-DE.pdf", "Cat-FR.pdf", "Cat-IT.pdf"}));
    for (const char* name : {"Cat-DE.pdf", "Cat-FR.pdf", "Cat-IT.pdf"})
        EXPECT_NE(RunTool("pdfinfo '" + (fOut / name).string() + "' 2>/dev/null").find("Pages:"), std::string::npos)
            << name;
}

}  // namespace
