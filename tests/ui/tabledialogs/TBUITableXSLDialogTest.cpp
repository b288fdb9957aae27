// The XSL table dialog (404) in text mode, as a field's XSL option opens it through the dialog
// service, and in population mode from the table dialog: the source it shows, the preview of
// what the template makes (against xsltproc and html5lib), and the template it hands back.

#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBTableRow.h"
#include "TBXMLModule.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ITip.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "user/DialogScript.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Long enough to push its column to the greatest width, 200. It must stay defined before the
// source below, which joins it in when the file's constants are initialised in order.
const std::string kXSLDlgTLong(250, 'W');
// Two records of three fields. Note is empty in both, which gives the preview a column without
// text, and the second Name is the long one.
const std::string kXSLDlgTSource = "<records><record><Code>TB-100</Code><Note></Note><Name>Lamp</Name></record>"
                                   "<record><Code>TB-200</Code><Note></Note><Name>" +
                                   kXSLDlgTLong + "</Name></record></records>";
// Makes a table row of each record and a cell of each child element, empty ones included, so both
// records give three cells.
const char* const kXSLDlgTTemplate =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:template match=\"/\"><table><xsl:for-each select=\"//record\"><tr>"
    "<xsl:for-each select=\"*\"><td><xsl:value-of select=\".\"/></td></xsl:for-each>"
    "</tr></xsl:for-each></table></xsl:template></xsl:stylesheet>";

// The flag keeps the text from being looked up as a translation key; templates and sources have to
// pass through unchanged.
PMString XSLDlgTText(const std::string& text) { return PMString(text.c_str(), PMString::kDontTranslateDuringCall); }

// Performs one user action on the dialog that holds `panel`. The tests ignore the result and judge
// by the texts and the preview that follow.
bool XSLDlgTStep(IPMUnknown* panel, DialogStep::Kind kind, uint32 widget = 0, const std::string& text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    step.fText = XSLDlgTText(text);
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
    return ScriptedDialogUser::PerformStep(dialog.get(), step) != kFalse;
}

// The preview as the user sees it: column names and widths, and each row's cell texts.
struct XSLDlgTPreview {
    // Names and widths run in parallel, one per column, with the column of row numbers at index 0.
    // A row in fCells has the same layout.
    std::vector<std::string> fNames;
    std::vector<int32> fWidths;
    std::vector<std::vector<std::string>> fCells;
};

// The control belongs to the panel and is valid while the dialog is open. Null when the panel data
// or the widget cannot be found.
IControlView* XSLDlgTTable(IPMUnknown* panel)
{
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(WidgetID(0x8cc02)) : nullptr;
}

// Copies the preview into plain values, so a test can compare it after the dialog has closed.
// Without a controller the result is empty.
XSLDlgTPreview XSLDlgTRead(IPMUnknown* panel)
{
    XSLDlgTPreview preview;
    InterfacePtr<ITBTableController> model(XSLDlgTTable(panel), IID_ITBTABLECONTROLLER);
    if (!model) return preview;
    for (int32 c = 0; c < model->GetNumberOfColumns(); ++c) {
        preview.fNames.push_back(model->GetHeaderString(c).GetUTF8String());
        preview.fWidths.push_back(model->GetColumnWidth(c));
    }
    for (int32 r = 0; r < model->GetNumberOfRows(); ++r) {
        std::vector<std::string> row;
        InterfacePtr<ITip> tip(XSLDlgTTable(panel), IID_ITIP);
        const PMRect frame = XSLDlgTTable(panel)->GetBBox();
        // Starts one unit inside the first column and moves on by each column's width, so every
        // point falls just inside the left edge of its cell. Vertically a row takes 20 units below
        // the header and the point lies 5 into it: row 1 is read at header height plus 25.
        double x = 1;
        for (int32 c = 0; c < model->GetNumberOfColumns(); ++c) {
            // Each cell read back through the tip, as the user reads a cell too narrow to show it.
            const PMPoint where(frame.Left() + x, frame.Top() + model->GetHeaderHeight() + 20 * r + 5);
            row.push_back(tip->GetTipText(where).GetUTF8String());
            x += model->GetColumnWidth(c);
        }
        preview.fCells.push_back(row);
    }
    return preview;
}

