// The advanced settings store on the workspace: its file in the user's preferences
// folder, what it writes and leaves out, reloading after outside edits, import and export,
// the option table and the settings that replace built-in keys.

#include "ModelHostTest.h"

#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "TBTestDataProvider.h"
#include "TBDebugUtils.h"
#include "TBEncryption.h"
#include "TBPreferenceManager.h"
#include "TBRefCountedPtr.h"
#include "TBTabrovaSettings.h"
#include "TBXMLClassMapper.h"
#include "TBXMLNode.h"
#include "TBXMLObjectStream.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives the store through its interface in a sandbox and checks the result from outside, with
// xmllint, raw bytes and file times, so a fault shared by the store's reader and writer cannot
// hide. The fixture holds the store of the running host, and restarting that host leaves the file
// as the only source of entries. Helpers imitate outside edits and failing writes, and test
// providers add scopes with defaults of their own. Most tests use the scope named here; the store
// compares scope names exactly, while the lookup of defaults ignores case.
const PMString kTabrova("Tabrova");

// A file that cannot be opened reads as an empty string, so a test that needs the file to exist
// has to check that by itself.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file and creates its folder first, because a fresh sandbox may not have one
// before the store's first save. The stream closes on return, so the bytes are on file before a
// following TouchLater moves the time.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A change made outside must show in the modification time even when it happens within
// the file system's time resolution.
void TouchLater(const fs::path& path)
{
    // Shifts the file's own time, not the current one, and therefore has to come after the write:
    // a later write would set the time back to now. The file must exist, since these overloads
    // throw otherwise.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
}

