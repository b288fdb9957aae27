/*
 * Collects the front document's links into the shared dialog state when the dialog opens, reruns
 * the script over them on a preview, and keeps a drop-down of presets stored as files. AutoAttach
 * and PreviewFactory each replace the shared list and then call FillLinkTable, which builds the
 * rows, the sprite and the summary from it. AutoAttach has to come first, because it stores the
 * count that later script runs are given. The preset methods rely on two lists matched by index
 * and on the fixed layout that FillPresetMenu gives the drop-down.
 */
#include "TBUIFactoryDialogObserver.h"

#include "ITBFileUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBUIDialogs.h"
#include "ITBReports.h"
#include "ITBTableController.h"
#include "ITBTagUtils.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUICustomRelinkSprite.h"
#include "TBUIFactoryDialogState.h"
#include "TBUIID.h"
#include "TBUILinkInfoRow.h"
#include "TBUIUntranslated.h"
#include "base/FileUtils.h"
#include "base/UnicodeUtils.h"
#include "drawing/StringUtils.h"
#include "session/ISession.h"
#include "user/CAlert.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"

#include <fstream>
#include <iterator>

REGISTER_IMPLEMENTATION(TBUIFactoryDialogObserver, kTBUIFactoryDialogObserverImpl)

namespace {

constexpr WidgetID kFactoryScriptWidgetID = TBUIFactoryDialogObserver::kScriptWidgetID;
constexpr WidgetID kFactoryPreviewWidgetID{0x146c4b};
constexpr WidgetID kFactorySaveWidgetID{0x146cf8};
constexpr WidgetID kFactoryPresetsWidgetID{0x146cf9};
constexpr WidgetID kFactoryLuaReferenceWidgetID{0x146cc8};
constexpr WidgetID kFactorySummaryWidgetID{0x146cf4};
constexpr WidgetID kFactoryAffectedWidgetID{0x146cf5};
constexpr WidgetID kFactoryTableWidgetID{0x8cc02};
constexpr PMIID kFactoryButtonProtocol{0x602};
constexpr PMIID kFactoryStringListProtocol{0x637};
constexpr PMIID kFactoryReferenceProtocol{0x62b};
constexpr PMIID kFactoryTableProtocol{0x5351a};
constexpr MessageID kFactoryPressedMessage{0x768};

struct FactoryWatched {
    WidgetID fWidget;
    PMIID fProtocol;
};
// Attaching and detaching both walk this table, so each widget is let go with the protocol it was
// attached with. Update then tells the widgets apart by their ID.
const FactoryWatched kFactoryWatched[] = {{kFactoryTableWidgetID, kFactoryTableProtocol},
                                          {kFactoryPreviewWidgetID, kFactoryButtonProtocol},
                                          {kFactorySaveWidgetID, kFactoryButtonProtocol},
                                          {kFactoryPresetsWidgetID, kFactoryStringListProtocol},
                                          {kFactoryLuaReferenceWidgetID, kFactoryReferenceProtocol}};

PMString FactoryNumber(int32 value)
{
    PMString text;
    text.AppendNumber(value);
    return TBUIUntranslated(text);
}

// `key` translated with its first "^1" (and "^2") replaced.
PMString FactoryCountText(const char* key, int32 first, int32 second = -1)
{
    // The markers are in the translated text, not in the key, so translation has to come before
    // the replacement.
    PMString text(key);
    text.Translate();
    // A negative second means there is no second number; 0 is a real count and is put in.
    StringUtils::ReplaceStringParameters(&text, FactoryNumber(first), second < 0 ? PMString() : FactoryNumber(second));
    return TBUIUntranslated(text);
}

}  // namespace

ITBProject* TBUIFactoryDialogObserver::QueryDialogProject(IPMUnknown* dialog)
{
    InterfacePtr<IUIDData> reference(dialog, IID_IUIDDATA);
    if (!reference || !reference->Get().GetDataBase()) return nullptr;
    // forget() hands the reference over instead of releasing it at the end of the statement. The
    // caller has to release it, which the methods here do by putting the result in an
    // InterfacePtr.
    return InterfacePtr<ITBProject>(reference->Get(), IID_ITBPROJECT).forget();
}

