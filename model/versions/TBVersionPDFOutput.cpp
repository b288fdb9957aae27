// One PDF file per version: the version's layer and the base layer shown, the others hidden,
// the document written through the host's PDF export, and every layer put back afterwards.

#include "TBVersionData.h"
#include "TBVersionFileNames.h"

#include "ITBCommands.h"
#include "ITBLayoutUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "TBStringUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/UIFlags.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IOutputPages.h"
#include "drawing/IPDFExportPrefs.h"
#include "drawing/IPDFExportStyleList.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "user/RangeProgressBar.h"

#include <cctype>

namespace {

using Version = ITBVersionData::Version;

constexpr int32 kExportCancelled = 2;

PMString PDFText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A name that stays one file inside the output folder whatever the version or document is
// called: separators and control characters become "_", and a name of dots only gets one.
PMString PDFFileSafe(const PMString& name)
{
    std::string text = name.GetUTF8String();
    for (char& c : text)
        if (c == '/' || c == '\\' || c == ':' || (static_cast<unsigned char>(c) < 0x20)) c = '_';
    if (text.find_first_not_of('.') == std::string::npos) text += "_";
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// Patterns are names without an extension, as documents have stored them all along; one that
// already ends in ".pdf" keeps its own.
PMString WithPDFExtension(const PMString& name)
{
    std::string text = name.GetUTF8String();
    std::string end = text.size() >= 4 ? text.substr(text.size() - 4) : std::string();
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (end != ".pdf") text += ".pdf";
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// Puts the base layer and the versions' layers back as they were when it was made, on every
// way out of an export: a failed one must not leave the document showing one version only.
class LayerVisibilityKeeper {
public:
    LayerVisibilityKeeper(TBVersionData& data, const UIDRef& document) : fData(data)
    {
        Utils<ITBLayoutUtils> layout;
        bool16 visible = kFalse;
        fBaseVisible = layout && layout->LayerVisible(document, data.GetCommonLayerName(), visible)
                           ? visible
                           : data.IsCommonLayerVisible();
        // The layers themselves tell what is shown; the stored flags may lag behind them.
        fVersions = data.GetVersionList();
        for (Version& version : fVersions)
            if (layout && layout->LayerVisible(document, version.fName, visible)) version.fVisible = visible;
    }
    ~LayerVisibilityKeeper()
    {
        try {
            fData.Process_BaseVisibleState(fBaseVisible);
            fData.Process_VersionVisibleState(fVersions);
        } catch (...) {
            // Leaving an export must not throw over the error that ended it.
        }
    }
    LayerVisibilityKeeper(const LayerVisibilityKeeper&) = delete;
    LayerVisibilityKeeper& operator=(const LayerVisibilityKeeper&) = delete;

    bool16 BaseVisible() const { return fBaseVisible; }

private:
    TBVersionData& fData;
    bool16 fBaseVisible = kTrue;
    K2Vector<Version> fVersions;
};

}  // namespace

int32 TBVersionData::ExportAllVersions(const UIDRef& document, PMString& error)
{
    const K2Vector<Version> versions = fVersions;
    return ExportVersions(document, versions, error);
}

int32 TBVersionData::ExportVersions(const UIDRef& document, const K2Vector<Version>& versions, PMString& error)
{
    const int32 count = static_cast<int32>(versions.size());
    const PMString title(CountActive() == count ? "0x53500kTBVersionsExportAllAsPDFTextKey"
                                                : "0x53500kTBVersionsExportSelectedAsPDFTextKey");
    RangeProgressBar bar(title, 0, count, kFalse, kTrue);
    LayerVisibilityKeeper keeper(*this, GetDocumentRef());
    if (!keeper.BaseVisible()) Process_BaseVisibleState(kTrue);
    int32 result = kSuccess;
    TBVersionFileNames names;
    for (int32 i = 0; result == kSuccess && i < count; ++i) {
        bar.SetPosition(i + 1);
        if (bar.WasCancelled()) {
            result = kExportCancelled;
            break;
        }
        K2Vector<Version> shown = fVersions;
        for (Version& entry : shown) entry.fVisible = entry.fName == versions[i].fName ? kTrue : kFalse;
        Process_VersionVisibleState(shown);
        const std::string name = names.Distinct(GetFileName(document, versions[i]).GetUTF8String(), ".pdf");
        result = SavePDF(PDFText(name.c_str()), document, error);
    }
    return result;
}

PMString TBVersionData::GetFileName(const UIDRef& document, const Version& version) const
{
    PMString name = fFileNamePattern;
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    if (!doc) return WithPDFExtension(PDFFileSafe(name));
    PMString base;
    FileUtils::GetBaseFileName(IDFile(std::filesystem::path(PDFFileSafe(doc->GetName()).GetUTF8String())), base);
    const PMString versionName = PDFFileSafe(version.fName);
    // Without the version in it, every version would write over the one before.
    if (name.IndexOfString(PDFText("[VERSION]")) < 0) name += PDFText("-[VERSION]");
    TBStringUtils::Replace(name, PDFText("[DOCUMENT]"), base);
    TBStringUtils::Replace(name, PDFText("[VERSION]"), versionName);
    return WithPDFExtension(PDFFileSafe(name));
}

bool16 TBVersionData::GetExportPrefs(const PMString& presetName, IPDFExportPrefs* prefs) const
{
    InterfacePtr<IPDFExportStyleList> presets(QuerySessionPreferences<IPDFExportStyleList>());
    if (presets && prefs) {
        const int32 index = presets->FindStyle(presetName);
        if (index >= 0) presets->GetNthStylePrefs(index, prefs);
    }
    return kTrue;
}

int32 TBVersionData::SavePDF(const PMString& fileName, const UIDRef& document, PMString&)
{
    IDFile folder;
    if (!FileUtils::PMStringToIDFile(fOutputFolder, folder)) {
        PMString text("0x53500kTBVersionsNoOutputFolderTextKey");
        text.Translate();
        TBStringUtils::Replace(text, PDFText("~1"), fOutputFolder);
        throw TBError(kTBVersionPDFExportErr, text, kTrue);
    }
    const IDFile file = FileUtils::AppendPath(folder, fileName);

    const bool16 withPreset = fPDFPresetName.IsEmpty() ? kFalse : kTrue;
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(withPreset ? kPDFExportCmdBoss : kPDFExportNoPresetCmdBoss));
    if (!command) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IOutputPages> output(command, IID_IOUTPUTPAGES);
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!output || !doc || !pages) throw TBError(__FILE__, __LINE__);
    output->Clear();
    output->SetMasterDataBase(document.GetDataBase());
    UIDList pageList(document.GetDataBase());
    for (int32 i = 0; i < pages->GetPageCount(); ++i) pageList.Append(pages->GetNthPageUID(i));
    if (withPreset) {
        InterfacePtr<IPDFExportPrefs> prefs(command, IID_IPDFEXPORTPREFS);
        if (!prefs) throw TBError(__FILE__, __LINE__);
        GetExportPrefs(fPDFPresetName, prefs);
        output->InitializeFrom(pageList, prefs->GetPDFExReaderSpreads() == 1 ? kTrue : kFalse);
    } else {
        output->InitializeFrom(pageList, kFalse);
    }
    output->SetName(doc->GetName());
    InterfacePtr<IFileData> fileData(command, IID_IFILEDATA);
    InterfacePtr<IIntData> uiFlags(command, IID_IUIFLAGDATA);
    if (!fileData || !uiFlags) throw TBError(__FILE__, __LINE__);
    fileData->Set(file);
    uiFlags->Set(K2::kSuppressUI);

    PMString reason;
    if (Utils<ITBCommands>()->ProcessCommand(command, kFalse, &reason) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        PMString text("0x53500kTBVersionsPDFNotWrittenTextKey");
        text.Translate();
        TBStringUtils::Replace(text, PDFText("~1"), PDFText(file.GetPathString().c_str()));
        TBStringUtils::Replace(text, PDFText("~2"), reason);
        throw TBError(kTBVersionPDFExportErr, text, kTrue);
    }
    return kSuccess;
}
