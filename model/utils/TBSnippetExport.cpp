#include "TBSnippetExport.h"

#include "ITBClassFactory.h"
#include "ITBFileUtils.h"
#include "ITBLogFile.h"
#include "ITBTagProcessorRuns.h"
#include "TBError.h"
#include "TBPageItemGeometry.h"
#include "TBPageItemIteration.h"

#include "base/FileReplacer.h"
#include "base/FileUtils.h"
#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/StreamUtil.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "snippets/INXOptions.h"
#include "snippets/ISnippetExport.h"
#include "snippets/SnippetPreview.h"
#include "text/ITextModel.h"
#include "user/SDKFileSaveChooser.h"
#include "user/SDKFolderChooser.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int32 kSnippetOptions = 50;
constexpr double kPointsPerCentimetre = 28.3464567;
constexpr double kPreviewResolution = 150.0;  // the preview beside a snippet
constexpr double kImageResolution = 72.0;     // a target that is itself a PNG file

const PMPoint kFailed(-1, -1);

PMString Plain(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

PMString SnippetExtension()
{
    PMString extension = Plain(".");
    extension.Append(kSnippetFileExtension);
    return extension;
}

// Exactly ".png" after at least one character.
bool IsPNGTarget(const PMString& name)
{
    return name.CharCount() > 4 && name.EndsWith(Plain(".png"));
}

// The name without its last extension; a name without one (or only a leading ".") whole.
PMString CutAtLastDot(const PMString& name)
{
    const int32 dot = name.LastIndexOfString(Plain("."));
    return dot > 0 ? name.Substring(0, dot) : name;
}

PMString MakeSafe(const PMString& name)
{
    Utils<ITBFileUtils> fileUtils;
    return fileUtils ? fileUtils->MakeFilenameSafe(name) : PMString();
}

// The bounds of the frames under the items as the page shows them, strokes included: the
// preview must not clip them and the size file must not under-report them. False for a
// document the walk finds broken.
bool MeasureItems(const UIDList& items, PMRect& bounds)
{
    TBAreaCalculator calculator;
    try {
        TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(items, calculator);
    } catch (const TBError&) {
        return false;
    }
    bounds = calculator.GetBounds();
    return true;
}

PMString Centimetres(PMReal points)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.5f cm", points.GetValue() / kPointsPerCentimetre);
    return Plain(text);
}

bool WriteSizeFile(const IDFile& file, const PMString& snippetName, const PMPoint& size)
{
    Utils<ITBClassFactory> factory;
    std::unique_ptr<ITBLogFile> log(factory ? factory->NewLogFile(Plain("Snippet Export")) : nullptr);
    if (!log) return false;
    ITBXMLNode* entry = log->NewEntry(nullptr);
    if (!entry) return false;
    log->SetAttribute(Plain("filename"), snippetName, entry);
    log->SetAttribute(Plain("width"), Centimetres(size.X()), entry);
    log->SetAttribute(Plain("height"), Centimetres(size.Y()), entry);
    return log->Write(file, kTrue, kFalse) != kFalse;
}

// Each file is written beside its target and takes the target's place only once complete:
// a failed export leaves neither a half-written file that would look like a snippet or an
// image, nor a file of the same name that was there before lost.
bool ExportSnippet(const IDFile& file, const UIDList& items, const INXOptions& options)
{
    Utils<ISnippetExport> exporter;
    if (!exporter) return false;
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    if (!stream || stream->GetStreamState() != IPMStream::kStreamStateGood) return false;
    if (exporter->ExportToStream(stream, items, &options) != kSuccess) return false;
    return replacer.Commit() == kSuccess;
}

bool WritePreview(const IDFile& file, const UIDList& items, const PMRect& bounds, double resolution)
{
    FileReplacer replacer(file);
    IPMStream* stream = replacer.GetStream();
    if (!stream) return false;
    if (SnippetPreview::WritePNG(stream, items, bounds, resolution) != kSuccess) return false;
    return replacer.Commit() == kSuccess;
}

// The record keys of the fields placed in a frame, as met: on the frame itself and in the
// stories of its text frames. A record placed twice gives its key twice.
K2Vector<PMString> FindRecordKeys(IHierarchy* item)
{
    Utils<ITBTagProcessorRuns> runs;
    if (!runs) throw TBError(__FILE__, __LINE__);
    ITBTagProcessorRuns::FieldSources fields;
    runs->CollectFieldSources(item, fields);
    K2Vector<PMString> keys;
    for (const auto& field : fields) {
        if (!field.second.IsEmpty()) keys.push_back(field.second);
    }
    return keys;
}

