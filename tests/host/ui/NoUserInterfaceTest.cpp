// A host started without a user interface, as on a server: what only a person at the
// screen needs is absent, and a dialog is refused with an error that says why.

#include "UITestPlugIn.h"

#include "commands/ErrorUtils.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/HeadlessHost.h"
#include "ui/IDialogMgr.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Starts two hosts one after the other in the same process, first without a user interface and
// then with one. Every check compares against withoutUI, so the same lines prove absence in the
// first pass and presence in the second.
TEST(NoUserInterfaceTest, DialogsAreRefusedAndTheLayoutViewUtilitiesAbsentUntilAHostWithOne)
{
    const std::filesystem::path sandbox = std::filesystem::temp_directory_path() / "tz-ui-no-user-interface";
    std::filesystem::remove_all(sandbox);
    HeadlessUser::Get().Reset();
    // The host without an interface comes first, so the second pass also shows that its refusal
    // does not carry over.
    for (const bool withoutUI : {true, false}) {
        HeadlessHostOptions options{sandbox, {}, {UITestPlugIn()}};
        options.fNoUserInterface = withoutUI;
        HeadlessHost host(options);
        ASSERT_EQ(host.Start(), kSuccess) << ::testing::PrintToString(host.GetErrors());
        // Clears any error left from starting, so the text read below can only come from creating
        // the dialog.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);

        EXPECT_EQ(Utils<ILayoutUIUtils>().get() != nullptr, !withoutUI);
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
        ASSERT_TRUE(dialogs);
        IDialog* dialog =
            dialogs->CreateNewDialog(RsrcSpec("", kUITestPluginID, kViewRsrcType, kTestDialogRsrc), IDialog::kModeless);
        EXPECT_EQ(dialog != nullptr, !withoutUI);
        const std::string error = ErrorUtils::PMGetGlobalErrorString().GetUTF8String();
        EXPECT_EQ(error.find("without a user interface") != std::string::npos, withoutUI) << error;
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // The first host must have quit before the next pass starts another on the same sandbox.
        host.Quit();
    }
    HeadlessUser::Get().Reset();
    std::filesystem::remove_all(sandbox);
}

}  // namespace
