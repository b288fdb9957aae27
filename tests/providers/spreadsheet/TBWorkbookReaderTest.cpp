// A sheet of a workbook (the first, or one named) as rows of texts: workbooks that openpyxl writes read as it
// reads them back, hand-made parts cover what other programs write (inline and rich strings,
// formulas, sparse cells, escapes, other part names), and damaged or hostile packages are
// refused with their reason.

#include "CommandOutput.h"
#include "TBWorkbookReader.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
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

// A number whose format shows a date or a time reads as that date or time in ISO form, in
// either date system; numbers of other formats, and texts, read as they are.
TEST_F(WorkbookReaderTest, DateCellsReadAsTheirDates)
{
    const fs::path book = fFolder / "dates.xlsx";
    CommandOutput("/usr/bin/python3 -c \"import openpyxl,sys,datetime as d; b=openpyxl.Workbook(); s=b.active; "
                  "s.append(['Since','At','Time','Custom','Price','Text']); "
                  "s.append([d.date(2024,5,6), d.datetime(2024,5,6,7,8,9), d.time(13,30), 45418, 45418, '45418']); "
                  "s['D2'].number_format='dd/mm/yy'; s['E2'].number_format='#,##0.00'; "
                  "b.save(sys.argv[1]); b.epoch=openpyxl.utils.datetime.CALENDAR_MAC_1904; "
                  "b.save(sys.argv[2])\" '" + book.string() + "' '" + (fFolder / "dates1904.xlsx").string() + "'");
    ASSERT_TRUE(fs::exists(book));
    for (const fs::path& read : {book, fFolder / "dates1904.xlsx"}) {
        SCOPED_TRACE(read.string());
        TBWorkbookReader::Sheet sheet;
        std::string error;
        ASSERT_TRUE(TBWorkbookReader::ReadSheet(read, "", sheet, error)) << error;
        EXPECT_EQ(sheet.fRows.at(1), (std::vector<std::string>{"2024-05-06", "2024-05-06T07:08:09", "13:30:00",
                                                                read == book ? "2024-05-06" : "2028-05-07", "45418",
                                                                "45418"}));
        // Only the column of plain numbers holds numbers.
        EXPECT_EQ(sheet.fNumberColumns, (std::vector<bool>{false, false, false, false, true, false}));
    }

    using Kind = TBWorkbookReader::DateKind;
    const struct {
        int fId;
        const char* fCode;
        Kind fKind;
    } formats[] = {
        {0, "", Kind::kNone},           {14, "", Kind::kDate},          {20, "", Kind::kTime},
        {22, "", Kind::kDateTime},      {46, "", Kind::kNone},          {164, "General", Kind::kNone},
        {164, "0.00E+00", Kind::kNone}, {164, "d/m/yyyy", Kind::kDate}, {164, "mmm yy", Kind::kDate},
        {164, "h:mm", Kind::kTime},     {164, "mm:ss", Kind::kTime},    {164, "[h]:mm", Kind::kNone},
        {164, "[Red]#,##0.00;[Blue]-0", Kind::kNone},                   {164, "\"day \"0", Kind::kNone},
        {164, "yyyy-mm-dd hh:mm", Kind::kDateTime},                     {164, "h:mm AM/PM", Kind::kTime},
        {164, "#,##0 \\m", Kind::kNone},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(std::to_string(f.fId) + " " + f.fCode);
        EXPECT_EQ(TBWorkbookReader::DateKindOfFormat(f.fId, f.fCode), f.fKind);
    }
    const struct {
        double fSerial;
        Kind fKind;
        bool f1904;
        const char* fShown;
    } serials[] = {
        {45418, Kind::kDate, false, "2024-05-06"},       {1, Kind::kDate, false, "1900-01-01"},
        {59, Kind::kDate, false, "1900-02-28"},          {61, Kind::kDate, false, "1900-03-01"},
        {60, Kind::kDate, false, ""},                    {-1, Kind::kDate, false, ""},
        {0, Kind::kDate, true, "1904-01-01"},            {0.5, Kind::kTime, false, "12:00:00"},
        {45418.99999999, Kind::kDateTime, false, "2024-05-07T00:00:00"}, {2958466, Kind::kDate, false, ""},
    };
    for (const auto& d : serials) {
        SCOPED_TRACE(d.fSerial);
        EXPECT_EQ(TBWorkbookReader::DateOfSerial(d.fSerial, d.fKind, d.f1904), d.fShown);
    }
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
                  .find("error: The sheet xl/worksheets/sheet1.xml of the workbook " + (fFolder / "manyfar.xlsx").string() +
                        " spreads its cells too thinly to be read: by cell XFD2 its rows would hold 32770 places"),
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
// takes what the workbook holds past the bound (the string and 31 uses), before it is copied;
// fewer uses read.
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
                  .find("error: The workbook " + (fFolder / "wide.xlsx").string() +
                        " is too large to be read: by cell A31 of its sheet xl/worksheets/sheet1.xml what it holds "
                        "once read passes 256 MB."),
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
    EXPECT_NE(Read(book, 4096).find("error: The part xl/worksheets/sheet1.xml of the workbook " + book.string() +
                                    " is larger than"),
              std::string::npos);
}

