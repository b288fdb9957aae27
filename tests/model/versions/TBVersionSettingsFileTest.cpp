// The version settings file: the set-up dialog's settings, groups and fields written to XML and
// read back, a file of another kind refused without touching the caller's lists, and the
// group entries' parameters.

#include "VersionsFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Drives Export and Import of the version data through XML files in the test's sandbox folder, and
// GetParameter on its own. Each file test exports or writes a file by hand, imports it into three
// vectors (settings, groups, fields) and compares them entry by entry. The settings vector goes by
// index: in the hand-written file the name lands at 0, the custom script at 3 and the master field
// at 16. Group entries are single strings packed by AddParameter, so the last test covers the same
// packing that the file tests compare whole.
PMString P(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Opened in binary so that the text is the file's bytes unchanged. A file that cannot be opened
// gives an empty string, which then fails the checks made on it.
std::string VersionSettingsFileRead(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class VersionSettingsFileTest : public VersionsTest {
protected:
    IDFile File(const char* name) const { return IDFile(fSandbox / name); }
    // The order of the three calls gives the parameters their numbers: 1 is the name, 2 the value,
    // 3 the version.
    static PMString Group(const char* name, const char* value, const char* version)
    {
        PMString entry;
        TBVersionData::AddParameter(entry, P(name));
        TBVersionData::AddParameter(entry, P(value));
        TBVersionData::AddParameter(entry, P(version));
        return entry;
    }
};

TEST_F(VersionSettingsFileTest, SettingsGroupsFieldsAndScriptComeBackAsTheyWereWritten)
{
    // Seventeen settings, as many as Import appends. The script holds < and &, which must be
    // escaped on writing and come back plain.
    K2Vector<PMString> settings{
        P("Season"), P("Base"),     P("XX,YY"), P("print('a < b & c')"), P("1"), P("2"),     P("true"),
        P("Page"),   P("Position"), P("Asset"), P("Assets/Here"),        P("0"), P("false"), P("true"),
        P("X"),      P("Y"),        P("Master")};
    K2Vector<PMString> groups{Group("North", "DE,FR", "DE"), Group("South", "IT", "IT")};
    // The quotes in the second field would end an XML attribute early if they were written
    // unescaped.
    K2Vector<PMString> fields{P("SKU"), P("Price \"net\"")};
    ASSERT_TRUE(fVersions->Export(File("set.xml"), settings, groups, fields));
    // Starts at -1 so that a popen that fails also fails the check below. xmllint gives 0 just
    // when the file is well-formed.
    int status = -1;
    if (FILE* pipe = popen(("xmllint --noout '" + (fSandbox / "set.xml").string() + "' 2>&1").c_str(), "r"))
        status = pclose(pipe);
    EXPECT_EQ(status, 0);
    const std::string text = VersionSettingsFileRead(fSandbox / "set.xml");
    EXPECT_EQ(text.rfind("<tabrova", 0), 0u) << "no declaration: " << text.substr(0, 60);
    EXPECT_NE(text.find("build = \"20211027(24841)\""), std::string::npos) << text;

    // The entry put in beforehand shows that Import appends: 1 + 17 makes 18, and setting i is
    // found at i + 1.
    K2Vector<PMString> readSettings{P("kept")}, readGroups, readFields;
    PMString error;
    ASSERT_TRUE(fVersions->Import(File("set.xml"), readSettings, readGroups, readFields, &error)) << Text(error);
    ASSERT_EQ(readSettings.size(), 18u) << "appended after what was there";
    EXPECT_EQ(Text(readSettings[0]), "kept");
    for (size_t i = 0; i < settings.size(); ++i) EXPECT_EQ(Text(readSettings[i + 1]), Text(settings[i])) << i;
    EXPECT_EQ(readGroups, groups);
    EXPECT_EQ(readFields, fields);
}

TEST_F(VersionSettingsFileTest, PartialFilesReadWithGapsAndLineSeparatorsBecomeReturns)
{
    // The first group has no version and the first field no name, so both are dropped. The two
    // byte sequences in the script are U+2028 and U+2029 in UTF-8, and both come back as a
    // carriage return.
    std::ofstream(fSandbox / "part.xml") << "<tabrova major=\"99\"><version name=\"N\" masterfield=\"M\">"
                                            "<groups><group name=\"a\" value=\"b\"/><group name=\"c\" value=\"d\" "
                                            "version=\"e\"/></groups><fields><field/><field name=\"F\"/></fields>"
                                            "<customscript>one\xE2\x80\xA8two\xE2\x80\xA9three</customscript>"
                                            "</version></tabrova>";
    K2Vector<PMString> settings, groups, fields;
    ASSERT_TRUE(fVersions->Import(File("part.xml"), settings, groups, fields, nullptr));
    // Settings absent from the file are filled with empty strings, which keeps the later ones at
    // their index.
    ASSERT_EQ(settings.size(), 17u);
    EXPECT_EQ(Text(settings[0]), "N");
    EXPECT_EQ(Text(settings[1]), "");
    EXPECT_EQ(Text(settings[3]), "one\rtwo\rthree");
    EXPECT_EQ(Text(settings[16]), "M");
    EXPECT_EQ(groups, (K2Vector<PMString>{Group("c", "d", "e")})) << "a group lacking a parameter is skipped";
    EXPECT_EQ(fields, (K2Vector<PMString>{P("F")}));
}

TEST_F(VersionSettingsFileTest, AnotherFileIsRefusedAndTheListsStayAsTheyWere)
{
    std::ofstream(fSandbox / "other.xml") << "<catalogue><version name=\"N\"/></catalogue>";
    // The right root, but cut off before its end: the name read before the error must not reach
    // the lists.
    std::ofstream(fSandbox / "broken.xml") << "<tabrova><version name=\"N\">";
    K2Vector<PMString> settings{P("a")}, groups{P("b")}, fields{P("c")};
    PMString error;
    EXPECT_FALSE(fVersions->Import(File("other.xml"), settings, groups, fields, &error));
    EXPECT_EQ(Text(error), "Invalid file format\n\n");
    error = P("untouched");
    EXPECT_FALSE(fVersions->Import(File("missing.xml"), settings, groups, fields, &error));
    EXPECT_EQ(Text(error), "untouched") << "a missing file leaves the message";
    EXPECT_FALSE(fVersions->Import(File("broken.xml"), settings, groups, fields, &error));
    EXPECT_EQ(Text(error).rfind("Invalid file format\n\n", 0), 0u);
    EXPECT_GT(error.GetUTF8String().size(), std::string("Invalid file format\n\n").size()) << "the parser's reason";
    EXPECT_EQ(settings, (K2Vector<PMString>{P("a")}));
    EXPECT_EQ(groups, (K2Vector<PMString>{P("b")}));
    EXPECT_EQ(fields, (K2Vector<PMString>{P("c")}));
}

TEST_F(VersionSettingsFileTest, GroupEntriesGiveTheirParametersByNumber)
{
    const PMString entry = Group("a", "b", "c");
    const struct {
        PMString entry;
        int32 n;
        bool found;
        const char* value;
    } cases[] = {{entry, 1, true, "a"}, {entry, 2, true, "b"},  {entry, 3, true, "c"},  {entry, 4, true, ""},
                 {entry, 5, false, ""}, {P("a"), 1, true, "a"}, {P("a"), 2, false, ""}, {P(""), 1, false, ""}};
    for (const auto& c : cases) {
        // Filled beforehand to show that a parameter that is not found empties the value and does
        // not leave the old one.
        PMString value = P("stale");
        EXPECT_EQ(TBVersionData::GetParameter(c.entry, value, c.n) != kFalse, c.found) << Text(c.entry) << c.n;
        EXPECT_EQ(Text(value), c.value) << Text(c.entry) << c.n;
    }
}

}  // namespace
