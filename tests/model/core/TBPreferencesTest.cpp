// The application preferences on the workspace, their stream form, and the set-preferences
// command as the host processes, undoes and redoes it.

#include "CommandsHostFixture.h"
#include "SubjectRecorder.h"
#include "TBID.h"
#include "TBPasswordProtection.h"
#include "TBPreferences.h"

#include "base/MemoryStream.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/ObjectModel.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// The preferences a set-preferences command carries (not on any database).
InterfacePtr<ITBPreferences> CommandPreferences(ICommand* command)
{
    return InterfacePtr<ITBPreferences>(command, IID_ITBPREFERENCES);
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, in which
// any search for a password finds nothing, so a test for absence also needs a text it expects to
// find.
std::vector<uint8> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether `text` occurs in `bytes` as UTF-8 or as UTF-16 in either byte order.
bool Contains(const std::vector<uint8>& bytes, const std::string& text)
{
    auto has = [&bytes](const std::vector<uint8>& needle) {
        return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
    };
    // Each character is widened on its own, which is right for ASCII texts only: "pw" gives 70 77
    // as UTF-8, 00 70 00 77 in `big` and 70 00 77 00 in `little`.
    std::vector<uint8> utf8(text.begin(), text.end()), big, little;
    for (char c : text) {
        big.insert(big.end(), {0, static_cast<uint8>(c)});
        little.insert(little.end(), {static_cast<uint8>(c), 0});
    }
    return has(utf8) || has(big) || has(little);
}

// Tests change preferences by way of a command: the builder hands out a command whose preferences
// start equal to the workspace's, the test edits that set, and the workspace takes it over when
// the command is processed. Tests that call the setters, SetUsingKey or ReadWrite directly do so
// without processing a command.
class TBPreferencesTest : public CommandsHostFixture {
protected:
    // Builds the command with `notify`, lets `change` edit its preferences, processes it.
    template <class Change>
    ErrorCode SetPreferences(int16 notify, Change change)
    {
        // The builder gives null when no workspace is open. Returning kFailure here lets the
        // caller's assertion report that, where going on would use a null command.
        InterfacePtr<ICommand> command(Commands()->QueryTBSetPreferencesCmd(notify));
        if (!command) return kFailure;
        // The temporary InterfacePtr lasts until this statement ends, so `change` may use the
        // pointer during the call but must not keep it.
        change(CommandPreferences(command).get());
        return Commands()->ProcessCommand(command);
    }
};

TEST_F(TBPreferencesTest, TheWorkspaceCarriesPreferencesWithTheirInitialValues)
{
    InterfacePtr<ITBPreferences> preferences(WorkspacePreferences());
    ASSERT_TRUE(preferences);
    EXPECT_TRUE(preferences->GetProjectHome().IsEmpty());
    EXPECT_TRUE(preferences->IsContentTagging() && preferences->IsContentTracking());
    EXPECT_TRUE(preferences->IsAutoCheckForErrors());
    EXPECT_FALSE(preferences->GetPaginationUndoSupport() || preferences->GetHTTPUseProxyServer());
    EXPECT_EQ(preferences->GetToolTipFlags(), 3);
    // The static query answers from flags held apart from the object's own fields, so it is
    // checked separately from IsContentTagging and IsContentTracking above.
    EXPECT_TRUE(TBPreferences::IsTaggingAndTracking());
}

TEST_F(TBPreferencesTest, ProxyAddressChangeDirtiesThatFieldOnlyBroadcastsAndUndoes)
{
    InterfacePtr<ITBPreferences> workspace(WorkspacePreferences());
    ASSERT_TRUE(workspace);
    IDataBase* db = WorkspaceDataBase();
    // Saving first gives an unmodified database. Without this, the IsModified checks below could
    // be answering for changes made while the workspace was set up.
    ASSERT_EQ(GetExecutionContextSession()->SaveWorkspace(), kSuccess);
    ASSERT_FALSE(db->IsModified());

    InterfacePtr<ISubject> subject(InterfacePtr<IWorkspace>(GetExecutionContextSession()->QueryWorkspace()),
                                   IID_ISUBJECT);
    ASSERT_TRUE(subject);
    // Held in an optional so that reset() can end the recording before undo and redo run, while
    // the rest of the test goes on.
    std::optional<SubjectRecorder> observer(std::in_place, subject, IID_ITBPREFERENCES);

    // The same values: nothing is dirtied, though observers still hear of the command.
    ASSERT_EQ(SetPreferences(1, [](ITBPreferences*) {}), kSuccess);
    EXPECT_FALSE(db->IsModified());
    // Counted after the command that changes nothing, so the difference checked later belongs to
    // the address change alone.
    const int32 stepsBefore = CmdUtils::GetUndoStepCount(db);

    // A snapshot of the workspace's values, taken from a command that is not processed. It must be
    // built before the change, since the builder copies what the workspace holds at that moment.
    // The InterfacePtr keeps the preferences alive after the temporary command pointer is gone.
    InterfacePtr<ITBPreferences> before(
        CommandPreferences(InterfacePtr<ICommand>(Commands()->QueryTBSetPreferencesCmd(0))));
    ASSERT_EQ(SetPreferences(1, [](ITBPreferences* p) { p->SetHTTPProxyServerAddress("proxy.example:8080"); }),
              kSuccess);
    // Lazy notifications arrive at idle time, so the recorder has to be read after this call.
    fHost->RunIdle();
    // Copied out, because the recorder and its list are destroyed on the next line.
    const std::vector<SubjectRecorder::Heard> heard = observer->Lazy();
    observer.reset();

    EXPECT_TRUE(db->IsModified());
    EXPECT_EQ(workspace->GetHTTPProxyServerAddress().GetUTF8String(), "proxy.example:8080");
    // Applying the same edit to the snapshot turns it into the expected state, so one Compare
    // covers the remaining fields. Automatic page insertion is outside that check, as Compare
    // ignores it.
    before->SetHTTPProxyServerAddress("proxy.example:8080");
    EXPECT_TRUE(workspace->Compare(before)) << "every other field as it was";
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().fProtocol, IID_ITBPREFERENCES);
    EXPECT_EQ(heard.back().fMessage, kTBPreferencesChangedMessage);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(db), stepsBefore + 1);

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_TRUE(workspace->GetHTTPProxyServerAddress().IsEmpty());
    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_EQ(workspace->GetHTTPProxyServerAddress().GetUTF8String(), "proxy.example:8080");
}

