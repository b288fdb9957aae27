// A report written into the workspace's reports folder: the XML names the stylesheet beside
// it, which turns it into HTML; a stylesheet the user edited is never replaced, an old
// unedited one is.

#include "ModelHostTest.h"

#include "ITBPreferences.h"
#include "ITBXMLNode.h"
#include "TBLogFile.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

PMString LogFileText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Binary mode keeps the line ends as they are on disk, which the byte-for-byte comparisons of the
// stylesheet need. A missing file reads as an empty string.
std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void LogFilePut(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class TBLogFileTest : public ModelHostTest {
protected:
    TBLogFileTest() : ModelHostTest("logfile") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // Reports go into a folder below the project home, so this keeps them, and the stylesheet
        // beside them, inside the sandbox.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        fReports = fSandbox / "Tabrova Zodi Reports";
        // The fixture never creates this file; the first report written does.
        fSheet = fReports / "xslt.xml";
    }

    // A one-entry report written as "Report.xml".
    bool WriteReport(int32 format = ITBLogFile::kBrowser)
    {
        // Each call starts a new log but writes the same file name, so a later report replaces the
        // earlier one. The "&" here and the angle brackets below make the output well-formed only
        // if they are escaped.
        TBLogFile log(LogFileText("Prices & Sizes"));
        log.SetOutputFormat(format);
        ITBXMLNode* entry = log.NewEntry(nullptr);
        log.SetAttribute(LogFileText("document"), LogFileText("Chapter<1>.indd"), entry);
        log.AppendToEntry(LogFileText("Message"), LogFileText("Price updated"));
        return log.WriteToWorkspaceReportsFolder(LogFileText("Report.xml"));
    }

    std::filesystem::path fReports;
    std::filesystem::path fSheet;
};

TEST_F(TBLogFileTest, TheReportNamesItsStylesheetWhichTurnsItIntoHTML)
{
    ASSERT_TRUE(WriteReport());
    const std::filesystem::path report = fReports / "Report.xml";
    EXPECT_EQ(Read(fSheet), TBLogFile::GetStylesheetText());
    // The reference holds a bare file name, so it works as long as the report and its stylesheet
    // lie in the same folder.
    EXPECT_NE(Read(report).find("<?xml-stylesheet type=\"text/xsl\" href=\"xslt.xml\"?>"), std::string::npos);
    EXPECT_EQ(std::system(("xmllint --noout '" + report.string() + "' '" + fSheet.string() + "'").c_str()), 0);

    const std::filesystem::path page = fSandbox / "report.html";
    // No stylesheet is passed: xsltproc finds it through the reference inside the report, which
    // proves that the reference leads to the right file.
    ASSERT_EQ(std::system(("xsltproc -o '" + page.string() + "' '" + report.string() + "'").c_str()), 0);
    const std::string html = Read(page);
    for (const char* expected : {"<caption>Prices &amp; Sizes,", "<th scope=\"col\">Message</th>",
                                 "<td class=\"\">Price updated</td>", "td.outofdate {"})
        EXPECT_NE(html.find(expected), std::string::npos) << expected << "\n" << html;
}

TEST_F(TBLogFileTest, OnlyAMissingOrUneditedOlderStylesheetIsWritten)
{
    ASSERT_TRUE(WriteReport());
    const std::string ours = Read(fSheet);
    // The search text is four characters long, so this is the offset just after the first
    // comment's line. What comes before holds the checksum, and what follows is the text it
    // covers.
    const size_t mark = ours.find("-->\n") + 4;

    // An older version of ours, unedited: its mark still fits what stands below it.
    const std::string olderBody =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>\n";
    // This is the 32-bit FNV-1a hash: each byte is XORed in before the multiplication, which wraps
    // around at 32 bits. It has to agree with the log's own computation, or the older copy would
    // pass for an edited one.
    uint32_t hash = 2166136261u;
    for (unsigned char c : olderBody) hash = (hash ^ c) * 16777619u;
    // Eight digits and the closing null. Leading zeros are kept, so the text always fits the eight
    // places it replaces.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    std::string olderMark = ours.substr(0, mark);
    // "checksum " is nine characters long, so the replacement starts at the first digit and the
    // rest of the mark stays where it was.
    olderMark.replace(olderMark.find("checksum ") + 9, 8, hex);
    LogFilePut(fSheet, olderMark + olderBody);
    ASSERT_TRUE(WriteReport());
    EXPECT_EQ(Read(fSheet), ours) << "an unedited older copy is brought up to date";

    // In the first case the old checksum no longer fits the longer text, and in the other two
    // there is none to check. The last is the older body from above without its final line break,
    // so it is the mark, not the content, that decides whether a file may be replaced.
    const struct {
        const char* what;
        std::string text;
    } kept[] = {
        {"edited below the mark", ours.substr(0, mark) + "<!-- mine -->\n" + ours.substr(mark)},
        {"mark taken out", ours.substr(0, ours.find('\n') + 1) + ours.substr(mark)},
        {"the user's own", "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>"},
    };
    for (const auto& c : kept) {
        LogFilePut(fSheet, c.text);
        ASSERT_TRUE(WriteReport()) << c.what;
        EXPECT_EQ(Read(fSheet), c.text) << c.what;
    }

    // Missing again: written again.
    std::filesystem::remove(fSheet);
    ASSERT_TRUE(WriteReport());
    EXPECT_EQ(Read(fSheet), ours);
}

TEST_F(TBLogFileTest, TheXMLFormatIsTheBrowsersFileToBeOpenedAsText)
{
    ASSERT_TRUE(WriteReport(ITBLogFile::kBrowser));
    // Both formats write to Report.xml, so the first has to be read before the second write
    // replaces it.
    const std::string browser = Read(fReports / "Report.xml");
    ASSERT_TRUE(WriteReport(ITBLogFile::kXML));
    const std::string xml = Read(fReports / "Report.xml");
    // The same but for the time of writing.
    const auto withoutTime = [](std::string text) {
        // Finds the quotation mark that opens the time's value and cuts from there up to the
        // closing one, which stays: datetime="2024" becomes datetime=". Without this, two writes
        // in different seconds would not compare equal.
        const size_t open = text.find('"', text.find("datetime"));
        return open == std::string::npos ? text : text.erase(open, text.find('"', open + 1) - open);
    };
    EXPECT_EQ(withoutTime(xml), withoutTime(browser));
    EXPECT_TRUE(std::filesystem::exists(fSheet));
}

}  // namespace
