// The HTTP authentication dialog on its own, as its opener runs it: what it shows of the
// dialog data, what it refuses, what it stores and that the passwords stay masked.

#include "ITBUIDialogs.h"
#include "ITBUIHTTPAuthenticationDialogData.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/UIDumper.h"

#include <functional>
#include <string>
#include <vector>

namespace {

DialogStep HTTPAuthStep(DialogStep::Kind kind, const WidgetID& widget = WidgetID(), const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = widget;
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    return step;
}

DialogStep HTTPAuthSet(const WidgetID& box, const char* text)
{
    return HTTPAuthStep(DialogStep::Kind::kSet, box, text);
}

const DialogStep kHTTPAuthOK = HTTPAuthStep(DialogStep::Kind::kOK);

// What the dialog stored: "confirmed use user/password proxy-use address user/password".
struct HTTPAuthResult {
    bool fConfirmed = false;
    std::string fStored;
};

class TBUIHTTPAuthenticationDialogTest : public UIHostTest {
protected:
    // The dialog opened on `settings`, run by `steps`, and the enabling it showed at opening.
    HTTPAuthResult Run(const TBURLConnectionSettings& settings, std::vector<DialogStep> steps,
                       std::function<void(ITBUIUtils*)> inspect = nullptr)
    {
        HTTPAuthResult result;
        IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(kTBUIHTTPAuthenticationDialogRsrcID);
        EXPECT_TRUE(dialog);
        if (!dialog) return result;
        IControlView* panel = dialog->GetDialogPanel();
        InterfacePtr<ITBUIHTTPAuthenticationDialogData> data(panel, IID_ITBUIHTTPAUTHENTICATIONDIALOGDATA);
        InterfacePtr<IBoolData> confirmed(panel, IID_IBOOLDATA);
        EXPECT_TRUE(data && confirmed);
        if (!data || !confirmed) return result;
        data->SetFromConnectionSettings(settings);
        if (inspect)
            HeadlessUser::Get().QueueDialogCallback(440, [inspect](IPMUnknown* shown) {
                InterfacePtr<ITBUIUtils> utils(shown, IID_ITBUIUTILS);
                inspect(utils);
            });
        else
            HeadlessUser::Get().QueueDialogScript(440, std::move(steps));
        dialog->Open();
        dialog->WaitForDialog();
        PMString user, password, address, proxyUser, proxyPassword;
        const bool16 use = data->GetAuthentication(user, password);
        const bool16 proxy = data->GetProxy(address, proxyUser, proxyPassword);
        result.fConfirmed = confirmed->Get() != 0;
        result.fStored = std::to_string(use) + " " + user.GetUTF8String() + "/" + password.GetUTF8String() + " " +
                         std::to_string(proxy) + " " + address.GetUTF8String() + " " + proxyUser.GetUTF8String() +
                         "/" + proxyPassword.GetUTF8String();
        return result;
    }
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }
    static TBURLConnectionSettings Stored(bool use, const char* login, bool proxy = false, const char* address = "",
                                          const char* proxyLogin = "")
    {
        TBURLConnectionSettings settings;
        settings.fUseHTTPAuthentication = use ? kTrue : kFalse;
        settings.fHTTPUserNamePassword = PMString(login);
        settings.fUseProxy = proxy ? kTrue : kFalse;
        settings.fProxyServer = PMString(address);
        settings.fProxyUserNamePassword = PMString(proxyLogin);
        return settings;
    }
};

}  // namespace

// The four containers' enabling, "1" on.
std::string HTTPAuthEnabling(ITBUIUtils* utils)
{
    std::string enabling;
    for (const WidgetID& id : {kTBUIHTTPAuthAuthenticationPanelWidgetID, kTBUIHTTPAuthAuthenticationPanel2WidgetID,
                               kTBUIHTTPAuthProxyPanelWidgetID, kTBUIHTTPAuthProxyPanel2WidgetID})
        enabling += utils->IsWidgetEnabled(id) ? "1" : "0";
    return enabling;
}

TEST_F(TBUIHTTPAuthenticationDialogTest, OpensOnTheStoredValuesWithTheGroupsFollowingTheirCheckBoxes)
{
    std::string shown;
    const HTTPAuthResult result = Run(Stored(true, "anna:pa:ss"), {}, [&shown](ITBUIUtils* utils) {
        shown = HTTPAuthEnabling(utils) + " " + utils->GetText(kTBUIHTTPAuthUserNameWidgetID).GetUTF8String();
        // The check boxes switch both containers of their group at once.
        utils->SetChecked(kTBUIHTTPAuthUseAuthenticationWidgetID, kFalse, kTrue);
        utils->SetChecked(kTBUIHTTPAuthUseProxyWidgetID, kTrue, kTrue);
        shown += " " + HTTPAuthEnabling(utils);
    });
    EXPECT_EQ(shown, "1100 anna 0011");
    EXPECT_FALSE(result.fConfirmed) << "left without OK";
    EXPECT_EQ(result.fStored, "1 anna/pa:ss 0  /");
}

