// HTML field content inserted into a story through the HTML parser: the text, each
// element's formatting and tables as host tables.

#include "TextProjectFixture.h"

#include "ITBTextOptions.h"
#include "ITBTextStyler.h"

#include "objectmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrString.h"
#include "text/TextIDs.h"

namespace {

class TBHTMLFragmentInsertionTest : public TextProjectFixture {
protected:
    TBHTMLFragmentInsertionTest() : TextProjectFixture("htmlinsert") {}

    void SetUp() override
    {
        TextProjectFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeProject({"Name", "Description"}, {{"A1", "Chair", "Oak"}}));
        ASSERT_NO_FATAL_FAILURE(MakeStory(""));
        Definition("Description")->GetTextOptionsPtr()->SetHTMLType(ITBTextOptions::kHTMLTypeEN);
    }

    int32 Insert(const char* html, int32 at = 0)
    {
        int32 inserted = -1;
        Utils<ITBTextStyler>()->InsertText(Definition("Description"), Record(0), fStory, fProject, at, PMString(html),
                                           inserted, kTrue, kFalse);
        return inserted;
    }
    std::string FaceAt(int32 at) const
    {
        InterfacePtr<IAttributeStrand> runs(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        const auto list = runs->GetLocalOverrides(at);
        InterfacePtr<ITextAttrString> face(
            list ? static_cast<ITextAttrString*>(list->QueryByClassID(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING))
                 : nullptr);
        return face ? face->Get().GetUTF8String() : "";
    }
};

TEST_F(TBHTMLFragmentInsertionTest, ParagraphsAndFacesFollowTheMarkup)
{
    EXPECT_EQ(Insert("<p>One</p><p>T<b>w<i>o</i></b></p>"), 7);
    EXPECT_EQ(Text(), "One<000D>Two<000D>");
    EXPECT_EQ(FaceAt(4), "");
    EXPECT_EQ(FaceAt(5), "Bold");
    EXPECT_EQ(FaceAt(6), "Bold Italic");
}

TEST_F(TBHTMLFragmentInsertionTest, TablesBecomeHostTables)
{
    Insert(
        "<table width=300pt><tr><td rowspan=2>A</td><td>B<td>x</td></tr><tr><td>C</td></tr></table>"
        "<table><tr><th><b>Z</b></table>");
    const std::string dump = Dump();
    // Both tables arrive, each anchored where its placeholder stood, the width shared out.
    EXPECT_NE(dump.find("table uid 18 story uid 8 rows 2 (header 0, footer 0) cols 3\n"
                        "  col 0 width 100\n  col 1 width 100\n  col 2 width 100\n"
                        "  cell 0,0 spans 2x1 \"A\"\n  cell 0,1 \"B\"\n  cell 0,2 \"x\"\n  cell 1,1 \"C\"\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("rows 1 (header 1, footer 0) cols 1\n  cell 0,0 \"Z\""), std::string::npos) << dump;
    // A cell's content is formatted as its markup says.
    EXPECT_NE(dump.find("font style Bold"), std::string::npos) << dump;
}

}  // namespace