bool16 TBUIFactoryDialogObserver::GetFrontDocument(UIDRef& document)
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    if (!front) return kFalse;
    // Written before it is checked, so callers have to go by the result and not by what document
    // holds.
    document = ::GetUIDRef(front.get());
    return document.GetDataBase() && document.GetUID() != kInvalidUID ? kTrue : kFalse;
}

void TBUIFactoryDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProject> project(QueryDialogProject(this));
    if (!panel || !utils || !project) return;
    for (const FactoryWatched& watched : kFactoryWatched) AttachToWidget(watched.fWidget, watched.fProtocol, panel);

    TBUIFactoryDialogState& state = TBUIFactoryDialogState::Get();
    UIDRef document;
    if (!GetFrontDocument(document)) return;
    Utils<ITBTagUtils> tags;
    if (!tags) return;
    state.GetLinks().EmptyList();
    // OK compares the box with this text. Clearing it makes OK run a script that was never
    // previewed, while an empty box matches and applies the links as collected.
    state.SetPreviewedScript(PMString());
    tags->DoCollectCustomRelinkTagData(project, document, state.GetLinks());
    // Taken now, while the list holds just what was collected: PreviewFactory and OK empty the
    // list before a run and pass this count along instead.
    state.SetCollectedCount(state.GetLinks().Length());
    bool16 ids = kFalse;
    for (int32 i = 0; i < state.GetLinks().Length(); ++i) {
        TBCustomRelinkTagData* link = state.GetLinks().GetAt(static_cast<uint32>(i));
        if (!link) continue;
        // One link with IDs is enough to bring the ID parts and their legend chips into the whole
        // table.
        if (TBUIFactoryDialogState::HasIDs(*link)) ids = kTrue;
        TBUIFactoryDialogState::Reset(*link);
    }
    state.SetHasIDs(ids);
    // Set at each opening, so parts hidden through the legend come back the next time the dialog
    // opens.
    state.SetVisibleParts(ids ? TBUIFactoryDialogState::kAllParts : TBUIFactoryDialogState::kPartsWithoutIDs);
    FillLinkTable(kFalse);
    utils->SetUntranslatedText(kFactoryAffectedWidgetID, PMString(), kTrue);
    fPresetName = PMString();
    FillPresetMenu();
}

void TBUIFactoryDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel())
        for (const FactoryWatched& watched : kFactoryWatched)
            DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
}

void TBUIFactoryDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> widget(subject, IID_ICONTROLVIEW);
    if (!widget) return;
    const WidgetID id = widget->GetWidgetID();
    // The buttons act on the pressed message alone, while the drop-down and the reference widget
    // act on whatever message they send.
    if (id == kFactoryPreviewWidgetID && message == kFactoryPressedMessage) {
        PreviewFactory();
    } else if (id == kFactorySaveWidgetID && message == kFactoryPressedMessage) {
        SaveAsPreset();
    } else if (id == kFactoryPresetsWidgetID) {
        LoadPreset();
    } else if (id == kFactoryLuaReferenceWidgetID) {
        Utils<ITBReports> reports;
        if (reports) reports->ReportLUACommands();
    }
}