// Runs the template dialog with a scripted user and has external tools apply the same template, so
// that the preview is compared with an independent result and not with fixed texts.
class TBUITableXSLDialogTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TBXMLModulePlugIn()}; }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        HeadlessUser::Get().ClearRecord();
    }
    // The template dialog in text mode over `source` with `xsl`; `work` acts in it.
    bool EditText(const std::string& source, PMString& xsl, const std::function<void(IPMUnknown*, ITBUIUtils*)>& work)
    {
        // Queued before EditXSLText, because the dialog opens and closes within that call; the
        // captured references are needed no longer than that.
        HeadlessUser::Get().QueueDialogCallback(404, [&](IPMUnknown* panel) {
            InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
            work(panel, utils.get());
        });
        // `xsl` goes in as the template shown and comes out as the one accepted. True after OK,
        // even if nothing was typed; false after Cancel, with `xsl` as it was.
        return Utils<ITBUIDialogs>()->EditXSLText(XSLDlgTText(source), xsl) != kFalse;
    }
    // What xsltproc makes of the source and template, read by html5lib: rows of cell texts.
    std::vector<std::vector<std::string>> Reference(const std::string& source, const std::string& xsl) const
    {
        // The unnamed streams are closed at the end of their statements, so the files are complete
        // when the command below reads them.
        std::ofstream(fSandbox / "in.xml") << source;
        std::ofstream(fSandbox / "t.xsl") << xsl;
        // Prints one line per table row with tabs between the cell texts. A tab or line break
        // inside a cell would be read as a boundary, so sources given to Reference must have none.
        // Turning off the HTML namespace lets plain names such as 'tr' match.
        const std::string script =
            "import html5lib,sys\n"
            "d=html5lib.parse(open(sys.argv[1]).read(),namespaceHTMLElements=False)\n"
            "for tr in d.iter('tr'):\n"
            "  print('\\t'.join(''.join(td.itertext()) for td in tr.findall('td')))\n";
        std::ofstream(fSandbox / "read.py") << script;
        // Joined with &&, so a failure in any of the tools gives a nonzero status and is reported
        // here.
        const std::string command = "cd '" + fSandbox.string() +
                                    "' && xsltproc t.xsl in.xml > out.html && /usr/bin/python3 read.py out.html > cells.txt";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::vector<std::vector<std::string>> rows;
        std::ifstream in(fSandbox / "cells.txt");
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> cells;
            size_t start = 0;
            // Keeps empty pieces: "TB-100", two tabs and "Lamp" give three cells with an empty one
            // in the middle. The text after the last tab is added below the loop.
            for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
                cells.push_back(line.substr(start, tab - start));
            cells.push_back(line.substr(start));
            rows.push_back(cells);
        }
        return rows;
    }
};

// The preview is read before and after the click on 0x146c4b that runs the template. The dialog is
// then cancelled and the comparison made on the copies.
TEST_F(TBUITableXSLDialogTest, ThePreviewShowsWhatXsltprocMakesNumberedAndSizedWithWholeTextsInTips)
{
    XSLDlgTPreview before, after;
    std::string source;
    PMString xsl = XSLDlgTText(kXSLDlgTTemplate);
    EditText(kXSLDlgTSource, xsl, [&](IPMUnknown* panel, ITBUIUtils* utils) {
        source = utils->GetText(WidgetID(0x146c61)).GetUTF8String();
        before = XSLDlgTRead(panel);
        XSLDlgTStep(panel, DialogStep::Kind::kClick, 0x146c4b);
        after = XSLDlgTRead(panel);
        XSLDlgTStep(panel, DialogStep::Kind::kCancel);
    });
    EXPECT_EQ(source, kXSLDlgTSource);
    EXPECT_TRUE(before.fCells.empty()) << "the preview starts empty";
    EXPECT_EQ(after.fNames, (std::vector<std::string>{"", "1", "2", "3"}));
    const auto reference = Reference(kXSLDlgTSource, kXSLDlgTTemplate);
    ASSERT_EQ(after.fCells.size(), reference.size());
    for (size_t r = 0; r < reference.size(); ++r) {
        std::vector<std::string> expected = reference[r];
        // The preview puts the row number first, which the tools' output lacks: "TB-100", "",
        // "Lamp" becomes "1", "TB-100", "", "Lamp".
        expected.insert(expected.begin(), std::to_string(r + 1));
        EXPECT_EQ(after.fCells[r], expected) << "row " << r;
    }
    // Fatal, because the lines below index into the list. The indexes are 0 for the numbers, 1 for
    // Code, 2 for Note and 3 for Name.
    ASSERT_EQ(after.fWidths.size(), 4u);
    EXPECT_EQ(after.fWidths[2], 30) << "an empty column";
    // 250 letters do not widen the column beyond 200, while the cell comparison above has shown
    // that the tip still gives the text whole.
    EXPECT_EQ(after.fWidths[3], 200) << "a long text";
    EXPECT_GT(after.fWidths[1], 30);
    EXPECT_TRUE(AlertTexts().empty());
}