// Parts of many empty entries pack into a few kilobytes and would take gigabytes once read:
// each kind is counted against what the reader holds as a whole, and refused at the entry that
// passes the bound, naming the file and the bound.
TEST_F(WorkbookReaderTest, PartsOfManyEmptyEntriesAreRefusedByWhatTheyWouldHold)
{
    const auto many = [](const char* entry) {
        std::string text;
        for (int i = 0; i < 200000; ++i) text += entry;
        return text;
    };
    const std::string relationships = many("<Relationship/>");
    const std::string rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    std::string packageRels = kPackageRels;
    packageRels.insert(packageRels.rfind("</Relationships>"), relationships);
    std::string workbookRels = kWorkbookRels;
    workbookRels.insert(workbookRels.rfind("</Relationships>"), relationships);
    std::string workbook = kWorkbook;
    workbook.insert(workbook.find("<sheets>") + 8, many("<sheet/>"));
    const std::map<std::string, std::string> usual{{"_rels/.rels", kPackageRels},
                                                   {"xl/workbook.xml", kWorkbook},
                                                   {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                   {"xl/worksheets/sheet1.xml", Sheet("")},
                                                   {"xl/worksheets/sheet2.xml", Sheet("")}};
    const auto with = [&usual](const std::string& part, const std::string& text) {
        std::map<std::string, std::string> parts = usual;
        parts[part] = text;
        return parts;
    };
    const struct {
        const char* fName;
        std::map<std::string, std::string> fParts;
        const char* fSheet;
        std::string fWhere;
    } cases[] = {
        {"packagerels", with("_rels/.rels", packageRels), "", "relationship [0-9]+ of its part _rels/.rels"},
        {"workbookrels", with("xl/_rels/workbook.xml.rels", workbookRels), "",
         "relationship [0-9]+ of its part xl/_rels/workbook.xml.rels"},
        {"names", with("xl/workbook.xml", workbook), "Second", "sheet [0-9]+ of its part xl/workbook.xml"},
        {"strings", with("xl/sharedStrings.xml", "<sst>" + many("<si/>") + "</sst>"), "",
         "shared string [0-9]+ of its part xl/sharedStrings.xml"},
        {"styles", with("xl/styles.xml", "<styleSheet><cellXfs>" + many("<xf/>") + "</cellXfs></styleSheet>"), "",
         "cell style [0-9]+ of its part xl/styles.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fName);
        std::map<std::string, std::string> parts = c.fParts;
        if (parts["xl/_rels/workbook.xml.rels"] == kWorkbookRels)
            parts["xl/_rels/workbook.xml.rels"].insert(
                std::string(kWorkbookRels).rfind("</Relationships>"),
                "<Relationship Id='rId10' Type='http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "styles' Target='styles.xml'/>");
        const fs::path book = Package(c.fName, parts);
        TBWorkbookReader::Sheet sheet;
        std::string error;
        TBWorkbookReader::Bounds bounds;
        bounds.fBuilt = 1 << 20;
        EXPECT_FALSE(TBWorkbookReader::ReadSheet(book, c.fSheet, sheet, error, bounds));
        EXPECT_EQ(error.rfind("The workbook " + book.string() + " is too large to be read: by ", 0), 0u) << error;
        EXPECT_TRUE(std::regex_search(error, std::regex(c.fWhere + " what it holds once read passes 1 MB[.]$"))) << error;
        // Within the usual bound the same parts read.
        EXPECT_TRUE(TBWorkbookReader::ReadSheet(book, c.fSheet, sheet, error)) << error;
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define TZ_ADDRESS_SPACE_LIMITS 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define TZ_ADDRESS_SPACE_LIMITS 1
#endif
#endif

#ifdef TZ_ADDRESS_SPACE_LIMITS
// Reads the workbook with `more` bytes of address space beyond what the process holds, and ends
// the process: 0 with the refusal on standard error, 1 when it was read.
[[noreturn]] void ReadUnderAddressLimit(const fs::path& book, rlim_t more)
{
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const rlim_t held = static_cast<rlim_t>(pages) * 4096;
    const rlimit limit{held + more, held + more};
    setrlimit(RLIMIT_AS, &limit);
    TBWorkbookReader::Rows rows;
    std::string error;
    const bool read = TBWorkbookReader::ReadFirstSheet(book, rows, error);
    std::cerr << (read ? "read" : error) << std::endl;
    std::_Exit(read ? 1 : 0);
}
#endif

// Memory running out while a part is read (here 30 million empty shared strings, 150 MB
// unpacked from a file of kilobytes, under an address space of 192 MB more than the process
// holds) refuses the workbook with its reason: nothing unwinds through the parser.
TEST_F(WorkbookReaderTest, MemoryRunningOutRefusesTheWorkbook)
{
#ifndef TZ_ADDRESS_SPACE_LIMITS
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
    std::string strings = "<sst>";
    strings.reserve(150u << 20);
    for (int i = 0; i < 30000000; ++i) strings += "<si/>";
    strings += "</sst>";
    const fs::path book = Book("memory", "", strings);
    strings = std::string();
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(ReadUnderAddressLimit(book, 192u << 20), ::testing::ExitedWithCode(0), "cannot be read: there is not memory enough for its part xl/sharedStrings.xml");
#endif
}

// A token (here an attribute) of 10, 20 or 40 MB is refused once 8 MB of it are pending, naming
// the file and the part, in about the same time; parts of 10, 20 and 40 MB of shorter tokens
// (comments of 4 MB) read, in a time that grows as their size. The parser would read a pending
// token again for every block of it: the time of a single token grew with its square.
TEST_F(WorkbookReaderTest, LongTokensAreRefusedAndReadingStaysLinear)
{
    const auto timed = [](const fs::path& book, std::string& out) {
        // The reading thread's own CPU time: a machine busy with other work stretches the wall
        // time of one case and not of another, but not the work the reader does.
        const auto cpu = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        };
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const double start = cpu();
            out = Read(book);
            best = std::min(best, cpu() - start);
        }
        return best;
    };
    std::vector<double> refused, read;
    for (const size_t megabytes : {10, 20, 40}) {
        SCOPED_TRACE(megabytes);
        const size_t size = megabytes << 20;
        const fs::path one = Book("token" + std::to_string(megabytes),
                                  "<x:row r='1'><x:c r='A1' note='" + std::string(size, 'a') + "'/></x:row>");
        std::string out;
        refused.push_back(timed(one, out));
        EXPECT_EQ(out, "error: The part xl/worksheets/sheet1.xml of the workbook " + one.string() +
                           " holds a token longer than 8 MB (a name, an attribute, a comment), from line 2: no "
                           "workbook needs one.");
        std::string comments;
        for (size_t at = 0; at < size; at += 4u << 20) comments += "<!--" + std::string(4u << 20, 'c') + "-->";
        const fs::path shorter = Book("comments" + std::to_string(megabytes),
                                      comments + "<x:row r='1'><x:c r='A1'><x:v>1</x:v></x:c></x:row>");
        read.push_back(timed(shorter, out));
        EXPECT_EQ(out, "1|\n");
    }
    // Twice the size takes about twice the time, not four times.
    for (const auto* times : {&refused, &read})
        for (size_t i = 1; i < times->size(); ++i)
            EXPECT_LT((*times)[i], 3.0 * (*times)[i - 1] + 0.01) << (*times)[0] << " " << (*times)[1] << " " << (*times)[2];
}

}  // namespace
