// Field names of a document and marker kinds at text positions.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "TBDocumentFieldUtils.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBRecord.h"
#include "TBTextUtils.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Stands in the story text at each marker position, while the marker's type and names live in an
// attribute on it. In UTF-8 it is EF BB BF, as the narrow literals further down spell it.
constexpr char16_t kFieldUtilsMarker = 0xFEFF;

// Makes one marker attribute for the builder's Run calls. The record key is fixed at "K1", so
// tests that read a key back from such a marker expect "K1", while type, field and data source
// come from the caller.
InterfacePtr<IPMUnknown> FieldUtilsMarker(int16 type, const char* field, const char* dataSource)
{
    InterfacePtr<ITBTagBoundsAttrData> data(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    EXPECT_TRUE(data);
    data->SetType(type);
    data->SetFieldName(PMString(field));
    data->SetUniqueIdentifier("K1");
    data->SetProjectName(dataSource);
    return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
}

// "[x]" marks a field: `fields` name the fields in the order of their "[".
void AddStory(DocumentBuilder& builder, const std::string& text, const std::vector<const char*>& fields, int32 top,
              const char* dataSource = "DS")
{
    // Each char of `text` becomes exactly one unit, brackets included, so a marker's index in the
    // story equals its bracket's index in the literal: "[Lamp] costs [12.50]" puts markers at 0,
    // 5, 13 and 19. The plain cast limits `text` to ASCII; a multi-byte UTF-8 character would fall
    // apart into several units.
    std::u16string units;
    std::vector<std::pair<int32, int16>> markers;
    for (char c : text) {
        if (c == '[' || c == ']') {
            markers.emplace_back(static_cast<int32>(units.size()),
                                 c == '[' ? ITBTagBoundsAttrData::eFieldStart : ITBTagBoundsAttrData::eFieldEnd);
            units.push_back(kFieldUtilsMarker);
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    builder.TextFrame(0, PMRect(36, top, 300, top + 80), WideString(units));
    size_t next = 0;
    const char* open = nullptr;
    for (const auto& [at, type] : markers) {
        // An end marker takes the name of the field opened last, so both ends of a field agree,
        // but fields cannot be nested and the text must not close a field before it opens one.
        // With fewer names than "[" signs, at() throws instead of reading past the vector.
        if (type == ITBTagBoundsAttrData::eFieldStart) open = fields.at(next++);
        builder.Run(at, 1, {FieldUtilsMarker(type, open, dataSource)});
    }
}

std::vector<std::string> DocumentFieldUtilsNames(const K2Vector<PMString>& names)
{
    std::vector<std::string> out;
    for (const PMString& name : names) out.push_back(name.GetUTF8String());
    return out;
}

// BuildCatalogue() has to run before a test reads the two members, which are not filled until
// then. They hold references into the database and not interfaces; each test queries the
// interfaces it needs from them.
class TBDocumentFieldUtilsTest : public ModelHostTest {
protected:
    // Story 0 shows Name twice and Price, story 1 Code, story 2 no field.
    UIDRef BuildCatalogue()
    {
        DocumentBuilder builder;
        AddStory(builder, "[Lamp] costs [12.50] ([Lamp])", {"Name", "Price", "Name"}, 36);
        AddStory(builder, "Code [A-1]", {"Code"}, 136);
        builder.TextFrame(0, PMRect(36, 236, 300, 316), "plain text");
        const UIDRef document = builder.Build();
        EXPECT_NE(document, UIDRef::gNull);
        // The builder ends with this function, so what the tests need later is copied out of it.
        // Frame and story numbers match, because each frame starts a story of its own.
        fFirstStory = builder.GetStory(0);
        fFrames = {builder.GetFrame(0), builder.GetFrame(1), builder.GetFrame(2)};
        return document;
    }

    UIDRef fFirstStory;
    std::vector<UIDRef> fFrames;
};

// In text order the names would be Name, Price, Name, Code. The expected list shows two things at
// once: the second Name is dropped, and the names are sorted instead of following the text.
// Without a document the answer is an empty list.
TEST_F(TBDocumentFieldUtilsTest, FieldNamesComeOnceEachInAscendingOrder)
{
    const UIDRef document = BuildCatalogue();
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    Utils<ITBUtils> utils;

    EXPECT_EQ(DocumentFieldUtilsNames(utils->GetFieldNamesInDocument(doc)), (std::vector<std::string>{"Code", "Name", "Price"}));
    EXPECT_TRUE(utils->GetFieldNamesInDocument(nullptr).empty());
}

// A list of data sources keeps the fields of other data sources out, but not specifiers,
// which name none; an empty list keeps nothing out.
TEST_F(TBDocumentFieldUtilsTest, FieldNamesOfTheListedDataSources)
{
    DocumentBuilder builder;
    AddStory(builder, "[Lamp] [12.50]", {"Name", "Price"}, 36, "Catalogue");
    AddStory(builder, "[7]", {"Stock"}, 136, "Stock");
    builder.TextFrame(0, PMRect(36, 236, 300, 316), "\xEF\xBB\xBF\xEF\xBB\xBF");
    builder.Run(0, 1, {FieldUtilsMarker(ITBTagBoundsAttrData::eSpecifierStart, "Notes", "")});
    builder.Run(1, 1, {FieldUtilsMarker(ITBTagBoundsAttrData::eSpecifierEnd, "Notes", "")});
    const UIDRef document = builder.Build();
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    Utils<ITBUtils> utils;

    K2Vector<PMString> catalogue;
    catalogue.Append("catalogue");
    EXPECT_EQ(DocumentFieldUtilsNames(utils->GetFieldNamesInDocument(doc, catalogue)),
              (std::vector<std::string>{"Name", "Notes", "Price"}))
        << "data source names compare ignoring case";
    EXPECT_EQ(DocumentFieldUtilsNames(utils->GetFieldNamesInDocument(doc, K2Vector<PMString>())),
              (std::vector<std::string>{"Name", "Notes", "Price", "Stock"}));
}

// The type is read from the character at the index alone. Index 2 is in the middle of Lamp, yet it
// answers eUnspecified just like index 8 in plain text, so the answer does not tell whether a
// position lies inside a field.
TEST_F(TBDocumentFieldUtilsTest, MarkerTypeAtEachKindOfPosition)
{
    BuildCatalogue();
    InterfacePtr<ITextModel> story(fFirstStory, IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    struct Case {
        int32 fIndex;
        int32 fType;
    };
    // "|Lamp| costs |12.50| (|Lamp|)": markers at 0, 5, 13, 19, 22, 27.
    const Case cases[] = {{0, ITBTagBoundsAttrData::eFieldStart},  {5, ITBTagBoundsAttrData::eFieldEnd},
                          {2, ITBTagBoundsAttrData::eUnspecified}, {8, ITBTagBoundsAttrData::eUnspecified},
                          {13, ITBTagBoundsAttrData::eFieldStart}, {27, ITBTagBoundsAttrData::eFieldEnd}};
    for (const Case& c : cases)
        EXPECT_EQ(TBDocumentFieldUtils::GetMarkerCharType(story, c.fIndex), c.fType) << "at " << c.fIndex;
    EXPECT_EQ(TBDocumentFieldUtils::GetMarkerCharType(nullptr, 0), ITBTagBoundsAttrData::eUnspecified);
}

// The tag comes from another item's data: frame 2 carries it, frame 0 would receive it.
TEST_F(TBDocumentFieldUtilsTest, SetPageItemHelperRunsTheTagCommandOnlyForFieldTags)
{
    BuildCatalogue();
    InterfacePtr<ITBPageItemData> source(fFrames[2], IID_ITBPAGEITEMDATA);
    InterfacePtr<ITBPageItemData> target(fFrames[0], IID_ITBPAGEITEMDATA);
    ASSERT_TRUE(source && target);
    source->SetProjectName("DS");
    source->SetUniqueIdentifier("K7");
    source->SetFieldName("Photo");
    Utils<ITBUtils> utils;

    EXPECT_TRUE(utils->SetPageItemHelper(fFrames[0], nullptr, kTrue));
    // The source already has its data source, key and field name, so it is the type alone that
    // keeps the target untagged here.
    source->SetType(ITBPageItemData::kFieldSpecifierFrame);
    EXPECT_TRUE(utils->SetPageItemHelper(fFrames[0], source, kTrue));
    EXPECT_EQ(target->GetType(), ITBPageItemData::kUntagged) << "a field specifier is not written";

    // Whatever the command's outcome, the helper answers true and leaves no error behind.
    for (const auto type : {ITBPageItemData::kFieldFrame, ITBPageItemData::kLockedFieldFrame}) {
        source->SetType(type);
        EXPECT_TRUE(utils->SetPageItemHelper(fFrames[0], source, kTrue));
        // The error code is global and outlives the call, so one left set would be seen by code
        // that runs afterwards. Checking inside the loop covers both frame types.
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    }
}

TEST_F(TBDocumentFieldUtilsTest, MostUsedDataSourceOnSpreadCountsTheFieldsOfItsFrames)
{
    struct Case {
        const char* fName;
        std::vector<const char*> fDataSources;  // one frame with one field each; "" a plain frame
        const char* fExpected;
    };
    // Votes are counted per name and the highest count wins: one A and two B give B. In the tie B
    // stands higher on the page than A, yet A wins, so the name decides and not the position.
    // "Gone" has two votes against one, but no project of that name is opened below, so B wins
    // with its single vote.
    const Case cases[] = {
        {"no tagged frame", {"", ""}, ""},
        {"two of B beat one of A", {"A", "B", "", "B"}, "B"},
        {"equal counts: the first name wins", {"B", "A"}, "A"},
        {"a data source not in the workspace does not vote", {"Gone", "Gone", "B"}, "B"},
    };
    // The data sources the frames name are in the workspace (a vote needs one found).
    OpenTestProject(PMString("A"));
    OpenTestProject(PMString("B"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        DocumentBuilder builder;
        int32 top = 36;
        for (const char* dataSource : c.fDataSources) {
            if (*dataSource)
                AddStory(builder, "[x]", {"Name"}, top, dataSource);
            else
                builder.TextFrame(0, PMRect(36, top, 300, top + 40), "plain");
            top += 50;
        }
        ASSERT_NE(builder.Build(), UIDRef::gNull);
        // The spread is reached through a frame: the hierarchy gives the spread's UID and the
        // frame's database completes the reference. Frame 0 will do, as each case has at least one
        // frame and they all lie on page 0.
        const UIDRef frame = builder.GetFrame(0);
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        ASSERT_TRUE(hierarchy);
        InterfacePtr<ISpread> spread(UIDRef(frame.GetDataBase(), hierarchy->GetSpreadUID()), IID_ISPREAD);
        ASSERT_TRUE(spread);
        EXPECT_EQ(Utils<ITBUtils>()->GetMostUsedDataSourceOnSpread(spread).GetUTF8String(), c.fExpected);
    }
    EXPECT_TRUE(Utils<ITBUtils>()->GetMostUsedDataSourceOnSpread(nullptr).IsEmpty());
}

}  // namespace

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "layout/FrameUtils.h"
#include "layout/IPageList.h"
#include "layout/PageItemUtils.h"
#include "links/LinkUtils.h"

#include <fstream>

namespace {

// Enough of a PNG file for the import provider to read its size.
void WritePNGHeader(const std::filesystem::path& file)
{
    // Binary mode keeps the '\r' and '\n' bytes as they are; in text mode some platforms translate
    // line ends, which would spoil the header.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const unsigned char bytes[] = {0x89, 'P',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,    0,    13,
                                   'I',  'H',  'D',  'R',  0,    0,    0,    40,   0,    0,    0,    30,
                                   8,    2,    0,    0,    0,    0x00, 0x00, 0x00, 0x00};
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(TBDocumentFieldUtilsTest, GraphicPathIsTheLinkedFileOfTheFrameContent)
{
    const UIDRef document = DocumentBuilder().Build();
    ASSERT_TRUE(document.GetDataBase());
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    ASSERT_TRUE(pages);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)));
    const UIDRef frame = FrameUtils::CreateSpline(layer, PMRect(72, 72, 272, 272));
    ASSERT_TRUE(frame.GetDataBase());
    Utils<ITBUtils> utils;

    // The seeded text shows that a failed call leaves the caller's path alone: after both refusals
    // below it must still read "unchanged".
    PMString path("unchanged");
    EXPECT_FALSE(utils->GetGraphicPath(frame, path)) << "an empty frame";
    EXPECT_FALSE(utils->GetGraphicPath(UIDRef::gNull, path));
    EXPECT_EQ(path.GetUTF8String(), "unchanged");

    const std::filesystem::path file = fSandbox / "shirt.png";
    WritePNGHeader(file);
    ASSERT_TRUE(LinkUtils::PlaceFile(frame, IDFile(file)).GetDataBase());
    ASSERT_TRUE(utils->GetGraphicPath(frame, path));
    EXPECT_EQ(path.GetUTF8String(), FileUtils::SysFileToPMString(IDFile(file)).GetUTF8String());
}

}  // namespace

namespace {

// Pages 0 and 1 share a spread; page 1 shows a field, page 2 a tagged graphic frame, page 0 and
// the pasteboard only plain or untagged frames.
TEST_F(TBDocumentFieldUtilsTest, PageHasTaggedContentLooksOnlyAtTheItemsOfThatPage)
{
    DocumentBuilder builder;
    builder.Pages(3, 2);
    builder.TextFrame(0, PMRect(36, 36, 300, 100), "plain");
    builder.TextFrame(1, PMRect(36, 36, 300, 100), WideString(std::u16string(u"\uFEFFLamp\uFEFF")));
    builder.Run(0, 1, {FieldUtilsMarker(ITBTagBoundsAttrData::eFieldStart, "Name", "DS")});
    builder.Run(5, 1, {FieldUtilsMarker(ITBTagBoundsAttrData::eFieldEnd, "Name", "DS")});
    builder.TextFrame(2, PMRect(36, 36, 300, 100), "plain too");
    // Also added for page 0, but at negative x, so it lies left of the page on the pasteboard. It
    // does carry a field, with markers at 0 and 4, and page 0 must still answer false in the table
    // below: sharing the spread is not enough, the item has to lie on the page.
    builder.TextFrame(0, PMRect(-400, 36, -200, 100), WideString(std::u16string(u"\uFEFFOff\uFEFF")));
    builder.Run(0, 1, {FieldUtilsMarker(ITBTagBoundsAttrData::eFieldStart, "Name", "DS")});
    builder.Run(4, 1, {FieldUtilsMarker(ITBTagBoundsAttrData::eFieldEnd, "Name", "DS")});
    const UIDRef document = builder.Build();
    ASSERT_TRUE(document.GetDataBase());
    Utils<ITBUtils> utils;

    // Asked before the graphic frame is tagged. Together with the true for page 2 in the table, it
    // shows that the tag makes the difference.
    EXPECT_FALSE(utils->PageHasTaggedContent(document, 2)) << "an untagged frame";
    // A text frame's tag is its story's business; the tagged frame is a graphic frame.
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    ASSERT_TRUE(pages);
    const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), pages->GetNthPageUID(2)));
    const UIDRef graphic = FrameUtils::CreateSpline(layer, PMRect(36, 200, 136, 300));
    InterfacePtr<ITBPageItemData> tag(graphic, IID_ITBPAGEITEMDATA);
    ASSERT_TRUE(tag);
    tag->SetType(ITBPageItemData::kFieldSpecifierFrame);

    struct Case {
        int32 fPage;
        bool fTagged;
    };
    // The document has pages 0 to 2, so 3 and -1 lie just outside at either end and answer false
    // instead of failing.
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}};
    for (const Case& c : cases) EXPECT_EQ(utils->PageHasTaggedContent(document, c.fPage), c.fTagged) << c.fPage;
    EXPECT_FALSE(utils->PageHasTaggedContent(UIDRef::gNull, 0));
}

}  // namespace

