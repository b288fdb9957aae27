// The text tags dialog's rows drawn into a recording port: the status square by whether the
// tag's style sheet is in the front document, the name cut to its column and the line on
// what the tag does.

#include "ExternalDataTableDrawing.h"
#include "ITBTextTag.h"
#include "ITBTextTagCollection.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUITextTagRow.h"
#include "TBUITextTagRowRenderer.h"
#include "UIHostTest.h"
#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "testing/DocumentBuilder.h"
#include "text/StyleUtils.h"

#include <fstream>

using namespace externaldatadrawing;

namespace {

// Draws a single row without opening the dialog. SetUp loads one tag from a file in the sandbox
// and makes the table widget on its own; Draw wraps the tag in a new row and returns the port's
// calls as text. The tests change the tag between draws and compare the calls.
class TBUITextTagRowsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        const auto path = fSandbox / "Tags.xml";
        // One tag whose name and style are both Bold, of the character kind, with the action that
        // applies the style. The expected texts below rest on these values.
        std::ofstream(path) << "<?xml version=\"1.0\"?><tabrova><texttags>"
                               "<texttag tagname=\"Bold\" sheetname=\"Bold\" affects=\"character attributes\" "
                               "action=\"apply stylesheet\"/>"
                               "</texttags></tabrova>";
        fTags.reset(static_cast<ITBTextTagCollection*>(CreateObject(kTBTextTagCollectionBoss, IID_ITBTEXTTAGCOLLECTION)));
        ASSERT_TRUE(fTags && fTags->LoadTags(IDFile(path), kFalse));
        fTable.reset(static_cast<IControlView*>(CreateObject(kTBUITextTagsTableWidgetBoss, IID_ICONTROLVIEW)));
        ASSERT_TRUE(fTable);
    }
    // Both objects are released before the host is taken down, since they were made within it.
    void TearDown() override
    {
        fTable.reset();
        fTags.reset();
        UIHostTest::TearDown();
    }
    // The collection keeps the tag, so a change made through this pointer shows in the next Draw.
    ITBTextTag* Tag() const { return fTags->GetNthTag(0); }
    std::vector<std::string> Draw(bool selected = false)
    {
        TBUITextTagRow row(Tag());
        row.SetSelected(selected ? kTrue : kFalse);
        // The row runs from 10 to 410 across and from 20 to 38 down, and the expected places
        // follow from that: the square at 15, 23 is 5 right and 3 below the corner, the name at 30
        // is 20 right and the information at 180 is 170 right.
        return DrawRow(fTable, nullptr, &row, PMRect(10, 20, 410, 38));
    }

    InterfacePtr<ITBTextTagCollection> fTags;
    InterfacePtr<IControlView> fTable;
};

}  // namespace

TEST_F(TBUITextTagRowsTest, TheSquareIsGreenOnlyForAStyleOfTheTagsKindInTheFrontDocument)
{
    // The call that fills the status square, whatever its colour; ColourBefore then finds the
    // colour in force at that call.
    const std::string green = "fillrect 15 23 10 10";
    EXPECT_EQ(ColourBefore(Draw(), green), "rgb 1 0 0") << "no document";
    const UIDRef document = DocumentBuilder().Pages(1).Build();
    StyleUtils::CreateStyle(document.GetDataBase(), IStyleInfo::kCharacterStyle,
                            PMString("Bold", PMString::kDontTranslateDuringCall));
    DocumentManager::Get().SetFrontDocument(document);
    EXPECT_EQ(ColourBefore(Draw(), green), "rgb 0 1 0");
    // Kind 1 is the paragraph kind. The document still has its character style Bold, so red here
    // shows that the kind is compared and not just the name.
    Tag()->SetAffects(1);
    EXPECT_EQ(ColourBefore(Draw(), green), "rgb 1 0 0") << "no paragraph style of that name";
}

TEST_F(TBUITextTagRowsTest, RowsShowBackgroundNameAndInformationAtTheirPlaces)
{
    std::vector<std::string> calls = Draw();
    EXPECT_EQ(ColourBefore(calls, "fillrect 11 21 399 18"), Palette(0));
    EXPECT_TRUE(Has(calls, "text 30 32 \"Bold\""));
    EXPECT_EQ(ColourBefore(calls, "text 30 32 \"Bold\""), InterfaceColour(55));
    EXPECT_TRUE(Has(calls, "text 180 32 \"Applies the character style \\\"Bold\\\"\""));
    // The line under the row starts at its bottom left corner and ends at 410, 38, the bottom
    // right one.
    EXPECT_EQ(ColourBefore(calls, "M 10 38"), Palette(2));
    EXPECT_TRUE(Has(calls, "L 410 38"));
    EXPECT_EQ(ColourBefore(Draw(true), "fillrect 11 21 399 18"), Palette(13));

    // No name: the square and the line only; a long name cut to its column.
    Tag()->SetTagName(PMString());
    calls = Draw();
    // The one text call left is the information, so an empty name is not drawn at all.
    EXPECT_EQ(Matching(calls, "text ").size(), 1u);
    EXPECT_TRUE(Has(calls, "fillrect 15 23 10 10"));
    Tag()->SetTagName(PMString(std::string(80, 'W').c_str(), PMString::kDontTranslateDuringCall));
    const std::vector<std::string> names = Matching(Draw(), "text 30 32 ");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find("\u2026"), std::string::npos) << names[0];
    EXPECT_LT(names[0].size(), 80u + 14u);

    EXPECT_EQ(TBUITextTagRowRenderer::InformationLine(Tag()).GetUTF8String(), "Applies the character style \"Bold\"");
    Tag()->SetAction(2);
    Tag()->SetAffects(1);
    EXPECT_EQ(TBUITextTagRowRenderer::InformationLine(Tag()).GetUTF8String(),
              "Removes the overrides of the paragraph style \"Bold\"");
    // Values with no wording of their own leave their parts of the line empty, but the spaces
    // around them stay, hence the two leading ones.
    Tag()->SetAction(7);
    Tag()->SetAffects(5);
    EXPECT_EQ(TBUITextTagRowRenderer::InformationLine(Tag()).GetUTF8String(), "  style \"Bold\"");
}
