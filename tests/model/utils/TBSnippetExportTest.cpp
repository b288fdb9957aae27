// Page items exported as snippet files: the snippet, its preview and its size file, their
// names (cut at the last ".", safe names from pages and record keys), the choosers, and a
// snippet that comes back into another document with fresh UIDs and equal content.

#include "ModelHostTest.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "ITBXMLAttribute.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBSnippetExport.h"

#include "base/FileUtils.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IHierarchy.h"
#include "layout/ISpreadList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "snippets/INXOptions.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <sys/resource.h>

namespace {

constexpr textchar kSnippetExportMarker = 0xFEFF;

// A field marker of record `key` in the data source "DS".
InterfacePtr<IPMUnknown> SnippetExportMarker(int16 type, const char* key)
{
    InterfacePtr<ITBTagBoundsAttrData> data(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    EXPECT_TRUE(data);
    data->SetType(type);
    data->SetFieldName("Name");
    data->SetUniqueIdentifier(key);
    data->SetProjectName("DS");
    return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
}

// Tags a frame as a whole with a field of record `key`.
void TagFrame(const UIDRef& frame, const char* key)
{
    InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
    ASSERT_TRUE(data);
    data->SetType(ITBPageItemData::kFieldFrame);
    data->SetProjectName("DS");
    data->SetFieldName("Picture");
    data->SetUniqueIdentifier(key);
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool PassesPNGCheck(const std::filesystem::path& file)
{
    const std::string command = "pngcheck -q '" + file.string() + "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

// Width and height from a PNG's header.
std::pair<uint32, uint32> PNGSize(const std::filesystem::path& file)
{
    const std::string bytes = ReadText(file);
    if (bytes.size() < 24) return {0, 0};
    auto number = [&](size_t at) {
        uint32 value = 0;
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8>(bytes[at + i]);
        return value;
    };
    return {number(16), number(20)};
}

// The attributes of the one entry of a size file.
std::map<std::string, std::string> SizeEntry(const IDFile& file)
{
    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    std::map<std::string, std::string> attributes;
    if (!parser || !parser->ParseFile(file)) return attributes;
    ITBXMLNode* root = parser->GetRootNode()->GetUniqueChildNode("tabrova", kFalse);
    ITBXMLNode* entries = root ? root->GetUniqueChildNode("logentries", kFalse) : nullptr;
    ITBXMLNode* entry = entries && entries->NoOfChildren() == 1 ? entries->GetNthChild(0) : nullptr;
    for (int32 i = 0; entry && i < entry->NoOfAttributes(); ++i) {
        ITBXMLAttribute* attribute = entry->GetNthAttribute(i);
        attributes[attribute->GetName().GetUTF8String()] = attribute->GetValue().GetUTF8String();
    }
    return attributes;
}

// A document dump with every UID replaced by its place of first appearance.
std::string Canonical(const UIDRef& document)
{
    std::istringstream in(DocumentDumper::Dump(document));
    std::map<std::string, std::string> names;
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        bool frameList = false;
        std::string previous;
        for (std::string word; words >> word; previous = word) {
            const bool number = std::isdigit(static_cast<unsigned char>(word[0])) != 0;
            if (number && (previous == "uid" || frameList))
                word = names.emplace(word, "#" + std::to_string(names.size() + 1)).first->second;
            else if (!number)
                frameList = word == "frames";
            out << word << ' ';
        }
        out << '\n';
    }
    return out.str();
}

UIDRef FirstSpread(const UIDRef& document)
{
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    return UIDRef(document.GetDataBase(), spreads->GetNthSpreadUID(0));
}

class TBSnippetExportTest : public ModelHostTest {
protected:
    // Exports go to a folder of their own: the host keeps its well-known folders in the sandbox.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fFiles = fSandbox / "files";
        std::filesystem::create_directories(fFiles);
    }

    IDFile File(const std::string& name) const { return IDFile(fFiles / name); }
    static PMString HostPath(const IDFile& file) { return FileUtils::SysFileToPMString(file); }

    // A one-page document with a 228 x 128 point text frame.
    UIDRef Shirt(DocumentBuilder& builder) { return builder.TextFrame(0, PMRect(72, 72, 300, 200), "Shirt").Build(); }

    std::filesystem::path fFiles;
};

}  // namespace

TEST_F(TBSnippetExportTest, ExportWritesSnippetPreviewAndSizeAndTheSnippetComesBack)
{
    DocumentBuilder builder;
    const UIDRef document = Shirt(builder);
    TagFrame(builder.GetFrame(0), "S-1");
    const PMPoint size =
        TBSnippetExport::ExportPageItemsToFile(File("shirt.tzsnip"), UIDList(builder.GetFrame(0)), INXOptions(50));
    EXPECT_EQ(size, PMPoint(228, 128));
    EXPECT_EQ(FilesIn(fFiles), (std::set<std::string>{"shirt.tzsnip", "shirt.png", "shirt.xml"}));

    // The preview: a valid PNG at 150 dpi.
    EXPECT_TRUE(PassesPNGCheck(File("shirt.png").GetPath()));
    EXPECT_EQ(PNGSize(File("shirt.png").GetPath()), std::make_pair(475u, 267u));

    // The size file: the snippet's name, and the size in centimetres to five decimals.
    EXPECT_EQ(SizeEntry(File("shirt.xml")),
              (std::map<std::string, std::string>{
                  {"index", "1"}, {"filename", "shirt.tzsnip"}, {"width", "8.04333 cm"}, {"height", "4.51556 cm"}}));

    // The snippet: into another document, every object new, the content (the plug-in's
    // page-item data too) as it was.
    DocumentBuilder empty;
    const UIDRef target = empty.Build();
    InterfacePtr<IPMStream> in(StreamUtil::CreateFileStreamRead(File("shirt.tzsnip").GetPath()));
    UIDList imported;
    Utils<ISnippetImport> importer;
    ASSERT_EQ(
        importer->ImportFromStream(in.get(), FirstSpread(target), kSnippetImportPolicy, nullptr, nullptr, &imported),
        kSuccess);
    ASSERT_EQ(imported.Length(), 1);
    EXPECT_NE(imported.GetDataBase(), document.GetDataBase());
    EXPECT_EQ(Canonical(target), Canonical(document));
    InterfacePtr<ITBPageItemData> data(imported.GetRef(0), IID_ITBPAGEITEMDATA);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetUniqueIdentifier().GetUTF8String(), "S-1");
}