#include "ITBTextMarkers.h"

namespace {

// "|Lamp|": the start marker is rewritten as a locked field of another record; undo
// brings the old marker back.
TEST_F(TBDocumentFieldUtilsTest, ApplyCharAttributeReplacesTheMarkerUndoably)
{
    BuildCatalogue();
    InterfacePtr<ITextModel> story(fFirstStory, IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    Utils<ITBUtils> utils;

    // Index 0 is the start marker of the first Lamp. The extra text is stored before the marker is
    // rewritten, so that the checks below can tell whether it was carried over or lost with the
    // old attribute.
    ASSERT_EQ(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, 0, "kept?"), kSuccess);
    EXPECT_EQ(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, 0).GetUTF8String(), "kept?");
    ASSERT_TRUE(utils->ApplyCharAttributeHelper(story, 0, ITBTagBoundsAttrData::eLockedFieldStart, "DS2", "K9",
                                                "Title", kFalse, kTrue));
    EXPECT_EQ(TBDocumentFieldUtils::GetMarkerCharType(story, 0), ITBTagBoundsAttrData::eLockedFieldStart);
    {
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, 0));
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->GetProjectName().GetUTF8String(), "DS2");
        EXPECT_EQ(marker->GetUniqueIdentifier().GetUTF8String(), "K9");
        EXPECT_EQ(marker->GetFieldName().GetUTF8String(), "Title");
    }
    EXPECT_EQ(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, 0).GetUTF8String(), "kept?")
        << "the data carries over into the new marker";
    EXPECT_EQ(TBDocumentFieldUtils::GetMarkerCharType(story, 1), ITBTagBoundsAttrData::eUnspecified)
        << "only the one character";
    // One undo has to bring back the old marker with its extra data, so the rewrite must stay a
    // single undo step; if it took two, one undo would stop halfway. The extra data was set in an
    // earlier step, which is why it is still there afterwards.
    ASSERT_EQ(CmdUtils::Undo(fFirstStory.GetDataBase()), kSuccess);
    EXPECT_EQ(TBDocumentFieldUtils::GetMarkerCharType(story, 0), ITBTagBoundsAttrData::eFieldStart);
    EXPECT_EQ(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, 0).GetUTF8String(), "kept?");

    // The last character of a story is its closing paragraph return, which is no marker, so the
    // call must refuse. A null story gets the same answer.
    EXPECT_FALSE(utils->ApplyCharAttributeHelper(story, story->TotalLength() - 1, ITBTagBoundsAttrData::eFieldEnd,
                                                 "DS", "K1", "Name", kFalse, kTrue));
    EXPECT_FALSE(utils->ApplyCharAttributeHelper(nullptr, 0, ITBTagBoundsAttrData::eFieldEnd, "DS", "K1", "Name",
                                                 kFalse, kTrue));
}