TEST_F(TBUIHTTPAuthenticationDialogTest, ChecksTheUserNameFirstThenTheProxyAddressAndStoresTrimmedValues)
{
    const WidgetID user = kTBUIHTTPAuthUserNameWidgetID;
    const struct {
        const char* name;
        TBURLConnectionSettings settings;
        std::vector<DialogStep> steps;
        std::vector<std::string> alerts;
        bool confirmed;
        const char* stored;
    } cases[] = {
        {"a blank user name, then both faults: the user first",
         Stored(true, "", true, ""),
         {HTTPAuthSet(user, "   "), kHTTPAuthOK, HTTPAuthStep(DialogStep::Kind::kCancel)},
         {"The User name cannot be empty."},
         false,
         "1 / 1  /"},
        {"an empty proxy address",
         Stored(false, "", true, ""),
         {kHTTPAuthOK, HTTPAuthStep(DialogStep::Kind::kCancel)},
         {"The Address cannot be empty."},
         false,
         "0 / 1  /"},
        {"authentication off: an empty user accepted, the values stored",
         Stored(false, ":secret", true, "proxy", "p:q"),
         {kHTTPAuthOK},
         {},
         true,
         "0 /secret 1 proxy p/q"},
        {"trailing blanks go, leading ones stay",
         Stored(true, "x:y", true, "proxy.example:8080"),
         {HTTPAuthSet(user, "  anna  "), HTTPAuthSet(kTBUIHTTPAuthProxyAddressWidgetID, "  proxy:3128 "), kHTTPAuthOK},
         {},
         true,
         "1   anna/y 1   proxy:3128 /"},
        {"passwords are secrets, kept as typed: their blanks stay",
         Stored(true, "anna:x", true, "proxy", "pete:y"),
         {HTTPAuthSet(kTBUIHTTPAuthPasswordWidgetID, " pa ss  "),
          HTTPAuthSet(kTBUIHTTPAuthProxyPasswordWidgetID, "se cret "), kHTTPAuthOK},
         {},
         true,
         "1 anna/ pa ss   1 proxy pete/se cret "},
        {"a user name with a colon is refused",
         Stored(true, "x:y"),
         {HTTPAuthSet(user, "an:na"), kHTTPAuthOK, HTTPAuthStep(DialogStep::Kind::kCancel)},
         {"A user name cannot contain a colon (\":\")."},
         false,
         "1 x/y 0  /"},
    };
    for (const auto& c : cases) {
        HeadlessUser::Get().ClearRecord();
        const HTTPAuthResult result = Run(c.settings, c.steps);
        EXPECT_EQ(Alerts(), c.alerts) << c.name;
        EXPECT_EQ(result.fConfirmed, c.confirmed) << c.name;
        EXPECT_EQ(result.fStored, c.stored) << c.name;
    }
}

TEST_F(TBUIHTTPAuthenticationDialogTest, TheRefusedBoxIsFocusedAndPasswordsAreMaskedInTheDump)
{
    HeadlessUser::Get().ClearRecord();
    const HTTPAuthResult result = Run(Stored(true, ":pa:ss"), {kHTTPAuthOK, HTTPAuthSet(kTBUIHTTPAuthUserNameWidgetID, "anna"),
                                                               kHTTPAuthOK});
    EXPECT_TRUE(result.fConfirmed);
    EXPECT_EQ(result.fStored, "1 anna/pa:ss 0  /");
    const std::string record = HeadlessUser::Get().Dump();
    EXPECT_NE(record.find("focus 0x146cb3"), std::string::npos) << record;

    std::string dump;
    Run(Stored(true, "anna:pa:ss", true, "proxy", "pete:se:cret"), {}, [&dump](ITBUIUtils* utils) {
        InterfacePtr<IControlView> panel(utils, IID_ICONTROLVIEW);
        dump = UIDumper::DumpWidget(panel);
    });
    EXPECT_NE(dump.find("anna"), std::string::npos) << dump;
    EXPECT_NE(dump.find("pete"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("pa:ss"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("se:cret"), std::string::npos) << dump;
}
