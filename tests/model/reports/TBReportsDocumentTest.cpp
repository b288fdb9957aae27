// The report service over a document: its links reported into the reports folder or a file of
// the caller's, failures answered as such, and the custom report walk scripts ask for.

#include "LinkedDocument.h"

#include "CommandOutput.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBReports.h"
#include "TBError.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISessionEnvironment.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each entry's pairs as "key=value" joined by "|", one entry a line.
constexpr const char* kEntries = R"PY(import sys, xml.etree.ElementTree as ET
for entry in ET.parse(sys.argv[1]).getroot().iter('entry'):
    print('|'.join(p.get('key') + '=' + p.get('value') for p in entry.findall('keyvalue')))
)PY";

class TBReportsDocumentTest : public LinkedDocumentFixture {
protected:
    TBReportsDocumentTest() : LinkedDocumentFixture("reportsdocument") {}

    // The order counts: the project home is set before a report asks for its folder, and the user
    // record is cleared last, so that what building the document recorded does not show up in
    // Opened().
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LinkedDocumentFixture::SetUp());
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
        fReports = fSandbox / "Tabrova Zodi Reports";
        // The headless host runs as the server edition, which opens nothing.
        InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
            ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
        ASSERT_NO_FATAL_FAILURE(BuildLinkedDocument());
        HeadlessUser::Get().ClearRecord();
    }

    UIDRef Project() const { return ::GetUIDRef(fProject.get()); }

    std::vector<std::string> Entries(const fs::path& file) const
    {
        const fs::path script = fSandbox / "entries.py";
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before Python starts.
        std::ofstream(script) << kEntries;
        std::string out = CommandOutput("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' 2>&1");
        std::vector<std::string> lines;
        // Cuts the output at line breaks without adding an empty last line: for "a\nb\n" the first
        // step takes "a" and moves to 2, the second takes "b" and moves to 4, the size, where the
        // loop ends. A last line without a break is taken to its end.
        for (size_t at = 0; at < out.size();) {
            const size_t end = out.find('\n', at);
            lines.push_back(out.substr(at, end - at));
            at = end == std::string::npos ? out.size() : end + 1;
        }
        return lines;
    }

    // The whole record as text, so a user event of another kind would also break the comparisons
    // with it.
    static std::string Opened() { return HeadlessUser::Get().Dump(); }
    static Utils<ITBReports> Reports() { return Utils<ITBReports>(); }

    // Not created here, so a test can tell from its absence that no report was written into it.
    fs::path fReports;
};

TEST_F(TBReportsDocumentTest, TheTagReportListsEveryLinkUnderTheDocumentsNameAndOpens)
{
    Record(1)->GetFieldByName(Text("Name"))->SetPlacedCount(2);
    ASSERT_EQ(Reports()->ReportDocumentTags(fDocument, Project(), 1, nullptr), kSuccess);
    const fs::path report = fReports / "Not Saved.xml";
    const std::string omega = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1, it's";
    // Stories first (from the story's end, the anchored frame with them), then frames.
    EXPECT_EQ(Entries(report),
              (std::vector<std::string>{
                  "Page Number=1|Datasource=Catalogue|Key=A1|Field=Name|Content=|Notes=",
                  "Page Number=OM|Datasource=Catalogue|Key=C3|Field=Name|Content=Oak|Notes=",
                  "Page Number=1|Datasource=Catalogue|Key=B2|Field=Name|Content=" + omega + "|Notes=Desk",
                  "Page Number=1|Datasource=Catalogue|Key=A1|Field=Name|Content=Lamp|Notes=Lamp",
                  "Page Number=|Datasource=Catalogue|Key=B2|Field=Name|Content=|Notes=",
              }));
    // Looked for in the raw file because Entries() prints keys and values only, not this mark.
    EXPECT_NE(FileBytes(report).find("placecount = \"2\""), std::string::npos);
    // Spaces are the only characters escaped here, so the sandbox path may hold no others that a
    // URL would encode. The .html is opened, not the .xml that holds the data.
    std::string url = "file://";
    for (char c : (fReports / "Not Saved.html").string()) url += c == ' ' ? std::string("%20") : std::string(1, c);
    EXPECT_EQ(Opened(), "open-url \"" + url + "\"\n");

    // The format of the data source's setting.
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(Untranslatable("ReportFormat"), Untranslatable("csv"), Untranslatable("Tabrova"), kFalse);
    // Without this the address opened by the XML report would still be in the record, and the
    // check that the CSV report opens nothing would fail.
    HeadlessUser::Get().ClearRecord();
    ASSERT_EQ(Reports()->ReportDocumentTags(fDocument, Project(), 0, nullptr), kSuccess);
    EXPECT_NE(FileBytes(fReports / "Not Saved.csv").find("\"Oak\""), std::string::npos);
    EXPECT_EQ(Opened(), "");
}

