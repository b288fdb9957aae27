// The general dialogs through the dialog service, worked by the scripted user: the name
// dialog (294) with its title data, the delimiters (425), the missing records question
// (364), the advanced filter options (258) and the save and delete preset dialogs (336,
// 338) over a File data source's view.

#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecordList.h"
#include "ITBTagUtils.h"
#include "ITBUIDialogTitleData.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIDialogTitleData.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "base/FileUtils.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Climbs from the panel the scripted user is handed to the dialog that holds it. The query returns
// a reference the caller owns, so each caller here puts the result straight into an InterfacePtr.
// The result is null when the panel has no IWidgetParent or no parent answers for IID_IDIALOG.
IDialog* GenDlgDialogOf(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    return parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr;
}

// A step as the user takes it on the open dialog; false when the dialog refused it (an OK
// whose fields were refused leaves the dialog open).
bool GenDlgStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0, const char* text = "", int32 index = 0)
{
    // The defaults let OK and Cancel be sent with the panel and the kind alone. A step with widget
    // 0 names no widget.
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    // The text is marked as not to be translated, so it reaches the widget as written even when it
    // is spelled like a string key.
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    step.fIndex = index;
    InterfacePtr<IDialog> dialog(GenDlgDialogOf(panel));
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// False also when no dialog is found above the panel. The tests read it inside the callback,
// between a refused OK and the step that finally closes the dialog.
bool GenDlgIsOpen(IPMUnknown* panel)
{
    InterfacePtr<IDialog> dialog(GenDlgDialogOf(panel));
    return dialog && dialog->IsOpen();
}

std::string GenDlgWindowTitle(IPMUnknown* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    return window ? window->GetTitle().GetUTF8String() : "(no window)";
}

// As with the title, a panel without the utilities gives a marker text and not an empty string, so
// it can't pass for an emptied box.
std::string GenDlgText(IPMUnknown* panel, uint32 widget)
{
    InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
    return utils ? utils->GetText(WidgetID(widget)).GetUTF8String() : "(no utilities)";
}

PMString GenDlgString(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The widget focused when the last OK was refused ("focus 0x..."), or empty.
std::string GenDlgLastRefusal()
{
    // The loop does not stop at the first match, so the latest refusal since the record was last
    // cleared wins. With no refusal the string stays empty.
    std::string focus;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kDialog))
        if (event.fAction == "fields-refused") focus = event.fDetail;
    return focus;
}

// A running host whose start-up alerts are forgotten.
class GenDlgTest : public UIHostTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up only returns from that function. The macro makes this
        // one return too, so nothing goes on with a host that did not start.
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        // Tests below expect an exact number of alerts, often none, so anything recorded during
        // start-up would break those counts.
        HeadlessUser::Get().ClearRecord();
    }
};

// ---- The name dialog and its title data.

class TBUIGenericNameDialogTest : public GenDlgTest {
protected:
    // What one run of the name dialog gave back: the call's own result, its cancelled flag and the
    // name parameter afterwards. They are kept apart because an unchanged OK and a Cancel both
    // return false and differ only in the flag.
    struct Asked {
        bool fChanged = false;
        bool fCancelled = false;
        std::string fName;
    };
    // Runs the typed form of the dialog. The work is queued under the dialog's id before the call,
    // because the call returns only after the dialog has closed and the callback must act while it
    // is open.
    Asked Ask(const char* initial, const char* title, const std::function<void(IPMUnknown*)>& work)
    {
        HeadlessUser::Get().QueueDialogCallback(294, work);
        // The name starts as a text different from the initial one, which shows whether the call
        // wrote to it: an unchanged OK turns it into "Spring", while a Cancel leaves "kept".
        PMString name = GenDlgString("kept");
        bool16 cancelled = kFalse;
        Asked asked;
        asked.fChanged = Utils<ITBUIDialogs>()->AskForName(GenDlgString(initial), name, GenDlgString(title), cancelled);
        asked.fCancelled = cancelled;
        asked.fName = name.GetUTF8String();
        return asked;
    }
    // Runs the list form. Here the name parameter works both ways: it brings in the entry to
    // select and takes back the choice, so after a Cancel it still holds the initial name.
    Asked AskFromList(const K2Vector<PMString>& names, const char* initial, const char* title,
                      const std::function<void(IPMUnknown*)>& work)
    {
        HeadlessUser::Get().QueueDialogCallback(294, work);
        PMString name = GenDlgString(initial);
        bool16 cancelled = kFalse;
        Asked asked;
        asked.fChanged = Utils<ITBUIDialogs>()->AskForNameFromList(names, name, GenDlgString(title), cancelled);
        asked.fCancelled = cancelled;
        asked.fName = name.GetUTF8String();
        return asked;
    }
};

