// Digests, dates with a locale prefix, the application's locale, language-aware
// comparison, text differences and the clipboard of the utility service.

#include "ModelHostTest.h"

#include "ITBUtils.h"
#include "TBTextServices.h"

#include "base/PMString.h"
#include "base/WideString.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ILanguage.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- Digests ----

// The first word the tool prints for the file.
std::string RunDigestTool(const char* tool, const std::filesystem::path& file)
{
    // The single quotes keep a path with spaces in it one word for the shell that popen starts.
    const std::string command = std::string(tool) + " '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    // Each failure gives an empty string. When the tool is not installed, popen itself still
    // succeeds, but nothing arrives on the pipe and fgets answers null. An empty string equals no
    // 40- or 64-digit digest, so the caller's comparison fails instead of passing unnoticed.
    if (!pipe) return std::string();
    char line[200] = {};
    const char* read = std::fgets(line, sizeof line, pipe);
    pclose(pipe);
    if (!read) return std::string();
    std::string text(line);
    // The tools print the digest, then blanks and the file name, so the text up to the first blank
    // is the digest. A long path may be cut off by the 200-byte buffer without harm, because the
    // digest stands first.
    return text.substr(0, text.find(' '));
}

// Two lower-case digits for each byte, the spelling the expected digests use, so that a raw digest
// can be compared with them.
std::string Hex(const std::string& bytes)
{
    std::string hex;
    // Two digits and the terminating null that snprintf writes.
    char pair[3];
    // The loop variable has to be unsigned. Where char is signed, a byte such as 0xA9 would be
    // widened to a negative int, printed as ffffffa9 and cut to "ff" by the three-byte buffer.
    for (unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

class DigestTest : public ModelHostTest {};

// Runs each message through the three forms of the service: a returned hexadecimal string, a wide
// string filled through a pointer and a length, and the raw bytes. All must agree with the same
// published digest.
TEST_F(DigestTest, FipsExampleVectors)
{
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils);
    struct Vector {
        std::string message;
        const char* sha1;
        const char* sha256;
    };
    // The lengths matter as much as the text. The 56-byte message no longer fits one 64-byte
    // block, since the padding byte and the 8-byte length make 65, so a second block is needed.
    // The million bytes fill 15625 whole blocks and leave the padding a block of its own.
    const Vector vectors[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Vector& v : vectors) {
        std::string message = v.message;
        EXPECT_EQ(utils->SHA1Encode(message, kTrue), v.sha1) << v.message.size() << " bytes";
        EXPECT_EQ(utils->SHA256Encode(message), v.sha256) << v.message.size() << " bytes";

        WideString digest;
        // For the message of no bytes this passes a valid pointer with length 0, which has to
        // succeed. A null pointer with a length is a different case and is refused further down.
        EXPECT_TRUE(utils->SHA1Encode(digest, message.data(), static_cast<int>(message.size()), kTrue));
        EXPECT_EQ(digest, WideString(v.sha1));

        // The raw form is the same 20 bytes.
        const std::string raw = utils->SHA1Encode(message, kFalse);
        // Stops here on a wrong size, as the comparison below would then say little. Twenty bytes
        // become the 40 digits of v.sha1.
        ASSERT_EQ(raw.size(), 20u);
        EXPECT_EQ(Hex(raw), v.sha1);
    }
}

// Checks the digests against an independent implementation, for contents with all kinds of byte
// values, zero bytes included. It needs sha1sum and sha256sum on the machine that runs it.
TEST_F(DigestTest, RandomFilesMatchTheSystemTools)
{
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils);
    // A fixed seed makes mt19937 give the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20240229);
    // The sizes sit around the edges of a 64-byte block. With 55 bytes, the padding byte and the
    // 8-byte length end exactly at 64; 56 bytes need a second block; 64 bytes fill a block before
    // any padding. 65537 is one byte more than 64 KiB.
    for (size_t size : {size_t{0}, size_t{1}, size_t{55}, size_t{56}, size_t{64}, size_t{1000}, size_t{65537}}) {
        std::string bytes(size, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        const std::filesystem::path file = fSandbox / ("random-" + std::to_string(size) + ".bin");
        std::filesystem::create_directories(fSandbox);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tools open the file. Binary mode keeps the bytes as they are.
        std::ofstream(file, std::ios::binary) << bytes;

        EXPECT_EQ(utils->SHA1Encode(bytes, kTrue), RunDigestTool("sha1sum", file)) << size << " bytes";
        EXPECT_EQ(utils->SHA256Encode(bytes), RunDigestTool("sha256sum", file)) << size << " bytes";
    }
}

TEST(TextServicesDigest, RawWideDigestKeepsEveryByteAndRefusesBadArguments)
{
    // A recognisable value to start with, so that the check after the two refused calls shows that
    // they left the output alone.
    WideString digest("unchanged");
    EXPECT_FALSE(TBTextServices::SHA1Encode(digest, "abc", -1, kTrue));
    EXPECT_FALSE(TBTextServices::SHA1Encode(digest, nullptr, 3, kTrue));
    EXPECT_EQ(digest, WideString("unchanged"));

    // In the raw wide form each byte of the digest becomes one character of the same value. Both
    // ends of this digest, 0xA9 and 0x9D, lie above 0x7F, where a conversion through a character
    // set could change or drop them.
    ASSERT_TRUE(TBTextServices::SHA1Encode(digest, "abc", 3, kFalse));
    ASSERT_EQ(digest.Length(), 20);
    EXPECT_EQ(digest[0], 0xA9);
    EXPECT_EQ(digest[19], 0x9D);
}

// ---- Dates ----

tm LeapDay()
{
    // Starts from zeros, so the fields not named below, such as the minutes, seconds and the
    // daylight-saving flag, are defined.
    tm time{};
    time.tm_year = 2024 - 1900;
    // Months count from 0, so 1 is February.
    time.tm_mon = 1;
    time.tm_mday = 29;
    time.tm_hour = 12;
    // strftime takes weekday names from tm_wday and the day of the year from tm_yday without
    // working them out from the date, so both must be right here. Thursday is 4, counted from
    // Sunday as 0. 29 February is the 60th day of the year, 31 + 29, and 59 when counted from 0.
    time.tm_wday = 4;
    time.tm_yday = 59;
    return time;
}

std::string Format(const char* format, const tm& time)
{
    // The old content would show up in the result if the call failed to replace it. The return
    // value is not looked at here; OverlongResultGivesNothing checks it.
    PMString out("left over");
    TBTextServices::strftime(out, format, &time);
    return out.GetUTF8String();
}

// The host's user-interface locale is English unless a test says otherwise.
class LocaleTest : public ::testing::Test {
protected:
    // The locale belongs to the one ObjectModel that the tests share. It is set again in TearDown
    // so that a test that switches to German or French does not change the results of the tests
    // that run after it.
    void SetUp() override { ObjectModel::Get().SetLocale("en_US"); }
    void TearDown() override { ObjectModel::Get().SetLocale("en_US"); }
};

// A name in square brackets at the front of the format selects the locale for that call and is not
// written out. The cases go from names taken as they stand, through those that need a second try
// or a conversion, to those that are refused.
TEST_F(LocaleTest, LocalePrefixNamesTheLanguageOfTheNames)
{
    const tm day = LeapDay();
    struct Case {
        const char* format;
        const char* expected;
    };
    // Results are compared as UTF-8. In ISO-8859-1 the é of février is the single byte 0xE9, in
    // UTF-8 the two bytes C3 A9, so the case with that character set fails if the text is passed
    // on unconverted.
    const Case cases[] = {
        {"[fr_FR]%A", "jeudi"},
        {"[fr-FR]%A", "jeudi"},  // retried as fr_FR
        {"[de_DE]%A, %d. %B %Y", "Donnerstag, 29. Februar 2024"},
        {"[fr_FR]%B", "février"},  // UTF-8, whatever the locale's own character set
        {"[de_DE.UTF-8]%B", "Februar"},
        {"[fr_FR.ISO-8859-1]%B", "février"},  // converted from the locale's character set
        {"[fr_FR@euro]%B %Y", "février 2024"},
        {"%A %B", "Thursday February"},        // the application's locale
        {"[fr_FR%A", "[fr_FRThursday"},        // no closing bracket: the format as it stands
        {"[xx_YY]%A", "Thursday"},             // refused both ways: the locale that was current
        {"[../../etc/passwd]%A", "Thursday"},  // not a locale name at all
        {"[]%Y-%m-%d", "2024-02-29"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, day), c.expected) << c.format;
}

TEST_F(LocaleTest, WithoutPrefixTheApplicationLocaleApplies)
{
    // The host language changes between two calls with the same format. The second has to see the
    // new one, so a locale remembered for "no prefix" must not outlive a change of the host's
    // language.
    ObjectModel::Get().SetLocale("de_DE");
    EXPECT_EQ(Format("%A", LeapDay()), "Donnerstag");
    ObjectModel::Get().SetLocale("fr_FR");
    EXPECT_EQ(Format("%A", LeapDay()), "jeudi");
}

TEST_F(LocaleTest, FormattingLeavesTheProcessAndThreadLocaleAsTheyWere)
{
    // Kept as a copy, because the string setlocale returns may be overwritten by a later call.
    // With a null second argument setlocale just reports the current name.
    const std::string process = std::setlocale(LC_TIME, nullptr);
    // With a null argument uselocale reports the thread's locale and changes nothing.
    const locale_t thread = uselocale(nullptr);
    EXPECT_EQ(Format("[fr_FR]%A", LeapDay()), "jeudi");
    // Parsing switches locales as well, so it runs here before the check. What it reads is not of
    // interest in this test.
    tm parsed{};
    TBTextServices::strptime("29 février 2024", "[fr_FR]%d %B %Y", &parsed);
    EXPECT_EQ(std::setlocale(LC_TIME, nullptr), process);
    EXPECT_EQ(uselocale(nullptr), thread);

    char plain[64];
    const tm day = LeapDay();
    // The C library's own call after the service's calls: a French locale left behind would give
    // "jeudi" here.
    std::strftime(plain, sizeof plain, "%A", &day);
    EXPECT_STREQ(plain, "Thursday");
}

// Four threads format the same day in four languages while this thread uses the C library
// directly. Switching the locale of the whole process, even for a moment, would let one thread's
// names turn up in another's text and be counted as wrong.
TEST_F(LocaleTest, ThreadsFormattingInDifferentLocalesDoNotDisturbEachOther)
{
    constexpr int kRounds = 1500;
    const tm day = LeapDay();
    // One for each thread. A thread writes the count of its own Worker alone, and the counts are
    // read after the joins, so they need no lock.
    struct Worker {
        const char* format;
        const char* expected;
        int wrong = 0;
    };
    std::vector<Worker> workers = {
        {"[de_DE]%A", "Donnerstag"}, {"[fr_FR]%A", "jeudi"}, {"%A", "Thursday"}, {"[sv_SE]%A", "torsdag"}};
    std::vector<std::thread> threads;
    for (Worker& worker : workers) {
        // The threads hold references into the vector and to the day, so workers must not grow,
        // and both must stay alive, until the threads are joined.
        threads.emplace_back([&worker, &day] {
            for (int i = 0; i < kRounds; ++i)
                if (Format(worker.format, day) != worker.expected) ++worker.wrong;
        });
    }
    // The C library's own formatting on this thread must keep the process's locale.
    int plainWrong = 0;
    // Runs while the workers are still busy; after the joins there would be nothing left to
    // disturb it.
    for (int i = 0; i < kRounds; ++i) {
        char plain[64];
        std::strftime(plain, sizeof plain, "%A", &day);
        if (std::string(plain) != "Thursday") ++plainWrong;
    }
    // The joins have to come before the counts are read: they end the writing and make the last
    // values visible to this thread.
    for (std::thread& thread : threads) thread.join();
    for (const Worker& worker : workers) EXPECT_EQ(worker.wrong, 0) << worker.format;
    EXPECT_EQ(plainWrong, 0);
}

TEST_F(LocaleTest, OverlongResultGivesNothing)
{
    // Characters without a percent sign are copied as they are, so the length of the format is the
    // length of the result. 254 is the longest that gets through; with 255 the call answers 0.
    const tm day = LeapDay();
    PMString out("left over");
    EXPECT_EQ(TBTextServices::strftime(out, std::string(254, 'x').c_str(), &day), 254u);
    EXPECT_EQ(out.CharCount(), 254);
    // The output still holds the 254 characters of the call before. Finding it empty shows that a
    // failed call clears it, rather than leaving old text or a shortened new one.
    EXPECT_EQ(TBTextServices::strftime(out, std::string(255, 'x').c_str(), &day), 0u);
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(LocaleTest, ParsingSetsTheWeekdayAndAnswersTheRest)
{
    tm time{};
    const char* text = "2024-02-29 and more";
    // As with the C function, the answer points into the text that was passed in, at the first
    // character the format did not use.
    const char* rest = TBTextServices::strptime(text, "%Y-%m-%d", &time);
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, " and more");
    // The format holds no weekday, so this value is worked out from the date: 29 February 2024 was
    // a Thursday.
    EXPECT_EQ(time.tm_wday, 4);
    EXPECT_EQ(time.tm_mon, 1);
    EXPECT_EQ(time.tm_mday, 29);

    tm german{};
    // The name of the month is matched in UTF-8, including the two-byte ä of März, and in the
    // language of the prefix.
    ASSERT_NE(TBTextServices::strptime("1. März 2023", "[de_DE]%d. %B %Y", &german), nullptr);
    EXPECT_EQ(german.tm_mon, 2);
    EXPECT_EQ(german.tm_wday, 3);  // a Wednesday

    tm failed{};
    // Text that does not fit the format is reported by a null answer, so callers have to test it
    // before they read on from it.
    EXPECT_EQ(TBTextServices::strptime("not a date", "%Y-%m-%d", &failed), nullptr);
}

TEST_F(LocaleTest, ParsedDatesBeforeTheEpochAndAroundLeapDaysGetTheirWeekday)
{
    struct Case {
        const char* text;
        int month, day, weekday;  // after normalisation; month 0-11, 0 = Sunday
    };
    // A 29 February in a year without one moves on to 1 March: 1900 and 2100 are divisible by 100
    // but not by 400. 2000 keeps its leap day, and so does year 0, because the Gregorian rule is
    // carried back beyond its introduction. That is why 0000-02-29 is a Tuesday and 0000-03-01 the
    // Wednesday after it.
    const Case cases[] = {
        {"1969-12-31", 11, 31, 3}, {"1900-01-01", 0, 1, 1},  {"1601-01-01", 0, 1, 1},
        {"1900-02-29", 2, 1, 4},   {"2000-02-29", 1, 29, 2}, {"2100-02-29", 2, 1, 1},
        {"0000-01-01", 0, 1, 6},   {"0000-02-29", 1, 29, 2}, {"0000-03-01", 2, 1, 3},
    };
    for (const Case& c : cases) {
        tm time{};
        // Stops at a failed parse, since the fields compared below would then mean nothing.
        ASSERT_NE(TBTextServices::strptime(c.text, "%Y-%m-%d", &time), nullptr) << c.text;
        EXPECT_EQ(time.tm_mon, c.month) << c.text;
        EXPECT_EQ(time.tm_mday, c.day) << c.text;
        EXPECT_EQ(time.tm_wday, c.weekday) << c.text;
    }
}

// Field dates are numbered by calendar arithmetic, the same in every zone.
// Formats with and without a locale prefix, more of them than the locales a thread keeps at
// hand, under several host languages, write and read the same texts and times as when every
// call looked its locale up anew.
TEST_F(LocaleTest, DatesKeepTheirTextsAcrossFormatsLocalesAndHostLanguages)
{
    // The order ties each format to a column of the texts below, so adding or moving one means
    // changing every row. "[xx_YY]%A" and "[../x]%A" read Thursday even in the German and French
    // rows: a refused prefix falls back on the locale current in the thread, not on the
    // application's.
    const char* const formats[] = {"%A %d %B %Y", "[fr_FR]%A %d %B", "[de-DE]%a %b %Y", "[xx_YY]%A",
                                   "%c",          "[it_IT]%B",       "[es_ES]%A",       "[nl_NL]%B",
                                   "[pl_PL]%A",   "[sv_SE]%B",       "[da_DK]%A",       "[fi_FI]%B",
                                   "%x %X",       "[fr_FR.ISO-8859-1]%B", "[]%Y",       "[../x]%A"};
    // Four moments for each host: the epoch, midnight on 29 February 2000, noon on 29 February
    // 2024, and -34560000, which is 400 days before the epoch, 27 November 1968. The host decides
    // the columns without a prefix; those with an accepted one stay the same from host to host.
    const struct {
        const char* fHost;
        int64 fSeconds;
        const char* fTexts;  // one for each format, "|" after each
    } written[] = {
        {"en_US", 0, "Thursday 01 January 1970|jeudi 01 janvier|Do Jan 1970|Thursday|Thu 01 Jan 1970 12:00:00 AM GMT|gennaio|jueves|januari|czwartek|januari|torsdag|tammikuu|01/01/1970 12:00:00 AM|janvier|1970|Thursday|"},
        {"en_US", 951782400, "Tuesday 29 February 2000|mardi 29 février|Di Feb 2000|Tuesday|Tue 29 Feb 2000 12:00:00 AM GMT|febbraio|martes|februari|wtorek|februari|tirsdag|helmikuu|02/29/2000 12:00:00 AM|février|2000|Tuesday|"},
        {"en_US", 1709208000, "Thursday 29 February 2024|jeudi 29 février|Do Feb 2024|Thursday|Thu 29 Feb 2024 12:00:00 PM GMT|febbraio|jueves|februari|czwartek|februari|torsdag|helmikuu|02/29/2024 12:00:00 PM|février|2024|Thursday|"},
        {"en_US", -34560000, "Wednesday 27 November 1968|mercredi 27 novembre|Mi Nov 1968|Wednesday|Wed 27 Nov 1968 12:00:00 AM GMT|novembre|miércoles|november|środa|november|onsdag|marraskuu|11/27/1968 12:00:00 AM|novembre|1968|Wednesday|"},
        {"de_DE", 0, "Donnerstag 01 Januar 1970|jeudi 01 janvier|Do Jan 1970|Thursday|Do 01 Jan 1970 00:00:00 GMT|gennaio|jueves|januari|czwartek|januari|torsdag|tammikuu|01.01.1970 00:00:00|janvier|1970|Thursday|"},
        {"de_DE", 951782400, "Dienstag 29 Februar 2000|mardi 29 février|Di Feb 2000|Tuesday|Di 29 Feb 2000 00:00:00 GMT|febbraio|martes|februari|wtorek|februari|tirsdag|helmikuu|29.02.2000 00:00:00|février|2000|Tuesday|"},
        {"de_DE", 1709208000, "Donnerstag 29 Februar 2024|jeudi 29 février|Do Feb 2024|Thursday|Do 29 Feb 2024 12:00:00 GMT|febbraio|jueves|februari|czwartek|februari|torsdag|helmikuu|29.02.2024 12:00:00|février|2024|Thursday|"},
        {"de_DE", -34560000, "Mittwoch 27 November 1968|mercredi 27 novembre|Mi Nov 1968|Wednesday|Mi 27 Nov 1968 00:00:00 GMT|novembre|miércoles|november|środa|november|onsdag|marraskuu|27.11.1968 00:00:00|novembre|1968|Wednesday|"},
        {"fr_FR", 0, "jeudi 01 janvier 1970|jeudi 01 janvier|Do Jan 1970|Thursday|jeu. 01 janv. 1970 00:00:00|gennaio|jueves|januari|czwartek|januari|torsdag|tammikuu|01/01/1970 00:00:00|janvier|1970|Thursday|"},
        {"fr_FR", 951782400, "mardi 29 février 2000|mardi 29 février|Di Feb 2000|Tuesday|mar. 29 févr. 2000 00:00:00|febbraio|martes|februari|wtorek|februari|tirsdag|helmikuu|29/02/2000 00:00:00|février|2000|Tuesday|"},
        {"fr_FR", 1709208000, "jeudi 29 février 2024|jeudi 29 février|Do Feb 2024|Thursday|jeu. 29 févr. 2024 12:00:00|febbraio|jueves|februari|czwartek|februari|torsdag|helmikuu|29/02/2024 12:00:00|février|2024|Thursday|"},
        {"fr_FR", -34560000, "mercredi 27 novembre 1968|mercredi 27 novembre|Mi Nov 1968|Wednesday|mer. 27 nov. 1968 00:00:00|novembre|miércoles|november|środa|november|onsdag|marraskuu|27/11/1968 00:00:00|novembre|1968|Wednesday|"},
        {"xx_XX", 0, "Thursday 01 January 1970|jeudi 01 janvier|Do Jan 1970|Thursday|Thu 01 Jan 1970 12:00:00 AM GMT|gennaio|jueves|januari|czwartek|januari|torsdag|tammikuu|01/01/1970 12:00:00 AM|janvier|1970|Thursday|"},
        {"xx_XX", 951782400, "Tuesday 29 February 2000|mardi 29 février|Di Feb 2000|Tuesday|Tue 29 Feb 2000 12:00:00 AM GMT|febbraio|martes|februari|wtorek|februari|tirsdag|helmikuu|02/29/2000 12:00:00 AM|février|2000|Tuesday|"},
        {"xx_XX", 1709208000, "Thursday 29 February 2024|jeudi 29 février|Do Feb 2024|Thursday|Thu 29 Feb 2024 12:00:00 PM GMT|febbraio|jueves|februari|czwartek|februari|torsdag|helmikuu|02/29/2024 12:00:00 PM|février|2024|Thursday|"},
        {"xx_XX", -34560000, "Wednesday 27 November 1968|mercredi 27 novembre|Mi Nov 1968|Wednesday|Wed 27 Nov 1968 12:00:00 AM GMT|novembre|miércoles|november|środa|november|onsdag|marraskuu|11/27/1968 12:00:00 AM|novembre|1968|Wednesday|"},
        {"sv_SE", 0, "torsdag 01 januari 1970|jeudi 01 janvier|Do Jan 1970|Thursday|tor  1 jan 1970 00:00:00|gennaio|jueves|januari|czwartek|januari|torsdag|tammikuu|1970-01-01 00:00:00|janvier|1970|Thursday|"},
        {"sv_SE", 951782400, "tisdag 29 februari 2000|mardi 29 février|Di Feb 2000|Tuesday|tis 29 feb 2000 00:00:00|febbraio|martes|februari|wtorek|februari|tirsdag|helmikuu|2000-02-29 00:00:00|février|2000|Tuesday|"},
        {"sv_SE", 1709208000, "torsdag 29 februari 2024|jeudi 29 février|Do Feb 2024|Thursday|tor 29 feb 2024 12:00:00|febbraio|jueves|februari|czwartek|februari|torsdag|helmikuu|2024-02-29 12:00:00|février|2024|Thursday|"},
        {"sv_SE", -34560000, "onsdag 27 november 1968|mercredi 27 novembre|Mi Nov 1968|Wednesday|ons 27 nov 1968 00:00:00|novembre|miércoles|november|środa|november|onsdag|marraskuu|1968-11-27 00:00:00|novembre|1968|Wednesday|"},
        {"", 0, "Thursday 01 January 1970|jeudi 01 janvier|Do Jan 1970|Thursday|Thu Jan  1 00:00:00 1970|gennaio|jueves|januari|czwartek|januari|torsdag|tammikuu|01/01/70 00:00:00|janvier|1970|Thursday|"},
        {"", 951782400, "Tuesday 29 February 2000|mardi 29 février|Di Feb 2000|Tuesday|Tue Feb 29 00:00:00 2000|febbraio|martes|februari|wtorek|februari|tirsdag|helmikuu|02/29/00 00:00:00|février|2000|Tuesday|"},
        {"", 1709208000, "Thursday 29 February 2024|jeudi 29 février|Do Feb 2024|Thursday|Thu Feb 29 12:00:00 2024|febbraio|jueves|februari|czwartek|februari|torsdag|helmikuu|02/29/24 12:00:00|février|2024|Thursday|"},
        {"", -34560000, "Wednesday 27 November 1968|mercredi 27 novembre|Mi Nov 1968|Wednesday|Wed Nov 27 00:00:00 1968|novembre|miércoles|november|środa|november|onsdag|marraskuu|11/27/68 00:00:00|novembre|1968|Wednesday|"},
    };
    // The hosts follow one another in the same thread with the same formats, so a locale wrongly
    // kept from the host before shows up in the next row.
    for (const auto& c : written) {
        ObjectModel::Get().SetLocale(c.fHost);
        tm time{};
        // Fills the weekday as well, which the names in the texts depend on.
        ASSERT_TRUE(TBTextServices::BreakDownUTC(c.fSeconds, &time));
        std::string texts;
        for (const char* format : formats) texts += Format(format, time) + "|";
        EXPECT_EQ(texts, c.fTexts) << c.fHost << " " << c.fSeconds;
    }

    const char* const parsed[][2] = {{"29 février 2024", "[fr_FR]%d %B %Y"},
                                     {"Donnerstag, 29. Februar 2024", "[de_DE]%A, %d. %B %Y"},
                                     {"2024-02-29", "%Y-%m-%d"},
                                     {"29 Feb 2024", "%d %b %Y"},
                                     {"29 Februar 2024", "%d %B %Y"}};
    // The counts are bytes: "29 février 2024" has 15 letters, digits and blanks but counts 16, as
    // é takes two. Under English "29 Februar 2024" fails after "Feb". Day 29 and February have
    // been stored by then, while the year is still 0, meaning 1900. 29 February 1900 carries over
    // to 1 March, 59 days after -2208988800, which gives -2203891200.
    const struct {
        const char* fHost;
        const char* fResults;  // characters read (-1: failed) and seconds, for each text
    } read[] = {
        {"en_US", "16:1709164800|28:1709164800|10:1709164800|11:1709164800|-1:-2203891200|"},
        {"de_DE", "16:1709164800|28:1709164800|10:1709164800|11:1709164800|15:1709164800|"},
    };
    for (const auto& c : read) {
        ObjectModel::Get().SetLocale(c.fHost);
        std::string results;
        for (const auto& text : parsed) {
            tm time{};
            const char* end = TBTextServices::strptime(text[0], text[1], &time);
            // The seconds are added after a failed parse too, which pins down the fields it has
            // filled in.
            results += std::to_string(end ? end - text[0] : -1) + ":" +
                       std::to_string(TBTextServices::SecondsFromUTC(time)) + "|";
        }
        EXPECT_EQ(results, c.fResults) << c.fHost;
    }
}

// Date fields write their dates through FormatTime, which writes the formats of digits and
// names itself: every text is the one strftime of the format gives, in every locale, for dates
// across leap years, before 1970 and beyond four-digit years, and formats it leaves to strftime.
TEST_F(LocaleTest, FormatTimeWritesWhatStrftimeWrites)
{
    // Beside plain digits and names there are prefixes, padding and alternative forms such as %e,
    // %-d and %OB, the locale's own %c, a percent sign with nothing after it, and UTF-8 text
    // outside any field. Whichever way FormatTime takes, the outcome has to be the same.
    const char* const formats[] = {
        "%d.%m.%Y", "%Y-%m-%d %H:%M", "%d %B %Y", "%d %b %y, %H:%M:%S", "%A %j %a %%", "[fr_FR]%d %B %Y",
        "[de_DE]%A, %d. %B %Y", "[fr_FR.ISO-8859-1]%B", "[ru_RU.KOI8-R]%B %Y", "[xx_YY]%B", "[]%Y",
        "%e.%m.%Y", "%-d %B", "%OB", "%Ey", "%c", "Datum: %d", "%", "plain", "", "%d\xC3\xA9",
        "%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y"
        "%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y",  // 260 bytes: more than strftime's room
    };
    // Among these are the last seconds of a day (86399) and of a leap day (951868799), the start
    // of 1900 (-2208988800), both sides of the step from year 9999 to 10000 (253402300799 and the
    // next), both sides of the step from year 0 to 1 (-62135596801 and the next), and 1 March
    // after a February of 28 days (4107542400, in 2100) and of 29 (68256000, in 1972).
    const int64 seconds[] = {0,           -1,          86399,        951782400,     951868799,   1709208000,
                             -34560000,   -2208988800, 253402300799, 253402300800, -62135596800, -62135596801,
                             -30610224000, 1700000000 + 61 * 99999, 4107542400, 68256000};
    for (const char* host : {"en_US", "de_DE", "fr_FR", "sv_SE", "", "xx_XX"}) {
        ObjectModel::Get().SetLocale(host);
        for (const char* format : formats) {
            for (int64 second : seconds) {
                tm time{};
                ASSERT_TRUE(TBTextServices::BreakDownUTC(second, &time));
                PMString expected("left over");
                // The strftime call is the yardstick. It answers 0 both when the room is too small
                // and when the result has no characters, and FormatTime has to answer kFalse in
                // both cases.
                const bool wrote = TBTextServices::strftime(expected, format, &time) != 0 && !expected.IsEmpty();
                PMString written("left over");
                EXPECT_EQ(TBTextServices::FormatTime(written, PMString(format), time) != kFalse, wrote)
                    << host << " " << format << " " << second;
                if (wrote) {
                    EXPECT_EQ(written.GetUTF8String(), expected.GetUTF8String())
                        << host << " " << format << " " << second;
                }
                // Checked whether or not anything was written: a date is finished text and must
                // not be marked for translation.
                EXPECT_FALSE(written.IsTranslatable());
            }
        }
    }
}

TEST(TextServicesDates, UTCSecondsAndBrokenDownTimesAreOneAnother)
{
    struct Case {
        int64 seconds;
        int year, month, day, hour, minute, second, weekday, yearDay;  // month 0-11, 0 = Sunday
    };
    // -1 is the last second of 1969, so the division into days has to round down, not towards
    // zero: day -1 and 86399 seconds into it. 951825600 is noon on a leap day, day 59 of its year.
    const Case cases[] = {
        {0, 1970, 0, 1, 0, 0, 0, 4, 0},
        {-1, 1969, 11, 31, 23, 59, 59, 3, 364},
        {951825600, 2000, 1, 29, 12, 0, 0, 2, 59},
        {253402300799, 9999, 11, 31, 23, 59, 59, 5, 364},
        {-62167219200, 0, 0, 1, 0, 0, 0, 6, 0},
    };
    for (const Case& c : cases) {
        tm time{};
        ASSERT_TRUE(TBTextServices::BreakDownUTC(c.seconds, &time)) << c.seconds;
        // tm_year counts from 1900, so year 0 is held as -1900.
        EXPECT_EQ(time.tm_year + 1900, c.year) << c.seconds;
        EXPECT_EQ(time.tm_mon, c.month) << c.seconds;
        EXPECT_EQ(time.tm_mday, c.day) << c.seconds;
        EXPECT_EQ(time.tm_hour, c.hour) << c.seconds;
        EXPECT_EQ(time.tm_min, c.minute) << c.seconds;
        EXPECT_EQ(time.tm_sec, c.second) << c.seconds;
        EXPECT_EQ(time.tm_wday, c.weekday) << c.seconds;
        EXPECT_EQ(time.tm_yday, c.yearDay) << c.seconds;
        // The way back from the same fields must end at the same second.
        EXPECT_EQ(TBTextServices::SecondsFromUTC(time), c.seconds);
    }

    // Fields out of range carry over: month 13 of 2024 is February 2025, its day 0 the
    // last of January.
    tm carried{};
    carried.tm_year = 2024 - 1900;
    carried.tm_mon = 13;
    // 1 January 2025 is 1735689600; 30 days of 86400 seconds more make 31 January, 1738281600.
    EXPECT_EQ(TBTextServices::SecondsFromUTC(carried), 1738281600);

    // The 7 is a mark that shows whether the refused call wrote to the structure. The seconds fit
    // an int64, but the year they lead to, some 285 thousand million, does not fit the int of
    // tm_year.
    tm untouched{};
    untouched.tm_mday = 7;
    EXPECT_FALSE(TBTextServices::BreakDownUTC(9000000000000000000, &untouched));
    EXPECT_EQ(untouched.tm_mday, 7);
}

// ---- Locale ----

TEST(TextServicesLocale, LanguageNumbersName)
{
    struct Case {
        int32 language;
        const char* name;
    };
    // The numbers go past both ends: -1 below, and 39 to 41 after vi_VN. These get the name of
    // American English, so a caller has a usable string and no null to deal with.
    const Case cases[] = {{0, ""},       {1, "en_US"},  {3, "de_DE"},  {4, "fr_FR"},  {19, "ru_RU"},
                          {38, "vi_VN"}, {39, "en_US"}, {40, "en_US"}, {41, "en_US"}, {-1, "en_US"}};
    for (const Case& c : cases) EXPECT_STREQ(TBTextServices::GetLocaleName(c.language), c.name) << c.language;
}

TEST_F(LocaleTest, ApplicationLocaleFollowsTheHostLanguage)
{
    // A host language need not have a counterpart of its own: en_IL and the unknown xx_XX both
    // come out as en_US. This is why the xx_XX rows of the date texts above read exactly like the
    // en_US ones.
    const struct {
        const char* host;
        const char* expected;
    } cases[] = {{"de_DE", "de_DE"}, {"en_US", "en_US"}, {"en_IL", "en_US"}, {"xx_XX", "en_US"}, {"", ""}};
    for (const auto& c : cases) {
        ObjectModel::Get().SetLocale(c.host);
        EXPECT_STREQ(TBTextServices::GetApplicationLocale(), c.expected) << c.host;
    }
}

// ---- Comparison ----

// A language outside any boss: only its locale name matters here.
class TestLanguage : public ILanguage {
public:
    explicit TestLanguage(const char* locale) : fLocale(locale) {}
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    // Instances live on the stack of a test, so references are not counted, and releasing one must
    // not delete it.
    void AddRef() const override {}
    void Release() const override {}
    PMString GetICULocaleName() const override { return PMString(fLocale); }
    PMString GetName() const override { return PMString(fLocale); }
    std::array<textchar, 4> GetQuotes() const override { return {u'\'', u'\'', u'"', u'"'}; }
    bool16 IsSameLanguage(const ILanguage* other) const override
    {
        return other && other->GetICULocaleName() == GetICULocaleName() ? kTrue : kFalse;
    }

private:
    // Not a copy: the string passed in has to outlive the object.
    const char* fLocale;
};

// The answers are compared for equality, so the comparison has to give exactly -1, 0 or 1 and not
// just a number with the right sign.
TEST_F(LocaleTest, ComparisonFollowsTheLanguagesCollation)
{
    TestLanguage swedish("sv_SE"), german("de_DE");
    struct Case {
        const char16_t* a;
        const char16_t* b;
        // Null stands for the application's locale, which the fixture has set to en_US.
        ILanguage* language;
        int expected;
    };
    const Case cases[] = {
        {u"ä", u"z", &swedish, 1},                                               // Swedish sorts ä after z
        {u"ä", u"z", &german, -1},          {u"apple", u"Banana", &german, -1},  // not code-unit order, where "B" < "a"
        {u"Müller", u"Müller", &german, 0}, {u"b", u"a", &german, 1},
        {u"apple", u"Banana", nullptr, -1},  // the application's locale
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBTextServices::LinguisticCompare(PMString(c.a), PMString(c.b), c.language), c.expected)
            << PMString(c.a).GetUTF8String() << " / " << PMString(c.b).GetUTF8String();
}

TEST_F(LocaleTest, ComparisonWithoutCollatorIsTheHostsCaseInsensitiveOne)
{
    // ICU makes no collator for a locale name it cannot even hold.
    const std::string bogus(300, 'q');
    // Keeps a pointer into bogus, which is declared first and so destroyed last.
    TestLanguage broken(bogus.c_str());
    // The third string differs from the first in case alone. A collator of the usual strength
    // would tell the two apart, so the 0 expected below shows that the host's comparison has
    // answered.
    const PMString a("abc"), b("ABD"), c("ABC");
    EXPECT_EQ(TBTextServices::LinguisticCompare(a, b, &broken), a.Compare(kFalse, b));
    EXPECT_EQ(TBTextServices::LinguisticCompare(a, c, &broken), 0);
}

// ---- Differences ----

using Replacements = K2Vector<ITextModel::SingleReplacementInfo, K2Allocator<ITextModel::SingleReplacementInfo>>;

// TextDiff takes each text as a length and a pointer to 16-bit units. The lengths count UTF-16
// units, and so do the positions in the result.
Replacements Diff(const std::u16string& before, const std::u16string& after)
{
    Replacements replacements;
    TBTextServices::TextDiff(static_cast<int>(before.size()), reinterpret_cast<const unsigned short*>(before.data()),
                             static_cast<int>(after.size()), reinterpret_cast<const unsigned short*>(after.data()),
                             replacements);
    return replacements;
}

// The old text with every replacement made, last position first so earlier ones stay put.
std::u16string Apply(std::u16string text, const Replacements& replacements)
{
    // This relies on the replacements being in rising order without overlapping, with positions
    // that count in the old text. From the front, an insertion of one unit at 1 would move the
    // place of a later replacement from 3 to 4.
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it)
        text.replace(static_cast<size_t>(it->fPosition), static_cast<size_t>(it->fLength), it->fText.Units());
    return text;
}

