// The tag report of a whole book reads its chapters and changes none of them.

#include "../text/TextProjectFixture.h"

#include "ITBReports.h"
#include "TBPreferences.h"
#include "TBProject.h"

#include "layout/IDocument.h"
#include "links/IBook.h"
#include "objectmodel/Utils.h"
#include "session/IdlePump.h"
#include "testing/BookBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file)
{
    // Read as binary, so the comparison is over the file's exact bytes. A file that cannot be
    // opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TBReportForBookTest : public TextProjectFixture {
protected:
    TBReportForBookTest() : TextProjectFixture("bookreport") {}

    void HostStarted() override
    {
        IdlePump::RunUntilQuiet();
        MakeProject({"Name"}, {{"Lamp"}, {"Desk"}});
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
        // fIsTagging is static and outlives the fixture, so the old value is kept here and put
        // back in TearDown, before the base class runs.
        fTagging = TBPreferences::fIsTagging;
        TBPreferences::fIsTagging = kTrue;
    }
    void TearDown() override
    {
        TBPreferences::fIsTagging = fTagging;
        TextProjectFixture::TearDown();
    }
    UIDRef Chapter()
    {
        DocumentBuilder builder;
        builder.Pages(1);
        builder.TextFrame(0, PMRect(36, 72, 336, 372), "ab");
        return builder.Build();
    }

    bool16 fTagging = kFalse;
};

TEST_F(TBReportForBookTest, TheChaptersItOpenedCloseUnsavedAndTheirFilesStayAsTheyWere)
{
    // Chapter2 stays open while the other two are closed, so the report meets both cases: chapters
    // it has to open itself and one it must leave open.
    IBook* book = BookBuilder(fSandbox)
                      .Chapter("Chapter1.indd", Chapter())
                      .Chapter("Chapter2.indd", Chapter(), BookBuilder::kKeepOpen)
                      .Chapter("Chapter3.indd", Chapter())
                      .Build("Book.indb");
    ASSERT_TRUE(book);
    struct Stored {
        fs::path fFile;
        std::string fBytes;
        fs::file_time_type fModified;
    };
    std::vector<Stored> before;
    for (const char* name : {"Chapter1.indd", "Chapter2.indd", "Chapter3.indd"}) {
        const fs::path file = fSandbox / name;
        before.push_back({file, Bytes(file), fs::last_write_time(file)});
    }
    const std::string dump = DumpBook(book);

    Utils<ITBReports>()->ReportBookTags(book);
    // Lets pending idle work finish first, so that a chapter closed or saved late would still show
    // in the checks below.
    IdlePump::RunUntilQuiet();

    for (const Stored& stored : before) {
        SCOPED_TRACE(stored.fFile.filename().string());
        EXPECT_EQ(Bytes(stored.fFile), stored.fBytes);
        // Catches a save that wrote the very same bytes, which the comparison above would miss.
        EXPECT_EQ(fs::last_write_time(stored.fFile), stored.fModified);
    }
    EXPECT_EQ(DumpBook(book), dump) << "the chapters it opened are closed again, the open one stays open";
}

}  // namespace