TEST_F(TBUIGenericNameDialogTest, ATypedNameOpensFullySelectedUnderItsTitleAndComesBackWhenChanged)
{
    std::string title, shown;
    // Neither value is a possible selection, so the checks for 0 and 6 fail if the selection was
    // never read. For the same reason listShown starts as the opposite of what is expected.
    int32 start = -1, end = -1;
    bool listShown = true;
    const Asked asked = Ask("Spring", "Name the Rule", [&](IPMUnknown* panel) {
        title = GenDlgWindowTitle(panel);
        shown = GenDlgText(panel, 0x8cc97);
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        // The dialog holds both an edit box, 0x8cc97, and a list, 0xa42cf. The typed form shows
        // the first and hides the second, and the list form does the reverse.
        listShown = utils->IsWidgetVisible(WidgetID(0xa42cf));
        InterfacePtr<IControlView> box(utils->QueryWidget(WidgetID(0x8cc97)));
        InterfacePtr<IEditBoxSelection> selection(box, IID_IEDITBOXSELECTION);
        selection->GetSelection(start, end);
        // Typing names no widget, so this relies on the name box having the focus as well as on
        // its text being selected. Setting the box by its id, as other tests do, would prove
        // neither.
        GenDlgStep(panel, DialogStep::Kind::kType, 0, "Summer");
        GenDlgStep(panel, DialogStep::Kind::kOK);
    });
    EXPECT_EQ(title, "Name the Rule");
    EXPECT_EQ(shown, "Spring");
    EXPECT_FALSE(listShown);
    EXPECT_EQ(start, 0);
    // "Spring" has six characters, so a full selection runs from 0 to 6.
    EXPECT_EQ(end, 6) << "the whole initial name is selected";
    EXPECT_TRUE(asked.fChanged);
    EXPECT_FALSE(asked.fCancelled);
    EXPECT_EQ(asked.fName, "Summer") << "typing replaced the selected name";
}

TEST_F(TBUIGenericNameDialogTest, TheAnswerTellsAChangeAnUnchangedNameAndACancelApart)
{
    // Each row gives the work done in the dialog and the three results expected from it, always
    // starting from "Spring".
    const struct {
        const char* fCase;
        std::function<void(IPMUnknown*)> fWork;
        bool fChanged;
        bool fCancelled;
        const char* fName;
    } cases[] = {
        {"unchanged OK", [](IPMUnknown* panel) { GenDlgStep(panel, DialogStep::Kind::kOK); }, false, false, "Spring"},
        {"Cancel keeps the name", [](IPMUnknown* panel) { GenDlgStep(panel, DialogStep::Kind::kCancel); }, false, true,
         "kept"},
        {"spaces are a name",
         [](IPMUnknown* panel) {
             // Two spaces are not an empty name: OK accepts them and they come back untrimmed.
             GenDlgStep(panel, DialogStep::Kind::kSet, 0x8cc97, "  ");
             GenDlgStep(panel, DialogStep::Kind::kOK);
         },
         true, false, "  "},
    };
    for (const auto& c : cases) {
        const Asked asked = Ask("Spring", "Name", c.fWork);
        EXPECT_EQ(asked.fChanged, c.fChanged) << c.fCase;
        EXPECT_EQ(asked.fCancelled, c.fCancelled) << c.fCase;
        EXPECT_EQ(asked.fName, c.fName) << c.fCase;
    }
    // None of the three ways out may raise a message, and one check after the loop covers them all
    // because the record is not cleared between rows.
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(TBUIGenericNameDialogTest, AnEmptyNameIsRefusedWithAWarningAndTheDialogStays)
{
    bool stayed = false;
    const Asked asked = Ask("Spring", "Name", [&](IPMUnknown* panel) {
        GenDlgStep(panel, DialogStep::Kind::kSet, 0x8cc97, "");
        GenDlgStep(panel, DialogStep::Kind::kOK);
        // This has to be read before the Cancel below, which closes the dialog and lets the
        // waiting call return.
        stayed = GenDlgIsOpen(panel);
        GenDlgStep(panel, DialogStep::Kind::kCancel);
    });
    EXPECT_TRUE(stayed);
    // The refusal puts the focus on the edit box that holds the faulty name.
    EXPECT_EQ(GenDlgLastRefusal(), "focus 0x8cc97");
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // This is an ASSERT because the next line indexes the list, which would be out of range with
    // no alert recorded.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fAction, "warning");
    EXPECT_TRUE(asked.fCancelled);
}

TEST_F(TBUIGenericNameDialogTest, WithoutATitleTheNameDialogShowsAnEmptyTitle)
{
    // The start value differs from the expected empty title, so the test fails if the callback
    // never ran.
    std::string title = "unset";
    Ask("Spring", "", [&](IPMUnknown* panel) {
        title = GenDlgWindowTitle(panel);
        GenDlgStep(panel, DialogStep::Kind::kCancel);
    });
    EXPECT_EQ(title, "");
}

TEST_F(TBUIGenericNameDialogTest, ChoicesAreShownUntranslatedAndAnUnknownInitialSelectsTheFirst)
{
    // The first entry is spelled like a translation key on purpose. A list that translated its
    // entries could show some other text in its place.
    const K2Vector<PMString> names{GenDlgString("0x53500kTBNamePanelDialogTitleTextKey"), GenDlgString("Autumn"),
                                   GenDlgString("Winter")};
    std::vector<std::string> entries;
    int32 selected = -1;
    bool editShown = true;
    std::string title;
    const Asked asked = AskFromList(names, "Summer", "", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        for (int32 i = 0; i < utils->GetListLength(WidgetID(0xa42cf)); ++i) {
            PMString entry = utils->GetListString(WidgetID(0xa42cf), i);
            // Translating the copy changes nothing as long as the entry came back marked as not
            // translatable. If the dialog lost that mark on the way into the list, the comparison
            // below could see a different text.
            entry.Translate();
            entries.push_back(entry.GetUTF8String());
        }
        selected = utils->GetSelectedIndex(WidgetID(0xa42cf));
        editShown = utils->IsWidgetVisible(WidgetID(0x8cc97));
        title = GenDlgWindowTitle(panel);
        GenDlgStep(panel, DialogStep::Kind::kChoose, 0xa42cf, "Winter");
        GenDlgStep(panel, DialogStep::Kind::kOK);
    });
    EXPECT_EQ(entries, (std::vector<std::string>{"0x53500kTBNamePanelDialogTitleTextKey", "Autumn", "Winter"}));
    // "Summer" is not among the three names, so the selection falls back to index 0 and does not
    // stay empty.
    EXPECT_EQ(selected, 0);
    EXPECT_FALSE(editShown);
    EXPECT_EQ(title, "") << "no title given, none set: the title data is empty";
    EXPECT_TRUE(asked.fChanged);
    EXPECT_EQ(asked.fName, "Winter");

    // A known initial is selected; OK on it still answers a choice, never the warning.
    int32 known = -1;
    const Asked again = AskFromList(names, "Autumn", "Pick One", [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        known = utils->GetSelectedIndex(WidgetID(0xa42cf));
        GenDlgStep(panel, DialogStep::Kind::kOK);
    });
    EXPECT_EQ(known, 1);
    // This differs from the typed form, where OK on an untouched name reports no change. Here OK
    // on the entry that was already selected still reports true.
    EXPECT_TRUE(again.fChanged);
    EXPECT_FALSE(again.fCancelled);
    EXPECT_EQ(again.fName, "Autumn");
    const Asked cancelled =
        AskFromList(names, "Autumn", "", [](IPMUnknown* panel) { GenDlgStep(panel, DialogStep::Kind::kCancel); });
    EXPECT_FALSE(cancelled.fChanged);
    EXPECT_TRUE(cancelled.fCancelled);
    // The name parameter went in as "Autumn" and a Cancel does not write to it.
    EXPECT_EQ(cancelled.fName, "Autumn");
    EXPECT_TRUE(AlertTexts().empty());
}

