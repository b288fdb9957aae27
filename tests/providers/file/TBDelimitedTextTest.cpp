// Reading delimited text, into one table and row by row: one table of inputs, each with the
// rows it gives or the exact error it stops with.

#include "TBDelimitedRowsAhead.h"
#include "TBDelimitedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Case {
    const char* fName;
    std::string fBytes;
    char fDelimiter;
    Rows fRows;            // header first; empty when an error is expected
    std::string fError;    // "line L, column C: what"
};

std::string UTF16(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// `count` rows of a key and a quoted text with a line break, a doubled quote and a character
// of three bytes, each line break a CRLF.
std::string LongRows(int count, char delimiter = ',')
{
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += "TB-" + std::to_string(i) + delimiter + "\"one\r\nrow \xE2\x82\xAC\"\"" + std::to_string(i) + "\"\"\"\r\n";
    return rows;
}

const Rows kPlain{{"SKU", "Name"}, {"1", "Lamp"}, {"2", "Mug"}};
const std::string kNul = "a NUL character: the file is not text, or UTF-16 without its byte order mark";

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases{
        {"CommaExplicit", "SKU,Name\n1,Lamp\n2,Mug\n", ',', kPlain, ""},
        {"CommaAuto", "SKU,Name\n1,Lamp\n2,Mug", TBDelimitedText::kAuto, kPlain, ""},
        {"SemicolonExplicit", "SKU;Name\n1;Lamp\n2;Mug\n", ';', kPlain, ""},
        {"SemicolonAuto", "SKU;Name\r\n1;Lamp\r\n2;Mug\r\n", TBDelimitedText::kAuto, kPlain, ""},
        {"TabExplicit", "SKU\tName\n1\tLamp\n2\tMug\n", '\t', kPlain, ""},
        {"TabAuto", "SKU\tName\n1\tLamp\n2\tMug\n", TBDelimitedText::kAuto, kPlain, ""},
        {"AutoCountsOnlyTheHeaderOutsideQuotes", "\"a;b;c\",x\n1,2\n", TBDelimitedText::kAuto,
         {{"a;b;c", "x"}, {"1", "2"}}, ""},
        {"ExplicitDelimiterWinsOverTheHeader", "a,b;c\n1,2;3\n", ';', {{"a,b", "c"}, {"1,2", "3"}}, ""},
        {"QuotedDelimitersQuotesAndLineBreaks", "SKU,Text\n1,\"a, \"\"b\"\"\r\nc\"\n2,\"\"\n", ',',
         {{"SKU", "Text"}, {"1", "a, \"b\"\r\nc"}, {"2", ""}}, ""},
        {"DoubledQuotesBesidePlainFields", "a,b,c,d\n\"x\"\"y\",plain,\"\"\"q\",\"\"\n", ',',
         {{"a", "b", "c", "d"}, {"x\"y", "plain", "\"q", ""}}, ""},
        {"BlankLinesAreSkippedAndShortRowsPadded", "\n\nSKU,Name,Price\n\n1,Lamp\r\n\r\n2\n", ',',
         {{"SKU", "Name", "Price"}, {"1", "Lamp", ""}, {"2", "", ""}}, ""},
        {"UTF8ByteOrderMark", "\xEF\xBB\xBFSKU,Name\n1,L\xC3\xA4mpe\n", ',', {{"SKU", "Name"}, {"1", "L\xC3\xA4mpe"}}, ""},
        {"UTF16LittleEndian", UTF16(u"SKU;Name\n1;L\u00e4mpe\n", false), TBDelimitedText::kAuto,
         {{"SKU", "Name"}, {"1", "L\xC3\xA4mpe"}}, ""},
        {"UTF16BigEndianWithAPair", UTF16(u"SKU,Name\n1,\U0001F600\n", true), ',',
         {{"SKU", "Name"}, {"1", "\xF0\x9F\x98\x80"}}, ""},
        {"LoneCarriageReturnsEndLines", "SKU,Name\r1,Lamp\r\r2,Mug\r", ',', kPlain, ""},
        {"LoneCarriageReturnsWithAutoDelimiter", "SKU;Name\r1;Lamp\r2;Mug", TBDelimitedText::kAuto, kPlain, ""},
        {"AQuotedCarriageReturnStaysInItsField", "SKU,Text\r1,\"a\rb\"\r", ',', {{"SKU", "Text"}, {"1", "a\rb"}}, ""},
        {"ALastRowOfAllItsFieldsNeedsNoLineBreak", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}, ""},

        {"Empty", "", ',', {}, "line 1, column 1: the file has no header line"},
        {"OnlyBlankLines", "\r\n\n", ',', {}, "line 1, column 1: the file has no header line"},
        {"UnterminatedQuoteAtItsOpening", "a,b\n1,x\n2,\"open\nmore\n", ',', {},
         "line 3, column 3: a quoted field is not closed"},
        {"TextAfterAClosingQuote", "a,b\n\xC3\xA4,\"q\"z\n", ',', {},
         "line 2, column 6: text after the closing quote of a field"},
        {"MoreFieldsThanTheHeader", "a,b\n1,2\n\xC3\xA4\xC3\xA4,2,3\n", ',', {},
         "line 3, column 6: more fields than the header's 2"},
        {"BadUTF8", "a,b\n1,ok\n2,\xC3\x28\n", ',', {}, "line 3, column 3: invalid UTF-8"},
        {"BadUTF16LoneSurrogate", UTF16(u"a,b\n1,x\xD800y\n", false), ',', {}, "line 2, column 4: invalid UTF-16"},
        {"BadUTF16OddLength", UTF16(u"a,b\n1,2", false) + "x", ',', {}, "line 2, column 4: invalid UTF-16"},
        {"ErrorLinesCountLoneCarriageReturns", "a,b\r1,x\r2,\"open\rmore\r", ',', {},
         "line 3, column 3: a quoted field is not closed"},
        {"ACutLastRowStopsAtItsLine", "SKU,Name,Price\nTB-1,Lamp,4\nTB-2,Mu", ',', {},
         "line 3, column 1: the last row has 2 of the header's 3 fields and no line break: the file seems cut short"},
        {"ACutLastRowAfterLoneCarriageReturns", "a,b,c\r1,2,3\r4", ',', {},
         "line 3, column 1: the last row has 1 of the header's 3 fields and no line break: the file seems cut short"},
        {"NulInAnASCIIRun", std::string("SKU,Name\n1,Oak\0Lamp\n", 20), ',', {}, "line 2, column 6: " + kNul},
        {"NulAtTheEnd", std::string("a,b\n1,\0", 7), ',', {}, "line 2, column 3: " + kNul},
        {"NulAfterMultiByteText", std::string("a,b\n\xC3\xA4,\0", 8), ',', {}, "line 2, column 3: " + kNul},
        {"NulInUTF16", UTF16(std::u16string(u"a,b\n1,x\0y\n", 10), false), ',', {}, "line 2, column 4: " + kNul},
        {"UTF16WithoutItsMark", std::string("S\0K\0U\0\n\0" "1\0\n\0", 12), ',', {}, "line 1, column 2: " + kNul},
        {"AFaultInTheEncodingOutranksAnEarlierRowFault", "a,b\n1,2,3\n" + LongRows(6) + "TB-99,long text \xE2\x82x\n", ',', {},
         "line 15, column 17: invalid UTF-8"},
        {"AnEncodingFaultFarIntoTheTextCountsEveryKindOfLineBreakBeforeIt",
         "SKU,Text\n" + LongRows(4) + "TB-a,plain\n\n\rTB-b,\"q\nq\"\r\nTB-c,x\r\n\rTB-\xC3\xA4\xC3\xA4,x\xC3\x28\n", ',', {},
         "line 17, column 8: invalid UTF-8"},
        {"ARowFaultAfterRowsEndedByEveryKindOfLineBreak",
         "SKU,Text\r\nTB-1,a\r\nTB-2,b\nTB-3,c\rTB-4,d\r\n\r\nTB-5,e\n\rTB-6,\"q\"z\n", ',', {},
         "line 9, column 9: text after the closing quote of a field"},
        {"PlacesFarIntoTheTextCountQuotedAndLoneLineBreaks",
         "SKU,Text\r\n" + LongRows(5) + "\r\r\"q\r\nq\"\rTB-\xC3\xA4\xC3\xA4,\"x\"y\n", ',', {},
         "line 16, column 10: text after the closing quote of a field"},
        {"AHeaderAndRowsLongerThanAPart",
         "\n\n\"Stock keeping\r\nunit\";Long \xE2\x82\xAC text\r\n" + LongRows(3, ';') + "\r\n\r\n",
         TBDelimitedText::kAuto,
         {{"Stock keeping\r\nunit", "Long \xE2\x82\xAC text"}, {"TB-0", "one\r\nrow \xE2\x82\xAC\"0\""},
          {"TB-1", "one\r\nrow \xE2\x82\xAC\"1\""}, {"TB-2", "one\r\nrow \xE2\x82\xAC\"2\""}},
         ""},
    };
    return cases;
}

