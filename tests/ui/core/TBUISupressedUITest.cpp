// The suppressed-UI file read into the answers of the host's suppressed-UI service: plain
// and encrypted files, what "hide" and "disabled" mean, the first entry winning, a file that
// breaks off half-way, and the host's menus leaving out a hidden action.

#include "ITBUtils.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "actions/ISuppressedUI.h"
#include "base/IDFile.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/UIIDs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The file below names these actions in decimal: 0x8cc500 is 9225472, and the next two follow as
// 9225473 and 9225474.
constexpr ActionID kHiddenAction{0x8cc500};
constexpr ActionID kDisabledAction{0x8cc501};
constexpr ActionID kCapitalAction{0x8cc502};

// Each entry stands for one rule. "Hide" with a capital matches neither restriction, the widget
// listed twice takes its first entry, "disabled", and "&amp;" in the menu name has to be decoded
// to "&" before it can match. ExpectTheFilesAnswers() checks these entries, so the two must change
// together.
const char* const kFile =
    "<?xml version=\"1.0\"?>\n<SuppressedUI>\n"
    "  <SuppressedAction actionID=\"9225472\" restrictionType=\"hide\"/>\n"
    "  <SuppressedAction actionID=\"9225473\" restrictionType=\"disabled\"/>\n"
    "  <SuppressedAction actionID=\"9225474\" restrictionType=\"Hide\"/>\n"
    "  <SuppressedWidget widgetID=\"574466\" restrictionType=\"disabled\"/>\n"
    "  <SuppressedWidget widgetID=\"574466\" restrictionType=\"hide\"/>\n"
    "  <SuppressedMenu menuName=\"Main:&amp;Window:Tabrova Zodi\" restrictionType=\"hide\"/>\n"
    "</SuppressedUI>\n";

// SetUp finds the one service provider that reads the file, Load() points it at new contents and
// reloads it, and the tests then ask it through fSuppressed. The global error code is the second
// result of a reload, next to the answers themselves.
class TBUISupressedUITest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        ServiceRegistry& registry = ServiceRegistry::Get();
        // Several providers may be registered for this service, so the loop goes by class and
        // stops at the first match.
        for (int32 i = 0; i < registry.GetServiceProviderCount(kSuppressedUIService) && !fBoss; ++i) {
            InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(kSuppressedUIService, i));
            if (GetClass(provider) == kTBUISuppressedUIBoss) fBoss = provider;
        }
        // Fatal, because the interfaces below are queried from this object.
        ASSERT_TRUE(fBoss);
        fSuppressed = InterfacePtr<ISuppressedUI>(fBoss, IID_ISUPPRESSEDUI);
        // A bare button that sits in no window: the service is asked about a widget by its view,
        // and the ID set below is the one the file's widget entries name.
        fWidget.reset(static_cast<IControlView*>(CreateObject(kButtonWidgetBoss, IID_ICONTROLVIEW)));
        fWidget->SetWidgetID(WidgetID(574466));
    }
    void TearDown() override
    {
        // The references are let go before the base TearDown, so that none is still held while the
        // host is being taken down.
        fWidget.reset();
        fSuppressed.reset();
        fBoss.reset();
        UIHostTest::TearDown();
    }

    // Replaces the file and reloads it, leaving the global error for the caller to examine.
    void Load(const std::string& bytes)
    {
        const auto path = fSandbox / "SuppressedUI.xml";
        // Binary mode keeps encrypted bytes unchanged. The temporary stream closes with this
        // statement, so the whole file is on disk before the reload reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        InterfacePtr<IFileData>(fBoss, IID_IFILEDATA)->Set(IDFile(path));
        // Cleared first, so that an error seen afterwards comes from this reload and not from an
        // earlier one.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        fSuppressed->ReloadSuppressedUI();
    }

    void ExpectTheFilesAnswers()
    {
        EXPECT_TRUE(fSuppressed->IsActionHidden(kHiddenAction));
        EXPECT_FALSE(fSuppressed->IsActionDisabled(kHiddenAction)) << "hidden, not disabled";
        EXPECT_TRUE(fSuppressed->IsActionDisabled(kDisabledAction));
        EXPECT_FALSE(fSuppressed->IsActionHidden(kDisabledAction));
        EXPECT_FALSE(fSuppressed->IsActionHidden(kCapitalAction)) << "\"Hide\" is neither";
        EXPECT_FALSE(fSuppressed->IsActionDisabled(kCapitalAction));
        EXPECT_TRUE(fSuppressed->IsWidgetDisabled(fWidget)) << "the first of two entries answers";
        EXPECT_FALSE(fSuppressed->IsWidgetHidden(fWidget));
        // A null widget has to be answered with no rather than cause a crash.
        EXPECT_FALSE(fSuppressed->IsWidgetHidden(nullptr));
        EXPECT_TRUE(fSuppressed->IsMenuHidden(PMString("Main:&Window:Tabrova Zodi")));
        // Success here also means that the unknown restriction "Hide" is passed over and does not
        // make the file fail.
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    }

    InterfacePtr<IK2ServiceProvider> fBoss;
    InterfacePtr<ISuppressedUI> fSuppressed;
    InterfacePtr<IControlView> fWidget;
};