TEST_F(TBPreferencesTest, TaggingFlagsFollowTheCommandItsUndoAndItsRedo)
{
    IDataBase* db = WorkspaceDataBase();
    // Only tracking is switched off. Tagging stays on from its initial value, so IsTagging holds
    // while IsTaggingAndTracking, which needs both, does not.
    ASSERT_EQ(SetPreferences(0, [](ITBPreferences* p) { p->SetContentTracking(kFalse); }), kSuccess);
    EXPECT_TRUE(TBPreferences::IsTagging());
    EXPECT_FALSE(TBPreferences::IsTaggingAndTracking());

    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_TRUE(WorkspacePreferences()->IsContentTracking());
    // Undo has to bring back the static flags as well as the field; restoring the field alone
    // would leave this false.
    EXPECT_TRUE(TBPreferences::IsTaggingAndTracking());

    ASSERT_EQ(CmdUtils::Redo(db), kSuccess);
    EXPECT_FALSE(WorkspacePreferences()->IsContentTracking());
    EXPECT_FALSE(TBPreferences::IsTaggingAndTracking());
}

TEST_F(TBPreferencesTest, WithoutTheNotifyFlagNothingIsBroadcast)
{
    InterfacePtr<ISubject> subject(InterfacePtr<IWorkspace>(GetExecutionContextSession()->QueryWorkspace()),
                                   IID_ISUBJECT);
    SubjectRecorder observer(subject, IID_ITBPREFERENCES);
    ASSERT_EQ(SetPreferences(0, [](ITBPreferences* p) { p->SetPreviewSize(2); }), kSuccess);
    // Idle time is given to the host before the recorder is read; otherwise the empty list could
    // just mean that a notification was still waiting. The preview size shows that the command
    // itself took effect.
    fHost->RunIdle();
    EXPECT_EQ(WorkspacePreferences()->GetPreviewSize(), 2);
    EXPECT_TRUE(observer.Lazy().empty());
}