// What xmllint answers for an XPath expression on the file (its output, trimmed).
std::string XPath(const fs::path& file, const std::string& expression)
{
    // The expression stands in single quotes for the shell, so it may use double quotes inside but
    // no single ones. Error output is merged in, which makes xmllint's complaint show up in the
    // failed comparison.
    const std::string command = "xmllint --xpath '" + expression + "' '" + file.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// With --noout nothing but the exit status counts. It is also nonzero when xmllint cannot be run
// or the file is missing, so both answer false.
bool IsWellFormed(const fs::path& file)
{
    return std::system(("xmllint --noout '" + file.string() + "'").c_str()) == 0;
}

// Runs `action` while no file of this process may grow beyond a few hundred bytes: a disk
// that fills up half-way through a write.
template <class Action>
auto WithFullDisk(Action action)
{
    // Only the soft limit is lowered; the hard one stays, so an unprivileged process can raise the
    // limit again afterwards. The limit holds for the whole process, so files the action needs
    // must be written beforehand. The action has to return a value and must not throw, because the
    // limit and handler are restored by plain statements after it.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the store can report. This has to be in place before
    // the limit is lowered.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 300;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto result = action();
    // The limit goes back up before the signal handler returns, so no write can meet the small
    // limit with the default action in force.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

// Puts the text inside the document element, where the store looks for "preferences". Nothing is
// escaped here, so callers write markup characters as entities, such as "&lt;%" for the marker
// "<%".
std::string Document(const std::string& preferences)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<tabrova major=\"17\">" + preferences +
           "</tabrova>\n";
}

// ---- Test data providers: "Shop" declares three options, "Plain" none (the base's answer).

class ShopDataProvider : public TBTestDataProvider {
public:
    explicit ShopDataProvider(IPMUnknown* boss) : TBTestDataProvider(boss) {}
    // Appends to what the base class answers. The same class serves both registered names, and the
    // name check lets "Plain" stop with the base's answer while "Shop" goes on to declare its own
    // options.
    void GetAvailableOptions(K2Vector<Option>& options) override
    {
        TBCDataProvider::GetAvailableOptions(options);
        if (std::string(GetName()) != "Shop") return;
        // Defaults are typed here but compared as text later: kTrue becomes "true" and the number
        // 30 becomes "30" in the list of defaults.
        options.push_back(Option(WideString("UseCache"), kTrue, WideString("Keeps a cache")));
        options.push_back(Option(WideString("Timeout"), int32{30}));
        const WideString choices("tab,comma");
        Option separator(WideString("Separator"), WideString("tab"), &choices);
        separator.fType = Option::kChoice;
        options.push_back(separator);
    }
};

void PreferenceManagerRegisterTestProviders()
{
    // Called from a test's body, thus on a host already running, and only by the test that needs
    // provider scopes; the others see the defaults without these two names.
    RegisterTestDataProviders<ShopDataProvider>({"Shop", "Plain"});
}

// Gives each test a running host with its store in a sandbox folder. The helpers read through
// fStore, so they follow a restart without further care.
class TBPreferenceManagerTest : public ModelHostTest {
protected:
    TBPreferenceManagerTest() : ModelHostTest("prefstore") {}

    void SetUp() override
    {
        // Runs before the host starts, so that debugging state kept by the process does not reach
        // this test from an earlier one.
        TBDebugUtils::ResetProcessState();
        ModelHostTest::SetUp();
    }
    void TearDown() override
    {
        // The reference is dropped while the host still runs; held longer, it would refer to an
        // object whose host is gone.
        fStore.reset();
        ModelHostTest::TearDown();
    }
    void HostStarted() override
    {
        // Fetches the store anew at each start of the host, which is why tests can go on using
        // fStore after StartHost.
        fStore.reset(QuerySessionPreferences<ITBPreferenceManager>());
        ASSERT_TRUE(fStore) << "the workspace carries the store";
    }

    // A new session over the same folders: a store that has read nothing yet.
    void StartHost()
    {
        // Releases the old store before its host goes down. Entries that were not saved are lost
        // here, so what a test reads afterwards must have come from the file.
        fStore.reset();
        Restart();
    }

    fs::path PreferencesFile() const { return fSandbox / "Preferences/Norvane Software/Tabrova Zodi Preferences.xml"; }
    // Reaches what the interface does not offer, such as GetSaveAllData and the list of defaults.
    // It requires fStore to be set and to be a TBPreferenceManager.
    TBPreferenceManager& Impl() const { return *dynamic_cast<TBPreferenceManager*>(fStore.get()); }

    // Relies on GetKeyValue leaving its argument alone when there is no entry, so "<absent>" means
    // a miss. Defaults are not filled in: a key that has a default but no entry reads as absent
    // too. The read may also reload a file that has changed.
    std::string Value(const char* key, const PMString& scope = kTabrova) const
    {
        PMString value("<absent>");
        fStore->GetKeyValue(PMString(key), value, scope);
        return value.GetUTF8String();
    }
    // "scope:key=value" for every entry of the given scopes, in store order.
    std::string Entries(std::initializer_list<const char*> scopes) const
    {
        // Goes through the scopes in the order given and through each scope by index, so it does
        // not show how entries of different scopes are interleaved. Each entry ends in a space,
        // and so do the expected strings. On a new session this is enough to make the store read
        // its file.
        std::string out;
        for (const char* scope : scopes) {
            for (int32 i = 0; i < fStore->Length(PMString(scope)); ++i) {
                out += std::string(scope) + ":" + fStore->GetKeyByIndex(i, PMString(scope)).GetUTF8String() + "=" +
                       fStore->GetValueByIndex(i, PMString(scope)).GetUTF8String() + " ";
            }
        }
        return out;
    }

    // Belongs to the current host: set in HostStarted, released in StartHost and TearDown.
    InterfacePtr<ITBPreferenceManager> fStore;
};

TEST_F(TBPreferenceManagerTest, ValueDifferingFromItsDefaultIsTheOnlyThingWritten)
{
    // The last argument asks for an immediate save, and the answer tells whether that save
    // succeeded. With kFalse the value is set all the same but the answer is false.
    ASSERT_TRUE(fStore->SetKeyValue("CacheFormattedData", "false", kTabrova, kTrue));
    const fs::path file = PreferencesFile();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(IsWellFormed(file));
    EXPECT_EQ(XPath(file, "count(/tabrova/preferences/scope)"), "1");
    EXPECT_EQ(XPath(file, "string(/tabrova/preferences/scope[@name=\"Tabrova\"]/values/value/@key)"),
              "CacheFormattedData");
    EXPECT_EQ(XPath(file, "string(/tabrova/preferences/scope[@name=\"Tabrova\"]/values/value/@value)"), "false");
    EXPECT_EQ(XPath(file, "string(/tabrova/@build)"), "20211027(24841)");

    // "true" is the default: the file keeps an empty "preferences" element.
    ASSERT_TRUE(fStore->SetKeyValue("CacheFormattedData", "true", kTabrova, kTrue));
    EXPECT_TRUE(IsWellFormed(file));
    EXPECT_EQ(XPath(file, "count(/tabrova/preferences)"), "1");
    // node() counts text as well as elements, so not even white space may remain inside the
    // element.
    EXPECT_EQ(XPath(file, "count(/tabrova/preferences/node())"), "0");
    EXPECT_EQ(Value("CacheFormattedData"), "true") << "the store itself keeps the value";

    // Equal to the default but for case: left out too, so it reads as absent after a reload.
    fStore->SetKeyValue("CacheFormattedData", "TRUE", kTabrova, kTrue);
    // The running store would still answer "TRUE"; only a new session shows what the file left
    // out.
    StartHost();
    EXPECT_EQ(Value("CacheFormattedData"), "<absent>");
}

TEST_F(TBPreferenceManagerTest, FreshInstallationAnswersAbsentAndWritesNothing)
{
    // The three variables start with values of their own, which proves that a miss leaves the
    // caller's variable untouched in each of the typed reads.
    PMString text("mine");
    int32 number = 7;
    bool16 flag = kTrue;
    EXPECT_FALSE(fStore->GetKeyValue("CacheFormattedData", text, kTabrova));
    EXPECT_FALSE(fStore->GetKeyValueAsInt("CURLTimeout", number, kTabrova));
    EXPECT_FALSE(fStore->GetKeyValueAsBool("UseThreads", flag, kTabrova));
    EXPECT_EQ(text, PMString("mine"));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(flag, kTrue);
    EXPECT_EQ(fStore->Length(kTabrova), 0);
    EXPECT_TRUE(fStore->GetKeyByIndex(0, kTabrova).IsEmpty());
    // The reads above must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(PreferencesFile()));

    // Without saving, a value stays in the session only.
    EXPECT_FALSE(fStore->SetKeyValue("UseThreads", "false", kTabrova, kFalse));
    EXPECT_EQ(Value("UseThreads"), "false");
    EXPECT_FALSE(fs::exists(PreferencesFile()));
}

TEST_F(TBPreferenceManagerTest, TypedReadsConvertTheText)
{
    struct Case {
        const char* fText;
        bool16 fIsNumber;
        int32 fNumber;
        bool16 fBool;
    };
    // A read as a number accepts "42", "-1", "0" and "1" and refuses the words. A read as a flag
    // succeeds for any entry, but only "yes" and "true" in differing case give kTrue; "1" and "on"
    // give kFalse.
    const Case cases[] = {
        {"42", kTrue, 42, kFalse},  {"-1", kTrue, -1, kFalse},  {"abc", kFalse, 0, kFalse},   {"yes", kFalse, 0, kTrue},
        {"TRUE", kFalse, 0, kTrue}, {"True", kFalse, 0, kTrue}, {"false", kFalse, 0, kFalse}, {"0", kTrue, 0, kFalse},
        {"1", kTrue, 1, kFalse},    {"on", kFalse, 0, kFalse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fText);
        fStore->SetKeyValue("Key", c.fText, kTabrova, kFalse);
        int32 number = 99;
        EXPECT_EQ(fStore->GetKeyValueAsInt("Key", number, kTabrova), c.fIsNumber);
        EXPECT_EQ(number, c.fIsNumber ? c.fNumber : 99) << "left alone when not a number";
        // The value 5 is neither kTrue nor kFalse, so the comparison fails if the read reports
        // success without assigning.
        bool16 flag = 5;
        EXPECT_TRUE(fStore->GetKeyValueAsBool("Key", flag, kTabrova));
        EXPECT_EQ(flag, c.fBool);
    }
}

TEST_F(TBPreferenceManagerTest, EntriesAreKeptPerScopeInOrderOfLastChange)
{
    fStore->SetKeyValue("A", "1", kTabrova, kFalse);
    fStore->SetKeyValue("B", "2", "Shop", kFalse);
    fStore->SetKeyValue("C", "3", kTabrova, kFalse);
    // Setting an existing key moves its entry to the end of its scope, so A=4 now follows C=3. The
    // next line uses another spelling of the scope and therefore adds a separate entry instead of
    // changing this one.
    fStore->SetKeyValue("A", "4", kTabrova, kFalse);
    fStore->SetKeyValue("A", "5", "tabrova", kFalse);
    EXPECT_EQ(Entries({"Tabrova", "Shop", "tabrova"}), "Tabrova:C=3 Tabrova:A=4 Shop:B=2 tabrova:A=5 ");
    EXPECT_EQ(Value("A", "TABROVA"), "<absent>") << "scopes compare exactly";

    std::vector<PMString> scopes{PMString("Shop")};
    // The answer is the number of scopes appended, not the size of the list. "Shop" is already
    // there and is not repeated, so two are added and three are held.
    EXPECT_EQ(fStore->GetListOfScopes(scopes), 2);
    ASSERT_EQ(scopes.size(), 3u);
    EXPECT_EQ(scopes[1], kTabrova);
    EXPECT_EQ(scopes[2], PMString("tabrova"));

    fStore->Clear();
    EXPECT_EQ(fStore->Length(kTabrova), 0);
}

TEST_F(TBPreferenceManagerTest, EveryEntryWithoutADefaultIsWrittenAndReadsBackInItsScope)
{
    // Runs of one scope, another, the first again (and a scope that differs only in case).
    fStore->SetKeyValue("ImageFrameLabel", "label", kTabrova, kFalse);
    fStore->SetKeyValue("Unknown", "u", kTabrova, kFalse);
    fStore->SetKeyValue("Colour", "red", "Shop", kFalse);
    fStore->SetKeyValue("StartMarker", "<<", kTabrova, kFalse);
    // Without a scope argument the entry goes under the empty scope name. It is written and read
    // back like any other.
    fStore->SetKeyValue("Loose", "no scope", kFalse);
    fStore->SetKeyValue("Other", "x", "tabrova", kFalse);
    fStore->SetKeyValue("EndMarker", "]]", kTabrova, kFalse);  // the default: left out
    ASSERT_TRUE(fStore->Save());

    const fs::path file = PreferencesFile();
    EXPECT_TRUE(IsWellFormed(file));
    // A scope element is written for each run of neighbouring entries, which keeps the overall
    // order: Tabrova, Shop, Tabrova, unnamed, tabrova. The final EndMarker equals its default, so
    // the sixth run it would form is not written at all.
    EXPECT_EQ(XPath(file, "count(/tabrova/preferences/scope)"), "5");
    EXPECT_EQ(XPath(file, "count(/tabrova/preferences/scope[@name=\"Tabrova\"])"), "2");
    EXPECT_EQ(XPath(file, "string(/tabrova/preferences/scope[4]/@name)"), "");

    StartHost();
    // On reading, both runs of "Tabrova" end up in one scope, in their original order.
    EXPECT_EQ(Entries({"Tabrova", "Shop", "", "tabrova"}),
              "Tabrova:ImageFrameLabel=label Tabrova:Unknown=u Tabrova:StartMarker=<< Shop:Colour=red "
              ":Loose=no scope tabrova:Other=x ");
}

TEST_F(TBPreferenceManagerTest, IgnoreUnknownFieldsSetToTrueSurvivesAReload)
{
    // The default here is "false", so "true" has to be written, and setting "false" again below
    // empties the file of values.
    fStore->SetKeyValue("IgnoreUnknownFields", "true", kTabrova, kTrue);
    StartHost();
    bool16 ignore = kFalse;
    EXPECT_TRUE(fStore->GetKeyValueAsBool("IgnoreUnknownFields", ignore, kTabrova));
    EXPECT_EQ(ignore, kTrue);

    fStore->SetKeyValue("IgnoreUnknownFields", "false", kTabrova, kTrue);
    EXPECT_EQ(XPath(PreferencesFile(), "count(//value)"), "0");
}

TEST_F(TBPreferenceManagerTest, FileChangedOutsideIsReadAgainAtTheNextRead)
{
    fStore->SetKeyValue("StartMarker", "{{", kTabrova, kTrue);
    fStore->SetKeyValue("EndMarker", "}}", kTabrova, kFalse);  // not saved
    // EndMarker exists only in memory, so it would vanish if the store took the new time of the
    // file it has just saved for an outside edit.
    EXPECT_EQ(Value("EndMarker"), "}}") << "the store's own save is no outside change";

    const fs::path file = PreferencesFile();
    // The same key appears twice on purpose. Entries are set in file order, so the second, "<%"
    // once unescaped, replaces "((".
    WriteBytes(file, Document("<preferences><scope name=\"Tabrova\"><values>"
                              "<value key=\"StartMarker\" value=\"((\"/><value key=\"StartMarker\" value=\"&lt;%\"/>"
                              "</values></scope></preferences>"));
    TouchLater(file);
    EXPECT_EQ(Value("StartMarker"), "<%") << "the later of two entries wins";
    EXPECT_EQ(Value("EndMarker"), "<absent>") << "unsaved values go with the reload";

    // A file that cannot be read leaves the store empty until it changes again.
    WriteBytes(file, "not xml");
    TouchLater(file);
    // The entries read before are not kept as a fallback when the changed file fails to parse.
    EXPECT_EQ(Value("StartMarker"), "<absent>");
    EXPECT_EQ(fStore->Length(kTabrova), 0);
}

TEST_F(TBPreferenceManagerTest, ReadRunLooksAtTheFileOnceAndSeesOutsideEditsAfterItsEnd)
{
    fStore->SetKeyValue("StartMarker", "{{", kTabrova, kTrue);
    const fs::path file = PreferencesFile();
    // Replaces the file with a single StartMarker entry and moves its time on. The marker goes
    // into the attribute unescaped, so it must not contain a quote, "<" or "&".
    const auto editOutside = [&](const char* marker) {
        WriteBytes(file, Document(std::string("<preferences><scope name=\"Tabrova\"><values><value key=\"StartMarker\" "
                                              "value=\"") +
                                  marker + "\"/></values></scope></preferences>"));
        TouchLater(file);
    };
    {
        const ITBPreferenceManager::ReadRun outer;
        // The edit comes after the run has begun and is still seen: starting a run does not look
        // at the file, its first read does.
        editOutside("((");
        EXPECT_EQ(Value("StartMarker"), "((") << "the run's first read looks at the file";
        editOutside("{%");
        {
            const ITBPreferenceManager::ReadRun inner;
            EXPECT_EQ(Value("StartMarker"), "((") << "later reads of the run answer from the store";
        }
        EXPECT_EQ(Value("StartMarker"), "((") << "an inner run's end does not end the outer one";
        // The file on disk already differs at this point. Setting a value must not trigger the
        // reload that the run is holding back, or the run would see two states of the file.
        fStore->SetKeyValue("EndMarker", "%>", kTabrova, kFalse);
        EXPECT_EQ(Value("EndMarker"), "%>") << "a value set during the run is seen at once";
    }
    EXPECT_EQ(Value("StartMarker"), "{%") << "the first read after the run looks again";

    // A changed file that fails to read is looked at again at every read of a run.
    const ITBPreferenceManager::ReadRun run;
    WriteBytes(file, "not xml");
    TouchLater(file);
    EXPECT_EQ(Value("StartMarker"), "<absent>");
    // The failed read above did not use up the run's one look, so this edit is seen inside the
    // same run. "[[" is also the default of StartMarker, but a read does not answer defaults, so
    // it can only come from the file.
    editOutside("[[");
    EXPECT_EQ(Value("StartMarker"), "[[");
}

TEST_F(TBPreferenceManagerTest, OlderFlatValuesBelongToTabrovaAndComeFirst)
{
    // Flat values are taken first, wherever they stand: K=flat, then NoValue with empty text. The
    // scoped K then replaces the flat one and moves behind NoValue, which gives "NoValue=" before
    // "K=scoped". The K of "Shop" is untouched, being in another scope.
    WriteBytes(PreferencesFile(),
               Document("<preferences><scope name=\"Shop\"><values><value key=\"K\" value=\"s\"/></values></scope>"
                        "<values><value key=\"K\" value=\"flat\"/><value key=\"NoValue\"/></values>"
                        "<scope name=\"Tabrova\"><values><value key=\"K\" value=\"scoped\"/></values></scope>"
                        "</preferences>"));
    EXPECT_EQ(Entries({"Tabrova", "Shop"}), "Tabrova:NoValue= Tabrova:K=scoped Shop:K=s ");
}

TEST_F(TBPreferenceManagerTest, FirstChangeOfASessionKeepsWhatTheFileHolds)
{
    fStore->SetKeyValue("StartMarker", "{{", kTabrova, kTrue);
    StartHost();
    // Nothing was read in this session before the change.
    ASSERT_TRUE(fStore->SetKeyValue("EndMarker", "}}", kTabrova, kTrue));
    // The change has to read the file before it sets and saves. A save writes the whole store, so
    // without that read StartMarker would be lost from the file.
    EXPECT_EQ(XPath(PreferencesFile(), "count(//value)"), "2");
    StartHost();
    EXPECT_EQ(Entries({"Tabrova"}), "Tabrova:StartMarker={{ Tabrova:EndMarker=}} ");
}

// The advanced preferences dialog's edit: clear, set every row, save.
TEST_F(TBPreferenceManagerTest, ClearingBeforeTheFirstChangeOfASessionKeepsTheRowsOut)
{
    fStore->SetKeyValue("StartMarker", "{{", kTabrova, kFalse);
    fStore->SetKeyValue("EndMarker", "}}", kTabrova, kTrue);
    StartHost();
    // Clearing counts as the store's state for this session. If the next change still read the
    // file first, StartMarker would come back although the user had removed its row.
    fStore->Clear();
    ASSERT_TRUE(fStore->SetKeyValue("EndMarker", "))", kTabrova, kTrue));
    StartHost();
    EXPECT_EQ(Entries({"Tabrova"}), "Tabrova:EndMarker=)) ");
}

TEST_F(TBPreferenceManagerTest, FailedImportChangesNothing)
{
    fStore->SetKeyValue("StartMarker", "{{", kTabrova, kTrue);
    // The unsaved entry shows that a failed import also spares what exists only in memory, and
    // does not merely reload the file.
    fStore->SetKeyValue("Unsaved", "u", kTabrova, kFalse);
    const std::string before = ReadBytes(PreferencesFile());
    const std::string entries = Entries({"Tabrova"});

    struct Case {
        const char* fName;
        std::string fBytes;
        const char* fErrorStart;
    };
    // One input is not XML at all, the other is well-formed but lacks the required element, so the
    // import fails at two different stages.
    const Case cases[] = {
        {"plain.txt", "just some text", "Error Reading XML\n"},
        {"other.xml", Document("<settings/>"), "Mandatory node <preferences> not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        const fs::path imported = fSandbox / c.fName;
        WriteBytes(imported, c.fBytes);
        PMString error;
        EXPECT_FALSE(fStore->Import(IDFile(imported), &error));
        // Finding the text at position 0 means that the message starts with it; what follows is
        // left open, as the parser adds its own words.
        EXPECT_EQ(error.GetUTF8String().rfind(c.fErrorStart, 0), 0u) << error.GetUTF8String();
        EXPECT_EQ(ReadBytes(PreferencesFile()), before);
        EXPECT_EQ(Entries({"Tabrova"}), entries);
    }
    PMString error;
    fStore->Import(IDFile(fSandbox / "plain.txt"), &error);
    EXPECT_NE(error.GetUTF8String().find("line 1"), std::string::npos)
        << "the parser's text: " << error.GetUTF8String();
    // The error argument is optional, also when the import fails.
    EXPECT_FALSE(fStore->Import(IDFile(fSandbox / "missing.xml"), nullptr));
    EXPECT_EQ(Entries({"Tabrova"}), entries);
}

TEST_F(TBPreferenceManagerTest, ExportAndImportCarryWholeStores)
{
    fStore->SetKeyValue("StartMarker", "{{", kTabrova, kFalse);
    fStore->SetKeyValue("EndMarker", "]]", kTabrova, kFalse);  // the default
    const fs::path all = fSandbox / "all.xml";
    const fs::path changed = fSandbox / "changed.xml";
    // The last argument chooses between all entries and only those that differ from their
    // defaults. EndMarker holds its default "]]", so the two files get 2 values and 1.
    ASSERT_TRUE(fStore->Export(IDFile(all), nullptr, kTrue));
    EXPECT_EQ(XPath(all, "count(//value)"), "2");
    EXPECT_TRUE(Impl().GetSaveAllData()) << "kept for other writers until the next save";
    ASSERT_TRUE(fStore->Export(IDFile(changed), nullptr, kFalse));
    EXPECT_EQ(XPath(changed, "count(//value)"), "1");
    EXPECT_FALSE(fs::exists(PreferencesFile())) << "exporting is not saving";

    PMString error;
    EXPECT_FALSE(fStore->Export(IDFile(fSandbox), &error, kFalse)) << "a folder cannot be written";
    EXPECT_FALSE(error.IsEmpty());

    // This entry is not in the exported file. Its absence after the import proves that importing
    // replaces the store and does not merge into it.
    fStore->SetKeyValue("Other", "o", kTabrova, kFalse);
    ASSERT_TRUE(fStore->Import(IDFile(all), &error));
    EXPECT_EQ(Entries({"Tabrova"}), "Tabrova:StartMarker={{ Tabrova:EndMarker=]] ");
    EXPECT_FALSE(Impl().GetSaveAllData());
    // An import saves at once, by the usual rule: EndMarker came in from the file but equals its
    // default, so only StartMarker is written.
    EXPECT_EQ(XPath(PreferencesFile(), "count(//value)"), "1") << "the preferences file holds what differs";
}

TEST_F(TBPreferenceManagerTest, SaveThatFailsHalfWayReportsFailureAndKeepsTheOldFile)
{
    ASSERT_TRUE(fStore->SetKeyValue("StartMarker", "{{", kTabrova, kTrue));
    const std::string before = ReadBytes(PreferencesFile());
    // Fifty entries make the document far longer than the 300 bytes allowed, so the write is sure
    // to break off in the middle.
    for (int i = 0; i < 50; ++i) fStore->SetKeyValue(("Key" + std::to_string(i)).c_str(), "value", kTabrova, kFalse);

    const bool16 saved = WithFullDisk([&] { return fStore->Save(); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(PreferencesFile()), before);
    std::vector<fs::path> left;
    // Lists the folder itself, since a partly written file under whatever name would be left
    // beside the preferences file.
    for (const auto& item : fs::directory_iterator(PreferencesFile().parent_path())) left.push_back(item.path());
    EXPECT_EQ(left.size(), 1u) << "no temporary file is left";
    EXPECT_EQ(Value("Key49"), "value") << "the file did not change, so the store is not reloaded";
    // With the limit lifted the same store saves normally, so the failure leaves nothing behind
    // that blocks a later attempt.
    EXPECT_TRUE(fStore->Save());
}

TEST_F(TBPreferenceManagerTest, ImportThatCannotBeSavedChangesNothing)
{
    fStore->SetKeyValue("StartMarker", "{{", kTabrova, kTrue);
    const std::string before = ReadBytes(PreferencesFile());
    std::string values;
    for (int i = 0; i < 50; ++i) values += "<value key=\"Key" + std::to_string(i) + "\" value=\"value\"/>";
    const fs::path imported = fSandbox / "big.xml";
    // Written before the limit applies. The import can then read its source in full and fails only
    // when it saves, which the error text below confirms.
    WriteBytes(imported,
               Document("<preferences><scope name=\"Tabrova\"><values>" + values + "</values></scope></preferences>"));

    PMString error;
    EXPECT_FALSE(WithFullDisk([&] { return fStore->Import(IDFile(imported), &error); }));
    EXPECT_EQ(error, PMString("Error Writing To Stream"));
    EXPECT_EQ(ReadBytes(PreferencesFile()), before);
    // The imported entries had to be in the store for the save, so on failure the former ones must
    // be put back.
    EXPECT_EQ(Entries({"Tabrova"}), "Tabrova:StartMarker={{ ");
}

TEST_F(TBPreferenceManagerTest, WithoutAPreferencesFolderEveryReadIsAbsent)
{
    fs::remove_all(fSandbox / "Preferences");
    // An ordinary file takes the folder's name, so the folder can be neither found nor created,
    // whatever rights the test runs with.
    WriteBytes(fSandbox / "Preferences", "a file where the folder should be");
    EXPECT_FALSE(fStore->SetKeyValue("StartMarker", "{{", kTabrova, kTrue));
    // Even the value just set is not answered, unlike an unsaved value in a session whose folder
    // exists.
    EXPECT_EQ(Value("StartMarker"), "<absent>");
}

TEST_F(TBPreferenceManagerTest, ReadingIsLoggedWithoutTheKeys)
{
    const fs::path workspace = fSandbox / "Workspace";
    fs::create_directories(workspace);
    WriteBytes(workspace / "Tabrova Zodi Log.txt", "");
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    // Points the log at the sandbox workspace. It has to happen before the first read of a value,
    // because that read loads the file and writes the lines examined below.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));

    WriteBytes(PreferencesFile(), Document("<preferences><scope name=\"Tabrova\"><values>"
                                           "<value key=\"StartMarker\" value=\"{{\"/>"
                                           "<value key=\"DefaultEncryptionKey\" value=\"s3cret\"/>"
                                           "</values></scope></preferences>"));
    EXPECT_EQ(Value("StartMarker"), "{{");
    const std::string log = ReadBytes(workspace / "Tabrova Zodi Log.txt");
    EXPECT_NE(log.find("TBPreferenceManager::ReadWriteXML(ITBXMLClassMapper * pXML) - reading"), std::string::npos)
        << log;
    EXPECT_NE(log.find("\"StartMarker\" = \"{{\""), std::string::npos) << log;
    // The name of the key setting is logged but its value is not, while StartMarker appears with
    // its value.
    EXPECT_NE(log.find("DefaultEncryptionKey"), std::string::npos) << log;
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
}

TEST_F(TBPreferenceManagerTest, OptionTableDeclaresTheDefaults)
{
    // One option is already in the list and takes index 0, so the indices below are the table's
    // positions counted from 1, and 46 entries mean 45 declared ones.
    K2Vector<ITBDataProvider::Option> options{ITBDataProvider::Option(WideString("Kept"), int32{1})};
    fStore->GetAvailableOptions(options);
    ASSERT_EQ(options.size(), 46u) << "appended after what was there";
    EXPECT_EQ(options[1].fName, WideString("MultiUserWorkspace"));
    EXPECT_EQ(options[30].fName, WideString("Maximum Number of Connections"));
    EXPECT_EQ(options[21].fType, ITBDataProvider::Option::kChoice);
    EXPECT_EQ(options[21].fChoices, WideString("browser,excel,csv,xml"));
    EXPECT_EQ(options[28].fCategory, WideString("URL Image Links"));

    K2Vector<TBPreferenceEntry> defaults;
    EXPECT_TRUE(Impl().GetScopeKeyDefaultValueList(defaults));
    struct Case {
        const char* fKey;
        std::string fDefault;
    };
    // The lookup ignores case in scope and key, as "TABROVA" and "multiuserworkspace" show. The
    // last two defaults are taken from the classes that own the keys, so the table has to stay in
    // step with them.
    const Case cases[] = {
        {"CacheFormattedData", "true"},
        {"multiuserworkspace", "false"},
        {"IgnoreUnknownFields", "false"},
        {"CURLTimeout", "-1"},
        {"Status Poll Max. Delay(Seconds)", "180"},
        {"Maximum Image Download Size(MB)", "500"},
        {"Image Download Timeout(Seconds)", "600"},
        {"Maximum HTTP Response Size(MB)", "100"},
        {"HTTP Request Timeout(Seconds)", "300"},
        {"Link Status Connect Timeout(Seconds)", "10"},
        {"Link Status Timeout(Seconds)", "30"},
        {"Maximum Table Rows", "10000"},
        {"Maximum Table Columns", "256"},
        {"AllowImagePathsOutsideImageFolders", "false"},
        {"MaxPercentDeletedBySynchronize", "50"},
        {"CustomerVariant", ""},
        {"ReleaseRepeatedAnchoredFrames", "false"},
        {"UpdateTabularFieldStructure", "default"},
        {"DefaultWorkspaceFolder", ""},
        {"StartMarker", "[["},
        {"XMLAttributeKey", TBXMLClassMapper::fKey.GetUTF8String()},
        {"DefaultEncryptionKey", TBEncryption::GetDefaultKey().GetUTF8String()},
    };
    for (const Case& c : cases) {
        PMString value("stale");
        EXPECT_TRUE(TBPreferenceManager::GetScopeKeyDefaultValue(defaults, "TABROVA", c.fKey, value)) << c.fKey;
        EXPECT_EQ(value.GetUTF8String(), c.fDefault) << c.fKey;
    }
    PMString value("stale");
    EXPECT_FALSE(TBPreferenceManager::GetScopeKeyDefaultValue(defaults, kTabrova, "Nothing", value));
    // On a miss this lookup empties its result, whereas GetKeyValue leaves the caller's value
    // alone.
    EXPECT_TRUE(value.IsEmpty());
}

TEST_F(TBPreferenceManagerTest, ProviderScopesTakeTheirProvidersDefaults)
{
    PreferenceManagerRegisterTestProviders();
    K2Vector<TBPreferenceEntry> defaults;
    Impl().GetScopeKeyDefaultValueList(defaults);
    std::string shop;
    for (const TBPreferenceEntry& entry : defaults) {
        EXPECT_FALSE(entry.fScope == PMString("Plain")) << "the base declares nothing";
        if (entry.fScope == PMString("Shop"))
            shop += entry.fKey.GetUTF8String() + "=" + entry.fValue.GetUTF8String() + " ";
    }
    // The provider's options appear in the order declared and under its own name as scope.
    EXPECT_EQ(shop, "UseCache=true Timeout=30 Separator=tab ");

    fStore->SetKeyValue("UseCache", "true", "Shop", kFalse);
    fStore->SetKeyValue("Timeout", "60", "Shop", kFalse);
    fStore->SetKeyValue("Separator", "TAB", "Shop", kFalse);
    ASSERT_TRUE(fStore->Save());
    // UseCache equals its default and Separator equals it but for case, so both are left out.
    // Timeout, 60 against a default of 30, is the one value written.
    EXPECT_EQ(XPath(PreferencesFile(), "count(//value)"), "1");
    EXPECT_EQ(XPath(PreferencesFile(), "string(//value/@key)"), "Timeout");
}

TEST_F(TBPreferenceManagerTest, StoreStreamsAsADocument)
{
    fStore->SetKeyValue("StartMarker", "{{", kTabrova, kFalse);
    auto* written = StreamUtil::CreateMemoryStreamWrite();
    // Holds the stream until the end of the test, so that its bytes can still be read back through
    // the raw pointer further down.
    InterfacePtr<IPMStream> holder(written);
    PMString error;
    ASSERT_TRUE(WriteToXMLStream(written, fStore.get(), error));
    const std::string text(written->GetBytes().begin(), written->GetBytes().end());
    const size_t inner = text.find("\t<tabrova>");
    ASSERT_NE(inner, std::string::npos) << "the writer nests a second element: " << text;
    EXPECT_GT(text.find("<preferences>"), inner) << text;

    // The reader takes "preferences" from the document element: the form the store saves.
    const std::string flatText = "<tabrova><preferences/></tabrova>";
    InterfacePtr<IPMStream> flat(
        StreamUtil::CreateMemoryStreamRead(std::vector<uint8>(flatText.begin(), flatText.end())));
    EXPECT_TRUE(ReadFromXMLStream(flat.get(), fStore.get(), error));
    // Reads the very bytes written above. Their document element contains another "tabrova" and
    // not "preferences" directly, so the reader refuses them.
    InterfacePtr<IPMStream> nested(StreamUtil::CreateMemoryStreamRead(written->GetBytes()));
    EXPECT_FALSE(ReadFromXMLStream(nested.get(), fStore.get(), error));
    EXPECT_EQ(error, PMString("Mandatory node <preferences> not found"));
}

// ---- Settings that replace built-in keys

std::string Repeat(char c, size_t count)
{
    // Builds attribute keys just at and just below the 128 characters that such a key needs.
    return std::string(count, c);
}

// The file may hold the keys that replace the built-in ones, so it is the user's alone.
TEST_F(TBPreferenceManagerTest, PreferencesFileIsCreatedForItsOwnerOnly)
{
    constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
    ASSERT_TRUE(fStore->SetKeyValue("DefaultEncryptionKey", "my key", kTabrova, kTrue));
    EXPECT_EQ(fs::status(PreferencesFile()).permissions() & fs::perms::all, kOwnerOnly);

    // Permissions the user gave the file are the user's business.
    fs::permissions(PreferencesFile(), kOwnerOnly | fs::perms::group_read);
    // The second save rewrites the file and must carry over the permissions it finds; owner-only
    // access is given when the file is created, not imposed at each save.
    ASSERT_TRUE(fStore->SetKeyValue("XMLAttributeKey", Repeat('k', 128).c_str(), kTabrova, kTrue));
    EXPECT_EQ(fs::status(PreferencesFile()).permissions() & fs::perms::all, kOwnerOnly | fs::perms::group_read);
}

TEST_F(TBPreferenceManagerTest, KeySettingsFallBackToTheBuiltInValues)
{
    EXPECT_EQ(TBTabrovaSettings::GetXMLAttributeKey(), TBXMLClassMapper::fKey);
    const PMString builtInEncryptionKey = TBTabrovaSettings::GetDefaultEncryptionKey();
    EXPECT_EQ(builtInEncryptionKey.CharCount(), 61);

    struct Case {
        std::string fValue;
        bool fUsed;
    };
    // The key with 128 printable characters is used. One character fewer, a tab in the last of 128
    // places, or an empty text each falls back to the built-in key, without an error.
    const Case attributeKeys[] = {
        {Repeat('k', 128), true}, {Repeat('k', 127), false}, {Repeat('k', 127) + "\t", false}, {"", false}};
    for (const Case& c : attributeKeys) {
        fStore->SetKeyValue("XMLAttributeKey", c.fValue.c_str(), kTabrova, kFalse);
        EXPECT_EQ(TBTabrovaSettings::GetXMLAttributeKey(), c.fUsed ? PMString(c.fValue) : TBXMLClassMapper::fKey)
            << c.fValue;
    }
    fStore->SetKeyValue("DefaultEncryptionKey", "", kTabrova, kFalse);
    EXPECT_EQ(TBTabrovaSettings::GetDefaultEncryptionKey(), builtInEncryptionKey);
    // The encryption key has no such fixed length: these three characters, one of them outside
    // ASCII, are used as given. Only the empty text above means the built-in key.
    fStore->SetKeyValue("DefaultEncryptionKey", "k\xC3\xA9y", kTabrova, kFalse);
    EXPECT_EQ(TBTabrovaSettings::GetDefaultEncryptionKey(), PMString("k\xC3\xA9y"));
}

// A changed key is used from its next use on. What the old key enciphered then no longer
// opens: it is reported and left as it was, and opens again once the old key is back.
TEST_F(TBPreferenceManagerTest, KeySettingsTakeEffectAtTheirNextUse)
{
    const PMString builtInEncryptionKey = TBEncryption::GetDefaultKey();
    fStore->SetKeyValue("DefaultEncryptionKey", "another key", kTabrova, kFalse);
    EXPECT_EQ(TBEncryption::GetDefaultKey(), PMString("another key"));
    fStore->SetKeyValue("XMLAttributeKey", Repeat('K', 128).c_str(), kTabrova, kFalse);
    // Each character is combined with the key by exclusive or: 0x61 for 'a' and 0x4B for 'K' give
    // 0x2A.
    EXPECT_EQ(TBXMLClassMapper::EncryptDecrypt(PMString("a")), PMString(u"\x2A"));  // 'a' ^ 'K'

    // A scrambled file.
    const fs::path path = fSandbox / "SuppressedUI.xml";
    const std::string plain = "<suppressed><menu name=\"File\"/></suppressed>\n";
    WriteBytes(path, plain);
    // No key is passed, so the file is enciphered with the setting in force at this moment,
    // "another key".
    ASSERT_TRUE(TBEncryption::EncyptedFile(IDFile(path)));
    const std::string scrambled = ReadBytes(path);
    // An empty setting brings the built-in key back, which does not fit the file. Decryption has
    // to notice this and leave the bytes as they are, or the content would be lost for the old key
    // too.
    fStore->SetKeyValue("DefaultEncryptionKey", "", kTabrova, kFalse);
    EXPECT_EQ(TBEncryption::GetDefaultKey(), builtInEncryptionKey);
    EXPECT_FALSE(TBEncryption::DecryptFile(IDFile(path)));
    EXPECT_EQ(ReadBytes(path), scrambled);

    // An inline value.
    PMString value("print('secret')");
    PMString key("another key");
    ASSERT_TRUE(TBEncryption::EncryptDataInline(value, key));
    const PMString sealed = value;
    bool16 wrongKey = kFalse;
    // Passing no key means the current default, now the built-in one. The flag tells the caller
    // that the key was wrong, as opposed to some other failure.
    EXPECT_FALSE(TBEncryption::DecryptDataInline(value, nullptr, &wrongKey));
    EXPECT_TRUE(wrongKey);
    EXPECT_EQ(value, sealed);

    // An encrypted attribute.
    TBRefCountedPtr<ITBXMLNode> node(new TBXMLNode("field"), kTrue);
    PMString credentials("user:Pr0xySecret!");
    TBXMLClassMapper(node.get(), ITBXMLClassMapper::eWrite).ReadWriteAttributeEncrypted("proxy", credentials, kTrue);
    fStore->SetKeyValue("XMLAttributeKey", Repeat('k', 128).c_str(), kTabrova, kFalse);
    PMString read("unchanged");
    // This mapper is created while the wrong key is set and is used again after the right one
    // returns. That second read succeeds only because the key is looked up at each use and not
    // kept from construction.
    TBXMLClassMapper reader(node.get(), ITBXMLClassMapper::eRead);
    EXPECT_THROW(reader.ReadWriteAttributeEncrypted("proxy", read, kFalse), TBXMLClassMapper::RuleViolationException);
    EXPECT_EQ(read, PMString("unchanged"));

    // With both settings back, the file, the inline value and the attribute all open, which proves
    // that the failed attempts above damaged none of them.
    fStore->SetKeyValue("DefaultEncryptionKey", "another key", kTabrova, kFalse);
    fStore->SetKeyValue("XMLAttributeKey", Repeat('K', 128).c_str(), kTabrova, kFalse);
    EXPECT_TRUE(TBEncryption::DecryptFile(IDFile(path)));
    EXPECT_EQ(ReadBytes(path), plain);
    EXPECT_TRUE(TBEncryption::DecryptDataInline(value, nullptr, &wrongKey));
    EXPECT_EQ(value, PMString("print('secret')"));
    reader.ReadWriteAttributeEncrypted("proxy", read, kFalse);
    EXPECT_EQ(read, credentials);
}

}  // namespace