// A template that fails says why and leaves no preview of an earlier run; an empty one only
// empties the table.
TEST_F(TBUITableXSLDialogTest, AFailingTemplateIsToldAndEmptiesThePreview)
{
    XSLDlgTPreview failed, emptied;
    PMString xsl = XSLDlgTText(kXSLDlgTTemplate);
    EditText(kXSLDlgTSource, xsl, [&](IPMUnknown* panel, ITBUIUtils*) {
        // A run that works comes first, so there are rows for the failing one to remove.
        XSLDlgTStep(panel, DialogStep::Kind::kClick, 0x146c4b);
        XSLDlgTStep(panel, DialogStep::Kind::kSet, 0x146c45, "<xsl:stylesheet");
        XSLDlgTStep(panel, DialogStep::Kind::kClick, 0x146c4b);
        failed = XSLDlgTRead(panel);
        // The working template is put back and run again, so that the preview has two rows when
        // the empty template is tried.
        XSLDlgTStep(panel, DialogStep::Kind::kSet, 0x146c45, kXSLDlgTTemplate);
        XSLDlgTStep(panel, DialogStep::Kind::kClick, 0x146c4b);
        XSLDlgTStep(panel, DialogStep::Kind::kSet, 0x146c45, "");
        XSLDlgTStep(panel, DialogStep::Kind::kClick, 0x146c4b);
        emptied = XSLDlgTRead(panel);
        XSLDlgTStep(panel, DialogStep::Kind::kCancel);
    });
    // Three templates ran without an alert or with nothing to say; the one alert is that of the
    // cut-off stylesheet.
    EXPECT_EQ(AlertTexts().size(), 1u);
    EXPECT_TRUE(failed.fCells.empty());
    // The two rows of the run before are still there: an empty template neither alerts nor clears
    // the preview.
    EXPECT_EQ(emptied.fCells.size(), 2u) << "an empty template leaves the shown preview";
}

// OK hands back the template with straight quotes and one CR for each paragraph separator and
// CR LF; a lone LF stays. Unchanged, it still differs from the source, so it counts as edited.
TEST_F(TBUITableXSLDialogTest, OKHandsBackTheTemplateStraightenedWithItsLineEndsAsCarriageReturns)
{
    PMString xsl = XSLDlgTText("<a/>");
    EXPECT_TRUE(EditText("<x/>", xsl, [](IPMUnknown* panel, ITBUIUtils*) { XSLDlgTStep(panel, DialogStep::Kind::kOK); }));
    EXPECT_EQ(xsl.GetUTF8String(), "<a/>");

    EXPECT_TRUE(EditText("<x/>", xsl, [](IPMUnknown* panel, ITBUIUtils* utils) {
        // Set as wide text to bring in curly quotes, U+2029, a CR LF pair and a lone LF, one case
        // for each conversion.
        utils->SetWideText(WidgetID(0x146c45), WideString(std::u16string(u"\u201Ca\u201D\u2029b\r\nc\nd \u2018e\u2019")), kFalse);
        XSLDlgTStep(panel, DialogStep::Kind::kOK);
    }));
    // U+2029 before b and CR LF before c each became one CR, the LF before d stayed, and both
    // kinds of curly quotes are straight.
    EXPECT_EQ(std::u16string(xsl.Units()), u"\"a\"\rb\rc\nd 'e'");

    PMString kept = XSLDlgTText("<kept/>");
    EXPECT_FALSE(EditText("<x/>", kept, [](IPMUnknown* panel, ITBUIUtils* utils) {
        // The box really changes before Cancel, so the unchanged string below shows that typed
        // text is dropped.
        utils->SetText(WidgetID(0x146c45), XSLDlgTText("<typed/>"), kFalse);
        XSLDlgTStep(panel, DialogStep::Kind::kCancel);
    }));
    EXPECT_EQ(kept.GetUTF8String(), "<kept/>");
}

