#include "TBImageFieldImport.h"

#include "ITBCommands.h"
#include "ITBFieldDefinition.h"
#include "ITBImageURLCaching.h"
#include "ITBRecord.h"
#include "TBField.h"
#include "TBGraphicUtils.h"
#include "../fields/TBPictureOptions.h"

#include "base/IDFile.h"
#include "base/UID.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/ITransformCmdData.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

// A POSIX path, or a host path with ":" between folders from the volume's name on.
IDFile FileOfPath(const std::string& path)
{
    if (path.empty()) return IDFile();
    if (path[0] == '/') return IDFile(std::filesystem::path(path));
    const size_t volumeEnd = path.find(':');
    if (volumeEnd == std::string::npos) return IDFile();  // a relative name: nothing to resolve it against yet
    std::filesystem::path posix("/");
    size_t start = volumeEnd + 1;
    while (start <= path.size()) {
        const size_t end = std::min(path.find(':', start), path.size());
        std::string part = path.substr(start, end - start);
        std::replace(part.begin(), part.end(), '/', ':');  // a ":" of a real name is "/" in a host path
        if (!part.empty()) posix /= part;
        start = end + 1;
    }
    return IDFile(posix);
}

IDFile PictureFileOf(ITBProject* project, ITBRecord* record, ITBField* field)
{
    Utils<ITBImageURLCaching> cache;
    if (cache && cache->HasURLBasedContent(field) == 1)
        return cache->GetCachePathFromURL(project, field, cache->GetURLFromField(project, record, field, nullptr));
    // The field's folders, extensions and substitute picture, as an update looks for it.
    IDFile found;
    if (field && field->GetImagePath(project, record, found, nullptr, nullptr, nullptr)) return found;
    const auto* concrete = dynamic_cast<const TBField*>(field);
    return concrete ? FileOfPath(concrete->GetContent().GetUTF8String()) : IDFile();
}

// Bounds in pasteboard coordinates; an empty rectangle for an item without geometry.
PMRect PasteboardBounds(const UIDRef& item)
{
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (!geometry) return PMRect();
    return geometry->GetPathBoundingBox(::InnerToPasteboardMatrix(geometry));
}