class TBDelimitedTextTest : public ::testing::TestWithParam<Case> {};

std::string Where(const TBDelimitedText::Error& error)
{
    return "line " + std::to_string(error.fLine) + ", column " + std::to_string(error.fColumn) + ": " + error.fWhat;
}

// Into one table, and row by row: both give the same rows, or stop with the same error.
TEST_P(TBDelimitedTextTest, ReadsOrStopsAtTheFault)
{
    const Case& c = GetParam();
    TBDelimitedText::Table table;
    TBDelimitedText::Error error;
    const bool read = TBDelimitedText::Read(c.fBytes, c.fDelimiter, table, error);

    Rows streamed;
    TBDelimitedText::RowSink sink;
    sink.fHeader = [&streamed](const std::vector<std::string>& header) { streamed.push_back(header); };
    sink.fRow = [&streamed](const TBDelimitedText::Table& row) {
        ASSERT_EQ(row.Rows(), 1u);
        streamed.emplace_back();
        for (size_t col = 0; col < row.Columns(); ++col) streamed.back().emplace_back(row.Cell(0, col));
    };
    TBDelimitedText::Error rowError;
    const bool readRows = TBDelimitedText::ReadRows(c.fBytes, c.fDelimiter, sink, rowError);

    // And as the cells of each row, most where they lie in the text.
    Rows viewed;
    TBDelimitedText::RowSink cellSink;
    cellSink.fHeader = [&viewed](const std::vector<std::string>& header) { viewed.push_back(header); };
    cellSink.fCells = [&viewed](const std::vector<std::string_view>& cells) {
        viewed.emplace_back(cells.begin(), cells.end());
    };
    TBDelimitedText::Error cellError;
    const bool readCells = TBDelimitedText::ReadRows(c.fBytes, c.fDelimiter, cellSink, cellError);

    // And read a part at a time, the source giving a few bytes per read: every byte is once
    // the end of what a part holds.
    for (const size_t most : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{64}}) {
        SCOPED_TRACE("at most " + std::to_string(most) + " bytes a read");
        Rows parted;
        TBDelimitedText::RowSink partSink;
        partSink.fHeader = [&parted](const std::vector<std::string>& header) { parted.push_back(header); };
        partSink.fCells = [&parted](const std::vector<std::string_view>& cells) {
            parted.emplace_back(cells.begin(), cells.end());
        };
        size_t offset = 0;
        TBDelimitedText::ByteSource source;
        source.fRead = [&](char* into, size_t room) {
            const size_t count = std::min({room, most, c.fBytes.size() - offset});
            std::copy_n(c.fBytes.data() + offset, count, into);
            offset += count;
            return count;
        };
        // Told its size or not.
        if (most == 64) source.fSize = c.fBytes.size();
        TBDelimitedText::Error partError;
        const bool readParts = TBDelimitedText::ReadRows(source, c.fDelimiter, partSink, partError, 16);
        // And read on a thread of its own, a batch handed over every few bytes of rows.
        Rows ahead;
        partSink.fHeader = [&ahead](const std::vector<std::string>& header) { ahead.push_back(header); };
        partSink.fCells = [&ahead](const std::vector<std::string_view>& cells) {
            ahead.emplace_back(cells.begin(), cells.end());
        };
        offset = 0;
        TBDelimitedText::Error aheadError;
        const bool readAhead = TBDelimitedText::ReadRowsAhead(source, c.fDelimiter, partSink, aheadError, 16, most);
        if (!c.fError.empty()) {
            ASSERT_FALSE(readParts);
            EXPECT_EQ(Where(partError), c.fError);
            ASSERT_FALSE(readAhead);
            EXPECT_EQ(Where(aheadError), c.fError);
        } else {
            ASSERT_TRUE(readParts) << Where(partError);
            EXPECT_EQ(parted, c.fRows);
            ASSERT_TRUE(readAhead) << Where(aheadError);
            EXPECT_EQ(ahead, c.fRows);
        }
    }

    if (!c.fError.empty()) {
        ASSERT_FALSE(read);
        EXPECT_EQ(Where(error), c.fError);
        ASSERT_FALSE(readRows);
        EXPECT_EQ(Where(rowError), c.fError);
        ASSERT_FALSE(readCells);
        EXPECT_EQ(Where(cellError), c.fError);
        return;
    }
    ASSERT_TRUE(read) << Where(error);
    Rows rows{table.Header()};
    for (size_t r = 0; r < table.Rows(); ++r) {
        rows.emplace_back();
        for (size_t col = 0; col < table.Columns(); ++col) rows.back().emplace_back(table.Cell(r, col));
    }
    EXPECT_EQ(rows, c.fRows);
    ASSERT_TRUE(readRows) << Where(rowError);
    EXPECT_EQ(streamed, c.fRows);
    ASSERT_TRUE(readCells) << Where(cellError);
    EXPECT_EQ(viewed, c.fRows);
}

