// The link record scripts and reports read, and the marks every report puts on the records
// and fields it lists.

#include "ModelHostTest.h"

#include "ITBXMLNode.h"
#include "TBCustomReportAttribute.h"
#include "TBField.h"
#include "TBLogFile.h"
#include "TBRecord.h"
#include "TBReportAttributes.h"

#include "base/PMString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

PMString ReportAttributesText(const char* text)
{
    // The text is taken as it stands and not looked up as a key for translation.
    return PMString(text, PMString::kDontTranslateDuringCall);
}

std::string ReportAttributesAttr(const ITBXMLNode* node, const char* name)
{
    PMString value;
    if (!node || !node->GetAttributeValueByName(ReportAttributesText(name), value)) return "<none>";
    return value.GetUTF8String();
}

// A record that computes its page: a copy made from it must take the computed one.
class ComputedPage : public TBCustomReportAttribute {
public:
    // The base part of this object keeps its empty page, so a Copy that read the stored value
    // instead of calling this would hand on an empty text.
    const PMString& GetPageNumber() const override { return fComputed; }
    PMString fComputed = ReportAttributesText("computed");
};

TEST(TBCustomReportAttributeTest, ADefaultRecordIsEmptyAndCopyTakesEveryValueThroughTheOperations)
{
    const TBCustomReportAttribute empty;
    EXPECT_TRUE(empty.GetPageNumber().IsEmpty() && empty.GetNotes().IsEmpty() && empty.GetSpread().IsEmpty());
    EXPECT_EQ(empty.IsText() + empty.GetTextStart() + empty.GetTagLength() + empty.IsOverset() + empty.IsOutOfDate() +
                  empty.GetTextLength(),
              0);
    EXPECT_EQ(empty.GetFrame(), UIDRef::gNull);
    EXPECT_EQ(empty.GetStory(), UIDRef::gNull);

    // An invented address: the references only carry and compare it, and nothing in the test opens
    // a database behind it.
    IDataBase* db = reinterpret_cast<IDataBase*>(0x10);
    const UIDRef frame(db, UID(7)), story(db, UID(9));
    // The start marker at 10, the range 7 long: the linked text is the 5 characters from 11.
    const TBCustomReportAttribute text(ReportAttributesText("3"), ReportAttributesText("DS"), ReportAttributesText("K1"), ReportAttributesText("Name"), ReportAttributesText("Lamp"),
                                       ReportAttributesText("Lamp formatted"), ReportAttributesText("2"), 1, 10, 7, 1, 1, 40, frame, story);
    TBCustomReportAttribute target;
    // A null source is accepted and changes nothing, which the still empty key shows.
    target.Copy(nullptr);
    EXPECT_TRUE(target.GetKey().IsEmpty());
    target.Copy(&text);
    EXPECT_EQ(target.GetPageNumber(), ReportAttributesText("3"));
    EXPECT_EQ(target.GetProjectName(), ReportAttributesText("DS"));
    EXPECT_EQ(target.GetKey(), ReportAttributesText("K1"));
    EXPECT_EQ(target.GetFieldName(), ReportAttributesText("Name"));
    EXPECT_EQ(target.GetContent(), ReportAttributesText("Lamp"));
    EXPECT_EQ(target.GetNotes(), ReportAttributesText("Lamp formatted"));
    EXPECT_EQ(target.GetSpread(), ReportAttributesText("2"));
    EXPECT_EQ(target.IsText(), 1);
    EXPECT_EQ(target.GetTextStart(), 10);
    EXPECT_EQ(target.GetTagLength(), 7);
    EXPECT_EQ(target.IsOverset(), 1);
    EXPECT_EQ(target.IsOutOfDate(), 1);
    EXPECT_EQ(target.GetTextLength(), 40);
    EXPECT_EQ(target.GetFrame(), frame);
    EXPECT_EQ(target.GetStory(), story);

    // A frame record copied over the text record leaves no story and no text values.
    const TBCustomReportAttribute image(ReportAttributesText(""), ReportAttributesText("DS"), ReportAttributesText("K2"), ReportAttributesText("Image"), ReportAttributesText("/a.png"), ReportAttributesText(""),
                                        ReportAttributesText("1"), 0, 0, 0, 0, 0, 0, frame, UIDRef::gNull);
    // The target still holds the text values from the copy above, 10, 7 and 40 among them, so
    // zeros here show that Copy overwrites with empty values too and does not merge.
    target.Copy(&image);
    EXPECT_EQ(target.GetStory(), UIDRef::gNull);
    EXPECT_EQ(target.IsText() + target.GetTextStart() + target.GetTagLength() + target.GetTextLength(), 0);
    EXPECT_EQ(target.GetContent(), ReportAttributesText("/a.png"));

    ComputedPage computed;
    target.Copy(&computed);
    EXPECT_EQ(target.GetPageNumber(), ReportAttributesText("computed"));
}

