#include "ITBFileUtils.h"
#include "ITBUIDialogs.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUIHTTPAuthenticationDialogData.h"
#include "TBPictureOptions.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIPicturePanel.h"
#include "TBUIUntranslated.h"
#include "base/FileUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IWidgetParent.h"
#include "ui/IPanelControlData.h"
#include "ui/IStringListControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"
#include "user/SDKFileOpenChooser.h"
#include "user/SDKFolderChooser.h"

REGISTER_IMPLEMENTATION(TBUIPicturePanelObserver, kTBUIPicturePanelObserverImpl)

namespace {

constexpr WidgetID kPicObsChooseSubstitute{0x8cc4b};
constexpr WidgetID kPicObsChooseFolder{0x8cc4c};
constexpr WidgetID kPicObsScaling{0x8cc90};
constexpr WidgetID kPicObsLocation{0xe5428};
constexpr WidgetID kPicObsRevealFolder{0x8cc7f};
constexpr WidgetID kPicObsRevealSubstitute{0x8cc80};
constexpr WidgetID kPicObsInline{0xe5446};
constexpr WidgetID kPicObsInlineYOffsetBox{0xe5444};
constexpr WidgetID kPicObsInlineYOffset{0xe5445};
constexpr WidgetID kPicObsXOffsetBox{0xe5440};
constexpr WidgetID kPicObsYOffsetBox{0xe5442};
constexpr WidgetID kPicObsHTTPSettings{0x146cc2};
constexpr WidgetID kPicObsRotationBox{0x146cfb};
constexpr WidgetID kPicObsPath{0x146c2e};
constexpr WidgetID kPicObsSubstitute{0x8cc99};
constexpr WidgetID kPicObsObjectStyle{0xa42c4};
constexpr WidgetID kPicObsObjectStyleCompanion{0xa42c3};

const struct {
    WidgetID fWidget;
    PMIID fProtocol;
} kPicObsWatched[] = {
    {kPicObsChooseFolder, IID_IBOOLEANCONTROLDATA}, {kPicObsChooseSubstitute, IID_IBOOLEANCONTROLDATA},
    {kPicObsScaling, IID_ISTRINGLISTCONTROLDATA},   {kPicObsLocation, IID_ISTRINGLISTCONTROLDATA},
    {kPicObsRevealFolder, IID_IBOOLEANCONTROLDATA}, {kPicObsRevealSubstitute, IID_IBOOLEANCONTROLDATA},
    {kPicObsInline, IID_ITRISTATECONTROLDATA},      {kPicObsInlineYOffsetBox, IID_ITRISTATECONTROLDATA},
    {kPicObsXOffsetBox, IID_ITRISTATECONTROLDATA},  {kPicObsYOffsetBox, IID_ITRISTATECONTROLDATA},
    {kPicObsHTTPSettings, IID_IBOOLEANCONTROLDATA}, {kPicObsRotationBox, IID_ITRISTATECONTROLDATA},
};

// The image kinds the substitute chooser offers.
const char* const kPicObsImageExtensions[] = {"gif", "jfif", "jpg", "jpeg", "tiff", "tif", "eps",
                                              "pdf", "bmp",  "pct", "epsf", "ai",   "png", "idms"};
const char* const kPicObsImageTypes[] = {"    ", "TEXT", "GIFf", "JFIF", "JPEG", "TIFF",
                                         "8BPS", "W8BN", "PDF ", "EPSF", "IdMs"};

uint32 PicObsTypeCode(const char* code)
{
    return (uint32(uint8(code[0])) << 24) | (uint32(uint8(code[1])) << 16) | (uint32(uint8(code[2])) << 8) |
           uint32(uint8(code[3]));
}

class PicObsSubstituteChooser : public SDKFileOpenChooser {
public:
    PicObsSubstituteChooser()
    {
        for (const char* extension : kPicObsImageExtensions) AddFilter(0, 0, PMString(extension), PMString("image"));
        for (const char* type : kPicObsImageTypes) AddFilter(PicObsTypeCode(type), 0, PMString(), PMString("image"));
    }
};

}  // namespace

void TBUIPicturePanelObserver::AutoAttach()
{
    AbstractDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const auto& watched : kPicObsWatched) AttachToWidget(watched.fWidget, watched.fProtocol, panel);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (utils) TBUIPictureLayout::ApplyLocation(utils, utils->GetSelectedIndex(kPicObsLocation));
}

void TBUIPicturePanelObserver::AutoDetach()
{
    AbstractDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const auto& watched : kPicObsWatched) DetachFromWidget(watched.fWidget, watched.fProtocol, panel);
}

void TBUIPicturePanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    AbstractDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!view || !utils) return;
    const WidgetID id = view->GetWidgetID();
    const bool pressed = message == kTrueStateMessage;
    if (id == kPicObsChooseSubstitute) {
        if (pressed) ChooseSubstituteImage(utils);
    } else if (id == kPicObsChooseFolder) {
        if (pressed) ChooseImageFolder(utils);
    } else if (id == kPicObsRevealFolder || id == kPicObsRevealSubstitute) {
        Utils<ITBFileUtils> files;
        if (!pressed || !files) return;
        if (id == kPicObsRevealFolder)
            files->RevealFolder(TBUIUntranslated(utils->GetText(kPicObsPath)));
        else
            files->RevealFile(TBUIUntranslated(utils->GetText(kPicObsSubstitute)));
    } else if (id == kPicObsScaling) {
        TBUIPictureLayout::ApplyScale(utils, TBUIPictureLayout::ScaleValue(utils->GetSelectedIndex(kPicObsScaling)));
    } else if (id == kPicObsLocation) {
        TBUIPictureLayout::ApplyLocation(utils, utils->GetSelectedIndex(kPicObsLocation));
    } else if (id == kPicObsXOffsetBox || id == kPicObsYOffsetBox || id == kPicObsInlineYOffsetBox ||
               id == kPicObsRotationBox) {
        utils->EnableWidget(WidgetID(id.Get() + 1), pressed ? kTrue : kFalse);
        TBUIPictureLayout::ApplyAlignmentEnabling(utils);
    } else if (id == kPicObsInline) {
        const bool16 on = pressed ? kTrue : kFalse;
        utils->EnableWidget(kPicObsInlineYOffsetBox, on);
        utils->EnableWidget(kPicObsInlineYOffset, on && utils->IsChecked(kPicObsInlineYOffsetBox) ? kTrue : kFalse);
        utils->EnableWidget(kPicObsObjectStyleCompanion, on);
        utils->EnableWidget(kPicObsObjectStyle, on);
    } else if (id == kPicObsHTTPSettings) {
        if (pressed) EditConnectionSettings();
    }
}

void TBUIPicturePanelObserver::ChooseImageFolder(ITBUIUtils* utils)
{
    SDKFolderChooser chooser;
    chooser.ShowDialog();
    if (!chooser.IsChosen() || chooser.GetPath().IsEmpty()) return;
    utils->SetText(kPicObsPath, TBUIUntranslated(FileUtils::SysFileToPMString(chooser.GetIDFile())), kTrue);
    utils->EnableWidget(kPicObsRevealFolder, kTrue);
}

void TBUIPicturePanelObserver::ChooseSubstituteImage(ITBUIUtils* utils)
{
    PicObsSubstituteChooser chooser;
    chooser.ShowDialog();
    if (!chooser.IsChosen() || chooser.GetPath().IsEmpty()) return;
    utils->SetText(kPicObsSubstitute, TBUIUntranslated(FileUtils::SysFileToPMString(chooser.GetIDFile())), kTrue);
    utils->EnableWidget(kPicObsRevealSubstitute, kTrue);
}

// The connection settings dialog edits a copy: only a confirmed dialog changes the field's
// picture options.
void TBUIPicturePanelObserver::EditConnectionSettings()
{
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<ITBUIFieldFormatDlgData> data(
        parent ? static_cast<ITBUIFieldFormatDlgData*>(parent->QueryParentFor(IID_ITBUIFIELDFORMATDLGDATA)) : nullptr);
    Utils<ITBUIDialogs> dialogs;
    IDialog* dialog = data && dialogs ? dialogs->CreateDialog(kTBUIHTTPAuthenticationDialogRsrcID) : nullptr;
    IControlView* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<ITBUIHTTPAuthenticationDialogData> settings(panel, IID_ITBUIHTTPAUTHENTICATIONDIALOGDATA);
    InterfacePtr<IBoolData> confirmed(panel, IID_IBOOLDATA);
    if (!settings || !confirmed) {
        if (dialog && !dialog->IsClosed()) dialog->Close();
        return;
    }
    settings->SetFromConnectionSettings(data->GetPictureOptions().GetConnectionSettings());
    dialog->Open();
    dialog->WaitForDialog();
    if (!confirmed->Get()) return;
    TBPictureOptions options(data->GetPictureOptions());
    options.SetConnectionSettings(settings->GetConnectionSettings());
    data->SetPictureOptions(options);
}