// The header alone from every beginning of the bytes: a beginning either asks for more or
// reads what the whole file reads; the whole file gives the header, or the fault when it lies
// in the header line, with the place Read gives it.
TEST_P(TBDelimitedTextTest, TheHeaderAloneReadsFromAnyBeginningOfTheFile)
{
    const Case& c = GetParam();
    std::vector<std::string> whole;
    TBDelimitedText::Error wholeError;
    const TBDelimitedText::HeaderRead read =
        TBDelimitedText::ReadHeader(c.fBytes, true, c.fDelimiter, whole, wholeError);
    ASSERT_NE(read, TBDelimitedText::HeaderRead::kNeedMore);
    if (c.fError.empty()) {
        ASSERT_EQ(read, TBDelimitedText::HeaderRead::kRead) << Where(wholeError);
        EXPECT_EQ(whole, c.fRows.front());
    } else if (read == TBDelimitedText::HeaderRead::kFailed) {
        EXPECT_EQ(Where(wholeError), c.fError);
    }
    for (size_t length = 0; length < c.fBytes.size(); ++length) {
        SCOPED_TRACE("the first " + std::to_string(length) + " bytes");
        std::vector<std::string> header;
        TBDelimitedText::Error error;
        const TBDelimitedText::HeaderRead part =
            TBDelimitedText::ReadHeader(std::string_view(c.fBytes).substr(0, length), false, c.fDelimiter, header, error);
        if (part == TBDelimitedText::HeaderRead::kNeedMore) continue;
        ASSERT_EQ(part, read);
        if (part == TBDelimitedText::HeaderRead::kRead)
            EXPECT_EQ(header, whole);
        else
            EXPECT_EQ(Where(error), Where(wholeError));
    }
}

