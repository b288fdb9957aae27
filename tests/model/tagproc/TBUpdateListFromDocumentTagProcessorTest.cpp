// Writing document content back into the data: text between field markers, placed image
// paths and live image URIs, the fields that are never written, and the one rebuild per
// data source when the run ends.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBTabularData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "ITBUtils.h"
#include "TBField.h"
#include "TBID.h"
#include "TBPictureOptions.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRuleFieldData.h"
#include "TBUpdateListFromDocumentTagProcessor.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/URI.h"
#include "layout/FrameUtils.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "links/LinkUtils.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Takes the place of a bracket in the story: Marked writes one for each "[" or "]" and hangs the
// marker data on that single character, so positions in the bracketed text and in the story are
// the same.
constexpr textchar kWriteBackMarker = 0xFEFF;

// Enough of a PNG file for the import provider to read its size.
void WriteImageForWriteBack(const std::filesystem::path& file)
{
    // An output stream does not create folders, so the parents are made first; folders that exist
    // already are no error, which lets several cases share one.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                   0,    0,   40,  0,   0,    0,    30,   8,    2, 0, 0, 0,  0,   0,   0,   0};
    // The length comes from the array, not from a string function, because the data has zero bytes
    // in it.
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// One field marker pair for Marked. The strings are borrowed, so they must outlive the call; the
// tests pass literals.
struct MarkedField {
    const char* fProject;
    const char* fKey;
    const char* fField;
    // The end marker's type is computed as this value plus one, so only a start type whose end
    // type directly follows it may be given here.
    int16 fStartType = ITBTagBoundsAttrData::eFieldStart;
};

class TBUpdateListFromDocumentTagProcessorTest : public ModelHostTest {
protected:
    TBUpdateListFromDocumentTagProcessorTest() : ModelHostTest("writeback") {}

    // "Products" and "Other", each with A1 { Name Lamp, Price 12.50, Code K1 (a key field),
    // Image Shoes/old }.
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function; the wrapper ends this
        // one too, before it uses a half-made host.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // A workspace, so that each data source has its Images folder.
        std::filesystem::create_directories(fSandbox / "Workspace Folder");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace Folder")));
        // The project home is set and idle work is run before the data sources are made, so both
        // are opened under the new home.
        fHost->RunIdle();
        fProducts = MakeProject("Products");
        fOther = MakeProject("Other");
        // The tests use both pointers without checking them, so a failed MakeProject has to end
        // the test here.
        ASSERT_TRUE(fProducts && fOther);
    }

    // Returns a plain pointer after the local InterfacePtr has let go of its reference, so it
    // stays usable only while the workspace keeps the data source open. Null means that the opened
    // project is not a TBProject.
    static TBProject* MakeProject(const char* name)
    {
        InterfacePtr<ITBProject> project(OpenTestProject(PMString(name)), IID_ITBPROJECT);
        auto* made = dynamic_cast<TBProject*>(project.get());
        if (!made) return nullptr;
        auto* record = new TBRecord(PMString("A1"));
        // Only the first entry spells out its type; the braced entries after it are converted to
        // the same pair type.
        for (const auto& [field, content] :
             {std::pair{"Name", "Lamp"}, {"Price", "12.50"}, {"Code", "K1"}, {"Image", "Shoes/old"}})
            record->AddField(new TBField(PMString(field), PMString(content)));
        made->AddRecord(record);
        InterfacePtr<ITBFieldDefinitionList> list(project, IID_ITBFIELDDEFINITIONLIST);
        for (const char* field : {"Name", "Price", "Code", "Image"}) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(field));
            // Converted to std::string so that the text is compared and not the two pointers.
            if (std::string(field) == "Code") definition->SetKeyField(kTrue);
            list->Append(definition);
            // Each field is tied to its definition here as well as through the list, because the
            // tests reach the text and picture options through GetFieldDefinition.
            record->GetFieldByName(PMString(field))->SetFieldDefinition(definition);
        }
        // Comes last, when the record has its fields and each field has its definition.
        record->CreateRegularFieldsFormattedContent();
        return made;
    }

    // Expects the record A1 and the field to exist; neither lookup is checked, so a misspelled
    // name would dereference null.
    static ITBField* Field(TBProject* project, const char* name)
    {
        return project->FindRecord(PMString("A1"))->GetFieldByName(PMString(name));
    }
    // Reads the raw content. The formatted content is separate and follows only with the rebuild,
    // so tests of the rebuild read it directly.
    static std::string Content(TBProject* project, const char* name)
    {
        return Field(project, name)->GetContent().GetUTF8String();
    }

    // A document whose one story is `text`, "[" and "]" standing for the markers of the
    // fields given in the order of their "[".
    UIDRef Marked(const std::u16string& text, const std::vector<MarkedField>& fields)
    {
        std::u16string units;
        std::vector<std::pair<int32, InterfacePtr<IPMUnknown>>> markers;
        // Works as a stack: a "]" closes the field opened last, so fields may be nested.
        std::vector<MarkedField> open;
        size_t next = 0;
        for (char16_t c : text) {
            // Taken before the character is appended, so it is the marker's own index. For "[Desk]
            // [14.00]" the markers land at 0, 5, 7 and 13.
            const int32 at = static_cast<int32>(units.size());
            if (c == u'[' || c == u']') {
                // More "[" than entries in `fields` makes at() throw instead of reading past the
                // end.
                if (c == u'[') open.push_back(fields.at(next++));
                // The brackets must balance, since a "]" with nothing open would read the back of
                // an empty vector. The reference points into `open`, so the pop has to wait until
                // the marker is made.
                const MarkedField& field = open.back();
                const int16 type = c == u'[' ? field.fStartType : static_cast<int16>(field.fStartType + 1);
                markers.emplace_back(at, MarkerForWriteBack(type, field));
                if (c == u']') open.pop_back();
                // The loop variable is a copy, so this changes what is appended to the story and
                // leaves `text` alone.
                c = kWriteBackMarker;
            }
            units.push_back(c);
        }
        DocumentBuilder builder;
        builder.TextFrame(0, PMRect(36, 36, 400, 200), WideString(units));
        // The runs go on after the whole text is in the frame, each over exactly one character, so
        // the field text between two markers carries no marker data.
        for (const auto& [at, marker] : markers) builder.Run(at, 1, {marker});
        const UIDRef document = builder.Build();
        // Kept for tests that work on the text model directly; a later call to Marked replaces it.
        fStory = builder.GetStory(0);
        return document;
    }

    static InterfacePtr<IPMUnknown> MarkerForWriteBack(int16 type, const MarkedField& field)
    {
        InterfacePtr<ITBTagBoundsAttrData> data(
            static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
        data->SetType(type);
        data->SetProjectName(PMString(field.fProject));
        data->SetUniqueIdentifier(PMString(field.fKey));
        data->SetFieldName(PMString(field.fField));
        // This query takes a reference of its own, so the marker lives on when `data` releases its
        // reference at the end of the function.
        return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
    }

    // The caller owns the processor. It can look at the changed projects and the queue after the
    // walk, and it starts the rebuild by letting the processor go out of scope.
    static void Walk(const UIDRef& document, TBUpdateListFromDocumentTagProcessor& processor)
    {
        InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
        Utils<ITBUtils>()->DoTagProcessor(doc, &processor);
    }

    // An empty graphic frame on the first page of a new document.
    static UIDRef GraphicFrame()
    {
        const UIDRef document = DocumentBuilder().Build();
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)));
        // The frame is 200 by 200 points, from 72 to 272 both ways, and nothing is placed in it
        // yet.
        return FrameUtils::CreateSpline(layer, PMRect(72, 72, 272, 272));
    }

    // Gives the alerts the headless user has recorded, in record order, so a test can check how
    // many there were as well as their text.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    TBProject* fProducts = nullptr;  // borrowed from the workspace
    TBProject* fOther = nullptr;
    UIDRef fStory;
};

