// Images of HTML field content: an inline frame of the requested size holding the image the
// source names (a file, a URL downloaded into the image cache, or an image the field's own
// rules find), fitted and centred, anchored at the element's place.

#include "TBTextStyler.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBImageURLCaching.h"
#include "ITBRecord.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBGraphicUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometry.h"
#include "layout/ILayerList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <filesystem>
#include <string>

namespace {

constexpr PMReal kStylerDefaultImageSide = 50.0;
constexpr char16_t kStylerObjectReplacement = 0xFFFC;

bool StylerSizeGiven(const PMReal& value)
{
    return value > 1e-8;
}

bool StylerProcess(ITBCommands* commands, ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    return held && commands->ProcessCommand(held, kFalse, nullptr) == kSuccess;
}

// A rectangle of that size on the first spread's layer for the active layer, to be anchored
// later; gNull when the document has no spread.
UIDRef StylerNewImageFrame(IDataBase* db, const PMReal& width, const PMReal& height)
{
    const UIDRef document(db, db->GetRootUID());
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (!spreads || !layers || spreads->GetSpreadCount() == 0) return UIDRef::gNull;
    InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(0), IID_ISPREAD);
    const UID layer = spread ? spread->GetSpreadLayerUID(layers->GetActiveLayerUID()) : kInvalidUID;
    if (!layer.IsValid()) return UIDRef::gNull;
    return FrameUtils::CreateSpline(UIDRef(db, layer), PMRect(0.0, 0.0, width, height));
}

}  // namespace

ITBField* TBTextStyler::CurrentField() const
{
    if (!fRecord || !fFieldDefinition) return nullptr;
    ITBField* current = nullptr;
    for (int32 i = 0; i < fRecord->GetNumberOfFields(); ++i) {
        ITBField* field = fRecord->GetFieldAt(static_cast<int16>(i));
        if (field && field->GetFieldDefinition() == fFieldDefinition) current = field;
    }
    return current;
}

// The file or URL the source names: the field's own rules first, then a URL of the plug-in's
// scheme as it is, an http one through the image cache, else a path. False when a download
// was cancelled; `downloadFailed` when one did not bring the file.
bool16 TBTextStyler::ResolveImageSource(ITBField* field, const PMString& source, IDFile& file, PMString& url,
                                        bool16& downloadFailed) const
{
    downloadFailed = kFalse;
    if (field && field->GetImagePath(fProject, fRecord, file, source, nullptr, nullptr, nullptr)) return kTrue;
    PMString lower(source);
    lower.ToLower();
    if (lower.Units().rfind(u"tbhttp", 0) == 0) {
        url = source;
        return kTrue;
    }
    if (lower.Units().rfind(u"http", 0) == 0) {
        Utils<ITBImageURLCaching> cache;
        if (!cache || !fProject) return kFalse;
        cache->BeginSession();
        cache->AddURL(fProject, source, field, &file);
        // 2: the user cancelled the downloads.
        const int32 downloaded = cache->DownloadImages(kTrue);
        cache->EndSession(kFalse, kFalse);
        if (downloaded == 2) return kFalse;
        std::error_code error;
        downloadFailed = std::filesystem::exists(file.GetPath(), error) ? kFalse : kTrue;
        return kTrue;
    }
    // A path that names no file leaves an empty frame.
    FileUtils::PMStringToIDFile(source, file);
    return kTrue;
}

