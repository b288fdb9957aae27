#pragma once
// Running Lua scripts that open script dialogs, with the scripted user's steps written as
// the host program's dialog lines.

#include "ITBGenericDlgData.h"
#include "ITBUtils.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"
#include "user/UserScript.h"

#include <string>
#include <vector>

namespace ScriptDialogTest {

constexpr int32 kScriptDialog = 497;

inline std::vector<DialogStep> Steps(const std::vector<std::string>& lines)
{
    std::vector<DialogStep> steps;
    for (const std::string& line : lines) {
        DialogStep step;
        std::string error;
        EXPECT_TRUE(UserScript::ParseStep(line, step, error)) << line << ": " << error;
        steps.push_back(step);
    }
    return steps;
}

// What the script returns, or "error: " and why it failed.
inline std::string RunScript(const std::string& script)
{
    ITBUtils::Variables variables;
    PMString result;
    PMString text;
    text.SetUTF8String(script);
    const bool ran = Utils<ITBUtils>()->RunLUACommand(text, variables, nullptr, nullptr, nullptr, &result,
                                                      TBLUARunValues::kAllCommands) != 0;
    return ran ? result.GetUTF8String() : "error: " + result.GetUTF8String();
}

inline IDialog* DialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return dialog.get();
}

// Takes each step on the dialog of `panel`; false at the first refused.
inline bool Take(IPMUnknown* panel, const std::vector<std::string>& lines)
{
    IDialog* dialog = DialogOf(panel);
    for (const DialogStep& step : Steps(lines))
        if (!dialog || !ScriptedDialogUser::PerformStep(dialog, step)) return false;
    return true;
}

inline std::vector<UserEvent> Alerts()
{
    return HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
}

}  // namespace ScriptDialogTest