// Two fields of one data source edited in one walk: both written and marked as the user's,
// the data source listed once, for one rebuild, with both names queued.
TEST_F(TBUpdateListFromDocumentTagProcessorTest, EditedFieldsAreWrittenAndRebuiltOncePerDataSource)
{
    // The third pair shows "Lamp", which is what Other already holds. It is walked like the rest
    // but has nothing to write, so Other must not be listed as changed.
    const UIDRef document = Marked(u"[Desk] [14.00] [Lamp]",
                                   {{"Products", "A1", "Name"}, {"Products", "A1", "Price"}, {"Other", "A1", "Name"}});
    {
        // The inner block marks the run: inside it the names are still queued, and the processor's
        // destruction at its end brings the rebuild.
        TBUpdateListFromDocumentTagProcessor processor;
        Walk(document, processor);
        EXPECT_EQ(Content(fProducts, "Name"), "Desk");
        EXPECT_EQ(Content(fProducts, "Price"), "14.00");
        EXPECT_TRUE(Field(fProducts, "Name")->UpdatedByUser());
        ASSERT_EQ(processor.GetChangedProjects().Length(), 1) << "Other's Name was not edited";
        EXPECT_EQ(processor.GetChangedProjects().GetAt(0), static_cast<ITBProject*>(fProducts));
        // A copy is sorted, so the project's own queue stays as it is and the test does not depend
        // on the order of the names.
        K2Vector<PMString> queued = fProducts->GetUpdatedFieldsQueue();
        std::sort(queued.begin(), queued.end());
        EXPECT_EQ(queued, (K2Vector<PMString>{PMString("Name"), PMString("Price")}));
    }
    // Read after the block on purpose: the formatted content is expected to match the new raw
    // content once the run has ended.
    EXPECT_EQ(Field(fProducts, "Name")->GetFormattedContent().GetUTF8String(), "Desk");
    EXPECT_EQ(Field(fProducts, "Price")->GetFormattedContent().GetUTF8String(), "14.00");
}

