/*
 * Reacts to the custom field tab's two lists and four buttons once they are attached. A change
 * arrives in Update, which finds out which widget sent it and passes the tab's widget utilities on
 * to the matching helper. Showing a command and inserting it share one lookup, which also decides
 * whether the insert button is enabled. The layout for each kind of field is left to the data
 * exchange class, so filling the tab and changing the kind by hand give the same result.
 */
#include "TBUICustomFieldPanelObserver.h"

#include "ITBLUARuns.h"
#include "ITBProject.h"
#include "ITBReports.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBUICustomFieldPanel.h"
#include "TBUICustomFieldPanelIDs.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"

REGISTER_IMPLEMENTATION(TBUICustomFieldPanelObserver, kTBUICustomFieldPanelObserverImpl)

using namespace TBUICustomFieldPanelIDs;

namespace {

// The Lua objects and modules a script test may use.
constexpr int32 kCustomFieldTestAvailability = 593350;

// One table drives both attaching and detaching, so a widget added here is always handled by both.
// The protocol must be the one through which the widget reports its changes: string list data for
// the lists, boolean data for the buttons.
const struct {
    WidgetID fWidget;
    PMIID fProtocol;
} kCustomFieldWatched[] = {
    {kCustomFieldType, IID_ISTRINGLISTCONTROLDATA},      {kCustomFieldCommands, IID_ISTRINGLISTCONTROLDATA},
    {kCustomFieldInsert, IID_IBOOLEANCONTROLDATA},       {kCustomFieldCommandReference, IID_IBOOLEANCONTROLDATA},
    {kCustomFieldLuaReference, IID_IBOOLEANCONTROLDATA}, {kCustomFieldTest, IID_IBOOLEANCONTROLDATA},
};

PMString CustomFieldObsText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Translates at once, because the result is joined into a longer text that is no key itself and
// could not be looked up later.
PMString CustomFieldObsTranslated(const char* key)
{
    PMString text(key);
    text.Translate();
    return text;
}

}  // namespace

void TBUICustomFieldPanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel())
        for (const auto& watched : kCustomFieldWatched) AttachToWidget(watched.fWidget, watched.fProtocol, panel);
}

void TBUICustomFieldPanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel())
        for (const auto& watched : kCustomFieldWatched) DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
}

// The lists are handled whatever the message is, while the buttons need the pressed state. That is
// why the message is checked only after the lists have been dealt with.
void TBUICustomFieldPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!view || !utils) return;
    const WidgetID id = view->GetWidgetID();
    if (id == kCustomFieldCommands) {
        ShowCommandDescription(utils);
        return;
    }
    if (id == kCustomFieldType) {
        const int32 type = utils->GetSelectedIndex(kCustomFieldType);
        // A list without a selection reports a negative index, which is shown as the standard
        // kind.
        TBUICustomFieldPanelDataExchange::ApplyCustomFieldTypeLayout(utils, type < 0 ? 0 : type);
        return;
    }
    // Buttons act once, as they are pressed.
    if (message != kTrueStateMessage) return;
    if (id == kCustomFieldInsert) {
        InsertCommand(utils);
    } else if (id == kCustomFieldTest) {
        RunScriptTest(utils);
    } else if (id == kCustomFieldCommandReference) {
        if (Utils<ITBReports> reports; reports) reports->ReportEmbeddedCommands();
    } else if (id == kCustomFieldLuaReference) {
        if (Utils<ITBReports> reports; reports) reports->ReportLUACommands();
    }
}

// Looks the entry up by its text, not by its position, because the list starts with entries of its
// own: list index 2 is names[0]. When it answers false, `info` is left untouched. Switching the
// insert button is a side effect that both callers rely on.
bool TBUICustomFieldPanelObserver::GetSelectedCommandInfo(ITBUIUtils* utils, CommandInfo& info)
{
    const int32 selected = utils->GetSelectedIndex(kCustomFieldCommands);
    if (selected <= 0) {
        utils->EnableWidget(kCustomFieldInsert, kFalse);
        return false;
    }
    utils->EnableWidget(kCustomFieldInsert, kTrue);
    const PMString entry = TBUIUntranslated(utils->GetSelectedString(kCustomFieldCommands));
    Utils<ITBUtils> model;
    if (!model) return false;
    ITBUtils::StringList names, descriptions, parameters, examples;
    // The four lists run in parallel: index i describes the same function in each, so the match in
    // `names` gives the index for the rest.
    model->GetAvailableFunctionList(names, descriptions, parameters, examples, 0);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != entry) continue;
        info = {TBUIUntranslated(names[i]), TBUIUntranslated(descriptions[i]), TBUIUntranslated(parameters[i]),
                TBUIUntranslated(examples[i])};
        return true;
    }
    return false;
}