// The title alone is streamed: what one object writes, another reads back.
TEST_F(TBUIGenericNameDialogTest, TheTitleDataStartsEmptyAndStreamsItsTitle)
{
    // Makes a fresh title data object on each call. The InterfacePtr takes over the reference that
    // CreateObject returns, so both objects are released at the end of the test.
    const auto make = [] {
        return InterfacePtr<ITBUIDialogTitleData>(
            static_cast<ITBUIDialogTitleData*>(CreateObject(kTBUIGenericNameDialogBoss, IID_ITBUIDIALOGTITLEDATA)));
    };
    InterfacePtr<ITBUIDialogTitleData> written = make(), read = make();
    ASSERT_TRUE(written && read);
    EXPECT_TRUE(written->GetTitle().IsEmpty());
    written->SetTitle(GenDlgString("Rules"));
    // Setting the same title a second time must leave it as it is.
    written->SetTitle(GenDlgString("Rules"));
    EXPECT_EQ(written->GetTitle().GetUTF8String(), "Rules");

    InterfacePtr<MemoryStream> out(StreamUtil::CreateMemoryStreamWrite());
    // The cast reaches the implementing class, since the test calls ReadWrite on that class and
    // not through the interface. The same method writes or reads depending on the stream it is
    // given.
    dynamic_cast<TBUIDialogTitleData*>(written.get())->ReadWrite(out, kTBUIDialogTitleDataImpl);
    InterfacePtr<MemoryStream> in(StreamUtil::CreateMemoryStreamRead(out->GetBytes()));
    dynamic_cast<TBUIDialogTitleData*>(read.get())->ReadWrite(in, kTBUIDialogTitleDataImpl);
    EXPECT_EQ(read->GetTitle().GetUTF8String(), "Rules");
    // The read position ends exactly at the number of bytes written, so the reader used up
    // everything the writer put out and neither side handles a field the other does not know.
    EXPECT_EQ(in->GetPosition(), static_cast<int64>(out->GetBytes().size())) << "nothing else is streamed";
}

// ---- The delimiters dialog.

class TBUIDelimitersDialogTest : public GenDlgTest {};