class TBReportAttributesTest : public ModelHostTest {
protected:
    TBReportAttributesTest() : ModelHostTest("reportattributes") {}
};

TEST_F(TBReportAttributesTest, RecordsCarryTheirStateWordFromTheLastSynchronisation)
{
    TBLogFile log(ReportAttributesText("States"));
    // The last two are values other than the three named ones, and both fall back to "unchanged",
    // so an unknown state still yields a word.
    const struct {
        ITBRecord::eSynchroniseStatus fStatus;
        const char* fWord;
    } cases[] = {{ITBRecord::kUpdated, "updated"},
                 {ITBRecord::kInserted, "inserted"},
                 {ITBRecord::kDeleted, "deleted"},
                 {static_cast<ITBRecord::eSynchroniseStatus>(0), "unchanged"},
                 {static_cast<ITBRecord::eSynchroniseStatus>(7), "unchanged"}};
    for (const auto& c : cases) {
        TBRecord record(ReportAttributesText("K"));
        record.SetSynchroniseStatus(c.fStatus);
        // A new entry for each record, so that a state found on it cannot come from an earlier
        // case.
        ITBXMLNode* entry = log.NewEntry(nullptr);
        TBReportAttributes::AddRecordAttributes(&log, entry, &record);
        EXPECT_EQ(ReportAttributesAttr(entry, "state"), c.fWord) << c.fWord;
    }
    ITBXMLNode* entry = log.NewEntry(nullptr);
    // No record means no mark at all, not "unchanged".
    TBReportAttributes::AddRecordAttributes(&log, entry, nullptr);
    EXPECT_EQ(ReportAttributesAttr(entry, "state"), "<none>");
}

TEST_F(TBReportAttributesTest, PlacedFieldsCarryTheirCountAndWhetherThePlacedContentIsUpToDate)
{
    TBLogFile log(ReportAttributesText("Fields"));
    // AppendToEntry below names no entry, so one has to be open before the first pair is added.
    log.NewEntry(nullptr);
    // The count decides first: with 0 placed neither mark is written, even though the state says
    // the content differs. With a count above 0, differing content gives "outofdate", the placed
    // and not placed states both give "uptodate", and the unknown state 9 leaves docstate out but
    // keeps the count of 4.
    const struct {
        int32 fPlaced;
        int32 fDocState;
        const char* fCount;
        const char* fState;
    } cases[] = {{3, ITBField::kDocStateContentDiffers, "3", "outofdate"},
                 {1, ITBField::kDocStatePlaced, "1", "uptodate"},
                 {2, ITBField::kDocStateNotPlaced, "2", "uptodate"},
                 {4, 9, "4", "<none>"},
                 {0, ITBField::kDocStateContentDiffers, "<none>", "<none>"}};
    for (const auto& c : cases) {
        TBField field(ReportAttributesText("Name"), ReportAttributesText("Lamp"));
        field.SetPlacedCount(c.fPlaced);
        field.SetDocState(static_cast<ITBField::eDocState>(c.fDocState));
        ITBXMLNode* pair = log.AppendToEntry("Name", ReportAttributesText("Lamp"));
        TBReportAttributes::AddFieldAttributes(&log, pair, &field);
        // The placed counts differ from case to case, so the number alone names the failing one.
        SCOPED_TRACE(c.fPlaced);
        EXPECT_EQ(ReportAttributesAttr(pair, "placecount"), c.fCount);
        EXPECT_EQ(ReportAttributesAttr(pair, "docstate"), c.fState);
    }
}

}  // namespace