void TBUIFactoryDialogObserver::FillLinkTable(bool16 affected)
{
    IPanelControlData* panel = GetOwnPanel();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IPMUnknown> records(this, IID_ITBRECORDLIST);
    IControlView* table = panel ? panel->FindWidget(kFactoryTableWidgetID) : nullptr;
    InterfacePtr<ITBTableController> model(table, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> controller(table, IID_ITBUITABLECONTROLLER);
    if (!utils || !records || !model || !controller) return;

    TBUIFactoryDialogState& state = TBUIFactoryDialogState::Get();
    const TBUIFactoryDialogState::Links links(state.GetLinks());
    const PMRect frame = table->GetFrame();
    model->Create(2, links.Length());
    // Each column gets half the frame, rounded down: a width of 401 gives two columns of 200.
    const int32 half = static_cast<int32>(frame.Width().GetValue() / 2);
    model->SetColumn(PMString(), half, 0);
    model->SetColumn(PMString(), half, 1);
    model->SetColumnEnabled(0, kTrue);
    model->SetColumnEnabled(1, kTrue);
    for (int32 i = 0; i < links.Length(); ++i)
        model->SetRow(i, new TBUILinkInfoRow(links.GetAt(static_cast<uint32>(i))));
    model->SetSelectionMode(2);
    model->SelectColumn(-1, kFalse);
    model->SelectRow(-1, kFalse);
    // A refill goes back to the top left, after a legend click as well as after a preview.
    model->SetVScrollPosition(0);
    model->SetHScrollPosition(0);
    // Old sprites go before the new one is added, or each refill would stack another header and
    // legend. This can drop the sprite whose Click is still running, which is why Click holds a
    // reference to itself.
    model->RemoveSprites(-1);
    auto* sprite = new TBUICustomRelinkSprite(table, frame, model);
    model->AddOverlaySprite(sprite);

    utils->SetUntranslatedText(
        kFactorySummaryWidgetID,
        FactoryCountText("0x53500kTBCustomAdoptSummaryTextKey", model->GetNumberOfRows(), state.GetLinks().Length()),
        kTrue);
    // Without affected the text is left alone, so a legend click keeps the count from the last
    // preview.
    if (affected)
        utils->SetUntranslatedText(kFactoryAffectedWidgetID,
                                   FactoryCountText("0x53500kTBCustomAdoptAffectedTextKey", state.CountAffected()),
                                   kTrue);
    controller->ForceRedraw(nullptr, kTrue);
}

void TBUIFactoryDialogObserver::PreviewFactory()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProject> project(QueryDialogProject(this));
    Utils<ITBTagUtils> tags;
    if (!utils || !project || !tags) return;
    const PMString script = utils->GetTextWithStraightQuotes(kFactoryScriptWidgetID);
    UIDRef document;
    // The last check before the list is emptied: up to here a return leaves the previous preview
    // whole.
    if (!GetFrontDocument(document)) return;
    TBUIFactoryDialogState& state = TBUIFactoryDialogState::Get();
    state.GetLinks().EmptyList();
    tags->DoCustomRelink(project, document, state.GetLinks(), kTrue, script, state.GetCollectedCount());
    // Lets OK tell whether the box has changed since. If it hasn't, OK applies this list as it
    // stands; after an edit of even one character it runs the script again first.
    state.SetPreviewedScript(script);
    FillLinkTable(kTrue);
}

namespace {

constexpr const char* kFactoryPresetFolder = "Adopt Fields";

void FactorySaveFailed()
{
    CAlert::ErrorAlert(PMString("0x53500kTBErrorWritingCacheErrTextKey"));
}

}  // namespace

bool16 TBUIFactoryDialogObserver::IsUsablePresetName(const PMString& name)
{
    // The empty test has to come first, as the next one reads the first byte. Refusing a leading
    // dot rules out ".." and a bare ".lua".
    if (name.IsEmpty() || name.GetUTF8String()[0] == '.') return kFalse;
    // "a/b", "a:b" and "a\b" are refused, while a dot further in, as in "fit.v2", is allowed.
    return name.IndexOfWChar(u'/') < 0 && name.IndexOfWChar(u':') < 0 && name.IndexOfWChar(u'\\') < 0 ? kTrue
                                                                                                          : kFalse;
}

void TBUIFactoryDialogObserver::FillPresetMenu()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBProject> project(QueryDialogProject(this));
    if (!utils || !project) return;
    fPresetNames.clear();
    fPresetFiles.clear();
    // Name i belongs to file i; LoadPreset uses one index for both lists, so they have to be
    // cleared and filled together.
    project->GetDynamicMenus(TBUIUntranslated(PMString(kFactoryPresetFolder)), fPresetNames, fPresetFiles);
    utils->ClearList(kFactoryPresetsWidgetID);
    // LoadPreset counts on this order: caption at 0, separator at 1, presets from 2, then a
    // separator and the new-preset command last. With three presets these are 2 to 4, 5 and 6.
    utils->AddString(kFactoryPresetsWidgetID, PMString("0x53500kTBAdoptFieldsMenuMenuKey"), kFalse, kFalse);
    utils->AddSeparator(kFactoryPresetsWidgetID);
    for (const PMString& name : fPresetNames)
        utils->AddString(kFactoryPresetsWidgetID, TBUIUntranslated(name), kFalse, kFalse);
    utils->AddSeparator(kFactoryPresetsWidgetID);
    utils->AddString(kFactoryPresetsWidgetID, PMString("0x53500kTBPresetsNewKey"), kFalse, kFalse);
    utils->SelectIndex(kFactoryPresetsWidgetID, 0, kTrue, kFalse);
}

