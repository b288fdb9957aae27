/*
 * Runs Lua reports typed into the dialog's editor, and loads and saves them as files of the
 * project. Run copies the editor's text to fScriptText, and RefreshResultTable rebuilds the table
 * from that copy, through RunReport, as result rows or error rows. The menu is driven by
 * fReportNames and fReportFiles, two lists with matching indexes that FillReportMenu renews
 * together; fFilling silences the menu's messages meanwhile. Project and data source are reached
 * through the view whose reference the dialog's IUIDData holds, and without them the menu is left
 * alone, saving reports an error and a run gives an error row.
 */
#include "TBUICustomReportingDialogObserver.h"

#include "ITBDSVUtils.h"
#include "ITBHTMLTable.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBReports.h"
#include "ITBTableController.h"
#include "ITBUIDialogs.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBLUARunValues.h"
#include "TBUICustomReportRow.h"
#include "TBUIID.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/StringUtils.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"
#include "ui/ITriStateControlData.h"
#include "layout/IDocument.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

REGISTER_IMPLEMENTATION(TBUICustomReportingDialogObserver, kTBUICustomReportingDialogObserverImpl)

namespace {

constexpr WidgetID kReportingEditor{0xa4214};
constexpr WidgetID kReportingRun{0xa4213};
constexpr WidgetID kReportingMenu{0xa4215};
constexpr WidgetID kReportingDocumentation{0x146cc8};
constexpr WidgetID kReportingResults{0x8cc02};
constexpr const char* kReportingFolder = "Custom Reports";
constexpr const char* kReportingWriteError = "0x53500kTBErrorWritingCacheErrTextKey";
// The commands a report may use: those of the panel's reports.
constexpr int32 kReportingAvailability = 0x85FDEE;

PMString ReportingText(const std::string& utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
    return text;
}

// Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool ReportingIsUTF8(const std::string& bytes)
{
    // Each round of the loop takes one character: the lead byte gives the number of following
    // bytes and the first bits of the value.
    size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        size_t extra = 0;
        uint32 value = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xe0) == 0xc0) {
            extra = 1;
            value = byte & 0x1f;
        } else if ((byte & 0xf0) == 0xe0) {
            extra = 2;
            value = byte & 0x0f;
        } else if ((byte & 0xf8) == 0xf0) {
            extra = 3;
            value = byte & 0x07;
        } else {
            return false;
        }
        // The index of the last following byte must lie inside the text, so a character cut off at
        // the end is refused before it is read.
        if (i + extra >= bytes.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends as
            // 0x20AC.
            value = (value << 6) | (next & 0x3f);
        }
        // The least value that needs this many following bytes, indexed by their number. C0 80
        // decodes to 0, below 0x80, and is refused as overlong.
        static constexpr uint32 kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (value < kLeast[extra] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

// The text's width in the small interface font, cut to a whole number. Zero stands for not
// measured, which the row later turns into its default width of 150.
int32 ReportingMeasure(const PMString& text, const IInterfaceFonts* fonts)
{
    if (!fonts || text.IsEmpty()) return 0;
    const PMReal width = StringUtils::PMMeasureString(nullptr, text, fonts->GetFontInfo(kInterfaceFontSmall)).X();
    return width > 0 ? static_cast<int32>(std::trunc(width.GetValue())) : 0;
}

}  // namespace

void TBUICustomReportingDialogObserver::AutoAttach()
{
    // The base class attaches before the dialog's own widgets do. The interfaces named below must
    // match those in AutoDetach and those Update tests for.
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    AttachToWidget(kReportingRun, IID_IBOOLEANCONTROLDATA, panel);
    AttachToWidget(kReportingDocumentation, IID_ITRISTATECONTROLDATA, panel);
    AttachToWidget(kReportingMenu, IID_ISTRINGLISTCONTROLDATA, panel);
    // Cleared before the refresh, because the refresh runs whatever script is held here.
    fScriptText = PMString();
    RefreshResultTable();
    FillReportMenu();
}

void TBUICustomReportingDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    DetachFromWidget(kReportingRun, IID_IBOOLEANCONTROLDATA, panel);
    DetachFromWidget(kReportingDocumentation, IID_ITRISTATECONTROLDATA, panel);
    DetachFromWidget(kReportingMenu, IID_ISTRINGLISTCONTROLDATA, panel);
}

void TBUICustomReportingDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view) return;
    const WidgetID id = view->GetWidgetID();
    if (protocol == IID_IBOOLEANCONTROLDATA && change == kPressedMessage && id == kReportingRun) {
        RunClicked();
    } else if (protocol == IID_ITRISTATECONTROLDATA && change == kTrueStateMessage && id == kReportingDocumentation) {
        if (Utils<ITBReports> reports; reports) reports->ReportLUACommands();
    } else if (protocol == IID_ISTRINGLISTCONTROLDATA && id == kReportingMenu) {
        // No particular message is tested, so ReportMenuChanged must itself ignore changes that
        // pick no report.
        ReportMenuChanged();
    }
}

// Gives the caller a new reference, or nil when the dialog has no view reference, the reference
// has no database or the view has no such interface.
ITBDSVUtils* TBUICustomReportingDialogObserver::QueryViewUtilities() const
{
    InterfacePtr<IUIDData> context(this, IID_IUIDDATA);
    const UIDRef view = context ? context->Get() : UIDRef();
    if (!view.GetDataBase()) return nullptr;
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    return utils.forget();
}

void TBUICustomReportingDialogObserver::FillReportMenu()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBDSVUtils> viewUtils(QueryViewUtilities());
    InterfacePtr<ITBProject> project(viewUtils ? viewUtils->QueryProject() : nullptr);
    // Leaves before the lists are cleared, so a missing project keeps the old menu and its lists
    // in agreement.
    if (!utils || !project) return;
    fReportNames.clear();
    fReportFiles.clear();
    project->GetDynamicMenus(ReportingText(kReportingFolder), fReportNames, fReportFiles);
    // While the list grows, its newest entry is also its last, which ReportMenuChanged would take
    // for the save entry.
    fFilling = true;
    utils->ClearList(kReportingMenu);
    // The order is fixed: title at 0, separator at 1, reports from 2, another separator, the save
    // entry last. Three reports make seven entries, with the reports at 2 to 4 and saving at 6.
    // ReportMenuChanged relies on these places.
    utils->AddString(kReportingMenu, PMString("0x53500kTBCustomReportDefMenuMenuKey"), kFalse, kFalse);
    utils->AddSeparator(kReportingMenu);
    for (const PMString& name : fReportNames) {
        PMString shown(name);
        shown.SetTranslatable(kFalse);
        utils->AddString(kReportingMenu, shown, kFalse, kFalse);
    }
    utils->AddSeparator(kReportingMenu);
    utils->AddString(kReportingMenu, PMString("0x53500kTBPresetsNewKey"), kTrue, kFalse);
    fFilling = false;
    // The guard is already off here, but entry 0 is the title, which ReportMenuChanged passes
    // over.
    utils->SelectIndex(kReportingMenu, 0, kTrue, kTrue);
}

void TBUICustomReportingDialogObserver::ReportMenuChanged()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils || fFilling) return;
    const int32 count = utils->GetListLength(kReportingMenu);
    const int32 selected = utils->GetSelectedIndex(kReportingMenu);
    // Tested before the index is worked out, since the last entry belongs to no report file.
    if (count > 0 && selected == count - 1) {
        SaveAsNewReport();
        utils->SelectIndex(kReportingMenu, 0, kTrue, kTrue);
        return;
    }
    // Takes off the title and the first separator: entry 4 is report 2. The title gives -2 and the
    // second separator gives the size of the list, so the range check drops both.
    const int32 index = selected - 2;
    if (index < 0 || index >= static_cast<int32>(fReportFiles.size())) return;
    fCurrentReportName = fReportNames[static_cast<size_t>(index)];
    const IDFile& file = fReportFiles[static_cast<size_t>(index)];
    // Binary mode keeps the file's line ends as they are, and the bytes can be checked before they
    // become text.
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return;
    if (!ReportingIsUTF8(bytes)) {
        // The editor may hold unsaved work: it stays, and the user learns which file is unreadable.
        PMString message("0x53500kTBCustomReportNotUTF8Key");
        message.Translate();
        message.Append(ReportingText(" " + file.GetPathString()));
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
        // Returns to the title, so the menu does not go on showing a report that was not loaded.
        utils->SelectIndex(kReportingMenu, 0, kTrue, kTrue);
        return;
    }
    utils->SetUntranslatedText(kReportingEditor, ReportingText(bytes), kTrue);
    utils->SelectIndex(kReportingMenu, 0, kTrue, kTrue);
}