// The export measures what the page shows: a 20 point stroke, centred on the frame's edge,
// reaches 10 points beyond it on every side, as the area calculator measures it.
TEST_F(TBSnippetExportTest, TheSizeAndThePreviewTakeInTheStroke)
{
    DocumentBuilder builder;
    Shirt(builder);
    const UIDList frame(builder.GetFrame(0));
    Utils<IGraphicAttributeUtils> strokes;
    InterfacePtr<ICommand> stroke(strokes->CreateStrokeWeightCmd(frame, 20));
    ASSERT_EQ(CmdUtils::ProcessCommand(stroke), kSuccess);
    PMRect measured;
    Utils<ITBUtils>()->CalculateEntireBounds(frame, measured, nullptr);
    ASSERT_EQ(measured, PMRect(62, 62, 310, 210));

    EXPECT_EQ(TBSnippetExport::ExportPageItemsToFile(File("shirt.tzsnip"), frame, INXOptions(50)), PMPoint(248, 148));
    EXPECT_EQ(PNGSize(File("shirt.png").GetPath()), std::make_pair(517u, 309u));
    EXPECT_EQ(SizeEntry(File("shirt.xml")).at("width"), "8.74889 cm");
    EXPECT_EQ(SizeEntry(File("shirt.xml")).at("height"), "5.22111 cm");
}