TEST_F(TBUISupressedUITest, APlainFileHidesAndDisablesAsItSays)
{
    EXPECT_FALSE(fSuppressed->IsActionHidden(kHiddenAction)) << "nothing before the first reload";
    Load(kFile);
    ExpectTheFilesAnswers();
    // A reload starts from nothing: with the file gone, the answers of the previous load must not
    // survive.
    std::filesystem::remove(fSandbox / "SuppressedUI.xml");
    fSuppressed->ReloadSuppressedUI();
    EXPECT_FALSE(fSuppressed->IsActionHidden(kHiddenAction)) << "the file gone, nothing suppressed";
}

TEST_F(TBUISupressedUITest, AnEncryptedFileGivesTheSameAnswers)
{
    // Encrypt works in place, so it is given a copy of the constant text. The "TBENCBM" mark is
    // put in front afterwards and stays readable, which lets the reader tell the two forms apart.
    std::string body(kFile);
    Utils<ITBUtils>()->Encrypt(reinterpret_cast<unsigned char*>(body.data()), static_cast<int>(body.size()), nullptr);
    Load("TBENCBM" + body);
    ExpectTheFilesAnswers();
}

TEST_F(TBUISupressedUITest, AFileThatBreaksOffHalfWaySuppressesNothingAndSaysWhy)
{
    // A good file comes first, so the service has answers to lose. The next file begins with a
    // valid entry for the same action and fails at the widget after it, so the checks show that
    // neither the old answers nor the half already read remain.
    Load(kFile);
    Load("<SuppressedUI><SuppressedAction actionID=\"9225472\" restrictionType=\"hide\"/>"
         "<SuppressedWidget widgetID=\"574466\"/></SuppressedUI>");
    EXPECT_FALSE(fSuppressed->IsActionHidden(kHiddenAction));
    EXPECT_FALSE(fSuppressed->IsWidgetDisabled(fWidget));
    EXPECT_NE(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString().GetUTF8String(),
              "Mandatory attribute 'restrictionType' not found on <SuppressedWidget> node");
    // Well-formed XML with another root element. Load() cleared the previous error, so the message
    // checked next belongs to this file.
    Load("<Other/>");
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString().GetUTF8String(), "Mandatory node <SuppressedUI> not found");
    // The failure was wanted, so it is cleared before it can be taken for an error of the teardown
    // or of a later test.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// The file is read at start-up: a FIFO in its place is not waited on, and a file too large to
// be a list of suppressions is not read, which the global error says.
TEST_F(TBUISupressedUITest, AFileThatIsNoFileOrTooLargeSuppressesNothing)
{
    Load(kFile);
    const auto fifo = fSandbox / "SuppressedUI.fifo";
    // Opening a FIFO for reading normally blocks until some process opens it for writing, and
    // nothing in this test does so unless the watchdog steps in.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Set directly and not through Load(), which would write an ordinary file at its own path.
    InterfacePtr<IFileData>(fBoss, IID_IFILEDATA)->Set(IDFile(fifo));
    std::mutex lock;
    std::condition_variable returned;
    bool done = false;
    bool unblocked = false;
    // Opens the FIFO's other end if the reload still waits on it, so that a failure ends.
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> held(lock);
        if (returned.wait_for(held, std::chrono::seconds(10), [&] { return done; })) return;
        unblocked = true;
        const int writer = ::open(fifo.c_str(), O_WRONLY);
        if (writer >= 0) ::close(writer);
    });
    fSuppressed->ReloadSuppressedUI();
    {
        // done is changed under the mutex the watchdog waits with, so the change cannot slip in
        // between its check and its sleep.
        std::lock_guard<std::mutex> held(lock);
        done = true;
    }
    returned.notify_all();
    // Joining comes before unblocked is read, so the watchdog's write to it is complete and
    // visible here.
    watchdog.join();
    EXPECT_FALSE(unblocked) << "the reload waited for a writer";
    EXPECT_FALSE(fSuppressed->IsActionHidden(kHiddenAction));

    std::string large(kFile);
    // The padding is an XML comment placed before the closing tag, so the document stays well
    // formed and its size is the only reason to refuse it. The 16 MiB of spaces plus the entries
    // put it just over the limit.
    large.insert(large.find("</SuppressedUI>"), "<!--" + std::string(16 * 1024 * 1024, ' ') + "-->");
    Load(large);
    EXPECT_FALSE(fSuppressed->IsActionHidden(kHiddenAction));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString().GetUTF8String(), "The suppressed-UI file is larger than 16 MiB");
    // An ordinary file must be read again after both refusals, with the global error back to
    // success.
    Load(kFile);
    ExpectTheFilesAnswers();
}

TEST_F(TBUISupressedUITest, TheHostsMenusLeaveOutAHiddenAction)
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    actions->AddAction(kHiddenAction, PMString("Hidden one"));
    actions->AddAction(kDisabledAction, PMString("Disabled one"));
    const PMString menu("Main:Test");
    menus->AddMenuItem(kHiddenAction, menu, 1);
    menus->AddMenuItem(kDisabledAction, menu, 2);
    // Both items are there before any file is loaded, so the missing one below is the file's
    // doing.
    EXPECT_EQ(menus->BuildMenu(menu).size(), 2u);
    Load(kFile);
    // The menu is built anew after the load, and the items added earlier are not touched: hiding
    // takes effect at building time. The disabled action keeps its place, since only "hide"
    // removes an item.
    const auto built = menus->BuildMenu(menu);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].fAction, kDisabledAction);
}

}  // namespace
