// RTF read as plain text: what the reader keeps and skips, its faults, agreement with the
// reference reader on whole files, and the import into a new story.

#include "../StartedHostTest.h"
#include "text/RtfReader.h"

#include "commands/CmdUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The iterator range copies every byte of the string, zero bytes included. A row given as a C
// string ends at its first zero byte, before it gets here.
std::vector<uint8> Bytes(const std::string& text)
{
    return std::vector<uint8>(text.begin(), text.end());
}

// Both sides of a comparison go through this, so a mismatch prints as readable strings and not as
// lists of UTF-16 units.
std::string Utf8(const std::u16string& text)
{
    return PMString(WideString(std::u16string_view(text))).GetUTF8String();
}

// The reference reader's text of the file, its header dropped, Latin-1 made UTF-8.
std::string Reference(const std::filesystem::path& file)
{
    // The single quotes keep spaces in the path from splitting the argument, and what unrtf writes
    // to stderr stays out of the test's output.
    const std::string command = "unrtf --text '" + file.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string latin1;
    char buffer[4096];
    // Appending by count keeps zero bytes in the output; fread returns 0 at the end of the pipe or
    // on an error, which ends the loop.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) latin1.append(buffer, n);
    ::pclose(pipe);
    const std::string separator = "-----------------\n";
    const size_t body = latin1.find(separator);
    // The body starts right after the first separator line. Output without one gives an empty
    // text, so the comparison fails for any file that holds text.
    latin1 = body == std::string::npos ? std::string() : latin1.substr(body + separator.size());
    std::u16string units(latin1.begin(), latin1.end());
    // Where char is signed, the copy above sign-extends: the byte 0xE9 arrives as 0xFFE9, and the
    // cast brings it back to 0x00E9, its Latin-1 code point.
    for (char16_t& c : units) c = static_cast<unsigned char>(c);
    return Utf8(units);
}

// Leaves line ends inside the text alone, so the two readers may differ only in how many close the
// file.
std::string WithoutTrailingLineEnds(std::string text)
{
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

TEST(RtfReaderTest, KeepsTheTextAndSkipsEverythingElse)
{
    struct Case {
        const char* name;
        const char* rtf;
        std::u16string text;
    } cases[] = {
        {"paragraphs and line breaks", R"({\rtf1 a\par b\line c\par})", u"a\rb\nc\r"},
        {"tabs and special characters", R"({\rtf1 a\tab b\~c\emdash d\ldblquote e\rdblquote})",
         u"a\tb\u00A0c\u2014d\u201Ce\u201D"},
        {"code page bytes", R"({\rtf1\ansi caf\'e9 \'80 \'93x\'94})", u"caf\u00E9 \u20AC \u201Cx\u201D"},
        {"unicode with fallbacks", R"({\rtf1 \u8364?x\uc2\u-3913??y{\uc0\u946 z}\u223?})", u"\u20ACx\uF0B7y\u03B2z\u00DF"},
        {"destinations skipped", R"({\rtf1{\fonttbl{\f0 Arial;}}{\*\foo bar}{\info{\title T}}{\pict ab01}x})", u"x"},
        {"binary data skipped", "{\\rtf1 a\\bin3 {}\\b}", u"ab"},
        {"escaped symbols, source line ends ignored", "{\\rtf1 \\{x\\}\r\n\\\\y}", u"{x}\\y"},
        {"formatting groups keep their text", R"({\rtf1 {\b bold} {\i\fs30 big}})", u"bold big"},
        {"what follows the document is ignored", "{\\rtf1 a}\r\ntrailing", u"a"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        std::string error;
        EXPECT_TRUE(RtfReader::ReadText(Bytes(c.rtf), &text, &error)) << c.name << ": " << error;
        EXPECT_EQ(Utf8(text), Utf8(c.text)) << c.name;
    }
}

TEST(RtfReaderTest, NamesItsFaultsAndKeepsWhatItRead)
{
    struct Case {
        const char* rtf;
        const char* error;
        std::u16string text;
    } cases[] = {
        {"plain text", "no RTF: the text does not start with \"{\\rtf\"", u""},
        {"", "no RTF: the text does not start with \"{\\rtf\"", u""},
        {"{\\rtf1 a\\par {\\b b", "the RTF ends inside an open group", u"a\rb"},
        {"{\\rtf1 a\\'", "the RTF ends inside an open group", u"a"},
        {"{\\rtf1 \\u", "the RTF ends inside an open group", u""},
    };
    for (const Case& c : cases) {
        // The old content shows that a failed reading still replaces the caller's text: with
        // nothing when the start is wrong, otherwise with what came before the fault.
        std::u16string text = u"old";
        std::string error;
        EXPECT_FALSE(RtfReader::ReadText(Bytes(c.rtf), &text, &error)) << c.rtf;
        EXPECT_EQ(error, c.error) << c.rtf;
        EXPECT_EQ(Utf8(text), Utf8(c.text)) << c.rtf;
    }
}

TEST(RtfReaderTest, AgreesWithTheReferenceReaderOnTheFixtures)
{
    // The shell's "command -v" returns non-zero when the program is not on the path, so the test
    // is skipped there and does not fail.
    if (std::system("command -v unrtf > /dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed";
    const std::filesystem::path folder = std::filesystem::path(TZ_RTF_FIXTURES);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".rtf") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::u16string text;
        std::string error;
        ASSERT_TRUE(RtfReader::ReadText(Bytes(bytes.str()), &text, &error)) << entry.path() << ": " << error;
        // The reader ends paragraphs with a carriage return and unrtf with a line feed; after this
        // both use line feeds.
        for (char16_t& c : text)
            if (c == u'\r') c = u'\n';
        EXPECT_EQ(WithoutTrailingLineEnds(Utf8(text)), WithoutTrailingLineEnds(Reference(entry.path())))
            << entry.path();
    }
    // Without a minimum, a folder with no .rtf files would pass with nothing compared.
    EXPECT_GE(files, 2);
}

namespace {

class RtfImportTest : public StartedHostTest {
protected:
    RtfImportTest() : StartedHostTest("rtfimport") {}
};

}  // namespace

TEST_F(RtfImportTest, ImportingAnRtfFileMakesANewStory)
{
    DocumentBuilder builder;
    builder.Pages(1);
    const UIDRef document = builder.Build();
    ASSERT_NE(document, UIDRef::gNull);
    const UIDRef story = RtfReader::ImportStory(document.GetDataBase(), Bytes(R"({\rtf1 one\par two\par})"));
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    ASSERT_TRUE(model);
    // The RTF reads as "one\rtwo\r", and a new story already holds a final mark. The expected text
    // has no third mark, so the last \par and the story's own mark become one.
    EXPECT_EQ(Utf8(model->GetText(0, model->TotalLength()).Units()), "one\rtwo\r");
    // ReadText would keep "open" from this unclosed group, but the import takes no partial text
    // and gives a null reference.
    EXPECT_EQ(RtfReader::ImportStory(document.GetDataBase(), Bytes("{\\rtf1 open")), UIDRef::gNull);
}