TEST_F(TBSnippetExportTest, PreviewAndSizeFileTakeTheNameCutAtItsLastDot)
{
    DocumentBuilder builder;
    Shirt(builder);
    const UIDList items(builder.GetFrame(0));
    // Files a cut at the first "." would overwrite.
    std::ofstream(File("my.png").GetPath()) << "unrelated";
    std::ofstream(File("my.xml").GetPath()) << "unrelated";
    const struct {
        const char* fTarget;
        std::set<std::string> fWritten;
    } cases[] = {
        {"shirt", {"shirt", "shirt.png", "shirt.xml"}},
        {"my.shirt.tzsnip", {"my.shirt.tzsnip", "my.shirt.png", "my.shirt.xml"}},
        {"x.png", {"x.png"}},  // a PNG target: the preview alone, at 72 dpi
        {"y.Png", {"y.Png", "y.png", "y.xml"}},
    };
    std::set<std::string> expected{"my.png", "my.xml"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fTarget);
        EXPECT_EQ(TBSnippetExport::ExportPageItemsToFile(File(c.fTarget), items, INXOptions(50)), PMPoint(228, 128));
        expected.insert(c.fWritten.begin(), c.fWritten.end());
        EXPECT_EQ(FilesIn(fFiles), expected);
    }
    EXPECT_EQ(ReadText(File("my.png").GetPath()), "unrelated");
    EXPECT_EQ(ReadText(File("my.xml").GetPath()), "unrelated");
    EXPECT_EQ(PNGSize(File("x.png").GetPath()), std::make_pair(228u, 128u));
    EXPECT_TRUE(PassesPNGCheck(File("x.png").GetPath()));

    // Nothing to draw from, or a folder that is not there: failure, reported as such.
    EXPECT_EQ(TBSnippetExport::ExportPageItemsToFile(File("none.png"), UIDList(items.GetDataBase()), INXOptions(50)),
              PMPoint(-1, -1));
    EXPECT_EQ(TBSnippetExport::ExportPageItemsToFile(File("missing/shirt"), items, INXOptions(50)), PMPoint(-1, -1));
}

// Exports that the file system stops half-way (the process's file size limit, as a full
// disk would): failure is reported, a file of the same name keeps its old content, and a
// new target is not left behind half-written.
TEST_F(TBSnippetExportTest, AnExportThatFailsHalfWayKeepsTheOldFiles)
{
    DocumentBuilder builder;
    Shirt(builder);
    const UIDList items(builder.GetFrame(0));
    std::ofstream(File("shirt.tzsnip").GetPath()) << "old snippet";
    std::ofstream(File("x.png").GetPath()) << "old image";

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const PMPoint snippet = TBSnippetExport::ExportPageItemsToFile(File("shirt.tzsnip"), items, INXOptions(50));
    const PMPoint image = TBSnippetExport::ExportPageItemsToFile(File("x.png"), items, INXOptions(50));
    const PMPoint fresh = TBSnippetExport::ExportPageItemsToFile(File("fresh.tzsnip"), items, INXOptions(50));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(snippet, PMPoint(-1, -1));
    EXPECT_EQ(image, PMPoint(-1, -1));
    EXPECT_EQ(fresh, PMPoint(-1, -1));
    EXPECT_EQ(ReadText(File("shirt.tzsnip").GetPath()), "old snippet");
    EXPECT_EQ(ReadText(File("x.png").GetPath()), "old image");
    EXPECT_EQ(FilesIn(fFiles), (std::set<std::string>{"shirt.tzsnip", "x.png"}));
}

// A target named like its own size file keeps the snippet: the size file is not written
// over what the user asked for.
TEST_F(TBSnippetExportTest, ASnippetNamedLikeItsSizeFileIsKept)
{
    DocumentBuilder builder;
    Shirt(builder);
    EXPECT_EQ(TBSnippetExport::ExportPageItemsToFile(File("shirt.xml"), UIDList(builder.GetFrame(0)), INXOptions(50)),
              PMPoint(228, 128));
    EXPECT_EQ(FilesIn(fFiles), (std::set<std::string>{"shirt.xml", "shirt.png"}));
    EXPECT_EQ(ReadText(File("shirt.xml").GetPath()).substr(0, 4), "TZSN") << "the snippet, not its size";
}

