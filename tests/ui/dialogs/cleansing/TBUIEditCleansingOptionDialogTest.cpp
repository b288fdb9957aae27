// The cleansing option editor opened through the dialog service and worked by the scripted
// user's dialog lines: the panel each kind opens on, what OK stores, the pairs it refuses
// with the engine's reason, and the metacharacter menus beside its boxes.

#include "ITBRegExUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUICleansingOptionsActionComponent.h"
#include "TBUICleansingOptionsWidgetEventHandler.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIIDs.h"
#include "user/UserScript.h"

#include <string>
#include <vector>

namespace {

class TBUIEditCleansingOptionDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // The start-up's own alerts are not the tests'.
        HeadlessUser::Get().ClearRecord();
    }

    // The pair through the editor, the dialog lines `script` driving it; true when changed.
    bool Edit(PMString& find, PMString& change, const std::string& script = std::string())
    {
        std::string error;
        if (!script.empty()) {
            EXPECT_TRUE(UserScript::Load(script, error)) << error;
        }
        return Utils<ITBUIDialogs>()->EditCleansingOption(find, change) != kFalse;
    }

    // What the dialog shows as it opens: the panel shown and every find-what box's text.
    struct Shown {
        WidgetID fPanel;
        std::vector<std::string> fFindBoxes;
    };
    Shown OpenAndLook(const char* find)
    {
        Shown shown;
        HeadlessUser::Get().QueueDialogCallback(499, [&shown](IPMUnknown* panel) {
            InterfacePtr<ISelectableDialogSwitcher> switcher(panel, IID_ISELECTABLEDIALOGSWITCHER);
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            shown.fPanel = switcher->GetCurrentPanelWidgetID();
            for (WidgetID box : {kTBUIPlainFindWhatWidgetID, kTBUIRegexFindWhatWidgetID, kTBUIRegex2FindWhatWidgetID})
                shown.fFindBoxes.push_back(utils->GetText(box).GetUTF8String());
        });
        PMString findText(find), change("x");
        EXPECT_FALSE(Edit(findText, change)) << find << ": an untouched OK changes nothing";
        EXPECT_EQ(findText, PMString(find));
        return shown;
    }

    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }
};

TEST_F(TBUIEditCleansingOptionDialogTest, EachKindOpensOnItsPanelWithThePrefixTakenOff)
{
    const struct {
        const char* fFind;
        WidgetID fPanel;
        const char* fBox;
    } cases[] = {
        {"REGEX:", kTBUIRegexTextPanelWidgetID, ""},
        {"regex:x", kTBUIPlainTextPanelWidgetID, "regex:x"},
        {"REGEX", kTBUIPlainTextPanelWidgetID, "REGEX"},
        {"REGEXV2", kTBUIPlainTextPanelWidgetID, "REGEXV2"},
        {"REGEXV2:abc", kTBUIRegex2TextPanelWidgetID, "abc"},
        {"REGEX:a+", kTBUIRegexTextPanelWidgetID, "a+"},
        {"", kTBUIPlainTextPanelWidgetID, ""},
    };
    for (const auto& c : cases) {
        const Shown shown = OpenAndLook(c.fFind);
        EXPECT_EQ(shown.fPanel, c.fPanel) << c.fFind;
        EXPECT_EQ(shown.fFindBoxes, std::vector<std::string>(3, c.fBox)) << c.fFind;
    }
}

TEST_F(TBUIEditCleansingOptionDialogTest, OKStoresTheCurrentPanelsBoxesWithItsPrefix)
{
    // Chosen in the list, the plain panel stores the further characters without prefix.
    PMString find("REGEXV2:abc"), change("x");
    EXPECT_TRUE(Edit(find, change, "dialog 499: choose 0x607 #0; ok\n"));
    EXPECT_EQ(find, PMString("abc"));
    EXPECT_EQ(change, PMString("x"));

    // Only the current panel's boxes are read: what was typed on another panel is not.
    find = PMString("a");
    change = PMString("b");
    EXPECT_TRUE(
        Edit(find, change, "dialog 499: set 0xa4265 \"typed\"; choose 0x607 #2; set 0xa426a \"$1x$2 cm\"; ok\n"));
    EXPECT_EQ(find, PMString("REGEXV2:a"));
    EXPECT_EQ(change, PMString("$1x$2 cm"));

    // A plain text typed with the prefix is stored as typed; an empty pair stays empty.
    find = PMString("a");
    EXPECT_TRUE(Edit(find, change, "dialog 499: set 0xa4265 \"REGEX:b+\"; ok\n"));
    EXPECT_EQ(find, PMString("REGEX:b+"));
    find = PMString();
    change = PMString();
    EXPECT_FALSE(Edit(find, change, "dialog 499: ok\n"));
    EXPECT_TRUE(find.IsEmpty());

    // Cancel keeps both.
    find = PMString("a");
    change = PMString("b");
    EXPECT_FALSE(Edit(find, change, "dialog 499: set 0xa4266 \"c\"; cancel\n"));
    EXPECT_EQ(change, PMString("b"));
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUIEditCleansingOptionDialogTest, ChoosingAKindSelectsItsFindWhatTextForTypingOver)
{
    int32 start = -1, end = -1;
    HeadlessUser::Get().QueueDialogCallback(499, [&](IPMUnknown* panel) {
        InterfacePtr<IDialog> dialog(
            static_cast<IDialog*>(InterfacePtr<IWidgetParent>(panel, IID_IWIDGETPARENT)->QueryParentFor(IID_IDIALOG)));
        DialogStep choose;
        std::string error;
        ASSERT_TRUE(UserScript::ParseStep("choose 0x607 #2", choose, error)) << error;
        ASSERT_TRUE(ScriptedDialogUser::PerformStep(dialog, choose));
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        InterfacePtr<IEditBoxSelection> selection(widgets->FindWidget(kTBUIRegex2FindWhatWidgetID),
                                                  IID_IEDITBOXSELECTION);
        selection->GetSelection(start, end);
    });
    PMString find("abc"), change;
    Edit(find, change);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3) << "characters 0 to 32767, as far as the text goes";
}

