// Runs of a tag processor over a document, page items, a story range and table cells:
// which fields the processor is handed, in which order, and which stories it sees.

#include "ModelHostTest.h"

#include "ITBTagBoundsAttrData.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBTagProcessor.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableTarget.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/AttributeBossList.h"
#include "text/FieldStoryBuilder.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

// Text written with "[" and "]" for a field's start and end markers; the fields are named
// in the order of their "[". A "[" without its "]" is an orphan start marker.
struct MarkedText {
    // One marker: its index in fText, its start or end type, and the name of the field it belongs
    // to.
    struct MarkerAt {
        int32 fAt;
        int16 fType;
        std::string fField;
    };
    WideString fText;
    std::vector<MarkerAt> fMarkers;
};

// Replaces each bracket by one marker character and notes its position. For "b [bb]" with the name
// B it gives a start marker at 2 and an end marker at 5, in a text of 6 characters.
MarkedText Mark(const std::string& text, const std::vector<std::string>& fields)
{
    MarkedText marked;
    std::u16string units;
    std::vector<std::string> open;
    size_t next = 0;
    const WideString source(text.c_str());
    for (char16_t c : source.Units()) {
        // Taken before the character is appended, so it is the index the marker will have. A
        // bracket and its marker are both one unit long, which keeps positions equal to those in
        // the source text.
        const int32 at = static_cast<int32>(units.size());
        if (c == '[') {
            // There must be a name for each "["; at() throws if the list is too short.
            open.push_back(fields.at(next++));
            marked.fMarkers.push_back({at, ITBTagBoundsAttrData::eFieldStart, open.back()});
            units.push_back(kMarker);
        } else if (c == ']') {
            // A "]" closes the innermost open field, so nested fields pair up correctly. It needs
            // an open "[" before it, as back() on an empty vector is undefined.
            marked.fMarkers.push_back({at, ITBTagBoundsAttrData::eFieldEnd, open.back()});
            open.pop_back();
            units.push_back(kMarker);
        } else {
            units.push_back(c);
        }
    }
    marked.fText = WideString(units);
    return marked;
}

// Records the callbacks that tell what was walked.
class RecordingProcessor : public TBTagProcessor {
public:
    // Takes its own copy of the names, so the stories must be named before the processor is
    // created. Without names every story is recorded as "?".
    explicit RecordingProcessor(std::map<UID, std::string> storyNames = {}) : fStoryNames(std::move(storyNames)) {}

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override
    {
        // Checked for every field handed over: the two markers form a pair, and start and length
        // span both of them, so the last character is the end marker.
        EXPECT_TRUE(endMarker->IsOppositeEndMarker(startMarker));
        EXPECT_EQ(story->GetChar(start), kMarker);
        EXPECT_EQ(story->GetChar(start + length - 1), kMarker);
        // A field that is not wholly inside the walked range gets the suffix " open". No expected
        // list contains it, so such a call would fail the comparison.
        fEvents.push_back("tag " + startMarker->GetFieldName().GetUTF8String() + " " + std::to_string(start) + "+" +
                          std::to_string(length) + (insideRange ? "" : " open"));
        return kTrue;
    }
    // The two adorned callbacks are recorded although no test expects them; an unexpected call
    // shows up as an extra event.
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override
    {
        fEvents.push_back("adorned story");
        return kTrue;
    }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override
    {
        fEvents.push_back("adorned frame");
        return kTrue;
    }
    void PreProcessStory(const UIDRef& story) override { fEvents.push_back("story " + Name(story)); }
    void PreProcessStoryRange(const UIDRef&, int32 start, int32 length) override
    {
        fEvents.push_back("range " + std::to_string(start) + "+" + std::to_string(length));
    }
    void ProgressCallback(int32 done, int32 total) override
    {
        fEvents.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
    }

    // Holds the events in the order of the calls. Tests compare the whole list, so order, missing
    // calls and extra calls all matter.
    std::vector<std::string> fEvents;

private:
    std::string Name(const UIDRef& story) const
    {
        const auto found = fStoryNames.find(story.GetUID());
        return found != fStoryNames.end() ? found->second : "?";
    }

    std::map<UID, std::string> fStoryNames;
};

using Events = std::vector<std::string>;

class TBTagProcessorRunsTest : public ModelHostTest {
protected:
    // A text frame holding `text` with its markers, on page 0.
    void AddStory(DocumentBuilder& builder, const MarkedText& text, int32 top)
    {
        builder.TextFrame(0, PMRect(36, top, 300, top + 100), text.fText);
        // Each marker is a run of one character with its own attribute. Run is not told which
        // story it belongs to, so the runs are added directly after their text frame.
        for (const auto& marker : text.fMarkers) builder.Run(marker.fAt, 1, {Marker(marker.fType, marker.fField)});
    }

    // Builds the document and names its stories S0, S1 and so on in the builder's order. The
    // caller passes how many stories it added, and a story left out of that number would be
    // recorded as "?".
    UIDRef Build(DocumentBuilder& builder, int32 stories)
    {
        const UIDRef document = builder.Build();
        EXPECT_NE(document, UIDRef::gNull);
        for (int32 i = 0; i < stories; ++i) fStoryNames[builder.GetStory(i).GetUID()] = "S" + std::to_string(i);
        return document;
    }

