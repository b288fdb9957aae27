/*
 * Moves the output settings between the front document and the dialog's widgets, and on OK runs
 * the PDF export. Initialising fills the preset list and shows what the document holds; validation
 * lets OK through only when a folder is named. Applying reads the widgets into a scratch versions
 * data object on the dialog itself, has the document take the output settings from it, and only
 * then exports, because the export is asked of the document's data and not of the scratch copy.
 * The class keeps no state of its own between calls.
 */
#include "TBUIOutputVersionsDialogController.h"

#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "TBError.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "TBUIVersionsPanelObserver.h"
#include "drawing/IPDFExportStyleList.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIOutputVersionsDialogController, kTBUIOutputVersionsDialogControllerImpl)

namespace {

// The folder, preset list and preset box ids stand again in this dialog's observer; a change here
// must be made there too.
constexpr WidgetID kOutputFolder{0x146ceb};
constexpr WidgetID kOutputFileName{0x146ced};
constexpr WidgetID kOutputPresets{0x146cee};
constexpr WidgetID kOutputUsePreset{0x146cf1};
constexpr WidgetID kOutputOption{0x146cf2};
// The entries of the layout before the host's presets.
constexpr int32 kOutputLayoutPresets = 2;
// What the model answers for a cancelled progress bar.
constexpr int32 kOutputCancelled = 2;

}  // namespace

void TBUIOutputVersionsDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!versions || !utils) return;
    // Cuts the list back to the layout's own entries, so filling it a second time does not append
    // the presets twice.
    utils->TruncateList(kOutputPresets, kOutputLayoutPresets);
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<IPDFExportStyleList> presets(workspace, IID_IPDFEXPORTSTYLELIST);
    // Only styles whose name can be read get in, so the position in names, not the style's own
    // index, decides the place in the list. Without a preset list the loop does not run.
    K2Vector<PMString> names;
    for (int32 i = 0; presets && i < presets->GetNumStyles(); ++i) {
        PMString name;
        if (presets->GetNthStyleName(i, &name)) names.push_back(TBUIUntranslated(name));
    }
    utils->AddStrings(kOutputPresets, names, kTrue);
    int32 selected = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == versions->GetPDFPreset()) {
            // The presets stand behind the two layout entries: the name at i = 3 is list entry 5.
            // A stored preset that matches none leaves entry 0 selected.
            selected = static_cast<int32>(i) + kOutputLayoutPresets;
            break;
        }
    utils->SelectIndex(kOutputPresets, selected, kTrue, kTrue);
    utils->SetChecked(kOutputOption, versions->GetOutputOption(), kTrue);
    // The box and the list as stored, not as laid out: what OK stores must be what was shown.
    utils->SetChecked(kOutputUsePreset, versions->GetUsePDFPreset(), kTrue);
    utils->EnableWidget(kOutputPresets, versions->GetUsePDFPreset());
    utils->SetUntranslatedText(kOutputFolder, versions->GetOutputFolder(), kTrue);
    utils->SetUntranslatedText(kOutputFileName, versions->GetFileNamePattern(), kTrue);
}

WidgetID TBUIOutputVersionsDialogController::ValidateDialogFields(IActiveContext*)
{
    // The stripping serves this test alone; ApplyDialogFields reads the box again.
    PMString folder = GetTextControlData(kOutputFolder);
    folder.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    return folder.IsEmpty() ? kOutputFolder : kInvalidWidgetID;
}

void TBUIOutputVersionsDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBVersionData> scratch(this, IID_ITBVERSIONDATA);
    if (!versions || !utils || !scratch) return;
    // Starts from the document's own settings, so those this dialog does not show keep their
    // values in the scratch copy.
    scratch->ClonePreferences(versions);
    scratch->SetOutputOption(utils->IsChecked(kOutputOption));
    scratch->SetUsePDFPreset(utils->IsChecked(kOutputUsePreset));
    scratch->SetFileNamePattern(TBUIUntranslated(GetTextControlData(kOutputFileName)));
    scratch->SetOutputFolder(TBUIUntranslated(GetTextControlData(kOutputFolder)));
    scratch->SetPDFPreset(utils->GetSelectedIndex(kOutputPresets) >= 0
                              ? TBUIUntranslated(utils->GetSelectedString(kOutputPresets))
                              : TBUIUntranslated(PMString("")));
    versions->Process_SetOutputPreferences(scratch);

    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> document(layout ? layout->QueryFrontDocument() : nullptr);
    InterfacePtr<IStringListData> names(this, IID_ISTRINGLISTDATA);
    if (!document || !names) return;
    const UIDRef documentRef = ::GetUIDRef(document);
    PMString message = TBUIUntranslated(PMString(""));
    int32 result = 0;
    try {
        // An empty name list stands for all versions; otherwise just the named ones are exported.
        if (names->Get().empty()) {
            result = versions->ExportAllVersions(documentRef, message);
        } else {
            K2Vector<ITBVersionData::Version> chosen;
            for (const PMString& name : names->Get()) chosen.push_back(ITBVersionData::Version(name, kTrue, kFalse, kFalse));
            result = versions->ExportVersions(documentRef, chosen, message);
        }
    } catch (const TBError& error) {
        // What the export raised reaches the user; the stored settings stay.
        message = error.GetErrorText();
        // Any result but 0 and kOutputCancelled leads to the alert below.
        result = 1;
    }
    // A cancel is the user's own doing: nothing to tell, the files written are kept.
    if (result == 0 || result == kOutputCancelled) return;
    // A failure that brought no text of its own still gets a general one.
    CAlert::ErrorAlert(message.IsEmpty() ? TBUIUntranslated(PMString("Export Failed")) : message);
}