// The extra data belongs to one marker, not to the story: text set at 13, the start of Price, must
// not appear at 0. It is also kept apart from the marker's own values, so the field name there
// still reads Price.
TEST_F(TBDocumentFieldUtilsTest, AdditionalMarkerDataStaysWithItsMarker)
{
    BuildCatalogue();
    InterfacePtr<ITextModel> story(fFirstStory, IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    EXPECT_TRUE(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, 13).IsEmpty()) << "a marker without data";
    ASSERT_EQ(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, 13, "price rule"), kSuccess);
    EXPECT_EQ(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, 13).GetUTF8String(), "price rule");
    EXPECT_TRUE(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, 0).IsEmpty()) << "other markers keep theirs";
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, 13));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetFieldName().GetUTF8String(), "Price") << "the marker data stays";
}

}  // namespace

#include "TBError.h"
#include "TBRuleFieldData.h"

namespace {

TEST_F(TBDocumentFieldUtilsTest, ComputedContentTravelsWithTheMarker)
{
    BuildCatalogue();
    InterfacePtr<ITextModel> story(fFirstStory, IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    Utils<ITBUtils> utils;

    // The seeded text shows that the call itself clears the output. A marker without data is a
    // valid answer, true with an empty command, while a missing story gives false.
    PMString command("left as it was");
    EXPECT_TRUE(utils->GetComputedContent(story, 13, command));
    EXPECT_TRUE(command.IsEmpty()) << "a marker without additional data";
    EXPECT_FALSE(utils->GetComputedContent(nullptr, 13, command));

    // Separators and non-ASCII text inside the command survive the packing.
    const PMString computed(WideString(std::u16string(u"price * 1.2 & \"€\": 3:x")));
    EXPECT_TRUE(utils->SetComputedContent(story, 13, computed));
    ASSERT_TRUE(utils->GetComputedContent(story, 13, command));
    EXPECT_EQ(command.GetUTF8String(), computed.GetUTF8String());
    PMString other;
    ASSERT_TRUE(utils->GetComputedContent(story, 0, other));
    EXPECT_TRUE(other.IsEmpty()) << "only the marker at the index";

    // Puts plain text straight into the marker's data, past SetComputedContent. The read then
    // answers false and empties the command. Callers have to look at the result, since an empty
    // command also comes with true when a marker has no data.
    ASSERT_EQ(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, 13, "not packed"), kSuccess);
    EXPECT_FALSE(utils->GetComputedContent(story, 13, command));
    EXPECT_TRUE(command.IsEmpty());
}

// A frame's computed-field command is the command of the rule field data in its label.
TEST_F(TBDocumentFieldUtilsTest, ComputedFieldCommandIsReadFromTheFramesLabel)
{
    BuildCatalogue();
    TBRuleFieldData withCommand;
    withCommand.SetCommand(WideString(PMString("UPPER(Name)")));
    struct Case {
        const char* fName;
        const char* fLabel;  // nil: no label at all; "": packed rule field data
        int16 fResult;
        const char* fCommand;
    };
    const Case cases[] = {
        {"no label", nullptr, 0, "left as it was"},
        {"rule field data with a command", "", 1, "UPPER(Name)"},
        {"rule field data without one", "", 0, "left as it was"},
        {"a label that is no rule field data", "=SUM", 0, "left as it was"},
    };
    Utils<ITBUtils> utils;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.fName);
        // Four cases share three frames. The fourth goes back to frame 0 (3 % 3), which the first
        // case left without a label, so no case inherits a label from another.
        const UIDRef frame = fFrames[i % fFrames.size()];
        if (c.fLabel) {
            InterfacePtr<IScriptLabel> label(frame, IID_ISCRIPTLABEL);
            ASSERT_TRUE(label);
            const PMString packed = c.fResult ? withCommand.GetAsString() : TBRuleFieldData().GetAsString();
            label->SetTag("TBRuleFieldDataKey", *c.fLabel ? PMString(c.fLabel) : packed);
        }
        PMString command("left as it was");
        EXPECT_EQ(utils->GetComputedFieldCommand(frame, command), c.fResult);
        EXPECT_EQ(command.GetUTF8String(), c.fCommand);
    }
    PMString command("left as it was");
    EXPECT_EQ(utils->GetComputedFieldCommand(fFirstStory, command), 0) << "a story has no label";
    EXPECT_EQ(command.GetUTF8String(), "left as it was");
}

