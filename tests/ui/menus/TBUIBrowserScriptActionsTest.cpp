// The main menu's browser and script file actions: the downloads page and file URLs handed
// to the browser composed, and the script exchange's two actions with and without the
// service (a test double on the utility boss that keeps what it was handed).

#include "ITBScriptExchange.h"
#include "TBUIBrowserScriptActions.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "actions/IActionComponent.h"
#include "actions/IActionStateList.h"
#include "actions/IMenuManager.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "user/CAlert.h"
#include "user/ExternalApplications.h"

#include <string>
#include <vector>

namespace {

// Hands addresses to the browser and runs the two script exchange actions, reading what happened
// from the headless user's record. The exchange is a double added to the utility boss by a small
// plug-in with this factory list of its own; only the fixture that returns that plug-in from
// ExtraPlugIns has the service, so the other one shows the actions without it. Test and double
// meet in Exchange(): the test sets the next result and message there, performs the action, then
// reads the calls noted. That state outlives a test and is reset in SetUp.
InterfaceFactory*& ScriptExchangeFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}
constexpr PluginID kScriptExchangeTestPluginID{0x191FF0};
// The same ID has to stand in the resources' add-in table and in the implementation macro below,
// or the utility boss can't make the double.
constexpr ImplementationID kScriptExchangeDoubleImpl{0x191FF1};

// What the service answers next, and what it was handed.
struct ScriptExchangeScript {
    // 1 is success and 0 failure; it decides whether a message shows as a warning or as an error.
    int32 fResult = 1;
    std::string fMessage;
    std::vector<std::string> fCalls;
};
// One shared instance, because the double is created through the object model and the test holds
// no pointer to it.
ScriptExchangeScript& Exchange()
{
    static ScriptExchangeScript script;
    return script;
}

// Keeps nothing in itself: both methods note the call in Exchange() and answer from there, so it
// doesn't matter which instance is asked.
class ScriptExchangeDouble : public CPMUnknown<ITBScriptExchange> {
public:
    explicit ScriptExchangeDouble(IPMUnknown* boss) : CPMUnknown<ITBScriptExchange>(boss) {}
    int32 UpdateScripts(PMString& message, int32 flags) override
    {
        // The flags are part of the note, so a call with none reads "update 0".
        Exchange().fCalls.push_back("update " + std::to_string(flags));
        message = PMString(Exchange().fMessage.c_str());
        return Exchange().fResult;
    }
    int32 UploadScript(const IDFile& script, PMString& message) override
    {
        // Only the file name is noted, which keeps the expected text free of the sandbox's path.
        Exchange().fCalls.push_back("upload " + script.GetFileNameString());
        message = PMString(Exchange().fMessage.c_str());
        return Exchange().fResult;
    }
};

// Adds the interface to the existing utility boss instead of defining a boss, so code that asks
// that boss for the exchange finds the double.
const PlugInResources& ScriptExchangeResources()
{
    static const PlugInResources resources{kScriptExchangeTestPluginID,
                                           "script-exchange-double",
                                           {},
                                           {{kUtilsBoss, {{IID_ITBSCRIPTEXCHANGE, kScriptExchangeDoubleImpl}}}},
                                           {},
                                           {}};
    return resources;
}

// Static, since ExtraPlugIns hands out a bare pointer that has to stay valid after the call.
PlugIn* ScriptExchangePlugIn()
{
    static PlugIn plugIn(&ScriptExchangeResources, &ScriptExchangeFactoryList);
    return &plugIn;
}

// The alerts as "error: text" or "warning: text".
std::vector<std::string> ShownAlerts()
{
    std::vector<std::string> shown;
    // Two cases only: any icon other than the error icon is given as "warning: ".
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
        shown.push_back(std::string(event.fIcon == CAlert::kErrorIcon ? "error: " : "warning: ") +
                        event.fText.GetUTF8String());
    return shown;
}

