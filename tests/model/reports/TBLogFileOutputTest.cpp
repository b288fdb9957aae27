// The log document's tree and its tabular forms: entries numbered over the whole document,
// collections nesting, attributes on the collection by default; comma-separated values read
// back by Python's strict reader, workbooks by openpyxl with their cells' looks.

#include "CommandOutput.h"
#include "ModelHostTest.h"

#include "ITBXMLNode.h"
#include "TBLogFile.h"
#include "TBSpreadsheetProvider.h"

#include "base/IDFile.h"
#include "base/PMString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Marks the text as not to be translated, so a literal reaches the log as it stands. The keyed
// title further down is built without this flag and does come out translated.
PMString LogFileOutputText(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

std::string Attr(const ITBXMLNode* node, const char* name)
{
    PMString value;
    if (!node || !node->GetAttributeValueByName(LogFileOutputText(name), value)) return "<none>";
    return value.GetUTF8String();
}

// The names of the element's children, in order.
std::vector<std::string> Children(const ITBXMLNode* node)
{
    std::vector<std::string> names;
    // A null node ends the loop at once and gives an empty list, so a test that expects no
    // children has to check the node itself first.
    for (int32 i = 0; node && i < node->NoOfChildren(); ++i)
        names.push_back(node->GetNthChild(i)->GetName().GetUTF8String());
    return names;
}

class TBLogFileOutputTest : public ModelHostTest {
protected:
    TBLogFileOutputTest() : ModelHostTest("logoutput") {}

    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // The flag is read when the method is called, so it has to be settled by then. The derived
        // fixture sets it in its constructor, which runs before gtest calls SetUp.
        if (!fWithProvider) return {};
        return {TBSpreadsheetProviderPlugIn()};
    }
    bool fWithProvider = true;

    // Headings Name, Size, Note; an unnamed collection's entry, then the group "Lamps" with
    // the sub-group "Desk" inside it. Values with a comma and quotes, a line break, umlauts.
    static void Fill(TBLogFile& log)
    {
        // No collection exists yet, so this entry makes the unnamed one that shows up as a blank
        // row in both tabular forms.
        log.NewEntry(nullptr);
        log.AppendToEntry("Name", LogFileOutputText("Bolt"));
        // The literal is split after \x9f because a hex escape takes in every hex digit that
        // follows, and the "e" would be read as one.
        log.AppendToEntry("Size", LogFileOutputText("Gr\xc3\xb6\xc3\x9f"
                                       "e, \"x\""));
        log.AppendToEntry("Note", LogFileOutputText("two\nlines"));
        ITBXMLNode* lamps = log.NewEntriesCollection(nullptr);
        // With no node given, the attribute goes to the collection just made, not to an entry.
        log.SetAttribute("name", LogFileOutputText("Lamps"), nullptr);
        ITBXMLNode* oak = log.NewEntry(lamps);
        log.AppendToEntry("Name", LogFileOutputText("Oak"));
        ITBXMLNode* placed = log.AppendToEntry("Size", LogFileOutputText("3"));
        // The attribute belongs to the pair AppendToEntry returned, so it colours a single cell of
        // the workbook, not the whole row.
        log.SetAttribute("placecount", "2", placed);
        ITBXMLNode* both = log.AppendToEntry("Note", LogFileOutputText("old"));
        log.SetAttribute("placecount", "1", both);
        // This pair is both placed and out of date, which lets the workbook test see which of the
        // two fills is used.
        log.SetAttribute("docstate", "outofdate", both);
        ASSERT_TRUE(oak);
        log.NewEntriesCollection(lamps);
        log.SetAttribute("name", LogFileOutputText("Desk"), nullptr);
        // "Desk" is now the current collection, so the entry lands there although no parent is
        // given. It never gets a "Note", which leaves its last column empty.
        log.NewEntry(nullptr);
        log.AppendToEntry("Name", LogFileOutputText("Pine"));
        // Markup characters and a ready-made entity must come out letter for letter, neither
        // escaped again nor resolved.
        log.AppendToEntry("Size", LogFileOutputText("<b> & &amp;"));
    }
};

class TBLogFileWithoutProviderTest : public TBLogFileOutputTest {
protected:
    // The member initializer has already set the flag to true, and this body runs after it, so
    // false is the value that stays.
    TBLogFileWithoutProviderTest() { fWithProvider = false; }
};

}  // namespace

