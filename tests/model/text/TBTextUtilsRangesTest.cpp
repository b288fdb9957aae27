// Whole-story and range operations: tables stretched to fill their frames, zero-width
// characters stripped, text deleted around anchored frames, the table and the page of a
// range, and the story trace.

#include "FieldStoryBuilder.h"
#include "ModelHostTest.h"

#include "ITBDebugUtils.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRecordMarkerFacade.h"
#include "ITBTextUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableRowHeights.h"
#include "tables/TableAnchorUtils.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <string>

namespace {

class TBTextUtilsRangesTest : public ModelHostTest {
protected:
    TBTextUtilsRangesTest() : ModelHostTest("textranges") {}

    void Build(DocumentBuilder& builder)
    {
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }

    std::string Text() const { return DocumentDumper::EscapeText(fStory->GetText(0, fStory->TotalLength())); }

    static std::string Heights(const UIDRef& table, int32 rows)
    {
        InterfacePtr<ITableRowHeights> heights(table, IID_ITABLEROWHEIGHTS);
        std::string out;
        for (int32 r = 0; r < rows; ++r) {
            char text[32];
            std::snprintf(text, sizeof text, "%s%g", r ? " " : "", ToDouble(heights->GetRowHeight(r)));
            out += text;
        }
        return out;
    }

    // Record markers at the U+FEFF characters of the latest story of `builder`: "(" opens a
    // record, ")" closes one, anything else leaves the character alone.
    static void RecordMarkers(DocumentBuilder& builder, const std::string& kinds)
    {
        for (size_t at = 0; at < kinds.size(); ++at) {
            if (kinds[at] != '(' && kinds[at] != ')') continue;
            InterfacePtr<ITBRecordMarkerAttrData> marker(static_cast<ITBRecordMarkerAttrData*>(
                CreateObject(kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA)));
            ASSERT_TRUE(marker);
            marker->SetType(kinds[at] == '(' ? ITBRecordMarkerAttrData::eStartMarker
                                             : ITBRecordMarkerAttrData::eEndMarker);
            builder.Run(static_cast<int32>(at), 1, {InterfacePtr<IPMUnknown>(marker, IID_ITBRECORDMARKERATTRDATA)});
        }
    }

    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
};

}  // namespace

TEST_F(TBTextUtilsRangesTest, TablesGrowIntoTheRoomBelowThemFramePerFrame)
{
    // Rows start 18 high. One frame: 84 - 54 = 30 points of room, 10 for each row.
    // An exact fit stays. Two frames of 50 and 100: the first holds two rows (room 14), the
    // second one row (room 82).
    struct Case {
        const char* name;
        std::vector<PMReal> frameHeights;
        const char* heights;
    } cases[] = {
        {"room below", {84.0}, "28 28 28"},
        {"exact fit", {54.0}, "18 18 18"},
        {"two frames", {50.0, 100.0}, "25 25 100"},
    };
    for (const Case& c : cases) {
        DocumentBuilder builder;
        builder.Pages(2).TextFrame(0, PMRect(0, 0, 200, c.frameHeights[0]), "");
        if (c.frameHeights.size() > 1) builder.ThreadedFrame(1, PMRect(0, 0, 200, c.frameHeights[1]));
        ASSERT_NO_FATAL_FAILURE(Build(builder));
        const UIDRef table = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 0, 3, 2);
        ASSERT_NE(table, UIDRef::gNull);
        EXPECT_TRUE(Utils<ITBTextUtils>()->JustifyTables(fStory));
        EXPECT_EQ(Heights(table, 3), c.heights) << c.name;
    }
}

// The zero-width characters go one by one with the field markers' hooks suspended: a lone
// marker taken out would otherwise take its whole field with it, and the next deletion
// would miss its character.
TEST_F(TBTextUtilsRangesTest, ZeroWidthCharactersGoOneByOneWithoutTheMarkersBookkeeping)
{
    DocumentBuilder builder;
    builder.Pages(1);
    AddStory(builder, u"a[x]b\u200Bc\uFEFF[]d", {"x", "e"}, 36);
    AddStory(builder, u"[y]", {"y"}, 200);
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    InterfacePtr<ITextModel> second(builder.GetStory(1), IID_ITEXTMODEL);

    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    EXPECT_TRUE(Utils<ITBTextUtils>()->RemoveAllZeroWidthCharacters(document));
    EXPECT_EQ(Text(), "axbcd<000D>");
    EXPECT_EQ(DocumentDumper::EscapeText(second->GetText(0, second->TotalLength())), "y<000D>");
    EXPECT_FALSE(TBTextUtils::RangeContainsTags(fStory, RangeData(0, 5)));
    EXPECT_FALSE(Utils<ITBTextUtils>()->RemoveAllZeroWidthCharacters(nullptr));
}