// Made with the names of data sources, the processor writes only theirs.
TEST_F(TBUpdateListFromDocumentTagProcessorTest, ANameListLimitsTheWriteToThoseDataSources)
{
    // Both names differ from the stored "Lamp", so Products can keep its value only because of the
    // name list.
    const UIDRef document = Marked(u"[Desk] [Sofa]", {{"Products", "A1", "Name"}, {"Other", "A1", "Name"}});
    {
        TBUpdateListFromDocumentTagProcessor processor(K2Vector<PMString>{PMString("Other")});
        Walk(document, processor);
    }
    EXPECT_EQ(Content(fProducts, "Name"), "Lamp");
    EXPECT_EQ(Content(fOther, "Name"), "Sofa");
}

// A key field is never written from the document: the first attempt of a run warns, later
// ones are silent. Strip characters go before the text is compared with the raw content.
TEST_F(TBUpdateListFromDocumentTagProcessorTest, KeyFieldsKeepTheirValueAndStripCharactersGo)
{
    // These options belong to the definition in Products alone and must be set before the walk
    // reads the text.
    ITBTextOptions* options = Field(fProducts, "Name")->GetFieldDefinition()->GetTextOptionsPtr();
    options->SetStripOnUpdateDataSource(kTrue);
    options->SetStripOnUpdateDataSourceMetaList(PMString("*"));
    // The two key fields sit in different data sources, so a single alert shows that the warning
    // is counted per run and not per data source. "*De*sk*" loses its three asterisks and becomes
    // "Desk", which differs from "Lamp" and is written.
    const UIDRef document = Marked(u"[K2] [K3] [*De*sk*]",
                                   {{"Products", "A1", "Code"}, {"Other", "A1", "Code"}, {"Products", "A1", "Name"}});
    {
        TBUpdateListFromDocumentTagProcessor processor;
        Walk(document, processor);
    }
    EXPECT_EQ(Content(fProducts, "Code"), "K1");
    EXPECT_EQ(Content(fOther, "Code"), "K1");
    EXPECT_EQ(Content(fProducts, "Name"), "Desk");
    const std::vector<std::string> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u) << "one warning for the run";
    EXPECT_NE(alerts[0].find("Key fields"), std::string::npos) << alerts[0];
}

// Field specifiers and markers that carry additional data (a rule's result) are not the
// field's own text.
TEST_F(TBUpdateListFromDocumentTagProcessorTest, SpecifiersAndMarkersWithAdditionalDataAreLeftAlone)
{
    // Both texts differ from the stored "Lamp" and "12.50", so plain field markers would have led
    // to two writes.
    const UIDRef document = Marked(u"[Desk] [99]", {{"Products", "A1", "Name", ITBTagBoundsAttrData::eSpecifierStart},
                                                    {"Products", "A1", "Price"}});
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    // Index 7 is the second "[": the first pair takes 0 to 5 and the space is 6.
    ASSERT_EQ(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, 7, PMString("price rule")), kSuccess);
    {
        TBUpdateListFromDocumentTagProcessor processor;
        Walk(document, processor);
        EXPECT_EQ(processor.CountWritten(), 0);
    }
    EXPECT_EQ(Content(fProducts, "Name"), "Lamp");
    EXPECT_EQ(Content(fProducts, "Price"), "12.50");
}