// A pattern its engine would drop is refused with the engine's own reason, the box named
// focused, and the dialog stays open; nothing is stored.
TEST_F(TBUIEditCleansingOptionDialogTest, APatternThatDoesNotCompileIsRefusedWithTheEnginesMessage)
{
    // The engine's own words, as the model's service gives them (compared with Boost's there).
    PMString engine;
    ASSERT_FALSE(Utils<ITBRegExUtils>()->CheckPattern(PMString("(\\d+"), 2, engine));
    const std::string boost = engine.GetUTF8String();
    ASSERT_FALSE(boost.empty());
    PMString find("REGEXV2:(\\d+) x (\\d+) cm"), change("$1x$2 cm");
    EXPECT_FALSE(Edit(find, change, "dialog 499: set 0xa4269 \"(\\\\d+\"; ok; cancel\n"));
    EXPECT_EQ(find, PMString("REGEXV2:(\\d+) x (\\d+) cm"));
    const std::string record = HeadlessUser::Get().Dump();
    EXPECT_NE(record.find("fields-refused"), std::string::npos) << record;
    EXPECT_NE(record.find("focus 0xa4269"), std::string::npos) << record;
    ASSERT_EQ(Alerts().size(), 1u) << record;
    EXPECT_NE(Alerts()[0].find(boost), std::string::npos) << Alerts()[0] << " / " << boost;

    HeadlessUser::Get().ClearRecord();
    find = PMString("REGEX:a");
    EXPECT_FALSE(Edit(find, change, "dialog 499: set 0xa4267 \"[a-\"; ok; cancel\n"));
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("Missing end square bracket."), std::string::npos) << Alerts()[0];

    // Either kind's good pattern passes, caret codes as the model reads them.
    find = PMString("REGEX:a");
    EXPECT_TRUE(Edit(find, change, "dialog 499: set 0xa4267 \"^t[0-9]+\"; ok\n"));
    EXPECT_EQ(find, PMString("REGEX:^t[0-9]+"));
}

// The list joins its pairs with "=" and ";": a change-to text that starts with "=" or a
// find-what text that starts with ";" could not be read back as the same pair.
TEST_F(TBUIEditCleansingOptionDialogTest, TextsTheListCannotHoldAreRefusedSayingWhy)
{
    PMString find("a"), change("b");
    EXPECT_FALSE(Edit(find, change, "dialog 499: set 0xa4266 \"=b\"; ok; cancel\n"));
    EXPECT_NE(HeadlessUser::Get().Dump().find("focus 0xa4266"), std::string::npos);
    EXPECT_FALSE(Edit(find, change, "dialog 499: set 0xa4265 \";a\"; ok; cancel\n"));
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_NE(Alerts()[0].find("\"=\""), std::string::npos) << Alerts()[0];
    EXPECT_NE(Alerts()[1].find("\";\""), std::string::npos) << Alerts()[1];
    EXPECT_EQ(find, PMString("a"));
    EXPECT_EQ(change, PMString("b"));
    // Inside the texts both are fine.
    EXPECT_TRUE(Edit(find, change, "dialog 499: set 0xa4265 \"a;=\"; set 0xa4266 \"b=;\"; ok\n"));
    EXPECT_EQ(find, PMString("a;="));
    EXPECT_EQ(change, PMString("b=;"));
    // A pattern's find-what text starts with its kind's prefix, so a leading ";" is its own.
    find = PMString("REGEX:x");
    EXPECT_TRUE(Edit(find, change, "dialog 499: set 0xa4267 \";a\"; ok\n"));
    EXPECT_EQ(find, PMString("REGEX:;a"));
}