TEST_F(TBUIDelimitersDialogTest, BothDelimitersComeBackWhenEitherChanged)
{
    // The expected texts are those of both parameters after the call, so each row also shows that
    // a box the user did not touch keeps its delimiter.
    const struct {
        const char* fCase;
        std::function<void(IPMUnknown*)> fWork;
        bool fChanged;
        const char* fFirst;
        const char* fSecond;
    } cases[] = {
        {"the second changed",
         [](IPMUnknown* panel) {
             GenDlgStep(panel, DialogStep::Kind::kSet, 0x146c96, "|");
             GenDlgStep(panel, DialogStep::Kind::kOK);
         },
         true, "\\r", "|"},
        {"both emptied",
         [](IPMUnknown* panel) {
             // Empty delimiters are accepted here, unlike an empty name in the name dialog, and
             // count as a change.
             GenDlgStep(panel, DialogStep::Kind::kSet, 0x146c95, "");
             GenDlgStep(panel, DialogStep::Kind::kSet, 0x146c96, "");
             GenDlgStep(panel, DialogStep::Kind::kOK);
         },
         true, "", ""},
        {"unchanged OK", [](IPMUnknown* panel) { GenDlgStep(panel, DialogStep::Kind::kOK); }, false, "\\r", "\\t"},
        {"Cancel",
         [](IPMUnknown* panel) {
             // The box is changed before the Cancel, so the row would fail if the edit leaked into
             // the caller's strings.
             GenDlgStep(panel, DialogStep::Kind::kSet, 0x146c95, "x");
             GenDlgStep(panel, DialogStep::Kind::kCancel);
         },
         false, "\\r", "\\t"},
    };
    for (const auto& c : cases) {
        std::string shown;
        HeadlessUser::Get().QueueDialogCallback(425, [&](IPMUnknown* panel) {
            // The texts are read before the row's work runs, so they show what the dialog opened
            // with and not what the user made of it.
            shown = GenDlgText(panel, 0x146c95) + " " + GenDlgText(panel, 0x146c96);
            c.fWork(panel);
        });
        // The doubled backslash makes each delimiter two characters, a backslash and a letter, and
        // not a control character. The dialog shows them and returns them in that spelled form.
        PMString first = GenDlgString("\\r"), second = GenDlgString("\\t");
        EXPECT_EQ(Utils<ITBUIDialogs>()->EditDelimiters(first, second) != kFalse, c.fChanged) << c.fCase;
        EXPECT_EQ(shown, "\\r \\t") << c.fCase;
        EXPECT_EQ(first.GetUTF8String(), c.fFirst) << c.fCase;
        EXPECT_EQ(second.GetUTF8String(), c.fSecond) << c.fCase;
    }
}

// A list that is not two texts leaves the resource's boxes; OK stores two.
TEST_F(TBUIDelimitersDialogTest, AListOfThreeShowsTheDefaultsAndOKStoresTwo)
{
    // The dialog is made directly and not through EditDelimiters, because that call takes exactly
    // two strings and could not put a list of three on the panel.
    IDialog* dialog = Utils<ITBUIDialogs>()->CreateDialog(RsrcID(425));
    ASSERT_TRUE(dialog);
    InterfacePtr<IStringListData> texts(dialog->GetDialogPanel(), IID_ISTRINGLISTDATA);
    ASSERT_TRUE(texts);
    // The list has to be in place before Open, since the dialog fills its boxes from it when it
    // opens.
    texts->Set({GenDlgString("a"), GenDlgString("b"), GenDlgString("c")});
    std::string shown;
    HeadlessUser::Get().QueueDialogCallback(425, [&](IPMUnknown* panel) {
        shown = GenDlgText(panel, 0x146c95) + " " + GenDlgText(panel, 0x146c96);
        GenDlgStep(panel, DialogStep::Kind::kOK);
    });
    dialog->Open();
    // Waits until the dialog has closed, so the stored list is read only after the scripted OK has
    // been applied.
    dialog->WaitForDialog();
    EXPECT_EQ(shown, "; ,");
    // Three texts went in and two come out: OK replaces the whole list with the contents of the
    // two boxes and does not patch the old one. The size is asserted first because both entries
    // are indexed next.
    ASSERT_EQ(texts->Get().size(), 2u);
    EXPECT_EQ(texts->Get()[0].GetUTF8String(), ";");
    EXPECT_EQ(texts->Get()[1].GetUTF8String(), ",");
}

// ---- The missing records question.

class TBUIAdoptFieldsDialogTest : public GenDlgTest {};

TEST_F(TBUIAdoptFieldsDialogTest, TheClosingButtonIsTheAnswer)
{
    // The answers do not follow the order of the buttons: the first choice gives 1, the second 3
    // and OK 2.
    const struct {
        const char* fCase;
        std::function<void(IPMUnknown*)> fWork;
        int32 fAnswer;
    } cases[] = {
        {"first choice", [](IPMUnknown* panel) { GenDlgStep(panel, DialogStep::Kind::kClick, 0xe54af); }, 1},
        {"second choice", [](IPMUnknown* panel) { GenDlgStep(panel, DialogStep::Kind::kClick, 0xe54ae); }, 3},
        {"OK", [](IPMUnknown* panel) { GenDlgStep(panel, DialogStep::Kind::kOK); }, 2},
        {"closed by the host",
         [](IPMUnknown* panel) {
             // Closes the dialog without any button. The answer is then 2, the same as for OK.
             InterfacePtr<IDialog> dialog(GenDlgDialogOf(panel));
             dialog->Close();
         },
         2},
    };
    for (const auto& c : cases) {
        // The answer alone would not prove that the question was shown, because 2 is also what
        // comes back when the dialog can't be made. This flag settles it for each row.
        bool open = false;
        HeadlessUser::Get().QueueDialogCallback(364, [&](IPMUnknown* panel) {
            open = true;
            c.fWork(panel);
        });
        EXPECT_EQ(Utils<ITBUIDialogs>()->AskCreateMissingRecords(), c.fAnswer) << c.fCase;
        EXPECT_TRUE(open) << c.fCase;
    }
    EXPECT_TRUE(AlertTexts().empty()) << "a dialog, not an alert";
}