// Accepts a name that can serve as a single file name in the reports folder. Path separators and
// colons are refused, and so is a leading dot, which covers \"..\" and the form kept for partial
// files. \"stock\" passes, \"a/stock\" does not.
bool TBUICustomReportingDialogObserver::IsSafeReportName(const PMString& name)
{
    const std::string text = name.GetUTF8String();
    if (text.empty() || text.front() == '.') return false;
    return text.find_first_of("/\\:") == std::string::npos;
}

void TBUICustomReportingDialogObserver::SaveAsNewReport()
{
    Utils<ITBUIDialogs> dialogs;
    if (!dialogs) return;
    PMString name;
    // Starts as cancelled, so a dialog that leaves the flag untouched saves nothing.
    bool16 cancelled = kTrue;
    dialogs->AskForName(fCurrentReportName, name, PMString(), cancelled);
    if (cancelled) return;
    if (!IsSafeReportName(name)) {
        CAlert::ErrorAlert(PMString(name.IsEmpty() ? kReportingWriteError : "0x53500kTBCustomReportNameInvalidKey"));
        return;
    }
    if (!WriteReport(name)) return;
    // The name becomes the next proposal after a successful write; a refused or failed one leaves
    // the earlier proposal in place.
    fCurrentReportName = name;
    FillReportMenu();
}

bool TBUICustomReportingDialogObserver::WriteReport(const PMString& name)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBDSVUtils> viewUtils(QueryViewUtilities());
    InterfacePtr<ITBProject> project(viewUtils ? viewUtils->QueryProject() : nullptr);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    // Without a workspace there is nowhere to save: said here rather than left to escape.
    if (!utils || !project || !manager) {
        CAlert::ErrorAlert(PMString(kReportingWriteError));
        return false;
    }
    PMString scriptsPath;
    IDFile scripts;
    manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eScriptsFolder, &scriptsPath, &scripts);
    // The folder arrives in two forms; the file reference is preferred and the text path is used
    // when that is empty.
    std::filesystem::path folder = scripts.IsEmpty() ? std::filesystem::path(scriptsPath.GetUTF8String())
                                                     : std::filesystem::path(scripts.GetPathString());
    std::string fileName = name.GetUTF8String();
    // \"stock\" becomes \"stock.lua\" and \"stock.lua\" stays. The comparison minds case, so
    // \"stock.LUA\" becomes \"stock.LUA.lua\". The length test comes first because compare throws
    // when its start lies past the end.
    if (fileName.size() < 4 || fileName.compare(fileName.size() - 4, 4, ".lua") != 0) fileName += ".lua";
    std::error_code failure;
    if (folder.empty()) {
        CAlert::ErrorAlert(PMString(kReportingWriteError));
        return false;
    }
    folder /= kReportingFolder;
    // The error code keeps this call from throwing on a file system error; a folder that could not
    // be made shows up when the file in it cannot be written.
    std::filesystem::create_directories(folder, failure);
    const std::filesystem::path file = folder / fileName;
    if (std::filesystem::exists(file, failure)) {
        const int16 answer = CAlert::ModalAlert(PMString("0x53500kTBAdoptConfirmReplaceMenuKey"), PMString("Yes"),
                                                PMString("No"), PMString(), 1, CAlert::kQuestionIcon);
        // 1 is the first button, Yes; another answer leaves the existing report as it is, and the
        // caller then skips the refill of the menu.
        if (answer != 1) return false;
    }
    // Lua takes straight quotes as string delimiters, not typographic ones. RunClicked reads the
    // editor the same way, so the saved script matches the one that runs.
    const std::string bytes = utils->GetTextWithStraightQuotes(kReportingEditor).GetUTF8String();
    // Written beside the file and moved over it: a write that fails leaves the old report.
    const std::filesystem::path partial = folder / ("." + fileName + ".saving");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out before the stream is tested, so a full disk is noticed here
        // and not after the rename.
        out.flush();
        if (!out) {
            std::filesystem::remove(partial, failure);
            CAlert::ErrorAlert(PMString(kReportingWriteError));
            return false;
        }
    }
    // The stream's block has ended, so the file is closed before it is moved. Both paths share a
    // folder, which keeps the move within one directory.
    std::filesystem::rename(partial, file, failure);
    if (failure) {
        std::filesystem::remove(partial, failure);
        CAlert::ErrorAlert(PMString(kReportingWriteError));
        return false;
    }
    return true;
}

