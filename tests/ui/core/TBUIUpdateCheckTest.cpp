// The update check against a version file served on 127.0.0.1: which entries count for
// this host, how versions compare with the plug-in's own (17.0.0, build 24841), what the
// user is told and offered, and every failure ending in the one "unable to check" alert.

#include "LocalHTTPServer.h"
#include "TBUIUpdateCheck.h"
#include "UIHostTest.h"

#include <string>
#include <vector>

namespace {

// Builds a small version file, serves it from a loopback server, runs the update check against it
// and compares what the headless user was told and what was opened. Entry, Host and File assemble
// the XML, CheckWith runs one check and gathers an Outcome, and Check passes fixed text through
// CheckWith. The headless user's record is shared state, so it has to be reset and given its alert
// answer before each check. The tests rely on the check being finished when CheckForUpdates
// returns, since they read the record straight afterwards.
std::string Entry(const std::string& attributes)
{
    return "<version " + attributes + "/>";
}

// Only the numbers and the address vary; Host(17, 1, 0, 1, "") gives major 17, minor 1, step 0,
// build 1 and an empty downloadurl. The address goes into the attribute unescaped, so pass none
// with a quote or an ampersand.
std::string Host(int major, int minor, int step, int build, const std::string& url)
{
    return "indesign=\"17.0\" platform=\"Linux\" major=\"" + std::to_string(major) + "\" minor=\"" +
           std::to_string(minor) + "\" step=\"" + std::to_string(step) + "\" build=\"" + std::to_string(build) +
           "\" downloadurl=\"" + url + "\"";
}

std::string File(const std::vector<std::string>& entries)
{
    std::string text = "<?xml version=\"1.0\"?><TabrovaZodi><versions>";
    for (const std::string& entry : entries) text += entry;
    return text + "</versions></TabrovaZodi>";
}

class TBUIUpdateCheckTest : public UIHostTest {
protected:
    // What the user was told, and the addresses opened.
    struct Outcome {
        // The answer of CheckForUpdates. It is expected true for "latest" and "contact us" alike,
        // so it tells that the check could be made, not that something newer exists.
        bool16 fFound;
        std::vector<std::string> fAlerts;
        std::vector<std::string> fOpened;
    };
    // `file` is given the server's own address ("http://127.0.0.1:port").
    template <class File>
    Outcome CheckWith(File file, int16 answer)
    {
        // The port is known only once the server exists, so the file text is made after it. The
        // server lives until this function returns and so outlasts the check.
        LocalHTTPServer server({});
        const std::string origin = "http://127.0.0.1:" + std::to_string(server.Port());
        server.SetBody("/versioncheck/TabrovaZodi.xml", file(origin));
        // Alerts of an earlier run must not count here: one test calls CheckWith three times and
        // expects a single alert each time.
        HeadlessUser::Get().Reset();
        HeadlessUser::Get().QueueAlertAnswer(answer);
        Outcome outcome{TBUIUpdateCheck::CheckForUpdates(PMString(origin.c_str())), {}, {}};
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            outcome.fAlerts.push_back(event.fText.GetUTF8String());
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kExternal))
            outcome.fOpened.push_back(event.fText.GetUTF8String());
        return outcome;
    }
    Outcome Check(const std::string& file, int16 answer = 2)
    {
        return CheckWith([&](const std::string&) { return file; }, answer);
    }
};

const char* const kLatest = "You have the latest version.";
const char* const kAsk = "A newer version is available. Open its download page now?";
const char* const kContact = "A newer version is available. Please contact us to receive it.";
const char* const kUnable = "The check for a newer version could not be made.";