TEST_F(TBTextUtilsRangesTest, DeletingAroundFramesKeepsOnlyTheirAnchors)
{
    DocumentBuilder builder;
    builder.Pages(1);
    AddStory(builder, u"<ab\uFFFCcd>tail", {}, 36);
    AddStory(builder, u"inline", {}, 200);
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    ASSERT_NO_FATAL_FAILURE(Anchor(builder.GetStory(0), builder.GetFrame(1), 3));

    EXPECT_TRUE(TBTextUtils::DeleteTextAroundFrames(fStory, 1, 5));
    EXPECT_EQ(Text(), "<FEFF><FFFC><FEFF>tail<000D>");
    // Without anchored items it is a plain deletion.
    EXPECT_TRUE(TBTextUtils::DeleteTextAroundFrames(fStory, 3, 2));
    EXPECT_EQ(Text(), "<FEFF><FFFC><FEFF>il<000D>");
}

TEST_F(TBTextUtilsRangesTest, TheTableOfARangeAndThePageOfItsStart)
{
    DocumentBuilder builder;
    builder.Pages(3).TextFrame(0, PMRect(0, 0, 200, 20), "ab").ThreadedFrame(2, PMRect(0, 0, 200, 20));
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 2, 1, 1);
    ASSERT_NE(table, UIDRef::gNull);

    UIDRef found(fDocument.GetDataBase(), UID(99));
    EXPECT_FALSE(TBTextUtils::RangeContainsTable(fStory, 0, 2, found));
    EXPECT_EQ(found, UIDRef::gNull);
    EXPECT_TRUE(TBTextUtils::RangeContainsTable(fStory, 0, 3, found));
    EXPECT_EQ(found, table);

    // "ab" fills the first frame's line, the table's row goes to the frame on the third page,
    // the final paragraph mark is overset.
    int32 index = 7;
    UID page;
    ASSERT_TRUE(TBTextUtils::GetPageInfoForTextRange({fStory, 2, 3}, index, page));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(TBTextUtils::GetPageInfoForTextRange({fStory, 3, 4}, index, page));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(page, kInvalidUID);
}

TEST_F(TBTextUtilsRangesTest, TheTraceShowsMarkersAndTablesOnlyWhenLogging)
{
    DocumentBuilder builder;
    builder.Pages(1);
    AddStory(builder, u"a[x]\rb", {"x"}, 36);
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    ASSERT_NE(TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(fStory), 5, 1, 1), UIDRef::gNull);
    Utils<ITBTextUtils> utils;
    Utils<ITBDebugUtils> log;

    log->SetLogging(kFalse);
    utils->TraceTextModel(fStory, -1, -1);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());

    log->SetLogging(kTrue);
    utils->TraceTextModel(fStory, -1, -1);
    log->SetLogging(kFalse);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "a[x]\\rTb");
}

// Records are found by their markers' attribute, nested or not; an end marker without a
// start is passed over.
TEST_F(TBTextUtilsRangesTest, RecordMarkersGiveTheRecordsOfARange)
{
    DocumentBuilder builder;
    builder.Pages(1);
    AddStory(builder, u"\uFEFFa\uFEFFb\uFEFFc\uFEFF d \uFEFF", {}, 36);
    ASSERT_NO_FATAL_FAILURE(RecordMarkers(builder, "(.(.).) . )"));
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    Utils<ITBRecordMarkerFacade> records;
    ASSERT_TRUE(records);

    struct Case {
        int32 start, length;
        bool outermostOnly;
        std::vector<RangeData> expected;
        const char* why;
    } cases[] = {
        {3, 1, false, {{2, 5}}, "of the records open at the start only the last opened"},
        {0, 11, false, {{0, 7}, {2, 5}}, "the whole thread, sorted by start"},
        {0, 11, true, {{0, 7}}, "the inner record dropped"},
        {8, 1, false, {}, "no record closes after the start"},
    };
    for (const Case& c : cases) {
        K2Vector<RangeData> found{RangeData(9, 9)};
        EXPECT_EQ(records->GetRecordMarkersInRange(fStory, c.start, c.length, found, c.outermostOnly), kSuccess);
        EXPECT_EQ(std::vector<RangeData>(found.begin(), found.end()), c.expected) << c.why;
    }
    K2Vector<RangeData> none;
    EXPECT_EQ(records->GetRecordMarkersInRange(fStory, 1000, 1, none, kFalse), kFailure) << "no thread there";
}

TEST_F(TBTextUtilsRangesTest, TheTraceShowsRecordsInBraces)
{
    DocumentBuilder builder;
    builder.Pages(1);
    AddStory(builder, u"\uFEFFa[x]\uFEFF\uFEFFb", {"x"}, 36);
    ASSERT_NO_FATAL_FAILURE(RecordMarkers(builder, "(....)("));
    ASSERT_NO_FATAL_FAILURE(Build(builder));
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    Utils<ITBTextUtils>()->TraceTextModel(fStory, -1, -1);
    log->SetLogging(kFalse);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "{a[x]}\xEF\xBB\xBF" "b") << "a record never closed is not shown";
}