TEST(TBDelimitedTextHeader, LooksNoFurtherThanTheHeaderLine)
{
    const std::string bytes = "\n\n\"Long\nname\";Price\r\n1;2;3\n\xC3\x28\n" + std::string(1, '\0');
    std::vector<std::string> header;
    TBDelimitedText::Error error;
    ASSERT_EQ(TBDelimitedText::ReadHeader(bytes, true, TBDelimitedText::kAuto, header, error),
              TBDelimitedText::HeaderRead::kRead);
    EXPECT_EQ(header, (std::vector<std::string>{"Long\nname", "Price"}));
    header.clear();
    EXPECT_EQ(TBDelimitedText::ReadHeader(std::string_view(bytes).substr(0, 9), false, TBDelimitedText::kAuto, header,
                                          error),
              TBDelimitedText::HeaderRead::kNeedMore)
        << "the quoted name's line break is not its end";
    EXPECT_TRUE(header.empty());
}

// Read with each row's bytes, then again a part at a time with every row seen before passed
// over by its bytes: the rows are the same, or so is the error. Bytes offered up to a line
// break inside a quoted field are no row's and pass over nothing.
TEST_P(TBDelimitedTextTest, RowsPassedOverByTheirBytesAreTheRowsTheyWereReadAs)
{
    const Case& c = GetParam();
    std::map<std::string, std::vector<std::string>> seen;
    size_t withoutLineBreaks = 0;
    Rows first;
    TBDelimitedText::RowSink sink;
    sink.fHeader = [&first](const std::vector<std::string>& header) { first.push_back(header); };
    sink.fCellsOfRow = [&](const std::vector<std::string_view>& cells, std::string_view row, char delimiter) {
        first.emplace_back(cells.begin(), cells.end());
        if (!row.empty()) seen[std::string(row) + delimiter] = first.back();
        if (!row.empty() && row.find_first_of("\r\n") == std::string_view::npos) ++withoutLineBreaks;
    };
    TBDelimitedText::Error error;
    const bool read = TBDelimitedText::ReadRows(c.fBytes, c.fDelimiter, sink, error);
    if (c.fError.empty()) {
        ASSERT_TRUE(read) << Where(error);
        EXPECT_EQ(first, c.fRows);
    }

    // Read whole, every row that holds no line break and has one after it is passed over.
    {
        Rows again;
        TBDelimitedText::RowSink settling;
        settling.fHeader = [&again](const std::vector<std::string>& header) { again.push_back(header); };
        settling.fCellsOfRow = [&again](const std::vector<std::string_view>& cells, std::string_view, char) {
            again.emplace_back(cells.begin(), cells.end());
        };
        size_t passedOver = 0;
        settling.fSettleRow = [&](std::string_view row, char delimiter) {
            const auto found = seen.find(std::string(row) + delimiter);
            if (found == seen.end()) return false;
            again.push_back(found->second);
            ++passedOver;
            return true;
        };
        TBDelimitedText::Error wholeError;
        const bool readWhole = TBDelimitedText::ReadRows(c.fBytes, c.fDelimiter, settling, wholeError);
        if (c.fError.empty()) {
            ASSERT_TRUE(readWhole) << Where(wholeError);
            EXPECT_EQ(again, c.fRows);
            EXPECT_EQ(passedOver, withoutLineBreaks);
        } else {
            ASSERT_FALSE(readWhole);
            EXPECT_EQ(Where(wholeError), c.fError);
        }
    }
    for (const size_t most : {size_t{1}, size_t{3}, size_t{64}}) {
        SCOPED_TRACE("at most " + std::to_string(most) + " bytes a read");
        Rows again;
        TBDelimitedText::RowSink settling;
        settling.fHeader = [&again](const std::vector<std::string>& header) { again.push_back(header); };
        settling.fCellsOfRow = [&again](const std::vector<std::string_view>& cells, std::string_view, char) {
            again.emplace_back(cells.begin(), cells.end());
        };
        settling.fSettleRow = [&](std::string_view row, char delimiter) {
            const auto found = seen.find(std::string(row) + delimiter);
            if (found == seen.end()) return false;
            again.push_back(found->second);
            return true;
        };
        size_t offset = 0;
        TBDelimitedText::ByteSource source;
        source.fRead = [&](char* into, size_t room) {
            const size_t count = std::min({room, most, c.fBytes.size() - offset});
            std::copy_n(c.fBytes.data() + offset, count, into);
            offset += count;
            return count;
        };
        TBDelimitedText::Error partError;
        const bool readParts = TBDelimitedText::ReadRows(source, c.fDelimiter, settling, partError, 16);
        const Rows parted = std::move(again);
        // Read ahead on a thread of its own, the rows passed over are passed over all the same.
        again.clear();
        offset = 0;
        TBDelimitedText::Error aheadError;
        const bool readAhead = TBDelimitedText::ReadRowsAhead(source, c.fDelimiter, settling, aheadError, 16, most);
        if (!c.fError.empty()) {
            ASSERT_FALSE(readParts);
            EXPECT_EQ(Where(partError), c.fError);
            ASSERT_FALSE(readAhead);
            EXPECT_EQ(Where(aheadError), c.fError);
            continue;
        }
        ASSERT_TRUE(readParts) << Where(partError);
        EXPECT_EQ(parted, c.fRows);
        ASSERT_TRUE(readAhead) << Where(aheadError);
        EXPECT_EQ(again, c.fRows);
    }
}