TEST_F(TBLogFileOutputTest, EntriesAreNumberedOverTheDocumentAndAttributesGoToTheCollection)
{
    TBLogFile empty(LogFileOutputText("Nothing"));
    ITBXMLNode* root = empty.GetRootElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName().GetUTF8String(), "tabrova");
    EXPECT_NE(Attr(root, "datetime"), "<none>");
    EXPECT_EQ(Attr(root, "title"), "Nothing");
    EXPECT_EQ(Attr(root, "version"), "17.0.0.20211027(24841)");
    EXPECT_TRUE(Children(root).empty());
    // A pair needs an entry or a collection to hang on. With neither it is refused with null,
    // while right after a new collection, as below, it goes onto the collection.
    EXPECT_EQ(empty.AppendToEntry("Key", LogFileOutputText("v")), nullptr) << "no entry yet";
    empty.SetAttribute("name", "x", root);
    EXPECT_EQ(Attr(root, "name"), "<none>") << "nothing before the first collection";

    // A collection made first takes the entries, and a pair right after it.
    TBLogFile log(LogFileOutputText("Runs"));
    ITBXMLNode* first = log.NewEntriesCollection(nullptr);
    ITBXMLNode* onCollection = log.AppendToEntry("Heading", LogFileOutputText("kept"));
    ASSERT_TRUE(onCollection);
    EXPECT_EQ(onCollection->GetParent(), first);
    // The tab is legal in XML and stays; \x01 is not and is dropped, so the value read back is one
    // character shorter.
    log.SetAttribute("name", LogFileOutputText("Group\ttab\x01"), nullptr);
    EXPECT_EQ(Attr(first, "name"), "Group\ttab") << "the current collection, control characters dropped";
    log.SetAttribute("name", LogFileOutputText("Again"), nullptr);
    EXPECT_EQ(Attr(first, "name"), "Again") << "replaced";
    // A null parent means the latest collection: "one" goes into the first, and "two", made after
    // the second collection, into that one.
    ITBXMLNode* one = log.NewEntry(nullptr);
    ITBXMLNode* second = log.NewEntriesCollection(nullptr);
    ITBXMLNode* two = log.NewEntry(nullptr);
    EXPECT_EQ(Children(log.GetRootElement()), (std::vector<std::string>{"logentries", "logentries"}))
        << "no lazily made collection beside them";
    EXPECT_EQ(one->GetParent(), first);
    EXPECT_EQ(two->GetParent(), second);
    EXPECT_EQ(Attr(one, "index"), "1");
    EXPECT_EQ(Attr(two, "index"), "2") << "the count runs across collections";
    ITBXMLNode* pair = log.AppendToEntry(LogFileOutputText("Count"), 42);
    EXPECT_EQ(Attr(pair, "key"), "Count");
    EXPECT_EQ(Attr(pair, "value"), "42");
    EXPECT_EQ(Attr(log.AppendToEntry("Bad", LogFileOutputText("a\x02z")), "value"), "az") << "XML could not carry it";

    // Without a collection, the first entry makes the root's own once.
    TBLogFile lazy(LogFileOutputText("Lazy"));
    lazy.NewEntry(nullptr);
    lazy.NewEntry(nullptr);
    EXPECT_EQ(Children(lazy.GetRootElement()), std::vector<std::string>{"logentries"});

    // A translatable title shows translated; the title kept for file names is the key.
    TBLogFile keyed(PMString("0x53500kTBFailedToExportStringKey"));
    EXPECT_EQ(Attr(keyed.GetRootElement(), "title"), "The table could not be exported.");
    EXPECT_EQ(keyed.GetTitle().GetUTF8String(), "0x53500kTBFailedToExportStringKey");
}