    // Inserts `text` with its markers at `at` of `story`, through the story's commands.
    void InsertMarked(const UIDRef& story, int32 at, const MarkedText& text)
    {
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        // The text goes in first, since an attribute can only be applied to characters that are
        // already there.
        InterfacePtr<ICommand> insert(commands->InsertCmd(at, boost::make_shared<WideString>(text.fText)));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        for (const auto& marker : text.fMarkers) {
            auto list = boost::make_shared<AttributeBossList>();
            list->ApplyAttribute(Marker(marker.fType, marker.fField));
            // Marker positions are relative to the inserted text, so the insertion point is added:
            // in a cell at 10, a marker at 2 lands on 12.
            InterfacePtr<ICommand> apply(commands->ApplyCmd(at + marker.fAt, 1, list, kCharAttrStrandBoss));
            ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
        }
    }

    std::map<UID, std::string> fStoryNames;
};

// Story 0: "Name: " marker "Widget" marker " Price: " marker "9.50" marker, then its final mark.
const MarkedText& ProductText()
{
    // The text is 28 characters long without its final mark. Name runs from 6 to 13, which is 6+8,
    // and Price from 22 to 27, which is 22+6.
    static const MarkedText text = Mark("Name: [Widget] Price: [9.50]", {"Name", "Price"});
    return text;
}

TEST_F(TBTagProcessorRunsTest, DocumentRunWalksEveryStoryInOrderAndItsFieldsFromTheEnd)
{
    DocumentBuilder builder;
    AddStory(builder, ProductText(), 36);
    AddStory(builder, Mark("Code [A-1]", {"Code"}), 200);
    const UIDRef document = Build(builder, 2);

    RecordingProcessor processor(fStoryNames);
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    Utils<ITBUtils>()->DoTagProcessor(doc, &processor);
    // Progress is reported before each story and once more at the end, so two stories give three
    // reports. The ranges 0+28 and 0+10 leave out the final marks.
    const Events expected{"progress 0/2", "story S0", "range 0+28", "tag Price 22+6", "tag Name 6+8",
                          "progress 1/2", "story S1", "range 0+10", "tag Code 5+5",   "progress 2/2"};
    EXPECT_EQ(processor.fEvents, expected);
}

TEST_F(TBTagProcessorRunsTest, DocumentRunWithoutStoriesHandsOverNoField)
{
    DocumentBuilder builder;
    const UIDRef document = Build(builder, 0);
    RecordingProcessor processor;
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    Utils<ITBUtils>()->DoTagProcessor(doc, &processor);
    // With no story to walk, the closing report is the only one left.
    EXPECT_EQ(processor.fEvents, Events{"progress 0/0"});
}

TEST_F(TBTagProcessorRunsTest, ItemRunWalksEachStoryOnceWhateverFramesShowIt)
{
    DocumentBuilder builder;
    AddStory(builder, ProductText(), 36);
    // Frame 1 continues story 0, so story 0 is shown by frames 0 and 1, and the next story by
    // frame 2.
    builder.ThreadedFrame(0, PMRect(36, 150, 300, 250));
    AddStory(builder, Mark("Code [A-1]", {"Code"}), 300);
    const UIDRef document = Build(builder, 2);
    IDataBase* db = document.GetDataBase();

    UIDList items(db);
    // Story 0 is reached through frame 1 and again through frame 0 after story 1. The second time
    // must add no events.
    for (int32 frame : {1, 2, 0}) items.Append(builder.GetFrame(frame).GetUID());
    RecordingProcessor processor(fStoryNames);
    EXPECT_EQ(Utils<ITBUtils>()->DoTagProcessor(items, &processor, kFalse), kSuccess);
    // Unlike the document run, a run over items reports no progress.
    const Events expected{"story S0", "range 0+28", "tag Price 22+6", "tag Name 6+8",
                          "story S1", "range 0+10", "tag Code 5+5"};
    EXPECT_EQ(processor.fEvents, expected);

    EXPECT_EQ(Utils<ITBUtils>()->DoTagProcessor(items, nullptr, kFalse), 1) << "no processor";
}

