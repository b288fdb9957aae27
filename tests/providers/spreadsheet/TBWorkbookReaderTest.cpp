// A sheet of a workbook (the first, or one named) as rows of texts: workbooks that openpyxl writes read as it
// reads them back, hand-made parts cover what other programs write (inline and rich strings,
// formulas, sparse cells, escapes, other part names), and damaged or hostile packages are
// refused with their reason.

#include "CommandOutput.h"
#include "TBWorkbookReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kContentTypes = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";

const char* const kPackageRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";

const char* const kWorkbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="First" sheetId="1" r:id="rId7"/><sheet name="Second" sheetId="2" r:id="rId8"/></sheets>
</workbook>)";

const char* const kWorkbookRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)";

std::string Sheet(const std::string& rows)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)" +
           rows + "</x:sheetData></x:worksheet>";
}

class WorkbookReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFolder = fs::temp_directory_path() / "workbookreader";
        fs::remove_all(fFolder);
        fs::create_directories(fFolder);
    }
    void TearDown() override { fs::remove_all(fFolder); }

    // A package of these parts, zipped by Python's zipfile.
    fs::path Package(const std::string& name, const std::map<std::string, std::string>& parts)
    {
        const fs::path root = fFolder / (name + ".parts");
        for (const auto& [part, text] : parts) {
            fs::create_directories((root / part).parent_path());
            std::ofstream(root / part, std::ios::binary) << text;
        }
        const fs::path book = fFolder / (name + ".xlsx");
        CommandOutput("cd '" + root.string() + "' && /usr/bin/python3 -c \"import zipfile,os,sys; "
                      "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED); "
                      "[z.write(os.path.join(d,f), os.path.relpath(os.path.join(d,f))) for d,_,fs in os.walk('.') "
                      "for f in fs]\" '" + book.string() + "'");
        return book;
    }

    // The usual parts with the first sheet's rows and shared strings as given.
    fs::path Book(const std::string& name, const std::string& rows, const std::string& strings = std::string())
    {
        std::map<std::string, std::string> parts{{"[Content_Types].xml", kContentTypes},
                                                 {"_rels/.rels", kPackageRels},
                                                 {"xl/workbook.xml", kWorkbook},
                                                 {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                 {"xl/worksheets/sheet1.xml", Sheet(rows)},
                                                 {"xl/worksheets/sheet2.xml", Sheet("<x:row r='1'><x:c r='A1' "
                                                                                    "t='inlineStr'><x:is><x:t>second"
                                                                                    "</x:t></x:is></x:c></x:row>")}};
        if (!strings.empty())
            parts["xl/sharedStrings.xml"] =
                "<sst xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>" + strings + "</sst>";
        return Package(name, parts);
    }

    static std::string Read(const fs::path& book, std::uint64_t limit = TBWorkbookReader::kDefaultPartLimit)
    {
        TBWorkbookReader::Rows rows;
        std::string error;
        if (!TBWorkbookReader::ReadFirstSheet(book, rows, error, limit)) return "error: " + error;
        std::string out;
        for (const auto& row : rows) {
            for (const std::string& cell : row) out += cell + "|";
            out += "\n";
        }
        return out;
    }

    fs::path fFolder;
};

TEST_F(WorkbookReaderTest, AWorkbookOpenpyxlWroteReadsAsOpenpyxlReadsIt)
{
    const fs::path book = fFolder / "written.xlsx";
    CommandOutput("/usr/bin/python3 -c \"import openpyxl,sys; b=openpyxl.Workbook(); s=b.active; "
                  "s.append(['Name','Price','Stock']); s.append(['Bolt \\u00e9', 1.5, True]); "
                  "s['E4']='far'; s['B3']=7; b.create_sheet('Other')['A1']='not this'; b.save(sys.argv[1])\" '" +
                  book.string() + "'");
    ASSERT_TRUE(fs::exists(book));
    EXPECT_EQ(Read(book), "Name|Price|Stock|\nBolt \xC3\xA9|1.5|TRUE|\n|7|\n||||far|\n");
}

TEST_F(WorkbookReaderTest, CellsReadAsTheSheetStoresThem)
{
    const std::string strings = "<si><t>plain</t></si>"
                                "<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r><rPh><t>ignored</t></rPh></si>"
                                "<si><t>under_x005F_x0041_score_x000D_</t></si>";
    const fs::path book =
        Book("cells",
             "<x:row r='2'><x:c r='B2' t='s'><x:v>0</x:v></x:c><x:c r='D2' t='s'><x:v>1</x:v></x:c></x:row>"
             "<x:row><x:c t='s'><x:v>2</x:v></x:c><x:c t='str'><x:f>A1</x:f><x:v>formula</x:v></x:c>"
             "<x:c t='b'><x:v>0</x:v></x:c><x:c t='e'><x:v>#N/A</x:v></x:c><x:c><x:v>-0.25</x:v></x:c></x:row>"
             "<x:row r='5'><x:c r='aa5' t='inlineStr'><x:is><x:r><x:t>in</x:t></x:r><x:r><x:t>line</x:t></x:r>"
             "</x:is></x:c><x:c r='A5'/></x:row>",
             strings);
    std::string wide(26, '|');
    EXPECT_EQ(Read(book), "\n|plain||rich|\nunder_x0041_score\r|formula|FALSE|#N/A|-0.25|\n\n" + wide + "inline|\n");
}

