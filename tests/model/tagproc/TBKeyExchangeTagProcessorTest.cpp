// Key files read as Python's csv module reads them: one file of a single line per case.

#include "ModelHostTest.h"

#include "TBKeyExchangeTagProcessor.h"

#include "base/IDFile.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs the same file through the processor and through Python's csv module and compares the pairs.
// Both sides are brought to the same "old\tnew" form in UTF-8 first.
class TBKeyExchangeTagProcessorTest : public ModelHostTest {
protected:
    TBKeyExchangeTagProcessorTest() : ModelHostTest("keyexchange") {}

    // "old\tnew" per pair, as the processor reads the file.
    std::vector<std::string> OurPairs(const std::filesystem::path& file) const
    {
        // An empty document reference is enough, because only the parsed pairs are looked at and
        // no story is processed. The processor is expected to be ready even for a file that gives
        // no pair, such as ",B".
        TBKeyExchangeTagProcessor processor(UIDRef(), IDFile(file), IDFile(fSandbox / "exchange.log"));
        EXPECT_TRUE(processor.IsReady());
        std::vector<std::string> pairs;
        for (const auto& [from, to] : processor.GetKeyPairs())
            pairs.push_back(from.GetUTF8String() + "\t" + to.GetUTF8String());
        return pairs;
    }

    // The same from csv (blanks before a field skipped, after one stripped; UTF-8, else
    // Latin-1); a row gives a pair when its first two fields are not empty.
    std::vector<std::string> CsvPairs(const std::filesystem::path& file) const
    {
        const std::filesystem::path script = fSandbox / "pairs.py";
        // The stream is a temporary, closed at the end of this statement, so the script is
        // completely written before Python starts.
        std::ofstream(script) << "import csv, sys\n"
                                 "data = open(sys.argv[1], 'rb').read()\n"
                                 "try:\n"
                                 "    text = data.decode('utf-8')\n"
                                 "except UnicodeDecodeError:\n"
                                 "    text = data.decode('latin-1')\n"
                                 "for row in csv.reader(text.splitlines(), skipinitialspace=True):\n"
                                 "    if len(row) >= 2 and row[0].strip() and row[1].strip():\n"
                                 "        line = row[0].strip() + '\\t' + row[1].strip() + '\\n'\n"
                                 "        sys.stdout.buffer.write(line.encode('utf-8'))\n";
        std::vector<std::string> pairs;
        FILE* pipe = popen(("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'").c_str(), "r");
        if (!pipe) return pairs;
        std::string out;
        char buffer[256];
        while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, read);
        // A script that fails would otherwise look like a file without pairs, and agree with a
        // processor that found none.
        EXPECT_EQ(pclose(pipe), 0);
        for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
            pairs.push_back(out.substr(at, end - at));
        return pairs;
    }
};

TEST_F(TBKeyExchangeTagProcessorTest, SingleLineKeyFilesGiveThePairsCsvReads)
{
    // The literals are split after \xBC and \xFC because a hex escape would swallow the digit that
    // follows. The lone \xFC is not valid UTF-8 and so takes the Latin-1 way. The unclosed quote
    // makes "open,B" a single field, which gives no pair.
    const std::string lines[] = {
        "A1 , B1",
        "\"X,1\",Y2",
        "\"a\"\"b\", \"c d\"",
        "K\xC3\xBC" "1,N1\r\n",
        "K\xFC" "2,N2\r",
        "  k3,n3\n",
        ",B",
        "A,",
        "\"open,B",
    };
    const std::filesystem::path file = fSandbox / "keys.csv";
    for (const std::string& line : lines) {
        // Binary mode keeps the \r and \r\n endings as given, and each pass overwrites the file of
        // the one before.
        std::ofstream(file, std::ios::binary) << line;
        const std::vector<std::string> ours = OurPairs(file);
        EXPECT_EQ(ours, CsvPairs(file)) << line;
        EXPECT_LE(ours.size(), 1u) << line;
    }
    // The acceptance's two lines.
    std::ofstream(file, std::ios::binary) << "A1 , B1";
    // Compared with fixed values, so these two results are checked without relying on Python.
    EXPECT_EQ(OurPairs(file), std::vector<std::string>{"A1\tB1"});
    std::ofstream(file, std::ios::binary) << "\"X,1\",Y2";
    EXPECT_EQ(OurPairs(file), std::vector<std::string>{"X,1\tY2"});
}

}  // namespace
