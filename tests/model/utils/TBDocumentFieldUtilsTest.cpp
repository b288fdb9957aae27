// Field names of a document and marker kinds at text positions.

#include "UtilsTestHost.h"

#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBDocumentFieldUtils.h"
#include "TBID.h"

#include "commands/ErrorUtils.h"
#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "objectmodel/ObjectModel.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <string>
#include <vector>

namespace {

// Both ends of a field use this same character, so the text alone can't tell a start from an end.
// The attribute that `Run` lays on that one character does.
constexpr char16_t kMarker = 0xFEFF;

InterfacePtr<IPMUnknown> Marker(int16 type, const char* field, const char* dataSource)
{
    // `CreateObject` hands over a reference, which `data` takes and releases at the end. The query
    // in the return statement adds one of its own, so the attribute outlives this function.
    InterfacePtr<ITBTagBoundsAttrData> data(
        static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
    EXPECT_TRUE(data);
    data->SetType(type);
    data->SetFieldName(PMString(field));
    // The fields made here all carry this one record key. The tests below tell fields apart by
    // name, marker type or data source.
    data->SetUniqueIdentifier("K1");
    data->SetProjectName(dataSource);
    return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
}

// "[x]" marks a field: `fields` name the fields in the order of their "[".
void AddStory(DocumentBuilder& builder, const std::string& text, const std::vector<const char*>& fields, int32 top,
              const char* dataSource = "DS")
{
    // For "[x]" the units become marker, x, marker, with entries at 0 (start) and 2 (end). Each
    // position is taken before its marker is pushed, so it is the marker's own index.
    std::u16string units;
    std::vector<std::pair<int32, int16>> markers;
    for (char c : text) {
        if (c == '[' || c == ']') {
            markers.emplace_back(static_cast<int32>(units.size()),
                                 c == '[' ? ITBTagBoundsAttrData::eFieldStart : ITBTagBoundsAttrData::eFieldEnd);
            units.push_back(kMarker);
        } else {
            // The text is widened char by char, so it must be ASCII for indexes in `text` and in
            // the story to agree.
            units.push_back(static_cast<char16_t>(c));
        }
    }
    builder.TextFrame(0, PMRect(36, top, 300, top + 80), WideString(units));
    size_t next = 0;
    // Kept across iterations so that an end marker gets the name of the start before it. One
    // pointer remembers one open field, so brackets must not nest here.
    const char* open = nullptr;
    for (const auto& [at, type] : markers) {
        // `at` throws when the text has more "[" than `fields` has names.
        if (type == ITBTagBoundsAttrData::eFieldStart) open = fields.at(next++);
        builder.Run(at, 1, {Marker(type, open, dataSource)});
    }
}

std::vector<std::string> Names(const K2Vector<PMString>& names)
{
    std::vector<std::string> out;
    for (const PMString& name : names) out.push_back(name.GetUTF8String());
    return out;
}

class TBDocumentFieldUtilsTest : public UtilsTestHost {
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
        // The indexes follow the order of the `TextFrame` calls: frame 2 is the plain text frame,
        // which the page item test uses as its source.
        fFirstStory = builder.GetStory(0);
        fFrames = {builder.GetFrame(0), builder.GetFrame(1), builder.GetFrame(2)};
        return document;
    }

    UIDRef fFirstStory;
    std::vector<UIDRef> fFrames;
};

TEST_F(TBDocumentFieldUtilsTest, FieldNamesComeOnceEachInTheOrderMet)
{
    const UIDRef document = BuildCatalogue();
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    Utils<ITBUtils> utils;

    // Name is met twice in story 0 and listed at its first place; Code comes last because its
    // story does.
    EXPECT_EQ(Names(utils->GetFieldNamesInDocument(doc)), (std::vector<std::string>{"Name", "Price", "Code"}));

    // The wanted names run Code, Missing, Name, but the answer is Name, Code: the document sets
    // the order, and a name it doesn't show is dropped.
    K2Vector<PMString> wanted;
    wanted.Append("Code");
    wanted.Append("Missing");
    wanted.Append("Name");
    EXPECT_EQ(Names(utils->GetFieldNamesInDocument(doc, wanted)), (std::vector<std::string>{"Name", "Code"}));

    EXPECT_TRUE(utils->GetFieldNamesInDocument(nullptr).empty());
}

TEST_F(TBDocumentFieldUtilsTest, MarkerTypeAtEachKindOfPosition)
{
    BuildCatalogue();
    InterfacePtr<ITextModel> story(fFirstStory, IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    // The answer is about the character at the index, not the field around it: 2 lies inside
    // "Lamp" and 8 inside "costs", and both give `eUnspecified`.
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

    // With no source data there is nothing to write, which counts as success.
    EXPECT_TRUE(utils->SetPageItemHelper(fFrames[0], nullptr, kTrue));
    source->SetType(ITBPageItemData::kFieldSpecifierFrame);
    EXPECT_TRUE(utils->SetPageItemHelper(fFrames[0], source, kTrue));
    EXPECT_EQ(target->GetType(), ITBPageItemData::kUntagged) << "a field specifier is not written";

    // Whatever the command's outcome, the helper answers true and leaves no error behind.
    for (const auto type : {ITBPageItemData::kFieldFrame, ITBPageItemData::kLockedFieldFrame}) {
        source->SetType(type);
        EXPECT_TRUE(utils->SetPageItemHelper(fFrames[0], source, kTrue));
        // A global error code left set would make the host refuse later commands, so a failed tag
        // command must not leave one.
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
    // Counting goes by fields: the second case has A once and B twice, so B wins although A comes
    // first. In the last case both have one, and A wins by name although B's frame was added
    // first.
    const Case cases[] = {
        {"no tagged frame", {"", ""}, ""},
        {"two of B beat one of A", {"A", "B", "", "B"}, "B"},
        {"equal counts: the first name wins", {"B", "A"}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // A new builder for each case, so frame 0 and the counts belong to this case's document
        // alone.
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
        // Frame 0 leads to the spread through its hierarchy. That gives just a UID, which needs
        // the frame's database to make a full reference.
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