// Code that selects or lets go of a button does not answer for the user: only a press does.
TEST_F(TBUIAdoptFieldsDialogTest, AButtonChangedByCodeDoesNotAnswer)
{
    bool stayed = false;
    HeadlessUser::Get().QueueDialogCallback(364, [&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        InterfacePtr<IBooleanControlData> first(widgets->FindWidget(WidgetID(0xe54af)), IID_IBOOLEANCONTROLDATA);
        // A failed ASSERT inside the callback leaves only the callback, not the test. It stops the
        // null widget from being used just below.
        ASSERT_TRUE(first);
        // Both directions are tried, so neither switching the button on nor switching it off from
        // code may close the dialog.
        first->Select();
        first->Deselect();
        stayed = GenDlgIsOpen(panel);
        // The user then presses the other button. The expected 3, and not the 1 that belongs to
        // the first button, shows that the change made by code left no answer behind.
        GenDlgStep(panel, DialogStep::Kind::kClick, 0xe54ae);
    });
    EXPECT_EQ(Utils<ITBUIDialogs>()->AskCreateMissingRecords(), 3);
    EXPECT_TRUE(stayed);
}

// An adopt run over 50 fields whose records the target lacks: the question comes once, its
// answer makes all 50; with alerts off nobody is asked and none are made.
TEST_F(TBUIAdoptFieldsDialogTest, AnAdoptRunAsksOnceAndNeverWithAlertsOff)
{
    // The target starts with the single record TB-0, which shares no code with the source's SK-1
    // to SK-50. Every tagged field therefore refers to a record the target lacks.
    std::string source = "Code,Name\n", target = "Code,Name\nTB-0,Kept\n";
    for (int32 i = 1; i <= 50; ++i) source += "SK-" + std::to_string(i) + ",N" + std::to_string(i) + "\n";
    ASSERT_TRUE(MakeFileSource(fSandbox, "Source", source).GetDataBase());
    const UIDRef targetProject = MakeFileSource(fSandbox, "Target", target);
    ASSERT_TRUE(targetProject.GetDataBase());
    // Builds a new document with 50 tagged fields on each call, so the second adopt run does not
    // meet fields the first has already worked on. Checks in here must be EXPECT, since an ASSERT
    // can't be used in a function that returns a value.
    const auto placeAll = [] {
        std::string text;
        // Each field is one letter followed by a space, so field i sits at position 2 * i and is
        // one character long.
        for (int32 i = 0; i < 50; ++i) text += "N ";
        DocumentBuilder builder;
        const UIDRef document = builder.TextFrame(0, PMRect(36, 36, 576, 756), text.c_str()).Build();
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        // Counts from 49 down to 0, so the first tag goes on position 98 for SK-50 and the last on
        // position 0 for SK-1. Working from the end keeps the remaining positions valid even if
        // tagging changes the length of the text behind them.
        for (int32 i = 50; i-- > 0;)
            EXPECT_EQ(Utils<ITBTagUtils>()->CreateTextTag(story, i * 2, 1, PMString("Source"), PMString("Name"),
                                                          PMString(("SK-" + std::to_string(i + 1)).c_str())),
                      kSuccess);
        return document;
    };
    InterfacePtr<ITBProjectUtils> utils(targetProject, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBRecordList> records(targetProject, IID_ITBRECORDLIST);
    ASSERT_TRUE(utils && records);

    // Alerts are off only for this first run and go back on right after it, as the second run has
    // to be able to ask.
    HeadlessUser::Get().SetShowAlerts(false);
    utils->AdoptFields(placeAll(), kFalse, kTrue, kTrue, kFalse, nullptr);
    HeadlessUser::Get().SetShowAlerts(true);
    // The one record left is TB-0.
    EXPECT_EQ(records->Length(), 1) << "alerts off: not asked, none made";
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kDialog).empty());

    int32 asked = 0;
    // Two answers are queued although one question is expected. A second question would then be
    // answered and counted, and the check on the count would report it.
    for (int32 i = 0; i < 2; ++i)
        HeadlessUser::Get().QueueDialogCallback(364, [&](IPMUnknown* panel) {
            ++asked;
            GenDlgStep(panel, DialogStep::Kind::kClick, 0xe54ae);
        });
    utils->AdoptFields(placeAll(), kFalse, kTrue, kTrue, kFalse, nullptr);
    EXPECT_EQ(asked, 1);
    // The one record that was there plus the 50 missing ones. Had only the field that prompted the
    // question been served, the length would be 2.
    EXPECT_EQ(records->Length(), 51);
}

// Keeps the base set-up from launching the host, so that the test can launch it itself with its
// own argument.
class TBUIAdoptFieldsDialogHeadlessTest : public UIHostTest {
protected:
    bool LaunchAtSetUp() const override { return false; }
};

TEST_F(TBUIAdoptFieldsDialogHeadlessTest, ADialogThatCannotBeMadeCreatesNone)
{
    ASSERT_NO_FATAL_FAILURE(Launch(false));
    HeadlessUser::Get().ClearRecord();
    // With no dialog to ask through, the answer is 2, the same as for OK and for a dialog closed
    // without a choice.
    EXPECT_EQ(Utils<ITBUIDialogs>()->AskCreateMissingRecords(), 2);
    // Each recorded alert becomes a failure of its own that carries the text, which says more than
    // a failed check for an empty list.
    for (const std::string& text : AlertTexts()) ADD_FAILURE() << text;
}