ErrorCode TBTextStyler::InsertImage(const PMString& source, ITextModel* story, int32 position, ITBField* field,
                                    const PMReal& width, const PMReal& height, UIDRef& frame)
{
    frame = UIDRef::gNull;
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    Utils<ITBCommands> commands;
    if (!db || !commands) return kFailure;
    // Any failure takes the whole image back: no stray frame, no anchor character.
    TBAbortableCmdSequenceContext sequence(kFailure);
    IDFile file;
    PMString url;
    bool16 downloadFailed = kFalse;
    const bool16 found = ResolveImageSource(field, source, file, url, downloadFailed);
    const UIDRef made = StylerNewImageFrame(db, StylerSizeGiven(width) ? width : kStylerDefaultImageSide,
                                            StylerSizeGiven(height) ? height : kStylerDefaultImageSide);
    if (made == UIDRef::gNull) return kFailure;
    std::error_code missing;
    const bool16 imported = found && !downloadFailed && url.IsEmpty() &&
                            std::filesystem::exists(file.GetPath(), missing) &&
                            TBGraphicUtils::ImportGraphic(made, file, 0, nullptr);
    if (imported) {
        UIDRef content;
        if (!TBGraphicUtils::GetContentUIDRef(made, content)) return kFailure;
        if (StylerSizeGiven(width) && StylerSizeGiven(height)) {
            if (!StylerProcess(commands.get(), commands->QueryFitContentProportionallyCmd(made))) return kFailure;
        } else {
            // The image's own size, then the one side asked for with its proportions kept.
            if (!StylerProcess(commands.get(), commands->QueryFitFrameToContentCmd(made))) return kFailure;
            InterfacePtr<IGeometry> geometry(made, IID_IGEOMETRY);
            const PMRect bounds = geometry ? geometry->GetPathBoundingBox() : PMRect();
            if (bounds.Width() > 0.0 && bounds.Height() > 0.0 && (StylerSizeGiven(width) || StylerSizeGiven(height))) {
                const PMReal scale = StylerSizeGiven(width) ? width / bounds.Width() : height / bounds.Height();
                Utils<ITBUtils> utils;
                if (!utils ||
                    utils->ResizeToPageitems(made, bounds.Width() * scale, bounds.Height() * scale, kFalse) != kSuccess)
                    return kFailure;
                if (!StylerProcess(commands.get(), commands->QueryFitContentProportionallyCmd(made))) return kFailure;
            }
        }
        if (!StylerProcess(commands.get(), commands->QueryCenterContentInFrameCmd(made))) return kFailure;
    }
    InterfacePtr<ICommand> anchor(
        commands->QueryInsertTextCmd(story, position, new WideString(std::u16string(1, kStylerObjectReplacement))));
    if (!anchor || commands->ProcessCommand(anchor) != kSuccess) return kFailure;
    if (!StylerProcess(commands.get(), commands->QueryRemoveFromHierarchyCommand(UIDList(made)))) return kFailure;
    if (!StylerProcess(commands.get(), commands->QueryChangeToILGCommand(made, story, position))) return kFailure;
    // A download that brought nothing shows as an empty frame, and the field says so.
    if (downloadFailed && field) field->SetDocState(ITBField::kDocStateContentDiffers);
    frame = made;
    sequence.SetState(kSuccess);
    return kSuccess;
}

bool16 TBTextStyler::HTMLFragment_InsertImage(ITextModel* story, int32 position, const PMString& source,
                                              const PMString& link, PMReal width, PMReal height, const PMString& style,
                                              const PMString& shape, const PMString& fill, const PMString& clipping,
                                              const PMString& fitting, UIDRef& placed)
{
    placed = UIDRef::gNull;
    if (InsertImage(source, story, position, CurrentField(), width, height, placed) != kSuccess ||
        placed == UIDRef::gNull) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        placed = UIDRef::gNull;
        return kFalse;
    }
    // What follows dresses the frame; a step the host refuses leaves the frame as it is.
    if (!link.IsEmpty()) TBGraphicUtils::InsertHyperlink(placed, link);
    PMString styleError;
    if (!style.IsEmpty() && !TBGraphicUtils::ApplyObjectStyle(placed, style, 0, &styleError)) {
        Utils<ITBDebugUtils> debug;
        if (debug && debug->IsLogging())
            debug->SuperLog("TBTextStyler::HTMLFragment_InsertImage %s\n", styleError.GetUTF8String().c_str());
    }
    PMString upper(fitting);
    upper.ToUpper();
    UIDRef content;
    if (upper == PMString("FRAMETOCONTENT") && TBGraphicUtils::GetContentUIDRef(placed, content)) {
        Utils<ITBCommands> commands;
        if (commands) StylerProcess(commands.get(), commands->QueryFitFrameToContentCmd(placed));
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    (void)shape;
    (void)fill;
    (void)clipping;
    return kTrue;
}