TEST_F(TBTagProcessorRunsTest, ItemRunCleansUpMarkersFirstOnlyWhenAsked)
{
    // An orphan start marker before an intact field, and a field nested in another.
    const MarkedText text = Mark("x[Lost [Price] [Outer a [Inner] b]", {"Lost", "Price", "Outer", "Inner"});
    // The document is built anew for each pass, because cleaning up changes the story.
    for (bool cleanUp : {false, true}) {
        SCOPED_TRACE(cleanUp ? "cleaned up" : "as it is");
        DocumentBuilder builder;
        AddStory(builder, text, 36);
        Build(builder, 1);
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        const int32 before = story->TotalLength();

        RecordingProcessor processor(fStoryNames);
        EXPECT_EQ(Utils<ITBUtils>()->DoTagProcessor(UIDList(builder.GetFrame(0)), &processor, cleanUp), kSuccess);
        if (cleanUp) {
            // The orphan and the nested field's markers are gone before the walk.
            EXPECT_EQ(story->TotalLength(), before - 3);
            EXPECT_EQ(processor.fEvents, (Events{"story S0", "range 0+31", "tag Outer 14+17", "tag Price 6+7"}));
        } else {
            EXPECT_EQ(story->TotalLength(), before);
            // Even without the cleanup, neither the orphan nor the nested field is handed over.
            // Outer covers 15 to 33, with Inner's markers inside it.
            EXPECT_EQ(processor.fEvents, (Events{"story S0", "range 0+34", "tag Outer 15+19", "tag Price 7+7"}));
        }
        // Drops the open document, so the next pass starts without it.
        DocumentManager::Get().Reset();
    }
}

TEST_F(TBTagProcessorRunsTest, RangeRunVisitsOnlyTheFieldsOfTheRange)
{
    DocumentBuilder builder;
    AddStory(builder, ProductText(), 36);
    Build(builder, 1);
    InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);

    struct Case {
        RangeData fRange;
        Events fExpected;
    };
    // The end position counts as part of the range: 0-14 gives 15 characters and 15-20 gives 6.
    // For 22-28 the end is the final mark, which is left out, so 6 remain instead of 7. The range
    // 23-27 misses Price's start marker at 22, and 15-20 holds only the plain text "Price:".
    const Case cases[] = {
        {RangeData(22, 28), {"range 22+6", "tag Price 22+6"}},
        {RangeData(0, 14), {"range 0+15", "tag Name 6+8"}},
        // The partner searches stop at the range's edge: a field reaching out of the range
        // is not visited.
        {RangeData(23, 27), {"range 23+5"}},
        {RangeData(15, 20), {"range 15+6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fRange.Start()) + "-" + std::to_string(c.fRange.End()));
        RecordingProcessor processor(fStoryNames);
        // A range run announces the range but not the story.
        Utils<ITBUtils>()->DoTagProcessor(story, c.fRange, &processor);
        EXPECT_EQ(processor.fEvents, c.fExpected);
    }
}

TEST_F(TBTagProcessorRunsTest, TableTargetRunWalksTheSelectedCellsInTableOrder)
{
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 300, 300), "Intro");
    Build(builder, 1);
    const UIDRef storyRef = builder.GetStory(0);
    const UIDRef table = TableUtils::CreateTable(storyRef, 2, 2);
    ASSERT_NE(table, UIDRef::gNull);
    // Cells are filled last to first, so that each insertion leaves the cells before it in place.
    const char* cells[] = {"[a]", "b [bb]", "[c]", "[d]"};
    const char* names[] = {"A", "B", "C", "D"};
    // An empty cell consists of its terminator alone, so before filling the four cells start at 6,
    // 7, 8 and 9, which is 6 + i.
    for (int32 i = 3; i >= 0; --i) InsertMarked(storyRef, 6 + i, Mark(cells[i], {names[i]}));
    // Cells: "[a]" at 6, "b [bb]" at 10, "[c]" at 17, "[d]" at 21, each with its terminator.

    struct Case {
        const char* fName;
        GridArea fSelected;
        Events fExpected;
    };
    // The bottom and right of a GridArea are not included: (0, 1, 2, 2) is rows 0 and 1 of column
    // 1. Each cell is a range of its own, including its terminator, as in 6+4 for "[a]". The last
    // cell is 21+3, without its terminator.
    const Case cases[] = {
        {"first row", GridArea(0, 0, 1, 2), {"range 6+4", "tag A 6+3", "range 10+7", "tag B 12+4"}},
        {"second column", GridArea(0, 1, 2, 2), {"range 10+7", "tag B 12+4", "range 21+3", "tag D 21+3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        InterfacePtr<ITableTarget> target(TableUtils::QueryNewTableTarget(table, c.fSelected));
        RecordingProcessor processor;
        EXPECT_EQ(Utils<ITBUtils>()->DoTagProcessorTableTarget(target, &processor), kSuccess);
        EXPECT_EQ(processor.fEvents, c.fExpected);
    }

    // Both failing runs share this processor, so the final check shows that neither of them called
    // it.
    RecordingProcessor processor;
    // Top and bottom are both 1, so the area covers no row.
    InterfacePtr<ITableTarget> nothing(TableUtils::QueryNewTableTarget(table, GridArea(1, 1, 1, 2)));
    EXPECT_EQ(Utils<ITBUtils>()->DoTagProcessorTableTarget(nothing, &processor), 1) << "no cell selected";
    InterfacePtr<ITableTarget> noTable(TableUtils::QueryNewTableTarget(storyRef, GridArea(0, 0, 1, 1)));
    EXPECT_EQ(Utils<ITBUtils>()->DoTagProcessorTableTarget(noTable, &processor), 1) << "not a table";
    EXPECT_TRUE(processor.fEvents.empty());
}

}  // namespace