// ---- Dialogs on a data source view: advanced filter options and presets.

const char* const kGenDlgProducts = "Code,Name,Price\nTB-100,Oak Desk Lamp,24\nTB-200,Chair,12\n";

// Gives each test a new project over the two product rows and one initialised view on it. The
// helpers queue the scripted work, run the dialog on that view and check the call's result, while
// the tests look at what changed in the view or on disk.
class TBUIViewDialogsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(fSandbox, "Catalogue", kGenDlgProducts);
        ASSERT_TRUE(fProject.GetDataBase());
        fView = MakeView(fProject, "Catalogue");
        ASSERT_TRUE(fView.GetDataBase());
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        // Cleared last, so that nothing recorded while the project and the view were being made
        // counts in a test.
        HeadlessUser::Get().ClearRecord();
    }

    // The order is synchronise, library, placed, field status. The expected arrays below depend on
    // it.
    std::array<int16, 4> Masks() const
    {
        InterfacePtr<ITBDSVAdvancedFilterOptions> options(fView, IID_ITBDSVADVANCEDFILTEROPTIONS);
        return {options->GetSynchroniseFilter(), options->GetLibraryFilter(), options->GetPlacedFilter(),
                options->GetFieldStatusFilter()};
    }
    // The result is 1 after a Cancel as well as after an OK, so it can't tell them apart. Tests
    // have to compare the masks or the undo steps.
    void Filter(const std::function<void(IPMUnknown*)>& work)
    {
        HeadlessUser::Get().QueueDialogCallback(258, work);
        InterfacePtr<ITBDSVAdvancedFilterOptions> options(fView, IID_ITBDSVADVANCEDFILTEROPTIONS);
        EXPECT_EQ(Utils<ITBUIDialogs>()->ShowAdvancedFilterOptionsDialog(options), 1);
    }

    // The folder is looked up by the project's name, which must stay the same as the one given to
    // the file source in SetUp.
    std::filesystem::path PresetsFolder() const
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile folder;
        manager->GetPathToFolder(PMString("Catalogue"), ITBProjectManager::eConfigurationsFolder, nullptr, &folder);
        return folder.GetPath();
    }
    std::vector<std::string> Presets() const
    {
        K2Vector<PMString> names;
        InterfacePtr<ITBProject>(fProject, IID_ITBPROJECT)->GetListOfPresets(names);
        std::vector<std::string> out;
        for (const PMString& name : names) out.push_back(name.GetUTF8String());
        return out;
    }
    // Returns whether the dialog really opened, which the call's own result does not tell. That
    // result is kSuccess even when the user cancels. The flag toFile picks the mode in which the
    // view goes to a chosen file and not to a named preset.
    bool SavePreset(const std::function<void(IPMUnknown*)>& work, bool toFile = false)
    {
        bool opened = false;
        HeadlessUser::Get().QueueDialogCallback(336, [&](IPMUnknown* panel) {
            opened = true;
            work(panel);
        });
        EXPECT_EQ(Utils<ITBUIDialogs>()->ShowViewDialog(fView, toFile ? 1 : 0), kSuccess);
        return opened;
    }
    void DeletePreset(const std::function<void(IPMUnknown*)>& work)
    {
        // The call gives 1 both when a preset was deleted and when the deletion failed, so tests
        // have to look at the preset list and the alerts.
        HeadlessUser::Get().QueueDialogCallback(338, work);
        EXPECT_EQ(Utils<ITBUIDialogs>()->ShowDeletePresetDialog(fView), 1);
    }

    UIDRef fProject;
    UIDRef fView;
};

// There is one box for each bit that OK can store: four for the mask 0xf and two for each of the
// three masks 0x6, which makes ten.
constexpr uint32 kGenDlgFilterBoxes[] = {0x8cc42, 0x8cc45, 0x8cc43, 0x8cc44, 0x8cc4e,
                                         0x8cc4f, 0x8cc50, 0x8cc51, 0x8cc54, 0x8cc55};

TEST_F(TBUIViewDialogsTest, FiltersOpenAllOnAndOKStoresTheBitsShownInOneUndoableStep)
{
    // In a new view each mask is -1, which has every bit set, including bits that no box stands
    // for. That is why all ten boxes open ticked.
    ASSERT_EQ(Masks(), (std::array<int16, 4>{-1, -1, -1, -1}));
    int32 ticked = 0;
    // Steps are counted against this start value, because making the view may have left some of
    // its own.
    const int32 steps = CmdUtils::GetUndoStepCount(fView.GetDataBase());
    Filter([&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        for (uint32 box : kGenDlgFilterBoxes) ticked += utils->IsChecked(WidgetID(box)) ? 1 : 0;
        GenDlgStep(panel, DialogStep::Kind::kOK);
    });
    EXPECT_EQ(ticked, 10);
    // No box was touched, yet the masks change: OK writes only the bits that have a box, so -1
    // becomes 0xf in the first mask and 0x6, bits 1 and 2, in the others.
    EXPECT_EQ(Masks(), (std::array<int16, 4>{0xf, 0x6, 0x6, 0x6}));

    Filter([&](IPMUnknown* panel) {
        for (uint32 box : kGenDlgFilterBoxes) GenDlgStep(panel, DialogStep::Kind::kUncheck, box);
        GenDlgStep(panel, DialogStep::Kind::kOK);
    });
    EXPECT_EQ(Masks(), (std::array<int16, 4>{0, 0, 0, 0}));
    // Two dialogs closed with OK add two steps, even though the second changed ten boxes and four
    // masks.
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fView.GetDataBase()), steps + 2);
    ASSERT_EQ(CmdUtils::Undo(fView.GetDataBase()), kSuccess);
    // The undo goes back to the result of the first dialog and not to the -1 the view began with.
    EXPECT_EQ(Masks(), (std::array<int16, 4>{0xf, 0x6, 0x6, 0x6})) << "one undo takes back one dialog's change";
}