TEST_F(TBLogFileOutputTest, CommaSeparatedValuesHoldTheHeadingsGroupsAndEntries)
{
    TBLogFile log(LogFileOutputText("Sizes"));
    Fill(log);
    // The format is chosen after the entries are in. Filling does not depend on it; Write goes by
    // it.
    log.SetOutputFormat(ITBLogFile::kCSV);
    const fs::path file = fSandbox / "sizes.csv";
    ASSERT_TRUE(log.Write(IDFile(file), kTrue, kTrue));
    // Every row has two commas for its three columns. Filled cells are quoted and empty ones left
    // bare, and a quotation mark inside a value is doubled, so "x" at the end of a value gives
    // ""x""". Rows end in CR LF, while the line break inside the note stays a lone LF.
    EXPECT_EQ(FileBytes(file),
              "\"Name\",\"Size\",\"Note\"\r\n"
              ",,\r\n"
              "\"Bolt\",\"Gr\xc3\xb6\xc3\x9f"
              "e, \"\"x\"\"\",\"two\nlines\"\r\n"
              "\"Lamps\",,\r\n"
              "\"Oak\",\"3\",\"old\"\r\n"
              "\"Desk\",,\r\n"
              "\"Pine\",\"<b> & &amp;\",\r\n");
    const std::string read = CommandOutput(
        "/usr/bin/python3 -c \"import csv,json,sys; "
        "print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), strict=True))))\" " +
        file.string());
    EXPECT_EQ(read,
              "[[\"Name\", \"Size\", \"Note\"], [\"\", \"\", \"\"], [\"Bolt\", \"Gr\\u00f6\\u00dfe, \\\"x\\\"\", "
              "\"two\\nlines\"], [\"Lamps\", \"\", \"\"], [\"Oak\", \"3\", \"old\"], [\"Desk\", \"\", \"\"], "
              "[\"Pine\", \"<b> & &amp;\", \"\"]]\n");

    TBLogFile empty(LogFileOutputText("Empty"));
    // An entry without a pair gives no headings, so there is no table to write: Write fails, sets
    // the message and leaves no file behind.
    empty.NewEntry(nullptr);
    empty.SetOutputFormat(ITBLogFile::kCSV);
    PMString error;
    EXPECT_FALSE(empty.Write(IDFile(fSandbox / "empty.csv"), kFalse, kFalse, error));
    EXPECT_FALSE(fs::exists(fSandbox / "empty.csv"));
    EXPECT_EQ(error.GetUTF8String(), "The table could not be exported.");
}

TEST_F(TBLogFileOutputTest, WorkbooksShowHeadersGroupsPlacedAndOutOfDateCells)
{
    TBLogFile log(LogFileOutputText("Sizes"));
    Fill(log);
    log.SetOutputFormat(ITBLogFile::kExcel);
    const fs::path file = fSandbox / "sizes.xlsx";
    ASSERT_TRUE(log.Write(IDFile(file), kFalse, kFalse));
    // Per row: each cell's value and its fill colour's last six digits, "-" for none.
    const std::string read = CommandOutput(
        "/usr/bin/python3 -c \"import openpyxl,sys; s=openpyxl.load_workbook(sys.argv[1]).active\n"
        "for r in s.iter_rows():\n"
        "  print('|'.join('%s:%s' % (c.value, c.fill.fgColor.rgb[-6:] if c.fill.fill_type else '-') for c in r))\" " +
        file.string());
    // Header cells are C0C0C0, and a group's row is E0E0E0 across its full width, empty cells
    // included. "3" has only a placecount and gets C6EFCE; "old" has a placecount and is out of
    // date, and gets FFC7CE. None is Python's word for an empty cell.
    EXPECT_EQ(read,
              "Name:C0C0C0|Size:C0C0C0|Note:C0C0C0\n"
              "None:-|None:-|None:-\n"
              "Bolt:-|Gr\xc3\xb6\xc3\x9f"
              "e, \"x\":-|two\nlines:-\n"
              "Lamps:E0E0E0|None:E0E0E0|None:E0E0E0\n"
              "Oak:-|3:C6EFCE|old:FFC7CE\n"
              "Desk:E0E0E0|None:E0E0E0|None:E0E0E0\n"
              "Pine:-|<b> & &amp;:-|None:-\n")
        << "out of date wins over placed";
}

TEST_F(TBLogFileWithoutProviderTest, AWorkbookNeedsTheSpreadsheetProvider)
{
    TBLogFile log(LogFileOutputText("Sizes"));
    Fill(log);
    log.SetOutputFormat(ITBLogFile::kExcel);
    PMString error;
    // The log is filled as before, so the missing provider alone makes this fail. The message is
    // the one an empty table gives, and no partial file stays.
    EXPECT_FALSE(log.Write(IDFile(fSandbox / "sizes.xlsx"), kFalse, kFalse, error));
    EXPECT_EQ(error.GetUTF8String(), "The table could not be exported.");
    EXPECT_FALSE(fs::exists(fSandbox / "sizes.xlsx"));
}