// Rows of every length up to and past the spans the line breaks are looked for in, ended by LF,
// CRLF and a lone CR, with blank lines among them: each is offered once, exactly its bytes up to
// its line break, read whole and a part at a time.
TEST(TBDelimitedTextSettle, EveryRowOfALongTextIsOfferedUpToItsLineBreak)
{
    std::string text = "SKU,Text\n";
    std::vector<std::string> rows;
    const char* const breaks[] = {"\n", "\r\n", "\r", "\n\n", "\r\n\r"};
    for (size_t i = 0; i < 400; ++i) {
        const size_t length = i == 200 ? 5000 : 1 + (i * 37) % 300;
        std::string row = "TB-" + std::to_string(i) + ",";
        while (row.size() < length) row += static_cast<char>('a' + row.size() % 26);
        rows.push_back(row);
        text += row + breaks[i % 5];
    }
    for (const size_t part : {size_t{0}, size_t{1000}}) {
        SCOPED_TRACE(part ? "a part at a time" : "whole");
        std::vector<std::string> offered;
        size_t read = 0;
        TBDelimitedText::RowSink sink;
        sink.fHeader = [](const std::vector<std::string>&) {};
        sink.fCellsOfRow = [&read](const std::vector<std::string_view>&, std::string_view, char) { ++read; };
        sink.fSettleRow = [&offered](std::string_view row, char) {
            offered.emplace_back(row);
            return true;
        };
        TBDelimitedText::Error error;
        size_t offset = 0;
        TBDelimitedText::ByteSource source;
        source.fRead = [&](char* into, size_t room) {
            const size_t count = std::min({room, part, text.size() - offset});
            std::copy_n(text.data() + offset, count, into);
            offset += count;
            return count;
        };
        ASSERT_TRUE(part ? TBDelimitedText::ReadRows(source, ',', sink, error, part)
                         : TBDelimitedText::ReadRows(text, ',', sink, error))
            << Where(error);
        EXPECT_EQ(offered, rows);
        EXPECT_EQ(read, 0u);
    }
}

// Read ahead into a sink that takes runs of calls, it is given the calls a sink taking them one
// by one is, in the same order, with the same bytes and cells, and the same answer and error.
TEST_P(TBDelimitedTextTest, RunsOfRowsReadAheadHoldTheCallsOneByOne)
{
    const Case& c = GetParam();
    for (const size_t most : {size_t{1}, size_t{3}, size_t{64}}) {
        SCOPED_TRACE("at most " + std::to_string(most) + " bytes a read");
        std::vector<std::string> log;
        const auto settle = [&log](std::string_view row, char delimiter) {
            log.push_back("settle " + std::string(row) + delimiter);
        };
        const auto cells = [&log](const std::string_view* first, size_t count, std::string_view row, char delimiter) {
            std::string line = "cells";
            for (size_t i = 0; i < count; ++i) (line += '|') += first[i];
            log.push_back(line + " of " + std::string(row) + (row.empty() ? '-' : delimiter));
        };
        TBDelimitedText::RowSink single;
        single.fHeader = [&log](const std::vector<std::string>& header) { log.push_back("header " + header.front()); };
        single.fSettleRow = [&](std::string_view row, char delimiter) {
            settle(row, delimiter);
            return false;
        };
        single.fCellsOfRow = [&](const std::vector<std::string_view>& row, std::string_view bytes, char delimiter) {
            cells(row.data(), row.size(), bytes, delimiter);
        };
        TBDelimitedText::RowSink runs = single;
        size_t runCount = 0;
        runs.fRowRun = [&](const TBDelimitedText::RowRun& run) {
            ++runCount;
            for (size_t i = 0; i < run.fCount; ++i) {
                const TBDelimitedText::RowRun::Call& call = run.fCalls[i];
                if (call.fSettle) {
                    settle(call.fBytes, call.fDelimiter);
                    continue;
                }
                // Given a column at a time only, the row's cells are gathered from the columns.
                ASSERT_TRUE(run.fCells || (run.fColumnCells && run.fRows == run.fCount));
                std::vector<std::string_view> row(call.fCells);
                for (size_t k = 0; k < call.fCells; ++k)
                    row[k] = run.fCells ? run.fCells[call.fFirstCell + k] : run.fColumnCells[k * run.fRows + i];
                cells(row.data(), row.size(), call.fBytes, call.fDelimiter);
            }
        };
        size_t offset = 0;
        TBDelimitedText::ByteSource source;
        source.fRead = [&](char* into, size_t room) {
            const size_t count = std::min({room, most, c.fBytes.size() - offset});
            std::copy_n(c.fBytes.data() + offset, count, into);
            offset += count;
            return count;
        };
        // The whole text read again from its start into `sink`.
        const auto read = [&](const TBDelimitedText::RowSink& sink, TBDelimitedText::Error& error) {
            offset = 0;
            return TBDelimitedText::ReadRowsAhead(source, c.fDelimiter, sink, error, 16, most);
        };
        TBDelimitedText::Error singleError;
        const bool readSingle = read(single, singleError);
        const std::vector<std::string> expected = std::move(log);
        log.clear();
        TBDelimitedText::Error runError;
        const bool readRuns = read(runs, runError);
        EXPECT_EQ(readRuns, readSingle);
        EXPECT_EQ(Where(runError), Where(singleError));
        EXPECT_EQ(log, expected);
        // With the rows' bytes hashed as they are read, a row's cells come with the hash of the
        // bytes they came with one by one, and none of the bytes.
        TBDelimitedText::RowSink hashing = runs;
        hashing.fSettleRow = nullptr;
        hashing.fRowHash = [](std::string_view row, char delimiter) {
            return uint64_t{std::hash<std::string_view>{}(row)} ^ static_cast<uint8_t>(delimiter);
        };
        std::vector<std::string> hashedRows;
        hashing.fRowRun = [&](const TBDelimitedText::RowRun& run) {
            for (size_t i = 0; i < run.fCount; ++i) {
                const TBDelimitedText::RowRun::Call& call = run.fCalls[i];
                ASSERT_FALSE(call.fSettle);
                EXPECT_TRUE(call.fBytes.empty());
                hashedRows.push_back(call.fHashed ? std::to_string(call.fHash) : "-");
            }
        };
        std::vector<std::string> expectedHashes;
        TBDelimitedText::RowSink oneByOne = single;
        oneByOne.fSettleRow = nullptr;
        oneByOne.fCellsOfRow = [&](const std::vector<std::string_view>&, std::string_view bytes, char delimiter) {
            expectedHashes.push_back(bytes.empty() ? "-" : std::to_string(hashing.fRowHash(bytes, delimiter)));
        };
        TBDelimitedText::Error oneByOneError;
        EXPECT_EQ(read(oneByOne, oneByOneError), readSingle);
        TBDelimitedText::Error hashedError;
        const bool readHashed = read(hashing, hashedError);
        EXPECT_EQ(readHashed, readSingle);
        EXPECT_EQ(Where(hashedError), Where(singleError));
        EXPECT_EQ(hashedRows, expectedHashes);
        // A run takes the rows of a batch, not one row each: a text this short is one batch.
        if (most == 64 && c.fBytes.size() < 32 && c.fRows.size() > 2 && readRuns) {
            EXPECT_EQ(runCount, 1u);
        }
    }
}