TEST_F(TBUIEditCleansingOptionDialogTest, AMetacharacterEntryReplacesTheSelectionAndIsLeftSelected)
{
    // Button 0xa4367 serves the regular expression's find-what box 0xa4267.
    PMString find("REGEX:abcdefg"), change("x");
    EXPECT_TRUE(
        Edit(find, change, "dialog 499: select 0xa4267 2 5; click 0xa4367 5 5; menu \"Any Digit [0-9]\"; ok\n"));
    EXPECT_EQ(find, PMString("REGEX:ab[0-9]fg"));
    // The code is left selected: an entry without code then takes it out again.
    find = PMString("REGEX:abcdefg");
    EXPECT_TRUE(Edit(find, change,
                     "dialog 499: select 0xa4267 2 5; click 0xa4367 5 5; menu \"Any Digit [0-9]\"; "
                     "click 0xa4367 5 5; menu \"Remove the Selection\"; ok\n"));
    EXPECT_EQ(find, PMString("REGEX:abfg"));
    // At the caret, on the change-to box of the plain kind, with that kind's menu.
    find = PMString("a");
    change = PMString("xy");
    EXPECT_TRUE(Edit(find, change, "dialog 499: select 0xa4266 1 1; click 0xa4366 5 5; menu \"Tab (^t)\"; ok\n"));
    EXPECT_EQ(change, PMString("x^ty"));
    const std::string record = HeadlessUser::Get().Dump();
    EXPECT_NE(record.find("0x53500kTBUICleansingOptionsPlainContextMenuPath"), std::string::npos) << record;
    EXPECT_TRUE(Alerts().empty()) << record;
}

TEST_F(TBUIEditCleansingOptionDialogTest, AChoiceNoMenuTookRefusesTheLine)
{
    // A click on a box shows no menu: the choice after it is refused and the dialog cancelled.
    PMString find("a"), change("b");
    EXPECT_FALSE(Edit(find, change, "dialog 499: click 0xa4265 5 5; menu \"Tab (^t)\"; ok\n"));
    EXPECT_NE(HeadlessUser::Get().Dump().find("no menu showed for this choice"), std::string::npos)
        << HeadlessUser::Get().Dump();
    EXPECT_EQ(find, PMString("a"));
}

TEST_F(TBUIEditCleansingOptionDialogTest, AButtonWhoseBoxNoPanelHoldsShowsNoMenu)
{
    bool handled = true;
    HeadlessUser::Get().QueueDialogCallback(499, [&handled](IPMUnknown* panel) {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        IControlView* button = widgets->FindWidget(WidgetID(0xa4365));
        InterfacePtr<IIntData>(button, IID_ITARGETWIDGETDATA)->Set(0x12345);
        InterfacePtr<IEventHandler> handler(button, IID_IEVENTHANDLER);
        HostEvent event = HostEvent::Mouse(IEvent::kLButtonDn, button->ViewToGlobal(PMPoint(5, 5)), 0, 1);
        handled = handler->LButtonDn(&event) != kFalse;
    });
    PMString find("a"), change("b");
    Edit(find, change);
    EXPECT_FALSE(handled);
    EXPECT_EQ(HeadlessUser::Get().Dump().find("ContextMenuPath"), std::string::npos) << HeadlessUser::Get().Dump();
}

TEST_F(TBUIEditCleansingOptionDialogTest, EachBoxHasItsKindsMenuAndEachEntryItsCode)
{
    using Handler = TBUICleansingOptionsWidgetEventHandler;
    const std::pair<uint32, const char*> menus[] = {
        {0xa4265, "0x53500kTBUICleansingOptionsPlainContextMenuPath"},
        {0xa4266, "0x53500kTBUICleansingOptionsPlainContextMenuPath"},
        {0xa4267, "0x53500kTBUICleansingOptionsRegexContextMenuPath"},
        {0xa4268, "0x53500kTBUICleansingOptionsRegexContextMenuPath"},
        {0xa4269, "0x53500kTBUICleansingOptionsRegex2ContextMenuPath"},
        {0xa426a, "0x53500kTBUICleansingOptionsRegex2ContextMenuPath"},
        {0x8cc02, "0x53500kTBUICleansingOptionsRegexContextMenuPath"},
    };
    for (const auto& [box, path] : menus) EXPECT_EQ(Handler::GetMenuPath(WidgetID(box)), PMString(path)) << box;
    using Component = TBUICleansingOptionsActionComponent;
    const std::pair<uint32, const char*> codes[] = {
        {0x146cab, "^p"}, {0x146cac, ""},   {0x146cae, "[0-9]"}, {0x146caf, "[a-zA-Z]"}, {0x146cb3, "[\\s]"},
        {0x146cb4, ""},   {0x146cb6, "^^"}, {0x146cbb, "^|"},    {0x146cc2, "^n"},       {0x146cc3, ""},
    };
    for (const auto& [action, code] : codes)
        EXPECT_EQ(Component::CleansingMetacharacterText(ActionID(action)), PMString(code)) << action;
}

}  // namespace