TEST_F(TBPreferencesTest, WithoutAWorkspaceTheCommandFailsAndTheBuilderGivesNothing)
{
    GetExecutionContextSession()->CloseWorkspace();
    EXPECT_EQ(Commands()->QueryTBSetPreferencesCmd(1), nullptr);
    // With no workspace the builder is of no help, so the command is created directly from its
    // boss to reach the failure inside processing.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetPreferencesCmdBoss));
    ASSERT_TRUE(command);
    EXPECT_EQ(Commands()->ProcessCommand(command), kFailure);
    // The global error code outlives the failed command, so it is set back before teardown and
    // later tests run.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(TBPreferencesTest, SchemaFiveStreamLeavesLaterGroupsAtTheirInitialValues)
{
    InterfacePtr<ICommand> command(Commands()->QueryTBSetPreferencesCmd(0));
    auto* preferences = dynamic_cast<TBPreferences*>(CommandPreferences(command).get());
    ASSERT_NE(preferences, nullptr);
    // These three fields get values other than their initial ones, so that 3, empty and 0 after
    // reading can only come from ReadWrite resetting them: 7 becomes 3, "stale" becomes empty and
    // 160 becomes 0.
    preferences->SetToolTipFlags(7);
    preferences->SetHTTPProxyServerAddress("stale");
    preferences->SetPreviewSize(160);

    // A stream made without bytes collects what is written; one made from bytes is read. The Xfer
    // calls serve both directions and take references, hence the named variables.
    MemoryStream written;
    int16 schema = 5;
    bool16 tracking = kFalse, tagging = kTrue, check = kFalse, insert = kFalse, undo = kTrue, white = kTrue,
           multi = kTrue;
    written.XferInt16(schema);
    PMString home("Volume:Workspace");
    home.ReadWrite(&written);
    // The order of this list is the order in the stream. Tracking is false and tagging true, so a
    // reader that swapped the two would fail the checks below.
    for (bool16* flag : {&tracking, &tagging, &check, &insert, &undo, &white, &multi}) written.XferBool(*flag);

    MemoryStream reading(written.GetBytes());
    preferences->ReadWrite(&reading, kTBPreferencesImpl);
    EXPECT_EQ(preferences->GetProjectHome().GetUTF8String(), "Volume:Workspace");
    EXPECT_FALSE(preferences->IsContentTracking()) << "tracking comes before tagging";
    EXPECT_TRUE(preferences->IsContentTagging());
    EXPECT_FALSE(preferences->IsAutoCheckForErrors());
    EXPECT_FALSE(preferences->GetAutoInsertPages());
    EXPECT_TRUE(preferences->GetPaginationUndoSupport() && preferences->GetIgnoreWhiteSpaceChanges() &&
                preferences->GetIsMultiUserWorkspace());
    EXPECT_EQ(preferences->GetToolTipFlags(), 3);
    EXPECT_TRUE(preferences->GetHTTPProxyServerAddress().IsEmpty());
    EXPECT_EQ(preferences->GetPreviewSize(), 0);
    EXPECT_FALSE(preferences->GetHTTPAuthentication());
}

TEST_F(TBPreferencesTest, SetUsingKey)
{
    InterfacePtr<ICommand> command(Commands()->QueryTBSetPreferencesCmd(0));
    auto* preferences = dynamic_cast<TBPreferences*>(CommandPreferences(command).get());
    ASSERT_NE(preferences, nullptr);
    struct Case {
        const char* key;
        const char* value;
        ErrorCode result;
    };
    // Keys match exactly, in lower case and without the leading "f" of the field name; SetUsingKey
    // does not normalize them itself. Values are looser: "TRUE" is accepted as well as "false",
    // and numbers may be negative.
    const Case cases[] = {
        {"projecthome", "Volume:Home", kSuccess},    {"paginationundo", "TRUE", kSuccess},
        {"configurationtabsetting", "4", kSuccess},  {"tooltipflags", "-2", kSuccess},
        {"proxyserverpassword", "pw", kSuccess},     {"autoinsertpages", "false", kSuccess},
        {"ContentTagging", "false", kFailure},       {"fContentTagging", "false", kFailure},
        {"configurationtabsettings", "1", kFailure},
    };
    // All cases run on the same object, so the checks after the loop see their combined result,
    // including that the refused keys left tagging on.
    for (const Case& c : cases) EXPECT_EQ(preferences->SetUsingKey(c.key, c.value), c.result) << c.key;
    EXPECT_EQ(preferences->GetProjectHome().GetUTF8String(), "Volume:Home");
    EXPECT_TRUE(preferences->GetPaginationUndoSupport());
    EXPECT_EQ(preferences->GetConfigurationTabSettings(), 4);
    EXPECT_EQ(preferences->GetToolTipFlags(), -2);
    EXPECT_EQ(preferences->GetHTTPProxyServerPassword().GetUTF8String(), "pw");
    EXPECT_FALSE(preferences->GetAutoInsertPages());
    EXPECT_TRUE(preferences->IsContentTagging()) << "unknown keys change nothing";
    // _Normalize turns a field name into the form SetUsingKey accepts, dropping the "f" and
    // lowering the case.
    EXPECT_EQ(_Normalize("fPaginationUndo").GetUTF8String(), "paginationundo");
}

TEST_F(TBPreferencesTest, SetUsingKeyOnTheWorkspaceLeavesTheFlagsUntilTheNextCache)
{
    InterfacePtr<ITBPreferences> workspace(WorkspacePreferences());
    // This writes the field in place, with no command to refresh the static flags. Until Cache()
    // runs, the object says tagging is off while IsTagging() still says it is on.
    ASSERT_EQ(workspace->SetUsingKey("contenttagging", "false"), kSuccess);
    EXPECT_FALSE(workspace->IsContentTagging());
    EXPECT_TRUE(TBPreferences::IsTagging());
    workspace->Cache();
    EXPECT_FALSE(TBPreferences::IsTagging());
}

TEST_F(TBPreferencesTest, CompareIgnoresAutomaticPageInsertion)
{
    // Two commands give two independent sets that start out equal, so each difference below is one
    // the test made.
    InterfacePtr<ICommand> first(Commands()->QueryTBSetPreferencesCmd(0));
    InterfacePtr<ICommand> second(Commands()->QueryTBSetPreferencesCmd(0));
    auto* a = dynamic_cast<TBPreferences*>(CommandPreferences(first).get());
    auto* b = dynamic_cast<TBPreferences*>(CommandPreferences(second).get());
    ASSERT_TRUE(a && b);
    b->SetAutoInsertPages(kFalse);
    EXPECT_TRUE(a->Compare(b));
    // A field that Compare does look at, to show that the equality above was not an answer given
    // for any pair.
    b->SetHTTPAuthenticationPassword("x");
    EXPECT_FALSE(a->Compare(b));
    // Clone copies from its argument into the object it is called on, so `a` takes over both the
    // password and the page insertion flag of `b`.
    a->Clone(b);
    EXPECT_TRUE(a->Compare(b));
    EXPECT_FALSE(a->GetAutoInsertPages()) << "Clone copies it all the same";
}

TEST_F(TBPreferencesTest, PasswordsNeverReachTheWorkspaceFileInClear)
{
    ASSERT_EQ(SetPreferences(0,
                             [](ITBPreferences* p) {
                                 p->SetHTTPProxyServerUserName("proxyUserName");
                                 p->SetHTTPProxyServerPassword("Pr0xySecret!");
                                 p->SetHTTPAuthenticationUserName("httpUserName");
                                 p->SetHTTPAuthenticationPassword("Http$ecret7");
                             }),
              kSuccess);
    ASSERT_EQ(GetExecutionContextSession()->SaveWorkspace(), kSuccess);
    const std::vector<uint8> bytes = Bytes(WorkspaceFile());
    EXPECT_TRUE(Contains(bytes, "proxyUserName")) << "the search finds what is stored in clear";
    EXPECT_FALSE(Contains(bytes, "Pr0xySecret!"));
    EXPECT_FALSE(Contains(bytes, "Http$ecret7"));

    // Restarting makes the values come from the saved file, which shows that the protected
    // passwords can be opened again.
    Restart();
    InterfacePtr<ITBPreferences> reread(WorkspacePreferences());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->GetHTTPProxyServerUserName().GetUTF8String(), "proxyUserName");
    EXPECT_EQ(reread->GetHTTPProxyServerPassword().GetUTF8String(), "Pr0xySecret!");
    EXPECT_EQ(reread->GetHTTPAuthenticationPassword().GetUTF8String(), "Http$ecret7");
}