// Read ahead, the sink is called on the caller's thread alone, and what it throws stops the
// reading and reaches the caller, however many batches were read ahead of it.
TEST(TBDelimitedRowsAhead, TheSinkRunsOnTheCallersThreadAndWhatItThrowsReachesTheCaller)
{
    std::string text = "SKU,Name\n";
    for (int r = 0; r < 5000; ++r) text += "A" + std::to_string(r) + ",\"Name \"\"" + std::to_string(r) + "\"\"\"\n";
    for (const int throwAt : {-1, 0, 10, 4999}) {
        SCOPED_TRACE("throwing at row " + std::to_string(throwAt));
        size_t offset = 0;
        TBDelimitedText::ByteSource source;
        source.fRead = [&](char* into, size_t room) {
            const size_t count = std::min({room, size_t{100}, text.size() - offset});
            std::copy_n(text.data() + offset, count, into);
            offset += count;
            return count;
        };
        const std::thread::id caller = std::this_thread::get_id();
        int rows = 0;
        bool elsewhere = false;
        TBDelimitedText::RowSink sink;
        sink.fHeader = [&](const std::vector<std::string>&) { elsewhere |= std::this_thread::get_id() != caller; };
        sink.fCellsOfRow = [&](const std::vector<std::string_view>& cells, std::string_view row, char) {
            elsewhere |= std::this_thread::get_id() != caller;
            if (rows == throwAt) throw std::runtime_error("full");
            const std::string expected = "A" + std::to_string(rows);
            EXPECT_EQ(cells[0], expected);
            EXPECT_EQ(cells[1], "Name \"" + std::to_string(rows) + "\"");
            EXPECT_EQ(row.substr(0, expected.size() + 1), expected + ",");
            ++rows;
        };
        TBDelimitedText::Error error;
        if (throwAt < 0) {
            EXPECT_TRUE(TBDelimitedText::ReadRowsAhead(source, ',', sink, error, 256, 64));
            EXPECT_EQ(rows, 5000);
        } else {
            EXPECT_THROW(TBDelimitedText::ReadRowsAhead(source, ',', sink, error, 256, 64), std::runtime_error);
            EXPECT_EQ(rows, throwAt);
        }
        EXPECT_FALSE(elsewhere);
    }
}

// Rows whose quoted cells hold line breaks of every kind, delimiters and doubled quotes, with
// blank lines between, so that blocks of any size begin and end inside them.
// `ascii`: plain ASCII only, whose check of the encoding a reading may spare.
std::string TrickyRows(int count, const std::string& lineBreak, bool ascii = false)
{
    static const char* const kCells[] = {"plain", "\"a,b\"", "\"one\r\ntwo\"", "\"q\"\"q\"", "", "\"\n\"",
                                         "\"x\ry,\r\n\"", "L\xC3\xA4mpe \xE2\x82\xAC", "\"\"", "\"\"\"\""};
    std::string text = "SKU,Name,Text" + lineBreak;
    uint32_t seed = 7;
    for (int r = 0; r < count; ++r) {
        text += "TB-" + std::to_string(r);
        for (int c = 0; c < 2; ++c) {
            seed = seed * 1103515245u + 12345u;
            text += ',';
            const char* const cell = kCells[(seed >> 16) % 10];
            text += ascii && cell == kCells[7] ? "Lampe" : cell;
        }
        text += lineBreak;
        if (r % 13 == 4) text += lineBreak;
    }
    return text;
}

uint64_t HashOfRow(std::string_view row, char delimiter)
{
    return uint64_t{std::hash<std::string_view>{}(row)} ^ static_cast<uint8_t>(delimiter);
}

// The threads that hashed rows: those that read them.
std::mutex gHashedOnMutex;
std::set<std::thread::id>& HashedOn()
{
    static std::set<std::thread::id> threads;
    return threads;
}

