// The document fixture and dumper: what a built document dumps to, that the dump survives
// a save and reopen unchanged (UIDs included), and how text is escaped.

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "objectmodel/ObjectModelStartup.h"
#include "session/SessionSetup.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "testing/TestAttributes.h"

#include <gtest/gtest.h>

#include <filesystem>

class DocumentDumperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fSandbox = std::filesystem::temp_directory_path() /
                   (std::string("tz-testing-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(fSandbox);
        std::filesystem::create_directories(fSandbox);
        FileUtils::SetSandboxRoot(fSandbox);
        StartObjectModel();
        ASSERT_NE(SessionSetup::CreateSession(), nullptr);
    }

    void TearDown() override
    {
        DocumentManager::Get().Reset();
        SessionSetup::EndSession();
        StopObjectModel();
        std::filesystem::remove_all(fSandbox);
    }

    std::filesystem::path fSandbox;
};

TEST_F(DocumentDumperTest, BuiltDocumentDumpsAndComesBackFromItsFileUnchanged)
{
    DocumentBuilder builder;
    const UIDRef document =
        builder.Pages(2)
            .TextFrame(0, PMRect(36, 36, 300, 200), WideString(std::u16string_view(u"Price\u00A0\uFEFF12\uFEFF\tEUR")))
            .Run(0, 5, {TestAttributes::PointSize(14), TestAttributes::FontStyle(PMString("Bold"))})
            .Run(6, 4, {TestAttributes::FillColor(UID(2))})
            .ThreadedFrame(1, PMRect(36, 36, 300, 100.5))
            .Build();
    ASSERT_TRUE(document.GetDataBase());

    const std::string expected =
        "layer uid 3 \"Layer 1\" shown unlocked active\n"
        "spread uid 4 pages 1\n"
        "  page layer uid 5\n"
        "    page uid 7 bounds 0 0 612 792 margins 36 36 36 36\n"
        "  layer uid 6 of uid 3\n"
        "    spline uid 14 bounds 36 36 300 200 text uid 15\n"
        "      text frame uid 15 story uid 12 thread 0\n"
        "spread uid 8 pages 1\n"
        "  page layer uid 9\n"
        "    page uid 11 bounds 0 0 612 792 margins 36 36 36 36\n"
        "  layer uid 10 of uid 3\n"
        "    spline uid 16 bounds 36 36 300 100.5 text uid 17\n"
        "      text frame uid 17 story uid 12 thread 1\n"
        "story uid 12 length 15 frames 15 17\n"
        "  text \"Price\xC2\xA0<FEFF>12<FEFF><0009>EUR<000D>\"\n"
        "  run 0 5: 0x1B03 14 pt; 0xF08001 font style Bold\n"
        "  run 5 1: none\n"
        "  run 6 4: 0x1B01 fill colour UID 2\n"
        "  run 10 5: none\n";
    EXPECT_EQ(DocumentDumper::Dump(document), expected);

    const IDFile file(fSandbox / "dump.tzd");
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, file), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &reopened), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(reopened), expected);
}

TEST(DocumentDumperEscapeTest, CharactersThatDoNotShowAreWrittenAsCodes)
{
    const struct {
        std::u16string text;
        std::string expected;
    } cases[] = {
        {u"plain text", "plain text"},
        {u"\uFEFFfield\uFEFF", "<FEFF>field<FEFF>"},
        {u"a\rb\nc\td", "a<000D>b<000A>c<0009>d"},
        {u"<b>", "<003C>b>"},
        {u"zero\u200Bwidth", "zero<200B>width"},
        {u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, u'\xD800') + u"x", "<D800>x"},
        {u"\uE00Bgroup", "<E00B>group"},
    };
    for (const auto& c : cases) EXPECT_EQ(DocumentDumper::EscapeText(WideString(c.text)), c.expected);
}