// The text form is an XML document: it needs the plug-in's XML parser, so the host.
TEST_F(TBDocumentFieldUtilsTest, RuleFieldDataRoundTripsAndRejectsDamage)
{
    // SetFromString has three outcomes: false for empty text, true for a complete read and a
    // TBError for damaged text. Code that calls it on stored text has to expect the exception.
    TBRuleFieldData data;
    EXPECT_FALSE(data.HasCommand());
    data.SetCommand(WideString(PMString("sum(a;b)")));
    TBRuleFieldData read;
    EXPECT_FALSE(read.SetFromString(PMString()));
    ASSERT_TRUE(read.SetFromString(data.GetAsString()));
    EXPECT_EQ(PMString(read.GetCommand()).GetUTF8String(), "sum(a;b)");

    const std::string packed = data.GetAsString().GetUTF8String();
    for (const std::string& damaged : {packed.substr(0, packed.size() / 2), packed + "x", std::string("junk"),
                                       std::string("TBRFD1;99:short")}) {
        SCOPED_TRACE(damaged);
        PMString text;
        text.SetUTF8String(damaged);
        // The object still holds "sum(a;b)" from the good read. A failed read must not touch it,
        // so the text has to be read to its end before anything is stored; otherwise damaged text
        // would leave a half-filled object.
        EXPECT_THROW(read.SetFromString(text), TBError);
        EXPECT_EQ(PMString(read.GetCommand()).GetUTF8String(), "sum(a;b)") << "unchanged after a failed read";
    }
}

}  // namespace