// Values a writer stored in all their binary digits read as a spreadsheet shows them; what
// was written with fewer digits, whole numbers and texts read as written.
TEST_F(WorkbookReaderTest, NumbersReadAsASpreadsheetShowsThem)
{
    const fs::path book = Book("numbers",
                               "<x:row><x:c><x:v>67.09999999999999</x:v></x:c><x:c t='n'><x:v>74.15000000000001</x:v>"
                               "</x:c><x:c><x:v>0.30000000000000004</x:v></x:c><x:c><x:v>8.35</x:v></x:c>"
                               "<x:c><x:v>1E-5</x:v></x:c><x:c><x:v>12345678901234567890</x:v></x:c>"
                               "<x:c t='str'><x:v>67.09999999999999</x:v></x:c></x:row>");
    EXPECT_EQ(Read(book), "67.1|74.15|0.3|8.35|1E-5|12345678901234567890|67.09999999999999|\n");
}

// A sheet named is read in place of the first; a name the workbook lacks is refused with the
// names it has.
TEST_F(WorkbookReaderTest, ASheetIsReadByItsName)
{
    const fs::path book = Book("named", "<x:row><x:c t='inlineStr'><x:is><x:t>first</x:t></x:is></x:c></x:row>");
    TBWorkbookReader::Rows rows;
    std::string error;
    ASSERT_TRUE(TBWorkbookReader::ReadNamedSheet(book, "Second", rows, error)) << error;
    EXPECT_EQ(rows, (TBWorkbookReader::Rows{{"second"}}));
    ASSERT_TRUE(TBWorkbookReader::ReadNamedSheet(book, "", rows, error)) << error;
    EXPECT_EQ(rows, (TBWorkbookReader::Rows{{"first"}}));
    EXPECT_FALSE(TBWorkbookReader::ReadNamedSheet(book, "second", rows, error));
    EXPECT_NE(error.find("has no sheet \"second\": its sheets are \"First\", \"Second\"."), std::string::npos)
        << error;
}

TEST_F(WorkbookReaderTest, EscapesTurnBackIntoTheirCharacters)
{
    const struct {
        const char* fText;
        const char* fDecoded;
    } cases[] = {
        {"a_x0000_b", "a\0b"},  {"_x00e9_", "\xC3\xA9"}, {"_x005F_x0041_", "_x0041_"},
        {"_xD800_", "_xD800_"}, {"_x00G1_", "_x00G1_"},  {"_x0041", "_x0041"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fText);
        const std::string expected = std::string(c.fText) == "a_x0000_b" ? std::string("a\0b", 3) : c.fDecoded;
        EXPECT_EQ(TBWorkbookReader::DecodeEscapes(c.fText), expected);
    }
    EXPECT_EQ(TBWorkbookReader::ColumnOfReference("A1"), 0);
    EXPECT_EQ(TBWorkbookReader::ColumnOfReference("XFD9"), 16383);
    EXPECT_EQ(TBWorkbookReader::ColumnOfReference("ABCD1"), -1);
    EXPECT_EQ(TBWorkbookReader::ColumnOfReference("ZZZZZZZZZZZZZZZZZZZZ1"), -1);
    EXPECT_EQ(TBWorkbookReader::ColumnOfReference("12"), -1);
}