// The page's name as the document's page list gives it, "??" on the pasteboard.
PMString OwnerPageName(IHierarchy* item)
{
    PMString name = Plain("??");
    Utils<ILayoutUtils> layoutUtils;
    const UID page = layoutUtils ? layoutUtils->GetOwnerPageUID(item) : kInvalidUID;
    IDataBase* db = ::GetDataBase(item);
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    if (!page.IsValid() || !pages) return name;
    PMString pageString;
    pages->GetPageString(page, &pageString, kFalse, kFalse, kTrue);
    return pageString.IsEmpty() ? name : pageString;
}

void ExportFrameAs(const PMString& prefix, const PMString& pageName, const PMString& suffix, const UIDRef& frame)
{
    // A name that the safe-file-name routine leaves empty ("." or "..") names no file; the
    // frame then goes under its UID like a frame without keys.
    PMString safeSuffix = MakeSafe(suffix);
    if (safeSuffix.IsEmpty()) safeSuffix.AppendNumber(static_cast<int32>(frame.GetUID().Get()));
    PMString path = prefix;
    path.Append(MakeSafe(pageName));
    path.Append(Plain("-"));
    path.Append(safeSuffix);
    path.Append(SnippetExtension());
    IDFile file;
    if (!FileUtils::PMStringToIDFile(path, file)) return;
    TBSnippetExport::ExportPageItemsToFile(file, UIDList(frame), INXOptions(kSnippetOptions));
}

}  // namespace

ErrorCode TBSnippetExport::ExportPageItemsToFile(const UIDList& items, const INXOptions& options)
{
    SDKFileSaveChooser chooser;
    chooser.AddFilter(kSnippetHostFileType, Plain("Snippet file"));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return kFailure;
    const PMPoint size = ExportPageItemsToFile(chooser.GetIDFile(), items, options);
    return size == kFailed ? kFailure : kSuccess;
}

PMPoint TBSnippetExport::ExportPageItemsToFile(const IDFile& file, const UIDList& items, const INXOptions& options)
{
    IDFile folder;
    if (file.IsEmpty() || !FileUtils::GetParentDirectory(file, folder)) return kFailed;
    // Checked before any file is opened, so that nothing is left half-written for it.
    InterfacePtr<IHierarchy> first(items.IsEmpty() ? UIDRef::gNull : items.GetRef(0), IID_IHIERARCHY);
    if (!first) return kFailed;
    PMString name;
    FileUtils::GetFileName(file, name);
    const bool pngTarget = IsPNGTarget(name);
    PMRect bounds;
    if (!MeasureItems(items, bounds)) return kFailed;
    if (!pngTarget && !ExportSnippet(file, items, options)) return kFailed;

    const PMString stem = CutAtLastDot(name);
    PMString previewName = stem;
    previewName.Append(Plain(".png"));
    const PMPoint size(bounds.Width(), bounds.Height());
    const double resolution = pngTarget ? kImageResolution : kPreviewResolution;
    if (!WritePreview(FileUtils::AppendPath(folder, previewName), items, bounds, resolution)) return kFailed;
    if (pngTarget) return size;

    PMString sizeName = stem;
    sizeName.Append(Plain(".xml"));
    // A snippet named "*.xml" would be replaced by its own size file.
    if (sizeName.Units() == name.Units()) return size;
    if (!WriteSizeFile(FileUtils::AppendPath(folder, sizeName), name, size)) return kFailed;
    return size;
}

int32 TBSnippetExport::ExportGroups(const UIDList& items)
{
    SDKFolderChooser chooser;
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return 1;
    PMString prefix = FileUtils::SysFileToPMString(chooser.GetIDFile());
    prefix.SetTranslatable(kFalse);
    prefix.Append(Plain(":"));
    for (int32 i = 0; i < items.Length(); ++i) TraverseIHierarchy(prefix, items.GetRef(i));
    return 1;
}

void TBSnippetExport::TraverseIHierarchy(const PMString& prefix, const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return;
    if (item.GetDataBase()->GetClass(item.GetUID()) != kSplineItemBoss) {
        for (int32 i = 0; i < hierarchy->GetChildCount(); ++i)
            TraverseIHierarchy(prefix, UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)));
        return;
    }
    const K2Vector<PMString> keys = FindRecordKeys(hierarchy);
    const PMString pageName = OwnerPageName(hierarchy);
    if (keys.empty()) {
        PMString uid;
        uid.AppendNumber(static_cast<int32>(item.GetUID().Get()));
        ExportFrameAs(prefix, pageName, uid, item);
        return;
    }
    for (const PMString& key : keys) ExportFrameAs(prefix, pageName, key, item);
}