// The main menu's two script exchange items as they show: "text", with " (off)" when disabled.
std::vector<std::string> ScriptItems()
{
    InterfacePtr<IMenuManager> menus(
        InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IMENUMANAGER);
    std::vector<std::string> shown;
    // Without a menu manager the list is empty, so the caller's comparison fails instead of the
    // helper crashing.
    if (!menus) return shown;
    // The menu is built afresh for each call and the items are picked by action ID, not by text,
    // because their text changes with the presence of the service.
    for (const auto& item : menus->BuildMenu(PMString("Main:Tabrova Zodi", PMString::kDontTranslateDuringCall)))
        if (item.fAction == kTBUIUpdateScriptsAction || item.fAction == kTBUIUploadScriptAction)
            shown.push_back(item.fText.GetUTF8String() + (item.fState & kEnabledAction ? "" : " (off)"));
    return shown;
}

// Other external events are left out, so an empty result means that no address was opened, not
// that nothing external happened.
std::vector<std::string> OpenedURLs()
{
    std::vector<std::string> urls;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kExternal))
        if (event.fAction == "open-url") urls.push_back(event.fText.GetUTF8String());
    return urls;
}

}  // namespace

// Puts the double's factory on the list that the plug-in is constructed with, under the ID named
// in its resources.
TZ_DEFINE_IMPLEMENTATION_(ScriptExchangeFactoryList, ScriptExchangeDouble, kScriptExchangeDoubleImpl, nullptr)

class TBUIBrowserActionsTest : public UIHostTest {};

TEST_F(TBUIBrowserActionsTest, TheDownloadsPageAndFileURLsOpenComposedInTheBrowser)
{
    // Chosen from the main menu, the plug-in's action component hands it on.
    InterfacePtr<IActionComponent> component(
        static_cast<IActionComponent*>(CreateObject(kTBUIActionComponentBoss, IID_IACTIONCOMPONENT)));
    ASSERT_TRUE(component);
    component->DoAction(nullptr, kTBUIOpenDownloadsPageAction, kNoMousePoint, nullptr);
    // Only the number is checked on the way through the component; the address itself is checked
    // below, where Perform is called directly.
    EXPECT_EQ(OpenedURLs().size(), 1u);
    HeadlessUser::Get().ClearRecord();

    EXPECT_TRUE(TBUIBrowserScriptActions::Perform(kTBUIOpenDownloadsPageAction));
    ASSERT_EQ(OpenedURLs().size(), 1u);
    // With a start position of 0, rfind can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(OpenedURLs()[0].rfind("https://", 0), 0u) << OpenedURLs()[0];
    EXPECT_EQ(OpenedURLs()[0], TBUIBrowserScriptActions::GetDownloadsPageAddress().GetUTF8String());

    HeadlessUser::Get().ClearRecord();
    // "e" and a combining acute accent: the file as its composed name spells it.
    TBUIBrowserScriptActions::OpenURLInBrowser(PMString(u"file:///tmp/Cafe\u0301.html"));
    EXPECT_EQ(OpenedURLs(), std::vector<std::string>{"file:///tmp/Caf\u00e9.html"});

    HeadlessUser::Get().ClearRecord();
    // Four texts that are not opened: nothing at all, no scheme, an empty scheme before "://", and
    // a space within the address.
    for (const char16_t* notURL : {u"", u"no address", u"://nothing", u"https://a b/"})
        TBUIBrowserScriptActions::OpenURLInBrowser(PMString(notURL));
    EXPECT_TRUE(OpenedURLs().empty());
    // Nothing is registered for viewing pages: nothing to open them with.
    ExternalApplications::SetApplicationFor(PMString("html"), ExternalApplications::kViewerRole, PMString());
    TBUIBrowserScriptActions::OpenURLInBrowser(PMString("https://downloads.example/"));
    // The viewer is put back before the checks, so the setting is restored even when one of them
    // fails.
    ExternalApplications::SetApplicationFor(PMString("html"), ExternalApplications::kViewerRole, PMString("Browser"));
    EXPECT_TRUE(OpenedURLs().empty());
    EXPECT_TRUE(ShownAlerts().empty());
}