// A placed image's path is written relative to the field's image folder (or the data
// source's Images folder) and without the field's extension; elsewhere it stays absolute.
TEST_F(TBUpdateListFromDocumentTagProcessorTest, PlacedImagePathsAreWrittenRelativeAndWithoutTheExtension)
{
    PMString images;
    InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>())
        ->GetPathToFolder(PMString("Products"), ITBProjectManager::eImagesFolder, &images, nullptr);
    // An empty path here would turn the data source case below into a test of some unrelated
    // relative folder.
    ASSERT_FALSE(images.IsEmpty());
    const std::filesystem::path dataSourceImages = FileUtils::PMStringToSysFile(images).GetPath();
    const std::filesystem::path own = fSandbox / "Images";
    // One placement: the field's image folder and extensions, the file placed, and the content
    // expected afterwards. An empty image path selects the data source's Images folder.
    struct Case {
        const char* fName;
        std::string fImagePath;
        const char* fExtensions;
        std::filesystem::path fFile;
        std::string fExpected;
    };
    // In the first case the folder is cut from the front of the file's path, leaving
    // "Shoes/a.png", and the matching extension then goes, leaving "Shoes/a". With "jpg" the
    // second step does not apply. The last file lies under neither folder, so its full path is
    // expected, extension included.
    const Case cases[] = {
        {"the field's folder, extension png", own.string() + "/", "png", own / "Shoes" / "a.png", "Shoes/a"},
        {"the field's folder, extension .png", own.string() + "/", ".png", own / "Shoes" / "a.png", "Shoes/a"},
        {"the folder without its separator", own.string(), "png", own / "Shoes" / "a.png", "Shoes/a"},
        {"an extension that does not match", own.string() + "/", "jpg", own / "Shoes" / "a.png", "Shoes/a.png"},
        {"the data source's Images folder", "", "png", dataSourceImages / "Bags" / "b.png", "Bags/b"},
        {"outside the folders", own.string() + "/", "", fSandbox / "Elsewhere" / "c.png",
         (fSandbox / "Elsewhere" / "c.png").string()},
    };
    ITBField* image = Field(fProducts, "Image");
    ITBFieldDefinition* definition = image->GetFieldDefinition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // This is a copy, so the changes take effect only when SetPictureOptions hands it back.
        TBPictureOptions options = definition->GetPictureOptions();
        options.SetImagePath(PMString(c.fImagePath));
        options.SetImageExtensions(PMString(c.fExtensions));
        definition->SetPictureOptions(options);
        WriteImageForWriteBack(c.fFile);
        const UIDRef frame = GraphicFrame();
        ASSERT_TRUE(LinkUtils::PlaceFile(frame, IDFile(c.fFile)).GetDataBase());
        // Reset for each case because several expect the same "Shoes/a"; otherwise a value left by
        // the case before could hide an update that wrote nothing.
        image->SetContent(PMString("Shoes/old"), ITBField::kContentSourceDefault, nullptr);
        TBUpdateListFromDocumentTagProcessor processor;
        // Called directly, not through Walk, because the frame stands in a new document without
        // any field markers.
        EXPECT_TRUE(
            processor.UpdateFieldFromPictureContent(fProducts, fProducts->FindRecord(PMString("A1")), image, frame));
        EXPECT_EQ(image->GetContent().GetUTF8String(), c.fExpected);
    }
}

// A live image's link URI is written with the system's own schemes made plain; the rest of
// the URI, and other schemes, are written as they are.
TEST_F(TBUpdateListFromDocumentTagProcessorTest, LiveImageURIsLoseOnlyTheSystemsOwnScheme)
{
    const std::filesystem::path content = fSandbox / "cache" / "a.png";
    WriteImageForWriteBack(content);
    const std::string fileURI = LinkUtils::FileToURI(IDFile(content)).GetURI();
    // The first two cases lose the leading "tb" whatever its case, and "TBHTTP" also comes out in
    // lower case. The escapes, query and fragment must come through unchanged, and a file URI has
    // nothing to lose.
    const std::pair<std::string, std::string> cases[] = {
        {"tbhttps://example.test/shop/a%20b.png?size=2&x=%C3%A9#top",
         "https://example.test/shop/a%20b.png?size=2&x=%C3%A9#top"},
        {"TBHTTP://example.test/a.png", "http://example.test/a.png"},
        {fileURI, fileURI},
    };
    ITBField* image = Field(fProducts, "Image");
    // The content is not reset between cases, but each expected value differs from the one before,
    // so a skipped write still shows.
    for (const auto& [placed, expected] : cases) {
        SCOPED_TRACE(placed);
        const UIDRef frame = GraphicFrame();
        // The link gets the URI while the picture itself comes from the local file, so nothing has
        // to be fetched.
        ASSERT_TRUE(LinkUtils::PlaceURI(frame, URI(placed), IDFile(content)).GetDataBase());
        TBUpdateListFromDocumentTagProcessor processor;
        EXPECT_TRUE(processor.UpdateFieldFromURLIVE(fProducts, fProducts->FindRecord(PMString("A1")), image, frame));
        EXPECT_EQ(image->GetContent().GetUTF8String(), expected);
    }
    TBUpdateListFromDocumentTagProcessor processor;
    EXPECT_FALSE(
        processor.UpdateFieldFromURLIVE(fProducts, fProducts->FindRecord(PMString("A1")), image, GraphicFrame()))
        << "an empty frame has no link to read";
}