TEST_F(TBUIUpdateCheckTest, EntriesForThisHostAreComparedWithTheOwnVersion)
{
    struct Case {
        const char* fWhat;
        std::vector<std::string> fEntries;
        std::vector<std::string> fAlerts;
    };
    // The plug-in is 17.0.0 build 24841, and the first differing part decides. 17.1.0 build 1 is
    // newer because minor 1 beats 0 before the builds are looked at; 16.9.9 build 99999 is older
    // because of its major. The newer entries have an empty address, which leads to the "contact
    // us" alert instead of the question.
    const Case cases[] = {
        {"the same version", {Entry(Host(17, 0, 0, 24841, "x"))}, {kLatest}},
        {"a larger minor with a smaller build", {Entry(Host(17, 1, 0, 1, ""))}, {kContact}},
        {"major 16 with anything larger after it", {Entry(Host(16, 9, 9, 99999, "x"))}, {kLatest}},
        {"two entries, two alerts", {Entry(Host(17, 0, 0, 24841, "x")), Entry(Host(17, 0, 0, 30000, ""))},
         {kLatest, kContact}},
        {"another host release first may lack the rest", {Entry("indesign=\"18.0\""), Entry(Host(17, 0, 0, 1, ""))},
         {kLatest}},
        {"no entry for this platform", {Entry("indesign=\"17.0\" platform=\"macintosh\"")}, {kUnable}},
        {"no build", {Entry("indesign=\"17.0\" platform=\"linux\" major=\"18\" minor=\"0\" step=\"0\"")}, {kUnable}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Check(File(c.fEntries));
        EXPECT_EQ(outcome.fAlerts, c.fAlerts) << c.fWhat;
        EXPECT_EQ(outcome.fFound, c.fAlerts != std::vector<std::string>{kUnable}) << c.fWhat;
        EXPECT_TRUE(outcome.fOpened.empty()) << c.fWhat;
    }
}

TEST_F(TBUIUpdateCheckTest, ANewerBuildIsOfferedOnlyFromTheChecksOwnServer)
{
    // The returned function keeps its own copy of the address. An empty one stands for the
    // server's origin plus "/get", which can be formed only when CheckWith hands over the origin.
    auto newer = [](const std::string& url) {
        return [url](const std::string& origin) {
            return File({Entry(Host(17, 0, 0, 30000, url.empty() ? origin + "/get" : url))});
        };
    };
    Outcome outcome = CheckWith(newer(""), 1);
    EXPECT_EQ(outcome.fAlerts, std::vector<std::string>{kAsk});
    ASSERT_EQ(outcome.fOpened.size(), 1u);
    EXPECT_EQ(outcome.fOpened[0].rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_NE(outcome.fOpened[0].find("/get"), std::string::npos);

    outcome = CheckWith(newer(""), 2);
    EXPECT_EQ(outcome.fAlerts, std::vector<std::string>{kAsk});
    EXPECT_TRUE(outcome.fOpened.empty()) << "answered No";

    // The answer 1 is queued although no question is expected: if the page were offered after all,
    // it would be opened and the last expectation would fail.
    outcome = CheckWith(newer("http://elsewhere.invalid/get"), 1);
    EXPECT_EQ(outcome.fAlerts, std::vector<std::string>{kContact}) << "another host's address is not offered";
    EXPECT_TRUE(outcome.fOpened.empty());
}

TEST_F(TBUIUpdateCheckTest, AnUnreadableFileEndsInTheOneAlert)
{
    // Three different ways to fail: text that is not XML, a different root element, and the right
    // root without a list of versions.
    for (const char* file : {"not xml at all <", "<Other><versions/></Other>", "<TabrovaZodi/>"}) {
        const Outcome outcome = Check(file);
        EXPECT_FALSE(outcome.fFound) << file;
        EXPECT_EQ(outcome.fAlerts, std::vector<std::string>{kUnable}) << file;
    }
    // Here the test starts no server, so the request itself fails. CheckWith is not used, hence
    // the reset by hand.
    HeadlessUser::Get().Reset();
    EXPECT_FALSE(TBUIUpdateCheck::CheckForUpdates(PMString("http://127.0.0.1:9")));
    ASSERT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u);
}

}  // namespace