// A click in the template box pops the snippet menu up over it: eight items, the second a
// separator, each action registered once however often it shows; the chosen snippet takes
// the selection's place and is selected.
TEST_F(TBUITableXSLDialogTest, TheSnippetMenuReplacesTheSelectionWithTheChosenSnippet)
{
    std::vector<std::string> items;
    std::string valueOf, stylesheet;
    int32 start = -1, end = -1;
    PMString xsl = XSLDlgTText("use WORD here");
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    EditText(kXSLDlgTSource, xsl, [&](IPMUnknown* panel, ITBUIUtils* utils) {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        IControlView* box = widgets->FindWidget(WidgetID(0x146c45));
        // An empty choice opens the menu and picks nothing. It makes the later click a second
        // showing, which matters for the check on registered actions.
        HeadlessUser::Get().QueueMenuChoice(PMString(""));
        XSLDlgTStep(panel, DialogStep::Kind::kClick, 0x146c45);
        // Characters 4 up to but not including 8 are "WORD", the part the snippet must replace.
        utils->SetTextSelection(WidgetID(0x146c45), 4, 8);
        HeadlessUser::Get().QueueMenuChoice(XSLDlgTText("xsl:value-of"));
        XSLDlgTStep(panel, DialogStep::Kind::kClick, 0x146c45);
        for (const IMenuManager::BuiltItem& item :
             menus->BuildMenu(XSLDlgTText("0x53500kTBUIFunctionContextMenuPath"), PMPoint(), box))
            items.push_back(item.fText.GetUTF8String());
        valueOf = utils->GetText(WidgetID(0x146c45)).GetUTF8String();
        InterfacePtr<IEditBoxSelection>(box, IID_IEDITBOXSELECTION)->GetSelection(start, end);

        // The box is emptied first, so that its text afterwards is the stylesheet snippet and
        // nothing else.
        utils->SetText(WidgetID(0x146c45), XSLDlgTText(""), kFalse);
        HeadlessUser::Get().QueueMenuChoice(XSLDlgTText("xsl:stylesheet"));
        XSLDlgTStep(panel, DialogStep::Kind::kClick, 0x146c45);
        stylesheet = utils->GetText(WidgetID(0x146c45)).GetUTF8String();
        XSLDlgTStep(panel, DialogStep::Kind::kCancel);
    });
    EXPECT_EQ(items, (std::vector<std::string>{"xsl:stylesheet", "-", "xsl:value-of", "xsl:choose", "xsl:if",
                                               "xsl:for-each", "xsl:attribute", "xsl:variable"}));
    EXPECT_TRUE(actions->IsValidAction(ActionID(0xf3507)));
    // Eight items less the separator make seven actions. The menu has been built several times by
    // now, so a repeated registration would have gone past 0xf3507.
    EXPECT_FALSE(actions->IsValidAction(ActionID(0xf3508)));
    EXPECT_EQ(valueOf, "use <xsl:value-of select=\"\"/> here");
    EXPECT_EQ(start, 4);
    // The snippet <xsl:value-of select=""/> has 25 characters, so the selection runs from 4 to 29
    // and covers just what was inserted.
    EXPECT_EQ(end, 4 + 25);
    EXPECT_EQ(std::count(stylesheet.begin(), stylesheet.end(), '\n'), 12) << "13 lines";
    // The inserted stylesheet is one xsltproc runs to a table of the records.
    const auto rows = Reference(kXSLDlgTSource, stylesheet);
    // One row for each record of the source; fatal, as the next line reads the first row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"TB-100", "", "Lamp"}));
}

}  // namespace