// A tabular field's cell edited in the document: the cell takes the text as a local update
// of the data source (the same text is nothing to do); a key field's cells are never
// written.
TEST_F(TBUpdateListFromDocumentTagProcessorTest, AnEditedTabularCellBecomesALocalUpdate)
{
    ITBRecord* record = fProducts->FindRecord(PMString("A1"));
    // Two rows of two columns, split by the row and column separators set on the definition below.
    auto* sizes = new TBField(PMString("Sizes"), PMString("S,10\nM,12\n"));
    record->AddField(sizes);
    ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
    definition->SetName(PMString("Sizes"));
    definition->SetType(ITBFieldDefinition::kTabular);
    definition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    definition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    definition->SetTabularRow(PMString("\n"));
    definition->SetTabularColumn(PMString(","));
    definition->SetTabularFieldID(ITBTabularData::kColumnNumber);
    definition->SetTabularRecordID(ITBTabularData::kFirstColumnContent);
    InterfacePtr<ITBFieldDefinitionList>(fProducts, IID_ITBFIELDDEFINITIONLIST)->Append(definition);
    sizes->SetFieldDefinition(definition);
    // Set by hand because SetUp created the formatted content before this field was added to the
    // record.
    sizes->SetFormattedContentAsOK(PMString("S,10\nM,12\n"));
    // Names column 1 in the row whose first column holds "M". Columns count from 0, so in "M,12"
    // this is the "12".
    const PMString command("TABLESTR('1','M')");
    TBRuleFieldData cell;
    cell.SetCommand(WideString(command));

    // Each call builds a new one-field story and uses a new processor, so each edit is a run of
    // its own. For "13" the story is marker, 1, 3, marker: the command goes on the marker at 0,
    // and the text starts at 1 with two characters.
    const auto edit = [&](const std::u16string& shown) {
        Marked(u"[" + shown + u"]", {{"Products", "A1", "Sizes"}});
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        EXPECT_EQ(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, 0, cell.GetAsString()), kSuccess);
        TBUpdateListFromDocumentTagProcessor processor;
        return processor.UpdateFieldFromTextContent(fProducts, record, sizes, story, 1,
                                                    static_cast<int32>(shown.size()));
    };
    const auto cellContent = [&] {
        int32 status = 0;
        PMString error;
        InterfacePtr<ITBTabularData> table(sizes->QueryTabularData(fProducts, record, status, error, 0));
        ITBTabularData::ICell* found = table ? table->FindByCommand(command) : nullptr;
        return found ? found->GetContent().GetUTF8String() : std::string("<none>");
    };
    // Checks the table setup first; the edits below mean something only if the command finds this
    // cell.
    ASSERT_EQ(cellContent(), "12");

    EXPECT_FALSE(edit(u"12")) << "the cell holds the text already";
    EXPECT_TRUE(edit(u"13"));
    EXPECT_EQ(cellContent(), "13");
    PMString local;
    int16 flag = -1;
    // The update is looked up by record, field and command together, the same command the marker
    // carried.
    ASSERT_TRUE(fProducts->GetLocalUpdateContent(record, sizes, command, local, flag));
    EXPECT_EQ(local.GetUTF8String(), "13");
    EXPECT_TRUE(sizes->UpdatedByUser());

    definition->SetKeyField(kTrue);
    // True does not mean that something was written: for a key field the call returns true
    // although the cell keeps "13", while unchanged text returned false above.
    EXPECT_TRUE(edit(u"14"));
    EXPECT_EQ(cellContent(), "13");
    const std::vector<std::string> alerts = Alerts();
    // The two earlier edits must have raised no alert, since the field became a key field only
    // before the last one.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Key fields"), std::string::npos) << alerts[0];
}

}  // namespace