TEST_F(TBUIViewDialogsTest, CancelledFiltersLeaveTheViewAlone)
{
    const int32 steps = CmdUtils::GetUndoStepCount(fView.GetDataBase());
    Filter([](IPMUnknown* panel) {
        // A box is changed first, so that an OK here would have altered the first mask and the
        // Cancel has something to throw away.
        GenDlgStep(panel, DialogStep::Kind::kUncheck, 0x8cc42);
        GenDlgStep(panel, DialogStep::Kind::kCancel);
    });
    EXPECT_EQ(Masks(), (std::array<int16, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fView.GetDataBase()), steps);
}

// The section elements directly under the root of a preset file that xmllint accepts.
std::string GenDlgPresetSections(const std::filesystem::path& file)
{
    // The path is quoted because one caller's file name contains a space. Any non-zero status
    // gives the marker, so a missing file or a machine without xmllint shows up as invalid too.
    if (std::system(("xmllint --noout '" + file.string() + "' >/dev/null 2>&1").c_str()) != 0) return "(invalid)";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string sections;
    // The names come out in the order of this list and not in the order of the file, so a
    // comparison tells which sections are present but nothing about their sequence. The character
    // after the name is part of the search, so a longer tag that merely begins the same way does
    // not match.
    for (const char* section : {"fields", "sort", "group", "currentfilter", "advancedfilter", "filters",
                                "fielddefinitions", "texttags", "pagination"})
        if (text.str().find("<" + std::string(section) + ">") != std::string::npos ||
            text.str().find("<" + std::string(section) + " ") != std::string::npos ||
            text.str().find("<" + std::string(section) + "/>") != std::string::npos)
            sections += std::string(sections.empty() ? "" : " ") + section;
    return sections;
}

TEST_F(TBUIViewDialogsTest, APresetSavedWithItsDefaultPartsHoldsSixSections)
{
    // Both flags start as the opposite of what is expected, so a callback that read nothing can't
    // pass.
    bool nameShown = false, paginationEnabled = true;
    std::string title;
    ASSERT_TRUE(SavePreset([&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        nameShown = utils->IsWidgetVisible(WidgetID(0xe540d));
        paginationEnabled = utils->IsWidgetEnabled(WidgetID(0x146ca9));
        title = GenDlgWindowTitle(panel);
        GenDlgStep(panel, DialogStep::Kind::kSet, 0xe540d, "Spring");
        GenDlgStep(panel, DialogStep::Kind::kOK);
    }));
    EXPECT_TRUE(nameShown);
    EXPECT_FALSE(paginationEnabled) << "no pagination module";
    EXPECT_EQ(title, "New Preset");
    EXPECT_EQ(Presets(), (std::vector<std::string>{"Spring"}));
    // Six of the nine names looked for are there. Field definitions, text tags and pagination are
    // not among the parts saved by default.
    EXPECT_EQ(GenDlgPresetSections(PresetsFolder() / "Spring"),
              "fields sort group currentfilter advancedfilter filters");
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(TBUIViewDialogsTest, NoPartOrNoNameKeepsTheSaveDialogOpen)
{
    bool stayedWithoutParts = false, stayedWithoutName = false;
    SavePreset([&](IPMUnknown* panel) {
        // A name is given first, so the missing parts are the only reason left for the first
        // refusal.
        GenDlgStep(panel, DialogStep::Kind::kSet, 0xe540d, "Spring");
        for (uint32 box : {0xe5410u, 0xe540fu, 0xe540eu, 0xe5411u, 0xe5412u, 0xe5413u, 0x146c6fu})
            GenDlgStep(panel, DialogStep::Kind::kUncheck, box);
        GenDlgStep(panel, DialogStep::Kind::kOK);
        stayedWithoutParts = GenDlgIsOpen(panel);
        // One part is ticked again before the name is emptied, so the second refusal can only come
        // from the name.
        GenDlgStep(panel, DialogStep::Kind::kCheck, 0xe540f);
        GenDlgStep(panel, DialogStep::Kind::kSet, 0xe540d, "");
        GenDlgStep(panel, DialogStep::Kind::kOK);
        stayedWithoutName = GenDlgIsOpen(panel);
        GenDlgStep(panel, DialogStep::Kind::kCancel);
    });
    EXPECT_TRUE(stayedWithoutParts);
    EXPECT_TRUE(stayedWithoutName);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // Two refusals leave one alert: an OK without parts is refused silently, and only the missing
    // name raises an error.
    ASSERT_EQ(alerts.size(), 1u) << "no part chosen: no message";
    EXPECT_EQ(alerts[0].fAction, "error");
    EXPECT_TRUE(Presets().empty());
}

TEST_F(TBUIViewDialogsTest, AnExistingPresetIsKeptWhenTheUserDeclinesTheModelsQuestion)
{
    SavePreset([](IPMUnknown* panel) {
        GenDlgStep(panel, DialogStep::Kind::kSet, 0xe540d, "Spring");
        GenDlgStep(panel, DialogStep::Kind::kOK);
    });
    const auto file = PresetsFolder() / "Spring";
    // A comment after the root element leaves the file well-formed and serves as a mark that a
    // rewritten file would lose. The temporary stream closes at the end of the statement, so the
    // mark is on disk before the second save.
    std::ofstream(file, std::ios::app) << "<!-- mine -->";
    HeadlessUser::Get().ClearRecord();
    // Answer 2 declines. It is queued ahead of the save because the question comes up while the
    // save call is still running.
    HeadlessUser::Get().QueueAlertAnswer(2);
    SavePreset([](IPMUnknown* panel) {
        GenDlgStep(panel, DialogStep::Kind::kSet, 0xe540d, "Spring");
        GenDlgStep(panel, DialogStep::Kind::kUncheck, 0xe5410);
        GenDlgStep(panel, DialogStep::Kind::kOK);
    });
    // Declining must not be reported to the user as a failed save, which would show up as a second
    // alert.
    ASSERT_EQ(AlertTexts().size(), 1u) << "the model's question, and nothing after it";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("<!-- mine -->"), std::string::npos) << "the file was not replaced";
}