void TBUIFactoryDialogObserver::LoadPreset()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    const int32 count = utils->GetListLength(kFactoryPresetsWidgetID);
    const int32 selected = utils->GetSelectedIndex(kFactoryPresetsWidgetID);
    // The last entry is the new-preset command. Without the test on count, a selection of -1 in an
    // empty list would match too.
    if (selected == count - 1 && count > 0) {
        SaveAsPreset();
        utils->SelectIndex(kFactoryPresetsWidgetID, 0, kTrue, kFalse);
        return;
    }
    // Takes off the caption and the first separator. With three presets, entry 4 gives 2, the last
    // preset; the separator at 5 gives 3 and the caption gives -2, and both are turned away below.
    const int32 preset = selected - 2;
    if (preset < 0 || preset >= static_cast<int32>(fPresetFiles.size())) return;
    fPresetName = fPresetNames[static_cast<size_t>(preset)];
    std::ifstream in(fPresetFiles[static_cast<size_t>(preset)].GetPath(), std::ios::binary);
    if (!in) return;
    // The extra parentheses round the first argument keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return;
    bool valid = true;
    const std::u16string text = UnicodeUtils::UTF8ToUTF16(bytes, &valid);
    // A file that isn't valid UTF-8 empties the script box instead of filling it with damaged
    // text.
    utils->SetWideText(kFactoryScriptWidgetID, valid ? WideString(text) : WideString(), kTrue);
    utils->SelectIndex(kFactoryPresetsWidgetID, 0, kTrue, kFalse);
}

void TBUIFactoryDialogObserver::SaveAsPreset()
{
    Utils<ITBUIDialogs> dialogs;
    if (!dialogs) return;
    PMString typed;
    bool16 cancelled = kFalse;
    dialogs->AskForName(fPresetName, typed, PMString(), cancelled);
    if (cancelled) return;
    // The name becomes a file name inside "Adopt Fields": a path there would write elsewhere.
    if (!IsUsablePresetName(typed)) return FactorySaveFailed();
    PMString fileName = typed;
    const std::string utf8 = typed.GetUTF8String();
    // The length test protects the subtraction, which is unsigned and would wrap round for a name
    // under four bytes. "fit" becomes "fit.lua" and "fit.lua" stays, but case counts, so "fit.LUA"
    // becomes "fit.LUA.lua".
    if (utf8.size() < 4 || utf8.compare(utf8.size() - 4, 4, ".lua") != 0) fileName.Append(".lua");

    InterfacePtr<ITBProject> project(QueryDialogProject(this));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBFileUtils> files;
    if (!project || !manager || !files) return FactorySaveFailed();
    PMString path;
    manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eScriptsFolder, &path, nullptr);
    if (path.IsEmpty()) return FactorySaveFailed();
    // path is extended in place, from the scripts folder to the preset folder and then to the
    // file, so the folder has to be created between the two steps.
    files->BuildPath(TBUIUntranslated(PMString(kFactoryPresetFolder)), path);
    if (!files->CreateFolderIfNeeded(path, kTrue)) return FactorySaveFailed();
    files->BuildPath(fileName, path);
    if (files->DoesFileExist(path)) {
        const int32 answer = CAlert::ModalAlert(PMString("0x53500kTBAdoptConfirmReplaceMenuKey"), PMString("Yes"),
                                                PMString("No"), PMString(), 1, CAlert::kQuestionIcon);
        // Any answer but the first button, Yes, leaves the existing file alone and shows no error.
        if (answer != 1) return;
    }
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return FactorySaveFailed();
    bool valid = true;
    // Converted before the file is opened, because opening with trunc empties an existing preset;
    // text that can't be converted leaves the old file whole.
    const std::string bytes = UnicodeUtils::UTF16ToUTF8(
        WideString(utils->GetTextWithStraightQuotes(kFactoryScriptWidgetID)).Units(), &valid);
    if (!valid) return FactorySaveFailed();
    std::ofstream out(FileUtils::PMStringToSysFile(path).GetPath(), std::ios::binary | std::ios::trunc);
    if (!out) return FactorySaveFailed();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the last test, since buffered bytes may reach the disk only now and a failure
    // there shows in the stream's state.
    out.close();
    if (!out) return FactorySaveFailed();
    // Kept only once the file is written, so that the next save starts from this name; the menu is
    // then rebuilt to take in the new file.
    fPresetName = typed;
    FillPresetMenu();
}