// A thread met for the first time waits a little, for the others to take blocks meanwhile.
uint64_t HashOfRowNotingTheThread(std::string_view row, char delimiter)
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(gHashedOnMutex);
        first = HashedOn().insert(std::this_thread::get_id()).second;
    }
    if (first) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return HashOfRow(row, delimiter);
}

// Read by blocks split on several threads, a text gives the calls, the answer and the error one
// thread gives, whatever its blocks' edges cut: quoted line breaks and delimiters, a CR from its
// LF, blank lines, a character of several bytes; and where the quotes before a block mislead
// (a quote inside a plain field), a row is longer than a block, or a fault comes late, the
// reading goes on from the last block that was right.
TEST(TBDelimitedRowsAhead, SplitOnManyThreadsTheRowsAreThoseOfOneThread)
{
    struct Text {
        std::string fName;
        std::string fBytes;
        std::vector<size_t> fBlocks{16, 61, 700, 40000};
    };
    // Blank lines whose CRLFs a block's end cuts, counted once in the place of a fault after.
    std::string blanks = "SKU,Name,Text\r\n";
    for (int r = 0; r < 12; ++r) blanks += "a" + std::to_string(r) + ",b,c\r\n\r\n\r\n";
    std::vector<size_t> everySize;
    for (size_t size = 16; size <= 64; ++size) everySize.push_back(size);
    std::vector<Text> texts{
        {"LF", TrickyRows(400, "\n")},
        // Blocks of a column's texts longer than the room a batch starts with.
        {"Long", TrickyRows(4000, "\r\n")},
        {"CRLF", TrickyRows(400, "\r\n")},
        {"CR", "\xEF\xBB\xBF" + TrickyRows(400, "\r")},
        {"AQuoteInsideAPlainField", TrickyRows(100, "\n") + "TB-x,12\" screen,b\n" + TrickyRows(300, "\n").substr(14)},
        {"ARowLongerThanABlock",
         TrickyRows(100, "\r\n") + "TB-long,\"" + std::string(3000, 'w') + "\r\n\",x\r\n" + TrickyRows(300, "\r\n").substr(15)},
        {"AFieldTooManyLate", TrickyRows(350, "\n") + "a,b,c,d\n" + TrickyRows(20, "\n").substr(14)},
        {"BadUTF8Late", TrickyRows(350, "\n") + "a,\xC3\x28,c\n" + TrickyRows(20, "\n").substr(14)},
        {"ALateRowFaultBeforeBadUTF8", TrickyRows(200, "\n") + "a,\"q\"z,c\n" + TrickyRows(100, "\n").substr(14) + "\xFF\n"},
        {"ACutLastRow", TrickyRows(400, "\n") + "TB-end,x"},
        {"NoLineBreakAtTheEnd", TrickyRows(400, "\r\n") + "TB-end,x,y"},
        {"BlankLinesCutBeforeBadUTF8", blanks + "a,\xC5,c\r\n", everySize},
        // Plain ASCII but for one byte late: a NUL, or a character of two bytes cut short.
        {"ANulLateInPlainASCII", TrickyRows(350, "\r\n", true) + std::string("a,b\0,c\r\n", 9) + TrickyRows(20, "\r\n", true).substr(15)},
        {"BadUTF8LateInPlainASCII", TrickyRows(350, "\n", true) + "a,b,\xC3\n" + TrickyRows(20, "\n", true).substr(14)},
        {"ARowFaultLateInPlainASCII", TrickyRows(350, "\r", true) + "a,\"q\"z,c\r" + TrickyRows(20, "\r", true).substr(14)},
        // A quoted field of doubled quotes and line breaks longer than the masks of field ends
        // made at once (4 KiB).
        {"ALongFieldOfDoubledQuotes",
         TrickyRows(100, "\r\n", true) + "TB-long,\"" + [] {
             std::string field;
             for (int i = 0; i < 700; ++i) field += "ab\"\"c\r\n\r" + std::string(i % 5, ',');
             return field;
         }() + "\",x\r\n" + TrickyRows(300, "\r\n", true).substr(15) + "a,\"q\"z,c\r\n"},
        {"BlankLinesCutBeforeARowFault", blanks + "a,b,c,d\r\n", everySize},
    };
    for (const Case& c : Cases()) texts.push_back({c.fName, c.fBytes});
    for (const Text& text : texts) {
        for (const size_t blockBytes : text.fBlocks) {
            SCOPED_TRACE(text.fName + " in blocks of " + std::to_string(blockBytes));
            HashedOn().clear();
            TBDelimitedText::RowSink sink;
            std::vector<std::string> log;
            sink.fHeader = [&log](const std::vector<std::string>& header) { log.push_back("header " + header.back()); };
            sink.fCellsOfRow = [](const std::vector<std::string_view>&, std::string_view, char) { FAIL(); };
            sink.fRowHash = &HashOfRow;
            sink.fRowRun = [&log](const TBDelimitedText::RowRun& run) {
                // The cells a column at a time, where given, are the rows' cells; a run gives its
                // cells one way at least.
                EXPECT_TRUE(!run.fColumnCells || run.fRows == run.fCount);
                EXPECT_TRUE(run.fCells || run.fColumnCells);
                for (size_t i = 0; i < run.fCount; ++i) {
                    const TBDelimitedText::RowRun::Call& call = run.fCalls[i];
                    std::string line = call.fHashed ? std::to_string(call.fHash) : "-" + std::string(call.fBytes);
                    for (size_t k = 0; k < call.fCells; ++k) {
                        const std::string_view cell =
                            run.fCells ? run.fCells[call.fFirstCell + k] : run.fColumnCells[k * run.fRows + i];
                        (line += '|') += cell;
                        if (run.fColumnCells) {
                            EXPECT_EQ(run.fColumnCells[k * run.fRows + i], cell);
                        }
                    }
                    log.push_back(line);
                }
            };
            // Each thread waits a little at its first row, so that the others take blocks
            // meanwhile; which of them did is the machine's affair, not the reader's result.
            TBDelimitedText::RowSink noting = sink;
            noting.fRowHash = &HashOfRowNotingTheThread;
            size_t offset = 0;
            TBDelimitedText::ByteSource source;
            source.fRead = [&](char* into, size_t room) {
                const size_t count = std::min({room, size_t{50}, text.fBytes.size() - offset});
                std::copy_n(text.fBytes.data() + offset, count, into);
                offset += count;
                return count;
            };
            source.fSize = text.fBytes.size();
            // At any place, a few bytes a read, as a file gives them.
            source.fReadAt = [&text](uint64_t at, char* into, size_t room) {
                if (at >= text.fBytes.size()) return size_t{0};
                const size_t count = std::min({room, size_t{1000}, text.fBytes.size() - static_cast<size_t>(at)});
                std::copy_n(text.fBytes.data() + at, count, into);
                return count;
            };
            const auto read = [&](const TBDelimitedText::RowSink& with, size_t threads, TBDelimitedText::Error& error) {
                offset = 0;
                log.clear();
                TBDelimitedText::Splitting splitting;
                splitting.fThreads = threads;
                splitting.fBlockBytes = blockBytes;
                splitting.fLeastBytes = 0;
                return TBDelimitedText::ReadRowsAhead(source, ',', with, error, 64, 256, splitting);
            };
            TBDelimitedText::Error oneError;
            const bool readOne = read(sink, 1, oneError);
            const std::vector<std::string> one = log;
            TBDelimitedText::Error manyError;
            const bool readMany = read(noting, 3, manyError);
            EXPECT_EQ(readMany, readOne);
            EXPECT_EQ(Where(manyError), Where(oneError));
            // Before a fault in the encoding, the rows given may differ (as read in parts).
            const bool encoding = oneError.fWhat.find("UTF-8") != std::string::npos || oneError.fWhat.find("NUL") != std::string::npos;
            if (readOne || !encoding) {
                EXPECT_EQ(log, one);
            }
        }
    }
}