TEST_F(TBUIViewDialogsTest, InFileModeTheNameIsHiddenAndThePartsGoToTheChosenFile)
{
    // Starts as true so that the check for a hidden name also proves that the callback ran.
    bool nameShown = true;
    std::string title;
    const auto target = fSandbox / "Saved View.xml";
    // The answer to the file chooser has to be waiting before the dialog runs, since the file is
    // asked for within the same call.
    HeadlessUser::Get().QueueChooserAnswer(FileUtils::SysFileToPMString(IDFile(target)));
    SavePreset(
        [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            // Two widgets must be hidden, the name box and 0x146c63. Either one still showing
            // makes the flag true.
            nameShown = utils->IsWidgetVisible(WidgetID(0xe540d)) || utils->IsWidgetVisible(WidgetID(0x146c63));
            title = GenDlgWindowTitle(panel);
            GenDlgStep(panel, DialogStep::Kind::kOK);
        },
        true);
    EXPECT_FALSE(nameShown);
    EXPECT_EQ(title, "Save View to File");
    EXPECT_EQ(GenDlgPresetSections(target), "fields sort group currentfilter advancedfilter filters");
    // Saving to a file adds nothing to the project's own presets.
    EXPECT_TRUE(Presets().empty());
}

TEST_F(TBUIViewDialogsTest, DeletingAPresetNeedsOneChosenAndSaysWhenItCannot)
{
    for (const char* name : {"Spring", "Summer"})
        SavePreset([&](IPMUnknown* panel) {
            GenDlgStep(panel, DialogStep::Kind::kSet, 0xe540d, name);
            GenDlgStep(panel, DialogStep::Kind::kOK);
        });
    std::vector<std::string> entries;
    bool stayed = false;
    DeletePreset([&](IPMUnknown* panel) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        // The entries are read before any step is taken, while both presets still exist.
        for (int32 i = 0; i < utils->GetListLength(WidgetID(0xe5415)); ++i)
            entries.push_back(utils->GetListString(WidgetID(0xe5415), i).GetUTF8String());
        // Nothing has been chosen yet, so this OK meets the entry that is selected when the dialog
        // opens. It is refused without a message, which the empty alert list further down
        // confirms.
        GenDlgStep(panel, DialogStep::Kind::kOK);
        stayed = GenDlgIsOpen(panel);
        GenDlgStep(panel, DialogStep::Kind::kChoose, 0xe5415, "Spring");
        GenDlgStep(panel, DialogStep::Kind::kOK);
    });
    // Two fixed entries come first and the two presets follow, so the names are at indexes 2 and
    // 3. The ASSERT guards those two accesses.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2], "Spring");
    EXPECT_EQ(entries[3], "Summer");
    EXPECT_TRUE(stayed) << "a fixed entry names no preset";
    EXPECT_EQ(Presets(), (std::vector<std::string>{"Summer"}));
    EXPECT_TRUE(AlertTexts().empty());

    // Gone from under the dialog: it cannot be deleted, and says so.
    DeletePreset([&](IPMUnknown* panel) {
        GenDlgStep(panel, DialogStep::Kind::kChoose, 0xe5415, "Summer");
        // The file is removed only after the choice is made. The open dialog still lists "Summer",
        // so OK goes ahead and the deletion itself fails.
        std::filesystem::remove(PresetsFolder() / "Summer");
        GenDlgStep(panel, DialogStep::Kind::kOK);
    });
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // The list was checked to be empty just before this second dialog, so the one alert belongs to
    // the failed deletion.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fAction, "error");
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "The preset could not be deleted.");
}

}  // namespace
