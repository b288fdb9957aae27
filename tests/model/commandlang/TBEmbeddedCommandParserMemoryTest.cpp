// A command that asks for more memory than there is ends as an error of the field being
// computed, never as the end of the host: the entry points report it, and the next run
// goes on as usual.

#include "../providers/TBTestDataProvider.h"
#include "CatalogueFixture.h"
#include "ScarceMemory.h"

#include "ITBDataProvider.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Provides a small file and a 48 MiB one. With blocks limited to 32 MiB, loading the large one has
// to fail while ordinary work still gets its memory.
class CommandMemoryTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        RegisterTestDataProviders({"Test"});
        OpenTestProject(PMString("Catalogue"), TestProviderClass(0));
        MakeCatalogue({"Name"}, {{"Bolt"}, {"Nut"}});
        const fs::path sources = fSandbox / "Sources";
        fs::create_directories(sources);
        // The tests name their files without a folder; they lie beside this source file, which
        // becomes the provider's specifier below.
        std::ofstream(sources / "products.csv") << "Name\nBolt\n";
        std::ofstream(sources / "small.txt") << "small";
        {
            // The inner block closes the new, empty file before it is resized by path.
            std::ofstream large(sources / "large.bin");
        }
        fs::resize_file(sources / "large.bin", kLargeFile);  // sparse: costs no disk
        InterfacePtr<ITBDataProvider>(fProject, IID_ITBDATAPROVIDER)
            ->SetSpecifier(PMString((sources / "products.csv").string()));
    }

    // Must stay larger than kLargestBlock, or the tests would meet no shortage.
    static constexpr std::size_t kLargeFile = 48u * 1024u * 1024u;
    static constexpr std::size_t kLargestBlock = 32u * 1024u * 1024u;
};

TEST_F(CommandMemoryTest, ARecordRunReportsTheShortageAndTheNextRunGoesOn)
{
    const std::string expected = "error: There is not enough memory to run the commands of the field \"Result\".";
    {
        // The limit holds until the end of the block, so the same file can be read in full after
        // it.
        ScarceMemory scarce(kLargestBlock);
        EXPECT_EQ(RunFor(0, "CONCAT('a',LOADFILE('large.bin'))"), expected);
        // Proves that a request for memory really was refused and that the message has no other
        // cause.
        EXPECT_GT(scarce.Refused(), 0u);
        EXPECT_EQ(RunFor(1, "LOADFILE('small.txt')"), "small") << "small blocks are still given";
    }
    EXPECT_EQ(RunFor(0, "LOADFILE('large.bin')").size(), kLargeFile) << "with memory enough the file is read";

    // Without an error text to fill, the message goes into the field with its error mark.
    ScarceMemory scarce(kLargestBlock);
    TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 0);
    PMString result("kept");
    EXPECT_FALSE(parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(0), PMString("LOADFILE('large.bin')"),
                                                          result, nullptr));
    // The caller's result keeps its old value on failure; the message is found in the record's
    // field alone.
    EXPECT_EQ(result.GetUTF8String(), "kept");
    // Skips the seven characters of "error: ", which the field's text does not carry.
    EXPECT_EQ(Field(0, "Result"), expected.substr(7));
    EXPECT_TRUE(Record(0)->GetFieldByName(PMString("Result"))->IsErroneous());
}

TEST_F(CommandMemoryTest, ARangeRunWritesTheShortageIntoEveryRecord)
{
    bool succeeded = true;
    {
        ScarceMemory scarce(kLargestBlock);
        // Both records have to show the message, not just the one at which memory ran out.
        const std::vector<std::string> results = RunOverAll("LOADFILE('large.bin')", &succeeded);
        EXPECT_FALSE(succeeded);
        const std::string message = "There is not enough memory to run the commands of the field \"Result\".";
        EXPECT_EQ(results, (std::vector<std::string>{message, message}));
    }
    EXPECT_EQ(RunOverAll("LOADFILE('small.txt')", &succeeded), (std::vector<std::string>{"small", "small"}));
    EXPECT_TRUE(succeeded);
}

TEST_F(CommandMemoryTest, FindingFieldsInATooLargeTextAnswersItCouldNotCompile)
{
    // The text alone is longer than the largest block permitted, although its one command is
    // harmless.
    const std::string text = "FIELDSTR(Name)" + std::string(kLargestBlock, 'x');
    TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 0);
    TBEmbeddedCommandParser::StringList names;
    // Converted before the limit starts, so that the shortage arises inside FindFields and not
    // while the test prepares its input.
    const PMString wide(text);
    ScarceMemory scarce(kLargestBlock);
    // The shortage comes back as the return value 1, the answer for a text that could not be
    // compiled, and no exception reaches the caller.
    EXPECT_EQ(parser.FindFields(wide, names), 1);
}

}  // namespace