// A password that does not open with this user's key (another installation's, a lost key
// file) is of no use here, but it is still the user's: it is kept as it was stored until a
// new password takes its place, and the user is told once.
TEST_F(TBPreferencesTest, PasswordsSealedWithAnotherKeyAreKeptUntilNewOnesAreSet)
{
    ASSERT_EQ(SetPreferences(0,
                             [](ITBPreferences* p) {
                                 p->SetHTTPProxyServerPassword("Pr0xySecret!");
                                 p->SetHTTPAuthenticationPassword("Http$ecret7");
                             }),
              kSuccess);
    // The host must end before the key changes, so that the file is written with the passwords
    // sealed under the first key.
    fHost.reset();  // saves the workspace
    TBPasswordProtection::SetKey("another installation");
    Restart();
    InterfacePtr<ITBPreferences> reread(WorkspacePreferences());
    EXPECT_TRUE(reread->GetHTTPProxyServerPassword().IsEmpty());
    EXPECT_TRUE(reread->GetHTTPAuthenticationPassword().IsEmpty());
    EXPECT_EQ(reread->GetToolTipFlags(), 3) << "the rest reads as usual";
    ASSERT_EQ(Alerts().size(), 1u) << "one warning for both";
    EXPECT_EQ(Alerts()[0].fText.GetUTF8String(),
              "The stored passwords of the HTTP and proxy servers cannot be opened with this user's password key "
              "and are not used. They are kept until new passwords are set.");

    // Other changes, their undo and saving leave both as stored; a new password replaces one.
    ASSERT_EQ(SetPreferences(0, [](ITBPreferences* p) { p->SetToolTipFlags(1); }), kSuccess);
    // Command and undo each pass the whole set of preferences along, so the unopened passwords
    // have to travel with it in their stored form.
    ASSERT_EQ(CmdUtils::Undo(WorkspaceDataBase()), kSuccess);
    ASSERT_EQ(SetPreferences(0, [](ITBPreferences* p) { p->SetHTTPProxyServerPassword("N3wProxy"); }), kSuccess);
    EXPECT_EQ(Alerts().size(), 1u) << "told once";
    // Releases the interface before its host is shut down by the restart.
    reread = InterfacePtr<ITBPreferences>();
    Restart();
    EXPECT_EQ(WorkspacePreferences()->GetHTTPProxyServerPassword().GetUTF8String(), "N3wProxy");

    fHost.reset();  // saves under the other key
    TBPasswordProtection::SetKey("");
    Restart();
    // This password was saved again while it could not be opened, and still opens once the key
    // fits, so its stored form was carried along unchanged.
    EXPECT_EQ(WorkspacePreferences()->GetHTTPAuthenticationPassword().GetUTF8String(), "Http$ecret7");
    EXPECT_TRUE(WorkspacePreferences()->GetHTTPProxyServerPassword().IsEmpty()) << "the new one is another key's";
}

