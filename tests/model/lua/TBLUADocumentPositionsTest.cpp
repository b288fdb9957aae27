// A DOCUMENT's page positions report over frames tagged at known places, and its page
// insertion and master pages through the installed pagination module.

#include "../reports/LinkedDocument.h"

#include "PaginationModuleDouble.h"
#include "TBLUACommandProcessor.h"

#include "commands/CmdUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/IPageList.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Scripts run through the command processor against a real two-page document, to check how a
// DOCUMENT reports where tagged frames lie, adds pages and answers wrong arguments. SetUp builds
// the document and keeps the layer of one frame on each page; Place then puts tagged frames on
// those layers. Run hands the script the document as a variable and puts helper Lua in front of
// it, and Value does the same but expects success. Placed frames stay for the rest of a test, so
// its later reports build on the earlier placements.
class TBLUADocumentPositionsTest : public LinkedDocumentFixture {
protected:
    TBLUADocumentPositionsTest() : LinkedDocumentFixture("luapositions") {}
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LinkedDocumentFixture::SetUp());
        DocumentBuilder builder;
        builder.Pages(2).TextFrame(0, PMRect(300, 300, 400, 400), "x").TextFrame(1, PMRect(300, 300, 400, 400), "y");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fPage[0] = LayerOf(builder.GetFrame(0));
        fPage[1] = LayerOf(builder.GetFrame(1));
        // Drops whatever undo steps the building left, so that a test can count from zero, as the
        // one that expects a single step after insertpage does.
        CmdUtils::DiscardHistory(fDocument.GetDataBase());
    }

    // A frame tagged for `key` at the bounds given in the coordinates of page `page` (0 first);
    // a frame is made in its spread's coordinates.
    void Place(int32 page, const PMRect& bounds, const char* key)
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        // The page's own bounds in spread coordinates give the shift to add. For a page whose
        // corner lay at 0, -400, a top of 10 would become -390.
        const PMRect origin = Utils<IGeometryFacade>()->GetItemBounds(
            UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(page)), Transform::SpreadCoordinates(),
            Geometry::kPathBounds);
        const PMRect at(bounds.Left() + origin.Left(), bounds.Top() + origin.Top(), bounds.Right() + origin.Left(),
                        bounds.Bottom() + origin.Top());
        ASSERT_NE(TaggedFrame(fPage[page], at, key), UIDRef::gNull);
    }

    std::pair<bool, std::string> Run(const std::string& script)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        variables.push_back(TBLUACommandProcessor::Variable(Text("document"), fDocument));
        PMString result;
        // The helpers and the script form one chunk, so dump and catalogue are set before the
        // script's first statement. The raw literal leaves \n for Lua to turn into a line break
        // between rows.
        const std::string text = std::string(R"(
            function dump(t) local rows = {}
                for r = 1, t:rowcount() do local cells = {}
                    for c = 1, t:colcount() do cells[c] = t:cell(r, c):getcontent() end
                    rows[r] = table.concat(cells, '|') end
                return table.concat(rows, '\n') end
            catalogue = DATASOURCE.get('Catalogue')
            )") + script;
        const bool ran = processor.RunCommand(Text(text.c_str()), variables, &result) != 0;
        return {ran, result.GetUTF8String()};
    }
    std::string Value(const std::string& script)
    {
        const auto [ran, result] = Run(script);
        EXPECT_TRUE(ran) << script << ": " << result;
        return result;
    }

    UIDRef fPage[2];
};

TEST_F(TBLUADocumentPositionsTest, EachPlacedRecordIsOneRowOfItsFieldsBoundsAndPages)
{
    EXPECT_EQ(Value("return dump(document:getpagepositions(catalogue))"), "SKU|Name|x|y|width|height|page");

    Place(0, PMRect(10, 10, 60, 30), "A1");
    Place(0, PMRect(100, 40, 130, 70), "A1");
    // Both frames belong to record A1 and make one row with the union of their bounds: 10 to 130
    // across and 10 to 70 down, hence 120 by 60.
    EXPECT_EQ(Value("return dump(document:getpagepositions(catalogue, 'all', 'any', 'page', 'pt'))"),
              "SKU|Name|x|y|width|height|page\nA1|Lamp|10.000|10.000|120.000|60.000|1");
    // The same bounds at 25.4 / 72 mm per point: 10 gives 3.528, 120 gives 42.333 and 60 gives
    // 21.167. Capitals in the option words make no difference.
    EXPECT_EQ(Value("return dump(document:getpagepositions(catalogue, 'Name', 'PICTURE', 'Page', 'mm'))"),
              "SKU|Name|x|y|width|height|page\nA1|Lamp|3.528|3.528|42.333|21.167|1");
    EXPECT_EQ(Value("return dump(document:getpagepositions(catalogue, 'Price'))"), "SKU|Name|x|y|width|height|page")
        << "every column, but no record has a placed Price";

    Place(1, PMRect(10, 10, 20, 20), "A1");
    // Row 1 holds the column names, so cell (2, 7) is the page column of the only record.
    const std::string both = Value("return document:getpagepositions(catalogue):cell(2, 7):getcontent()");
    EXPECT_EQ(both, "1, 2");
    EXPECT_EQ(Value("local a = dump(document:getpagepositions(catalogue, 'all', 'any', 'spread')) "
                    "local b = dump(document:getpagepositions(catalogue, 'all', 'any', 'origin')) return tostring(a == b)"),
              "true");
}

TEST_F(TBLUADocumentPositionsTest, WrongOptionsAndNoDataSource)
{
    // Options may be left out, but an explicit nil in their place is an error.
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"document:getpagepositions(catalogue, 'all', 'image')",
         "unknown content type param: image, options: 'any', 'text' or 'picture'."},
        {"document:getpagepositions(catalogue, 'all', 'any', 'sheet')",
         "unknown relative to param: sheet, options: 'page' or 'origin'."},
        {"document:getpagepositions(catalogue, 'all', 'any', 'page', 'furlong')", "unknown unit of measure: furlong"},
        {"document:getpagepositions(DATASOURCE.get():getrecordset())", "data source not available"},
        {"document:getpagepositions(catalogue, nil)", "string expected, got nil"},
    };
    for (const auto& c : cases) {
        const auto run = Run(c.call);
        EXPECT_FALSE(run.first) << c.call;
        EXPECT_NE(run.second.find(c.message), std::string::npos) << c.call << ": " << run.second;
    }
}

TEST_F(TBLUADocumentPositionsTest, PagesAreAddedAndGivenMastersThroughThePaginationModule)
{
    EXPECT_EQ(Value("document:insertpage() return document:pagecount()"), "3");
    // The insertion must be one step, or the single Undo below would not bring back the two pages.
    ASSERT_EQ(CmdUtils::GetUndoStepCount(fDocument.GetDataBase()), 1);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(InterfacePtr<IPageList>(fDocument, IID_IPAGELIST)->GetPageCount(), 2);

    EXPECT_NE(Run("document:applymaster(1, 'Nowhere')").second.find("error applying master: Nowhere"),
              std::string::npos);
    // Called with a dot, the document itself is argument 1 and the page index argument 2, the
    // number the message gives. Pages count from 1 here, so 0 is out of range.
    EXPECT_NE(Run("DOCUMENT.applymaster(document, 0, 'A')").second.find("bad argument #2 to 'applymaster' (page index out of range)"),
              std::string::npos);
}

}  // namespace