TEST_F(WorkbookReaderTest, WhatIsNoWorkbookIsRefusedWithItsReason)
{
    const fs::path text = fFolder / "notes.xlsx";
    std::ofstream(text) << "Name,Price\n";
    const struct {
        std::string fName;
        fs::path fBook;
        std::string fError;
    } cases[] = {
        {"text", text, "is no workbook (.xlsx): it is not a zip package"},
        {"missing", fFolder / "none.xlsx", "is no workbook (.xlsx): it is not a zip package"},
        {"no workbook", Package("noworkbook", {{"_rels/.rels", kPackageRels}}), "it has no workbook part"},
        {"broken xml", Book("broken", "<x:row><x:c>"), "is not well-formed XML"},
        {"entities",
         Package("entities", {{"_rels/.rels", kPackageRels},
                              {"xl/workbook.xml", "<!DOCTYPE w [<!ENTITY a 'aaaa'>]><workbook>&a;</workbook>"}}),
         "declares entities"},
        {"shared string", Book("shared", "<x:row r='1'><x:c r='A1' t='s'><x:v>3</x:v></x:c></x:row>", "<si/>"),
         "has a shared string 3 that cannot be"},
        {"row", Book("row", "<x:row r='2000000'><x:c><x:v>1</x:v></x:c></x:row>"), "has a row 2000000 that cannot be"},
        {"column", Book("column", "<x:row r='1'><x:c r='XFE1'><x:v>1</x:v></x:c></x:row>"),
         "has a cell XFE1 that cannot be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fName);
        const std::string out = Read(c.fBook);
        EXPECT_EQ(out.rfind("error: ", 0), 0u) << out;
        EXPECT_NE(out.find(c.fError), std::string::npos) << out;
    }
}

// Rows hold every place up to their last cell: one far cell reads, but a few far cells on
// many rows (a small file that would take gigabytes) are refused at the first row too many.
TEST_F(WorkbookReaderTest, CellsSpreadTooThinlyAreRefused)
{
    std::string rows = "<x:row r='1'><x:c r='XFD1'><x:v>far</x:v></x:c></x:row>";
    for (int r = 2; r <= 40; ++r) rows += "<x:row><x:c><x:v>" + std::to_string(r) + "</x:v></x:c></x:row>";
    const std::string read = Read(Book("onefar", rows));
    ASSERT_EQ(read.rfind(std::string(16383, '|') + "far|\n2|\n", 0), 0u) << read.substr(0, 200);
    EXPECT_EQ(read.substr(read.size() - 4), "40|\n");

    rows.clear();
    for (int r = 1; r <= 3000; ++r)
        rows += "<x:row r='" + std::to_string(r) + "'><x:c r='XFD" + std::to_string(r) + "'><x:v>1</x:v></x:c></x:row>";
    EXPECT_NE(Read(Book("manyfar", rows))
                  .find("error: The workbook's sheet xl/worksheets/sheet1.xml spreads its cells "
                        "too thinly to be read: by cell XFD2 its rows would hold 32770 places"),
              std::string::npos);
}

// A few cells far across and far down, or one far down, would make the consumers' tables of a
// million rows: refused by the count of rows and places, as cells reaching far across are.
TEST_F(WorkbookReaderTest, CellsFarDownAreRefusedByTheirRows)
{
    for (const char* rows : {"<x:row r='1'><x:c r='XFD1'><x:v>1</x:v></x:c></x:row>"
                             "<x:row r='1048576'><x:c r='A1048576'><x:v>1</x:v></x:c></x:row>",
                             "<x:row r='1048576'><x:c r='A1048576'><x:v>1</x:v></x:c></x:row>"}) {
        SCOPED_TRACE(rows);
        EXPECT_NE(Read(Book("fardown", rows)).find("spreads its cells too thinly to be read: by cell A1048576"),
                  std::string::npos);
    }
}

// One shared string of 8 MB used by 2,000 cells packs into kilobytes: refused at the cell that
// takes what the cells hold past the bound, before it is copied; fewer uses read.
TEST_F(WorkbookReaderTest, ASharedStringUsedByManyCellsIsBoundedAsAWhole)
{
    const std::string strings = "<si><t>" + std::string(8 * 1024 * 1024, 'w') + "</t></si>";
    const auto uses = [](int count) {
        std::string rows;
        for (int r = 1; r <= count; ++r)
            rows += "<x:row r='" + std::to_string(r) + "'><x:c r='A" + std::to_string(r) +
                    "' t='s'><x:v>0</x:v></x:c></x:row>";
        return rows;
    };
    EXPECT_NE(Read(Book("wide", uses(2000), strings))
                  .find("error: The workbook's sheet xl/worksheets/sheet1.xml is too large to be read: by cell A32 "
                        "its cells hold "),
              std::string::npos);
    const std::string read = Read(Book("few", uses(3), strings));
    EXPECT_EQ(read.size(), 3 * (8 * 1024 * 1024 + 2)) << read.substr(0, 100);
}

// A part that packs small and unpacks large is stopped at the limit, before it is all read.
TEST_F(WorkbookReaderTest, APartBeyondTheLimitIsRefused)
{
    std::string rows;
    for (int r = 1; r <= 2000; ++r) rows += "<x:row r='" + std::to_string(r) + "'><x:c><x:v>1</x:v></x:c></x:row>";
    const fs::path book = Book("large", rows);
    EXPECT_NE(Read(book).find("1|\n1|\n"), std::string::npos);
    EXPECT_NE(Read(book, 4096).find("error: The workbook's part xl/worksheets/sheet1.xml is larger than"),
              std::string::npos);
}

}  // namespace