TEST_F(TBPreferencesTest, ClearTextPasswordsOfOlderDataAreReadAndProtectedWhenWritten)
{
    InterfacePtr<ICommand> command(Commands()->QueryTBSetPreferencesCmd(0));
    auto* preferences = dynamic_cast<TBPreferences*>(CommandPreferences(command).get());
    ASSERT_NE(preferences, nullptr);

    MemoryStream old;
    int16 schema = 9;
    bool16 on = kTrue;
    int16 zero = 0;
    PMString empty, user("user"), clear("OldClearText"), address("proxy:1");
    // Written by hand in the order the reader expects: schema, project home, eight flags, user and
    // password, one flag, proxy address, user and password, three integers. A field left out or
    // moved would shift everything after it.
    old.XferInt16(schema);
    empty.ReadWrite(&old);
    for (int i = 0; i < 8; ++i) old.XferBool(on);
    user.ReadWrite(&old);
    clear.ReadWrite(&old);
    old.XferBool(on);
    address.ReadWrite(&old);
    user.ReadWrite(&old);
    clear.ReadWrite(&old);
    for (int i = 0; i < 3; ++i) old.XferInt16(zero);

    MemoryStream reading(old.GetBytes());
    preferences->ReadWrite(&reading, kTBPreferencesImpl);
    EXPECT_EQ(preferences->GetHTTPAuthenticationPassword().GetUTF8String(), "OldClearText");
    EXPECT_EQ(preferences->GetHTTPProxyServerPassword().GetUTF8String(), "OldClearText");
    EXPECT_EQ(preferences->GetHTTPProxyServerAddress().GetUTF8String(), "proxy:1");

    // The same ReadWrite now writes, as this stream starts without bytes. Finding the address in
    // the result shows that the fields were written and the search works, which gives the missing
    // password its meaning.
    MemoryStream rewritten;
    preferences->ReadWrite(&rewritten, kTBPreferencesImpl);
    EXPECT_FALSE(Contains(rewritten.GetBytes(), "OldClearText"));
    EXPECT_TRUE(Contains(rewritten.GetBytes(), "proxy:1"));
}

}  // namespace