// Takes a copy of the script, so later typing does not touch the results until the next run.
void TBUICustomReportingDialogObserver::RunClicked()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    fScriptText = utils->GetTextWithStraightQuotes(kReportingEditor);
    fScriptText.SetTranslatable(kFalse);
    RefreshResultTable();
}

void TBUICustomReportingDialogObserver::RefreshResultTable()
{
    IPanelControlData* panel = GetOwnPanel();
    IControlView* widget = panel ? panel->FindWidget(kReportingResults, 9999) : nullptr;
    InterfacePtr<ITBTableController> table(widget, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> ui(widget, IID_ITBUITABLECONTROLLER);
    if (!table || !ui) return;
    // Starts over with one column and no rows; the report's columns are cells within its rows, and
    // the rows are appended during the fill.
    table->Create(1, 0);
    table->SetColumn(PMString(), 1000, 0);
    table->SetColumnEnabled(0, 1);
    FillResultTable(table);
    table->SetSelectionMode(1);
    table->SelectColumn(-1, 0);
    table->SelectRow(-1, 0);
    // A new result begins at its top left corner, whatever was scrolled before. The scroll bars
    // are updated after the positions and rows are in place.
    table->SetVScrollPosition(0);
    table->SetHScrollPosition(0);
    ui->UpdateScrollBars();
    ui->ForceRedraw(nullptr, kTrue);
}

void TBUICustomReportingDialogObserver::FillResultTable(ITBTableController* table)
{
    PMString error;
    // Comes before the width is worked out, since that needs the finished rows with their widths
    // evened out.
    RunReport(table, error);
    int32 width = 100;
    if (auto* first = dynamic_cast<TBUICustomReportRow*>(table->GetRow(0))) {
        // The first row can speak for the rest because AddResultRows gives the columns before the
        // last a common width. Cells of 400, 400 and 300 make 1200 with the 100 of margin; 200 and
        // 300 make 600, which is raised to 1000.
        for (int32 i = 0; i < first->GetCellCount(); ++i) width += first->GetCell(i)->GetWidth();
    }
    if (width < 1000) width = 1000;
    table->SetColumn(PMString(), width, 0);
    IControlView* widget = nullptr;
    if (IPanelControlData* panel = GetOwnPanel()) widget = panel->FindWidget(kReportingResults, 9999);
    if (InterfacePtr<ITBUITableController> ui(widget, IID_ITBUITABLECONTROLLER); ui) ui->UpdateScrollBars();
    table->RemoveSprites(-1);
    table->SelectColumn(-1, 0);
    table->SelectRow(-1, 0);
    // Must equal the row height the renderer draws with and the tooltip divides by.
    table->SetCellHeight(20);
    table->SetHeaderHeight(0);
    table->SetColumnEnabled(0, 1);
    table->SetKey(0, 0);
}

// Runs fScriptText and appends the outcome: 0 after result rows, 1 after taking the error path.
// The error text is handed back as well as shown.
int32 TBUICustomReportingDialogObserver::RunReport(ITBTableController* table, PMString& error)
{
    error = PMString();
    // An exception from the run ends as an error row and does not leave the dialog's update. Rows
    // appended before it was thrown stay in the table.
    try {
        InterfacePtr<ITBDSVUtils> viewUtils(QueryViewUtilities());
        InterfacePtr<ITBProject> project(viewUtils ? viewUtils->QueryProject() : nullptr);
        Utils<ITBUtils> tbUtils;
        if (!project || !tbUtils) {
            error = ReportingText("The report has no data source to run for.");
            AddErrorRows(table, error);
            return 1;
        }
        ITBUtils::Variables variables;
        Utils<ILayoutUIUtils> layout;
        InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
        // The script gets \"document\" when a front document exists; \"selection\" is passed
        // either way, possibly as nil.
        if (front) variables.push_back(TBLUARunValues::Variable(PMString("document"), ::GetUIDRef(front.get())));
        // The variable is built from the bare pointer, so this reference is held until the script
        // has finished.
        InterfacePtr<ITBProductGroupWrapper> selection(viewUtils->QueryProductGroupWrapper(1));
        variables.push_back(TBLUARunValues::Variable(PMString("selection"), selection.get()));
        InterfacePtr<ITBHTMLTable> result(tbUtils->QueryLUATable(
            fScriptText, project, nullptr, nullptr, &error, &variables,
            static_cast<ITBUtils::Availability>(kReportingAvailability)));
        // A table that comes with an error text counts as a failure and its rows are not shown.
        if (result && error.IsEmpty()) {
            AddResultRows(table, result);
            return 0;
        }
        AddErrorRows(table, error);
        return 1;
    } catch (...) {
        error = ReportingText("Unknown error");
        AddErrorRows(table, error);
        return 1;
    }
}

void TBUICustomReportingDialogObserver::AddResultRows(ITBTableController* table, ITBHTMLTable* result)
{
    const int32 rows = result->GetRowCount();
    const int32 columns = result->GetColCount();
    // Looked up once: a report may have a million cells to measure.
    InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
    // Borrowed pointers for the second pass over the widths; the rows themselves are handed to the
    // table by Append and are not deleted here.
    std::vector<TBUICustomReportRow*> kept;
    kept.reserve(static_cast<size_t>(std::max(rows, 0)));
    for (int32 r = 0; r < rows; ++r) {
        auto* row = new TBUICustomReportRow();
        row->ReserveCells(columns);
        for (int32 c = 0; c < columns; ++c) {
            const ITBHTMLTable::Cell& cell = result->GetCell(c, r);
            // One header cell is enough to make the whole row a heading.
            if (cell.fHeader) row->SetHeading(kTrue);
            int32 width = ReportingMeasure(cell.fText, fonts.get());
            // Room around the text: a measured 80 becomes 105. An unmeasured cell stays 0, so that
            // it still gets the default width and not 25.
            if (width > 0) width += 25;
            row->AddCell(WideString(cell.fText), width);
        }
        table->Append(row);
        kept.push_back(row);
    }
    if (columns <= 0) return;
    // Every column but the last of the widest row takes its widest cell; the last keeps each
    // row's own width.
    int32 most = 0;
    for (const TBUICustomReportRow* row : kept) most = std::max(most, row->GetCellCount());
    // Stops before the last column: with three columns k takes 0 and 1.
    for (int32 k = 0; k + 1 < most; ++k) {
        // Widths of 105, 180 and 0 in a column all become 180. A column of zeros stays at 0 and is
        // drawn at 150, and a width above 500 is held to 500 when drawn.
        int32 widest = 0;
        for (const TBUICustomReportRow* row : kept)
            if (k < row->GetCellCount()) widest = std::max(widest, row->GetCell(k)->GetWidth());
        for (TBUICustomReportRow* row : kept)
            if (k < row->GetCellCount()) row->GetCell(k)->SetWidth(widest);
    }
}

void TBUICustomReportingDialogObserver::AddErrorRows(ITBTableController* table, const PMString& text)
{
    // Lua's messages break their lines with line feeds, the system's texts with returns.
    std::u16string line;
    // Turns the collected line into a row and empties it. An empty line adds none, so a return
    // followed by a line feed counts as one break and blank lines disappear.
    const auto flush = [&]() {
        if (line.empty()) return;
        auto* row = new TBUICustomReportRow();
        row->SetError(kTrue);
        // Needs no measured width, since the renderer does not shorten the text of an error row.
        row->AddCell(WideString(PMString(std::u16string_view(line))), 0);
        table->Append(row);
        line.clear();
    };
    for (char16_t unit : text.Units()) {
        if (unit == u'\r' || unit == u'\n')
            flush();
        else
            line += unit;
    }
    // The last line usually has no break after it and would otherwise be lost.
    flush();
}