// Builds three blocks, each a translated heading with its text on the next line. When no command
// is found, the description already on display stays.
void TBUICustomFieldPanelObserver::ShowCommandDescription(ITBUIUtils* utils)
{
    CommandInfo info;
    if (!GetSelectedCommandInfo(utils, info)) return;
    const PMString lineFeed = CustomFieldObsText("\n");
    PMString text = CustomFieldObsTranslated("0x53500kTBUIAdPanelDescriptionKey");
    text.Append(lineFeed);
    text.Append(info.fDescription);
    // Two line feeds in a row leave an empty line between the blocks.
    text.Append(lineFeed);
    text.Append(lineFeed);
    text.Append(CustomFieldObsTranslated("0x53500kTBUIAdPanelParametersKey"));
    text.Append(lineFeed);
    text.Append(info.fParameters);
    text.Append(lineFeed);
    text.Append(lineFeed);
    text.Append(CustomFieldObsTranslated("0x53500kTBFormatDlgExample2TextKey"));
    text.Append(lineFeed);
    text.Append(info.fExample);
    utils->SetUntranslatedText(kCustomFieldDescription, TBUIUntranslated(text), kTrue);
}

void TBUICustomFieldPanelObserver::InsertCommand(ITBUIUtils* utils)
{
    CommandInfo info;
    if (!GetSelectedCommandInfo(utils, info)) return;
    // Always at the end of the content, never at the caret.
    PMString content = TBUIUntranslated(utils->GetText(kCustomFieldContent));
    content.Append(info.fName);
    content.Append(CustomFieldObsText("("));
    // The two counts mark the parameters between the brackets. With content "a", command "F" and
    // parameters "x, y" the text becomes "aF(x, y)", start is 3 and end is 7. A command without
    // parameters gives start equal to end, an empty selection between the brackets.
    const int32 start = content.CharCount();
    content.Append(info.fParameters);
    const int32 end = content.CharCount();
    content.Append(CustomFieldObsText(")"));
    utils->SetUntranslatedText(kCustomFieldContent, TBUIUntranslated(content), kTrue);
    // Has to follow the setting of the text, since the offsets count in the new content.
    utils->SetTextSelection(kCustomFieldContent, start, end);
    InterfacePtr<IControlView> box(utils->QueryWidget(kCustomFieldContent));
    InterfacePtr<IWidgetParent> parent(box, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    // With the focus in the box, the user's typing replaces the selected parameters.
    if (window) window->SetKeyFocus(box);
}

// The project, record and field come from the dialog's data, found by climbing from the tab.
// Without that data or the Lua runner nothing is run, and the previous result stays in its box.
void TBUICustomFieldPanelObserver::RunScriptTest(ITBUIUtils* utils)
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<ITBUIFieldFormatDlgData> data(
        parent ? static_cast<ITBUIFieldFormatDlgData*>(parent->QueryParentFor(IID_ITBUIFIELDFORMATDLGDATA)) : nullptr);
    Utils<ITBLUARuns> lua;
    if (!data || !lua) return;
    // Lua accepts only straight quotes around strings, so curly quotes typed or pasted into the
    // box would make the script fail to parse.
    const PMString script = TBUIUntranslated(utils->GetTextWithStraightQuotes(kCustomFieldScript));
    InterfacePtr<ITBProject> project(data->GetProject(), IID_ITBPROJECT);
    // Starts empty for each test, so nothing is carried over from the run before.
    ITBUtils::Variables variables;
    PMString result;
    // The script is kept with the data source's field settings: it runs confined, so that one
    // that never ends comes back with its error.
    lua->RunCommand(script, variables, project, data->GetRecord(), data->GetField(), nullptr, &result,
                    static_cast<ITBLUARuns::Availability>(kCustomFieldTestAvailability),
                    ITBLUARuns::kWithoutSystemAccess);
    utils->SetUntranslatedText(kCustomFieldTestResult, TBUIUntranslated(result), kTrue);
}