// Quotes inside plain fields (inch marks) mislead the count of quotes for the blocks after
// each: the rows after them are read on several threads still, as one thread reads them; so are
// those after a row longer than a block.
TEST(TBDelimitedRowsAhead, QuotesInsidePlainFieldsLeaveTheRowsAfterThemSplitOnThreads)
{
    std::string text = TrickyRows(100, "\n");
    for (int q = 0; q < 3; ++q)
        text += "TB-inch" + std::to_string(q) + ",12\" screen,b\n" + TrickyRows(300, "\n").substr(14);
    text += "TB-long,\"" + std::string(3000, 'w') + "\",x\n";
    for (int r = 0; r < 300; ++r) text += "TB-last" + std::to_string(r) + ",b,c\n";
    TBDelimitedText::ByteSource source;
    source.fSize = text.size();
    source.fReadAt = [&text](uint64_t at, char* into, size_t room) {
        if (at >= text.size()) return size_t{0};
        const size_t count = std::min(room, text.size() - static_cast<size_t>(at));
        std::copy_n(text.data() + at, count, into);
        return count;
    };
    uint64_t offset = 0;
    source.fRead = [&](char* into, size_t room) {
        const size_t count = source.fReadAt(offset, into, room);
        offset += count;
        return count;
    };
    const auto read = [&](size_t threads) {
        offset = 0;
        std::vector<std::string> log;
        TBDelimitedText::RowSink sink;
        sink.fHeader = [](const std::vector<std::string>&) {};
        sink.fCellsOfRow = [](const std::vector<std::string_view>&, std::string_view, char) { FAIL(); };
        sink.fRowHash = &HashOfRowNotingTheThread;
        sink.fRowRun = [&log](const TBDelimitedText::RowRun& run) {
            for (size_t i = 0; i < run.fCount; ++i) {
                const TBDelimitedText::RowRun::Call& call = run.fCalls[i];
                std::string line = std::to_string(call.fHash);
                for (size_t k = 0; k < call.fCells; ++k)
                    (line += '|') += run.fCells ? run.fCells[call.fFirstCell + k] : run.fColumnCells[k * run.fRows + i];
                log.push_back(line);
            }
        };
        TBDelimitedText::Splitting splitting;
        splitting.fThreads = threads;
        splitting.fBlockBytes = 700;
        splitting.fLeastBytes = 0;
        TBDelimitedText::Error error;
        EXPECT_TRUE(TBDelimitedText::ReadRowsAhead(source, ',', sink, error, 64, 256, splitting));
        return log;
    };
    const std::vector<std::string> one = read(1);
    HashedOn().clear();
    // Every row after the quotes that mislead and the long row reads as one thread reads it;
    // which threads split them is the scheduler's, not the reader's result.
    EXPECT_EQ(read(3), one);
}

INSTANTIATE_TEST_SUITE_P(Cases, TBDelimitedTextTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.fName); });

}  // namespace