TEST(TextServicesDiff, OneReplacementPerChangedRun)
{
    struct Case {
        std::u16string before, after;
        // Position in the old text, number of units taken out there, and the text put in. {2, 0,
        // "X"} is a pure insertion before c, and {1, 1, ""} a pure removal of b.
        std::vector<std::tuple<int32, int32, std::u16string>> expected;
    };
    const Case cases[] = {
        {u"abc", u"abc", {}},           {u"abc", u"abXc", {{2, 0, u"X"}}},
        {u"abc", u"ac", {{1, 1, u""}}}, {u"", u"xyz", {{0, 0, u"xyz"}}},
        {u"abc", u"", {{0, 3, u""}}},   {u"a1b2c", u"aXbYc", {{1, 1, u"X"}, {3, 1, u"Y"}}},
        // A replaced run is one replacement even where the shortest script puts the
        // insertion behind common text.
        {u"abc", u"bbc", {{0, 1, u"b"}}},
        {u"xabab", u"yabab", {{0, 1, u"y"}}},
    };
    for (const Case& c : cases) {
        const Replacements replacements = Diff(c.before, c.after);
        std::vector<std::tuple<int32, int32, std::u16string>> got;
        for (const auto& r : replacements) got.emplace_back(r.fPosition, r.fLength, r.fText.Units());
        EXPECT_EQ(got, c.expected) << PMString(c.before).GetUTF8String() << " -> " << PMString(c.after).GetUTF8String();
    }
}