#include "TBProjectProductFieldString.h"
#include "base/RangeData.h"

namespace {

// "|Lamp| costs |12.50| (|Lamp|)": markers at 0, 5, 13, 19, 22, 27.
TEST_F(TBDocumentFieldUtilsTest, SelectedFieldsWidenToWholeFields)
{
    BuildCatalogue();
    InterfacePtr<ITextModel> story(fFirstStory, IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    struct Case {
        const char* fName;
        int32 fStart;
        int32 fEnd;
        std::vector<std::string> fFields;
    };
    // Name lies between the markers at 0 and 5, Price between 13 and 19. A selection that touches
    // a field brings in that whole field: 3 to 15 starts in Lamp and ends in 12.50, which gives
    // both. The range 5 to 8 touches just the end marker of Name, which is enough, while 7 to 10
    // starts two characters later and finds nothing.
    const Case cases[] = {
        {"inside one field", 2, 3, {"Name"}},
        {"caret inside a field", 15, 15, {"Price"}},
        {"beginning on the end marker", 5, 8, {"Name"}},
        {"plain text only", 7, 10, {}},
        {"caret in plain text", 8, 8, {}},
        {"across two fields", 3, 15, {"Name", "Price"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        K2Vector<TBProjectProductFieldString> fields;
        // This entry has to survive at index 0, so the loop below starts at 1 and checks what the
        // call added. The names are then compared as a multiset, which ignores their order but
        // still notices a field reported twice.
        fields.push_back(TBProjectProductFieldString("kept", "kept", "Kept"));
        EXPECT_EQ(Utils<ITBUtils>()->GetSelectedFieldsFromTextSelection(fields, story, RangeData(c.fStart, c.fEnd)),
                  kSuccess);
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(fields[0].GetFieldName().GetUTF8String(), "Kept") << "appended, not replaced";
        std::multiset<std::string> names;
        for (size_t i = 1; i < fields.size(); ++i) {
            names.insert(fields[i].GetFieldName().GetUTF8String());
            EXPECT_EQ(fields[i].GetProjectName().GetUTF8String(), "DS");
            EXPECT_EQ(fields[i].GetRecordKey().GetUTF8String(), "K1");
        }
        EXPECT_EQ(names, std::multiset<std::string>(c.fFields.begin(), c.fFields.end()));
    }
}

}  // namespace

namespace {

// A field read with a definition; its format undoing is marked so that the order of the
// steps and the choice of format show in the result.
class DefinedField : public TBField {
public:
    // The definition is borrowed: no reference is taken here, so it has to outlive the field. The
    // tests declare the definition before the field, and locals are destroyed in reverse order.
    explicit DefinedField(ITBFieldDefinition* definition) : TBField("Price", ""), fDefinition(definition) {}
    ITBFieldDefinition* GetFieldDefinition() const override { return fDefinition; }
    // Wraps the text as it arrives, so "num(12.50)" proves that "$" and " each" were gone before
    // the format was undone. The other order would give "num($12.50 each)", where neither is found
    // at the ends any more.
    void UnApplyNumericFormat(PMString& text) const override { text = PMString("num(") + text + PMString(")"); }
    void UnApplyDateTimeFormat(PMString& text) const override { text = PMString("date(") + text + PMString(")"); }

private:
    ITBFieldDefinition* fDefinition;
};

}  // namespace

TEST_F(TBDocumentFieldUtilsTest, DocumentContentLosesDecorationAndFormat)
{
    TBRecord* record = new TBRecord("A1");
    // The test's own reference, matched by Release() at the end. The field Unit is there for the
    // suffix command: LOWER(Unit) gives "kg", the suffix becomes " kg" and "5 kg" shrinks to "5".
    record->AddRef();
    record->AddField(new TBField("Unit", "kg"));
    struct Case {
        ITBFieldDefinition::eFieldType type;
        const char* prefix;
        const char* suffix;
        const char* content;
        const char* expected;
    };
    // A prefix counts at the very start and a suffix at the very end, each taken off once: "(a)
    // (b)" becomes "a) (b". "each" has four characters and cannot end with the five of " each", so
    // it stays whole. The type then picks the format to undo: kNumeric shows as num(), kDateTime
    // as date(), kNoType as neither.
    const Case cases[] = {
        {ITBFieldDefinition::kNumeric, "$", " each", "$12.50 each", "num(12.50)"},
        {ITBFieldDefinition::kNumeric, "$", " each", "each", "num(each)"},            // shorter than the suffix
        {ITBFieldDefinition::kNumeric, "", " each", "1 each or 2", "num(1 each or 2)"},  // suffix not at the end
        {ITBFieldDefinition::kNumeric, "$", "", "12 $", "num(12 $)"},                    // prefix not at the start
        {ITBFieldDefinition::kDateTime, "on ", "", "on 2024-01-02", "date(2024-01-02)"},
        {ITBFieldDefinition::kNoType, "(", ")", "(a) (b)", "a) (b"},                     // only once each side
        {ITBFieldDefinition::kNoType, "^t", "", "\tText", "Text"},                     // meta-characters converted
        {ITBFieldDefinition::kNoType, "", " LOWER(Unit)", "5 kg", "5"},                // suffix commands run for the record
        {ITBFieldDefinition::kNoType, "", " x", " x", ""},                            // whole content is the suffix
    };
    for (const Case& c : cases) {
        TBFieldDefinition definition;
        definition.SetType(c.type);
        definition.GetTextOptionsPtr()->SetPrefix(c.prefix);
        definition.GetTextOptionsPtr()->SetSuffix(c.suffix);
        DefinedField field(&definition);
        PMString content(c.content);
        Utils<ITBUtils>()->PrepareDocContentForFieldUpdate(record, &field, content);
        EXPECT_EQ(content.GetUTF8String(), c.expected) << c.content;
    }
    record->Release();
}

// Cleansing is taken back after the decoration is stripped and before the format is undone:
// "%=%%" turned the data's "%" into the document's "%%".
TEST_F(TBDocumentFieldUtilsTest, DocumentContentTakesTheCleansingBackBetweenDecorationAndFormat)
{
    struct Case {
        const char* cleansing;
        const char* suffix;
        const char* content;
        const char* expected;
    };
    // With "%=%%;" each "%" of the data was doubled, so "%%" leads back to "%": "5%% %%" first
    // loses the suffix " %%", then "5%%" becomes "5%" and the numeric format wraps it. With
    // "cm=mm;" an "mm" could come from "cm" or from "mm" itself, so it is left alone.
    const Case cases[] = {
        {"%=%%;", " %%", "5%% %%", "num(5%)"},  // the suffix goes first, so it is not cleansed back
        {"%=%%;", "", "5 %%, 6 %%", "num(5 %, 6 %)"},
        {"%=%%;", "", "5 %", "num(5 %)"},   // nothing to take back
        {"cm=mm;", "", "5mm", "num(5mm)"},  // "mm" may have stood in the data
        {"", "", "5mm", "num(5mm)"},
    };
    for (const Case& c : cases) {
        TBFieldDefinition definition;
        definition.SetType(ITBFieldDefinition::kNumeric);
        definition.GetTextOptionsPtr()->SetSuffix(c.suffix);
        definition.GetTextOptionsPtr()->SetCleansingOptions(c.cleansing);
        DefinedField field(&definition);
        PMString content(c.content);
        Utils<ITBUtils>()->PrepareDocContentForFieldUpdate(nullptr, &field, content);
        EXPECT_EQ(content.GetUTF8String(), c.expected) << c.content;
    }
}

// Prefix, suffix, cleansing and type are all kept in the definition, so without one the content
// comes back as it went in, however decorated it looks. The same holds when there is no field at
// all.
TEST_F(TBDocumentFieldUtilsTest, DocumentContentOfAFieldWithoutDefinitionStays)
{
    TBField field("Price", "");
    PMString content("$12.50 each");
    Utils<ITBUtils>()->PrepareDocContentForFieldUpdate(nullptr, &field, content);
    EXPECT_EQ(content, PMString("$12.50 each"));
    Utils<ITBUtils>()->PrepareDocContentForFieldUpdate(nullptr, nullptr, content);
    EXPECT_EQ(content, PMString("$12.50 each"));
}

// A decoration whose command is broken strips nothing, and the failure is written into no
// field of the record, not even one without a name (an untitled column).
TEST_F(TBDocumentFieldUtilsTest, FailingDecorationCommandsStripNothingAndChangeNoField)
{
    TBRecord* record = new TBRecord("A1");
    record->AddRef();
    record->AddField(new TBField("", "untitled"));
    TBFieldDefinition definition;
    definition.GetTextOptionsPtr()->SetSuffix(" LOWER(Unit;");
    DefinedField field(&definition);
    PMString content("5 kg");
    Utils<ITBUtils>()->PrepareDocContentForFieldUpdate(record, &field, content);
    EXPECT_EQ(content.GetUTF8String(), "5 kg");
    // Content and error mark are both checked, since a failure could show in either. The field's
    // name is empty, so a lookup made without a name could land on it.
    EXPECT_EQ(record->GetFieldByIndex(0)->GetContent().GetUTF8String(), "untitled");
    EXPECT_FALSE(record->GetFieldByIndex(0)->IsErroneous());
    record->Release();
}