// A failed command must not stop the caller's sequence: its error is cleared and returned.
ErrorCode ProcessImportCommand(ICommand* command)
{
    if (!command) return kFailure;
    Utils<ITBCommands> commands;
    const ErrorCode result = commands ? commands->ProcessCommand(command) : CmdUtils::ProcessCommand(command);
    command->Release();
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// The content's own scale becomes `horizontal` by `vertical` (1 is 100 %), about its
// top-left corner.
ICommand* QueryFixedScaleCmd(const UIDRef& content, const PMReal& horizontal, const PMReal& vertical)
{
    ICommand* command = CmdUtils::CreateCommand(kTransformPageItemsCmdBoss);
    if (!command) return nullptr;
    command->SetItemList(UIDList(content));
    InterfacePtr<ITransformCmdData> data(command, IID_ITRANSFORMCMDDATA);
    if (!data) {
        command->Release();
        return nullptr;
    }
    data->Set(Transform::PasteboardCoordinates(), Transform::TransformOrigin(),
              Transform::TransformValue::ScaleTo(horizontal, vertical), 2);
    return command;
}

// A scale percentage from the record's field `name`: 100 for an empty content; false for
// a missing record or field or a content that is no number. A zero or endless scale is
// refused as well: it would leave the image with no size the next scaling can start from.
bool ScaleFromField(ITBRecord* record, const PMString& name, PMReal& percent)
{
    ITBField* field = record ? record->GetFieldByName(name) : nullptr;
    if (!field) return false;
    const PMString& text = field->GetFormattedContent();
    if (text.IsEmpty()) {
        percent = 100.0;
        return true;
    }
    bool conversionError = false;
    const double value = text.GetAsDouble(&conversionError);
    if (conversionError || value == 0.0 || !std::isfinite(value)) return false;
    percent = value;
    return true;
}

// kSuccess, or the error that stopped the scaling.
ErrorCode ProcessScaleCommand(ITBRecord* record, const TBPictureOptions& options, const UIDRef& content,
                              ITBImageFieldImport::eApplyPictureOptionsContext context)
{
    const int32 mode = options.GetImageScale();
    if (context == ITBImageFieldImport::kUpdateContext && mode != TBPictureOptions::kScaleFieldSpecified)
        return kSuccess;
    Utils<ITBCommands> commands;
    if (!commands) return kFailure;
    switch (mode) {
        case TBPictureOptions::kScaleProportionally:
            return ProcessImportCommand(commands->QueryFitContentProportionallyCmd(content));
        case TBPictureOptions::kScaleFill:
            return ProcessImportCommand(commands->QueryFitContentToFrameCmd(content));
        case TBPictureOptions::kScaleFillProportionally:
            return ProcessImportCommand(commands->QueryFillContentProportionallyCmd(content));
        case TBPictureOptions::kScaleContentAware:
            return ProcessImportCommand(commands->QueryContentAwareFitCmd(content));
        case TBPictureOptions::kScaleFixed: {
            const PMReal factor = options.GetImageScalePercent() / 100.0;
            return ProcessImportCommand(QueryFixedScaleCmd(content, factor, factor));
        }
        case TBPictureOptions::kScaleFieldSpecified: {
            PMReal horizontal;
            PMReal vertical;
            if (!ScaleFromField(record, options.GetScaleField(), horizontal) ||
                !ScaleFromField(record, options.GetScaleVField(), vertical))
                return kFailure;
            return ProcessImportCommand(QueryFixedScaleCmd(content, horizontal / 100.0, vertical / 100.0));
        }
        default:
            return kSuccess;  // none, or as the frame says
    }
}

// The host's 3 x 3 position for an alignment other than the centre; -1 for none.
int32 AlignPosition(int32 align)
{
    switch (align) {
        case TBPictureOptions::kAlignTopLeft: return 0;
        case TBPictureOptions::kAlignTopRight: return 2;
        case TBPictureOptions::kAlignBottomLeft: return 6;
        case TBPictureOptions::kAlignBottomRight: return 8;
        case TBPictureOptions::kAlignTopCentre: return 1;
        case TBPictureOptions::kAlignBottomCentre: return 7;
        case TBPictureOptions::kAlignCentreLeft: return 3;
        case TBPictureOptions::kAlignCentreRight: return 5;
        default: return -1;
    }
}

ErrorCode ApplyPictureAlignOptions(const TBPictureOptions& options, const UIDRef& content)
{
    Utils<ITBCommands> commands;
    if (!commands) return kFailure;
    const int32 align = options.GetImageAlign();
    if (align == TBPictureOptions::kAlignCentre) return ProcessImportCommand(commands->QueryCenterContentInFrameCmd(content));
    const int32 position = AlignPosition(align);
    if (position < 0) return kSuccess;
    return ProcessImportCommand(commands->QueryAlignContentInFrameCmd(content, position));
}

}  // namespace

TBImageFieldImport::TBImageFieldImport(IPMUnknown* boss) : CPMUnknown<ITBImageFieldImport>(boss) {}

bool16 TBImageFieldImport::ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                                         IDFile* file, const PMString*, const PMString*,
                                         ITBProductGroupWrapper* wrapper, int16, TBFieldContentContext*)
{
    const IDFile picture = file ? *file : PictureFileOf(project, record, field);
    if (picture.GetPath().empty()) return kFalse;
    return TBGraphicUtils::ImportGraphic(frame, picture, 0, wrapper);
}

int16 TBImageFieldImport::ApplyPictureOptions(ITBRecord* record, ITBField* field, const UIDRef& frame,
                                              const UIDRef& content, eApplyPictureOptionsContext context,
                                              int16* changed)
{
    if (changed) *changed = 0;
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!definition || !hierarchy || hierarchy->GetParentUID() == kInvalidUID) return 0;
    const TBPictureOptions options = definition->GetPictureOptions();
    const PMRect contentBefore = PasteboardBounds(content);
    const PMRect frameBefore = PasteboardBounds(frame);

    if (ProcessScaleCommand(record, options, content, context) != kSuccess) return 0;
    if (context == kImportContext && ApplyPictureAlignOptions(options, content) != kSuccess) return 0;

    if (changed && (PasteboardBounds(content) != contentBefore || PasteboardBounds(frame) != frameBefore)) *changed = 1;
    return 1;
}

REGISTER_IMPLEMENTATION(TBImageFieldImport, kTBImageFieldImportImpl)