TEST(TextServicesDiff, ReplacementsTurnTheOldTextIntoTheNew)
{
    std::mt19937 random(7);
    // With just four letters, chance matches between the two texts are frequent, so the
    // differences break into many short runs.
    std::uniform_int_distribution<int> letter(0, 3);
    for (int round = 0; round < 200; ++round) {
        std::u16string before, after;
        // The lengths run from 0 to 39, so empty texts on either side can come up too.
        for (int i = random() % 40; i > 0; --i) before.push_back(static_cast<char16_t>(u'a' + letter(random)));
        for (int i = random() % 40; i > 0; --i) after.push_back(static_cast<char16_t>(u'a' + letter(random)));
        const Replacements replacements = Diff(before, after);
        // Checks the effect and not the exact list, since several lists can lead to the same new
        // text.
        EXPECT_EQ(Apply(before, replacements), after) << "round " << round;
        // Equal texts must give no replacement, and different ones at least one.
        EXPECT_EQ(replacements.empty(), before == after);
    }
}

TEST(TextServicesDiff, RefusesNegativeLengths)
{
    Replacements replacements;
    const unsigned short text[] = {'a'};
    EXPECT_FALSE(TBTextServices::TextDiff(-1, text, 1, text, replacements));
    // A missing text with a length above 0 is refused as well. Neither call may add anything to
    // the list.
    EXPECT_FALSE(TBTextServices::TextDiff(1, nullptr, 1, text, replacements));
    EXPECT_TRUE(replacements.empty());
}