TEST_F(TBReportsDocumentTest, ATagReportIntoAFileOfTheCallersIsWrittenThereAndShowsNothing)
{
    const fs::path file = fSandbox / "tags.xml";
    IDFile target(file);
    ASSERT_EQ(Reports()->ReportDocumentTags(fDocument, Project(), 1, &target), kSuccess);
    EXPECT_EQ(Entries(file).size(), 5u);
    EXPECT_NE(FileBytes(file).find("href=\"xslt.xml\""), std::string::npos);
    // With a target of the caller's the reports folder is not even created.
    EXPECT_FALSE(fs::exists(fReports));
    EXPECT_EQ(Opened(), "");

    // A target in a folder that does not exist is answered with a failure.
    IDFile nowhere(fSandbox / "missing" / "tags.xml");
    EXPECT_EQ(Reports()->ReportDocumentTags(fDocument, Project(), 0, &nowhere), kFailure);
}

TEST_F(TBReportsDocumentTest, NoDocumentOrAFailedWriteAnswersFailure)
{
    EXPECT_EQ(Reports()->ReportDocumentTags(UIDRef(), Project(), 1, nullptr), kFailure);
    // A real database with an invalid UID is refused just like the null reference above.
    EXPECT_EQ(Reports()->ReportDocumentTags(UIDRef(DB(), kInvalidUID), Project(), 1, nullptr), kFailure);
    // A data source is no document.
    EXPECT_EQ(Reports()->ReportDocumentTags(Project(), Project(), 1, nullptr), kFailure);
    EXPECT_FALSE(fs::exists(fReports));

    // The reports folder taken by a file: nothing written, nothing opened.
    std::ofstream(fReports) << "not a folder";
    EXPECT_EQ(Reports()->ReportDocumentTags(fDocument, Project(), 1, nullptr), kFailure);
    EXPECT_EQ(FileBytes(fReports), "not a folder");
    EXPECT_EQ(Opened(), "");
}

TEST_F(TBReportsDocumentTest, TheCustomReportWalkGivesEveryLinkOrThoseSelected)
{
    std::vector<TBCustomReportAttribute> links;
    ASSERT_TRUE(Reports()->GetCustomReportLinks(fDocument, kFalse, links));
    std::vector<std::string> keys;
    for (const TBCustomReportAttribute& link : links)
        keys.push_back(link.GetPageNumber().GetUTF8String() + ":" + link.GetKey().GetUTF8String() +
                       (link.IsText() ? " text" : " frame"));
    // The order is not part of this check. Sorted by character, "1" comes before ":" and ":"
    // before "O", which puts the frame with no page between page 1 and OM.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"1:A1 frame", "1:A1 text", "1:B2 text", ":B2 frame", "OM:C3 text"}));

    // Nothing selected: no link.
    links.assign(2, TBCustomReportAttribute());
    EXPECT_TRUE(Reports()->GetCustomReportLinks(fDocument, kTrue, links));
    EXPECT_TRUE(links.empty());

    // The range starts at fLamp and ends three characters past fOmega, yet a single link comes
    // back, the one with the content "Lamp".
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(::GetUIDRef(fStory), fLamp, fOmega + 3 - fLamp));
    ASSERT_TRUE(Reports()->GetCustomReportLinks(fDocument, kTrue, links));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].GetContent().GetUTF8String(), "Lamp");

    // The list still holds the link from the call above, so the empty list at the end shows that a
    // refused document clears it as well.
    EXPECT_FALSE(Reports()->GetCustomReportLinks(UIDRef(), kFalse, links));
    EXPECT_FALSE(Reports()->GetCustomReportLinks(Project(), kFalse, links));
    EXPECT_TRUE(links.empty());
}

TEST_F(TBReportsDocumentTest, TheLuaReferenceIsWrittenIntoTheReportsFolderAndOpened)
{
    // Returns nothing, so success is read from the two files and the opened address.
    Reports()->ReportLUACommands();
    EXPECT_TRUE(fs::exists(fReports / "LUADOC.HTML"));
    EXPECT_TRUE(fs::exists(fReports / "ldoc.css"));
    EXPECT_NE(Opened().find("LUADOC.HTML"), std::string::npos) << Opened();
}

}  // namespace