TEST_F(TBUIBrowserActionsTest, WithoutTheExchangeTheScriptActionsDoNothing)
{
    // The menu says which module they need.
    EXPECT_EQ(ScriptItems(), (std::vector<std::string>{"Update Scripts (needs the script exchange module) (off)",
                                                        "Upload Script... (needs the script exchange module) (off)"}));
    HeadlessUser::Get().ClearRecord();
    // Left in the queue on purpose: if a chooser were shown, it would use this answer up.
    HeadlessUser::Get().QueueChooserAnswer(PMString((fSandbox / "a.js").string().c_str()));
    // True means that the action is one of this class's own, even when there is no service to
    // carry it out.
    EXPECT_TRUE(TBUIBrowserScriptActions::Perform(kTBUIUpdateScriptsAction));
    EXPECT_TRUE(TBUIBrowserScriptActions::Perform(kTBUIUploadScriptAction));
    // No chooser shown, no alert, no panel brought forward.
    EXPECT_TRUE(HeadlessUser::Get().GetRecord().empty());
    // The answer is still there, so no chooser took it; taking it here also empties the queue
    // again.
    EXPECT_TRUE(HeadlessUser::Get().TakeChooserAnswer().has_value());
    // Not one of these actions: left to the caller.
    EXPECT_FALSE(TBUIBrowserScriptActions::Perform(ActionID(0x8ccf3)));
}

class TBUIScriptExchangeActionsTest : public UIHostTest {
protected:
    // Installs the double for this fixture's tests, which turns both menu items on and drops the
    // note about the module.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {ScriptExchangePlugIn()}; }
    void SetUp() override
    {
        // Back to result 1, no message and no calls, so nothing that an earlier test set or caused
        // remains when the host starts.
        Exchange() = ScriptExchangeScript();
        UIHostTest::SetUp();
    }
};

TEST_F(TBUIScriptExchangeActionsTest, UpdatingShowsTheServicesMessageAsItWent)
{
    EXPECT_EQ(ScriptItems(), (std::vector<std::string>{"Update Scripts", "Upload Script..."}));
    struct Case {
        int32 fResult;
        const char* fMessage;
        std::vector<std::string> fAlerts;
    };
    // The message decides whether there is an alert and the result decides its kind: 0 with a text
    // gives "error: ", 1 with a text "warning: ", and an empty message shows nothing with either
    // result.
    const std::vector<Case> cases{
        {1, "3 scripts updated", {"warning: 3 scripts updated"}},
        {1, "", {}},
        {0, "The exchange cannot be reached", {"error: The exchange cannot be reached"}},
        {0, "", {}},
    };
    for (const Case& c : cases) {
        HeadlessUser::Get().ClearRecord();
        Exchange().fResult = c.fResult;
        Exchange().fMessage = c.fMessage;
        // Cleared for each case, so the check below also proves that the service was asked exactly
        // once.
        Exchange().fCalls.clear();
        EXPECT_TRUE(TBUIBrowserScriptActions::Perform(kTBUIUpdateScriptsAction));
        EXPECT_EQ(Exchange().fCalls, std::vector<std::string>{"update 0"});
        EXPECT_EQ(ShownAlerts(), c.fAlerts) << c.fResult << " " << c.fMessage;
    }
}

TEST_F(TBUIScriptExchangeActionsTest, UploadingHandsOverTheChosenFileAndShowsOnlyAFailure)
{
    // A cancelled chooser ends the action before the service is called, though the chooser itself
    // is on record with its title.
    HeadlessUser::Get().QueueChooserCancel();
    TBUIBrowserScriptActions::Perform(kTBUIUploadScriptAction);
    EXPECT_TRUE(Exchange().fCalls.empty());
    ASSERT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kChooser).size(), 1u);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kChooser)[0].fText.GetUTF8String(),
              "Choose script file to upload");

    const std::string script = (fSandbox / "Prices.jsx").string();
    // Runs all four pairs of result and message. Unlike updating, a success shows no alert even
    // when the service sends a text.
    for (int32 result : {1, 0}) {
        for (const char* message : {"Rejected: not signed", ""}) {
            HeadlessUser::Get().ClearRecord();
            Exchange().fCalls.clear();
            Exchange().fResult = result;
            Exchange().fMessage = message;
            HeadlessUser::Get().QueueChooserAnswer(PMString(script.c_str()));
            TBUIBrowserScriptActions::Perform(kTBUIUploadScriptAction);
            EXPECT_EQ(Exchange().fCalls, std::vector<std::string>{"upload Prices.jsx"});
            // `*message` is the first character, which is zero for "". Of the four pairs only
            // result 0 with "Rejected: not signed" is true here.
            const bool shown = result == 0 && *message;
            EXPECT_EQ(ShownAlerts(), shown ? std::vector<std::string>{std::string("error: ") + message}
                                           : std::vector<std::string>{})
                << result << " " << message;
        }
    }
}