// ---- Through the utility service ----

class TextServicesThroughUtilsTest : public ModelHostTest {};

// One call for each forwarded operation. The details are tested above; here it matters that
// arguments arrive in the right order and answers come back.
TEST_F(TextServicesThroughUtilsTest, ForwardsDatesLocaleDifferencesAndClipboard)
{
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils);
    const tm day = LeapDay();
    PMString out;
    EXPECT_EQ(utils->strftime(out, "[fr_FR]%A", &day), 5u);
    EXPECT_EQ(out, PMString("jeudi"));
    tm parsed{};
    EXPECT_NE(utils->strptime("2024-02-29", "%Y-%m-%d", &parsed), nullptr);
    EXPECT_EQ(parsed.tm_wday, 4);
    EXPECT_STREQ(utils->GetApplicationLocale(), "en_US");
    TestLanguage german("de_DE");
    // By code units "B" (0x42) comes before "a" (0x61) and the answer would be 1; -1 shows that
    // the language's collation was used.
    EXPECT_EQ(utils->LinguisticCompare(PMString("a"), PMString("B"), &german), -1);

    Replacements replacements;
    const std::u16string before = u"ab", after = u"aXb";
    EXPECT_TRUE(utils->TextDiffhelper(2, reinterpret_cast<const unsigned short*>(before.data()), 3,
                                      reinterpret_cast<const unsigned short*>(after.data()), replacements));
    ASSERT_EQ(replacements.size(), 1u);
    EXPECT_EQ(replacements[0].fPosition, 1);

    // The text goes out through the service and is read back from the headless user, with ö and ß
    // to show that characters outside ASCII survive.
    EXPECT_EQ(utils->CopyTextToClipboard(PMString(u"Größe 42")), kSuccess);
    EXPECT_EQ(HeadlessUser::Get().GetClipboardText(), PMString(u"Größe 42"));
}

}  // namespace