TEST_F(TBSnippetExportTest, ListFormAsksForTheFile)
{
    DocumentBuilder builder;
    Shirt(builder);
    const UIDList items(builder.GetFrame(0));
    Utils<ITBUtils> utils;
    HeadlessUser::Get().QueueChooserCancel();
    EXPECT_EQ(utils->ExportPageItemsToFile(items, INXOptions(50)), 1);
    EXPECT_TRUE(FilesIn(fFiles).empty());

    HeadlessUser::Get().QueueChooserAnswer(HostPath(File("chosen.tzsnip")));
    EXPECT_EQ(utils->ExportPageItemsToFile(items, INXOptions(50)), 0);
    EXPECT_EQ(FilesIn(fFiles), (std::set<std::string>{"chosen.tzsnip", "chosen.png", "chosen.xml"}));
}

TEST_F(TBSnippetExportTest, ExportGroupsNamesFilesByPageAndRecordKeyInsideTheFolder)
{
    // Page 1: a frame whose text holds fields of A1 and B2. Page 2: a frame tagged with a
    // key that would climb out of the folder. The pasteboard: a frame without fields.
    DocumentBuilder builder;
    const std::u16string text{kSnippetExportMarker, u'a', kSnippetExportMarker, u' ', kSnippetExportMarker, u'b', kSnippetExportMarker};
    const UIDRef document = builder.Pages(2)
                                .TextFrame(0, PMRect(72, 72, 300, 200), WideString(text))
                                .Run(0, 1, {SnippetExportMarker(ITBTagBoundsAttrData::eFieldStart, "A1")})
                                .Run(2, 1, {SnippetExportMarker(ITBTagBoundsAttrData::eFieldEnd, "A1")})
                                .Run(4, 1, {SnippetExportMarker(ITBTagBoundsAttrData::eFieldStart, "B2")})
                                .Run(6, 1, {SnippetExportMarker(ITBTagBoundsAttrData::eFieldEnd, "B2")})
                                .TextFrame(1, PMRect(72, 72, 300, 200), "tagged as a whole")
                                .TextFrame(0, PMRect(-400, 0, -300, 50), "pasteboard")
                                .Build();
    ASSERT_TRUE(document.GetDataBase());
    InterfacePtr<IHierarchy> secondFrame(builder.GetFrame(1), IID_IHIERARCHY);
    const PMRect onPage2 = PageItemUtils::GetPasteboardBounds(builder.GetFrame(1));
    const UIDRef graphic =
        PageItemUtils::CreateSplineItem(UIDRef(document.GetDataBase(), secondFrame->GetParentUID()), onPage2);
    ASSERT_TRUE(graphic.GetDataBase());
    TagFrame(graphic, "../up:and/out");

    const std::filesystem::path folder = fFiles / "out";
    std::filesystem::create_directories(folder);
    UIDList items(builder.GetFrame(0));
    items.Append(graphic.GetUID());
    items.Append(builder.GetFrame(2).GetUID());
    HeadlessUser::Get().QueueChooserAnswer(HostPath(IDFile(folder)));
    Utils<ITBUtils> utils;
    EXPECT_EQ(utils->ExportGroups(items), 1);

    const std::string pasteboard = std::string("??") + "-" + std::to_string(builder.GetFrame(2).GetUID().Get());
    const std::set<std::string> expected{"1-A1.tzsnip",
                                         "1-A1.png",
                                         "1-A1.xml",
                                         "1-B2.tzsnip",
                                         "1-B2.png",
                                         "1-B2.xml",
                                         "2-..%2fup%3aand%2fout.tzsnip",
                                         "2-..%2fup%3aand%2fout.png",
                                         "2-..%2fup%3aand%2fout.xml",
                                         pasteboard + ".tzsnip",
                                         pasteboard + ".png",
                                         pasteboard + ".xml"};
    EXPECT_EQ(FilesIn(folder), expected);
    EXPECT_EQ(FilesIn(fFiles), (std::set<std::string>{"out"})) << "nothing left the chosen folder";

    // A cancelled chooser writes nothing.
    std::filesystem::remove_all(folder);
    HeadlessUser::Get().QueueChooserCancel();
    EXPECT_EQ(utils->ExportGroups(items), 1);
    EXPECT_TRUE(FilesIn(fFiles).empty());
}
