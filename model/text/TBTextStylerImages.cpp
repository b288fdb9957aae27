// Images of HTML field content: an inline frame of the requested size holding the image the
// source names (a file, a URL downloaded into the image cache, or an image the field's own
// rules find), fitted and centred, anchored at the element's place.

#include "TBTextStyler.h"

#include "ITBCommands.h"
#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBGraphicUtils.h"
#include "ITBImageFieldImport.h"
#include "ITBImageURLCaching.h"
#include "ITBRecord.h"
#include "ITBRuleData.h"
#include "ITBRuleSetFacade.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBPictureOptions.h"
#include "TBStringUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/IObjectStyle.h"
#include "layout/IDocument.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/Utils.h"
#include "text/IAnchoredObjectData.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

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

// A host command of the frame's dressing: one the host refuses leaves no error behind.
void StylerProcessQuietly(ICommand* command)
{
    InterfacePtr<ICommand> held(command);
    if (held && CmdUtils::ProcessCommand(held) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void StylerLog(const char* where, const PMString& why)
{
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging()) debug->SuperLog("%s %s\n", where, why.GetUTF8String().c_str());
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
// scheme as it is, an http one through the image cache, then a file the source names. False
// when none of these has it (the source may name a formatting rule) or a download was
// cancelled; `downloadFailed` when one did not bring the file.
bool16 TBTextStyler::ResolveImageSource(ITBField* field, const PMString& source, IDFile& file, PMString& url,
                                        bool16& downloadFailed, bool16& cancelled) const
{
    downloadFailed = kFalse;
    cancelled = kFalse;
    if (field && field->GetImagePath(fProject, fRecord, file, source, nullptr, nullptr, nullptr)) return kTrue;
    PMString lower(source);
    lower.ToLower();
    if (lower.Units().rfind(u"tbhttp", 0) == 0) {
        // Only the scheme as written is the plug-in's: in capitals it is taken for a file.
        if (source.Units().rfind(u"tbhttp", 0) == 0) {
            url = source;
            return kTrue;
        }
        FileUtils::PMStringToIDFile(source, file);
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
        if (downloaded == 2) {
            cancelled = kTrue;
            return kFalse;
        }
        std::error_code error;
        downloadFailed = std::filesystem::exists(file.GetPath(), error) ? kFalse : kTrue;
        return kTrue;
    }
    IDFile named;
    FileUtils::PMStringToIDFile(source, named);
    std::error_code error;
    if (named.GetPath().empty() || !std::filesystem::is_regular_file(named.GetPath(), error)) return kFalse;
    file = named;
    return kTrue;
}

ErrorCode TBTextStyler::InsertImage(const PMString& source, ITextModel* story, int32 position, ITBField* field,
                                    const PMReal& width, const PMReal& height, UIDRef& frame)
{
    frame = UIDRef::gNull;
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    Utils<ITBCommands> commands;
    Utils<ITBGraphicUtils> graphics;
    if (!db || !commands || !graphics || !field) return kFailure;
    // Any failure takes the whole image back: no stray frame, no anchor character.
    TBAbortableCmdSequenceContext sequence(kFailure);
    IDFile file;
    PMString url;
    bool16 downloadFailed = kFalse;
    bool16 cancelled = kFalse;
    const bool16 found = ResolveImageSource(field, source, file, url, downloadFailed, cancelled);
    if (!found && !cancelled) {
        // No image of that name: perhaps the document's formatting rule of that name.
        int32 placed = 0;
        switch (InsertRuleForImage(source, story, position, placed)) {
            case kRulePlaced:
                BumpSubsequentInstanceTagPositions(placed);
                sequence.SetState(kSuccess);
                return kSuccess;
            case kRuleCannotBePlaced:
                return kFailure;
            default:
                break;
        }
    }
    const UIDRef made = StylerNewImageFrame(db, StylerSizeGiven(width) ? width : kStylerDefaultImageSide,
                                            StylerSizeGiven(height) ? height : kStylerDefaultImageSide);
    if (made == UIDRef::gNull) return kFailure;
    bool16 imported = kFalse;
    bool16 notFetched = downloadFailed;
    if (found && !downloadFailed) {
        if (!url.IsEmpty()) {
            PMString why;
            imported = graphics->ImportURIImage(made, url, &why);
            if (!imported) {
                notFetched = kTrue;
                StylerLog("TBTextStyler::InsertImage", why);
            }
        } else {
            std::error_code missing;
            imported =
                std::filesystem::exists(file.GetPath(), missing) && graphics->ImportGraphic(made, file, 0, nullptr);
        }
    }
    if (imported) {
        UIDRef content;
        if (!graphics->GetContentUIDRef(made, content)) return kFailure;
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
    if (!SetInlineOffset(field, made)) return kFailure;
    // An image that could not be had shows as an empty frame, and the field says so.
    if (notFetched) field->SetDocState(ITBField::kDocStateContentDiffers);
    // Only now: an image taken back must not move the codes after it.
    BumpSubsequentInstanceTagPositions(1);
    frame = made;
    sequence.SetState(kSuccess);
    return kSuccess;
}

TBTextStyler::eRuleForImage TBTextStyler::InsertRuleForImage(const PMString& name, ITextModel* story, int32 position,
                                                            int32& placed) const
{
    placed = 0;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<ITBFormattingRulesMgr> rules(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    if (!rules) return kRuleCannotBePlaced;
    InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(name, nullptr, nullptr));
    if (!rule) return kNoSuchRule;
    InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
    if (!facade) return kRuleCannotBePlaced;
    PMString why;
    // The rule goes in at the tag's place: nothing there is replaced.
    if (facade->InsertFormattingRuleIntoTextRange(rule, WideString(name), nullptr, UIDRef(db, db->GetRootUID()), story,
                                                  RangeData(position, position), &placed, kFalse, &why) == kSuccess)
        return kRulePlaced;
    // The rule cannot be placed: an empty frame stands for it, as for a missing image.
    StylerLog("TBTextStyler::InsertImage", why);
    placed = 0;
    return kNoSuchRule;
}

bool16 TBTextStyler::SetInlineOffset(ITBField* field, const UIDRef& frame) const
{
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) return kFalse;
    const PMString& offsetField = definition->GetPictureOptions().GetInlineYOffset();
    if (offsetField.IsEmpty()) return kTrue;
    ITBField* source = fRecord ? fRecord->GetFieldByName(offsetField) : nullptr;
    if (!source) return kFalse;
    PMReal offset = 0.0;
    TBStringUtils::ConvertStringToPoints(source->GetFormattedContent(), offset);
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> parent(hierarchy ? hierarchy->QueryParent() : nullptr);
    InterfacePtr<IAnchoredObjectData> current(parent, IID_IANCHOREDOBJECTDATA);
    if (!current) return kFalse;
    InterfacePtr<ICommand> change(
        CmdUtils::CreateCommand(kChangeAnchoredObjectDataCmdBoss, UIDList(::GetUIDRef(parent))));
    InterfacePtr<IAnchoredObjectData> data(change, IID_IANCHOREDOBJECTDATA);
    InterfacePtr<IIntData> mask(change, IID_IINTDATA);
    Utils<ITBCommands> commands;
    if (!data || !mask || !commands) return kFalse;
    data->CopyFrom(current);
    data->SetYOffset(offset);
    mask->Set(IAnchoredObjectData::kChangeYOffset);
    return commands->ProcessCommand(change) == kSuccess ? kTrue : kFalse;
}

void TBTextStyler::ApplyImageObjectStyle(const UIDRef& frame, const PMString& style) const
{
    Utils<ITBGraphicUtils> graphics;
    PMString error;
    if (!graphics || !graphics->ApplyObjectStyle(frame, style, 0, &error))
        StylerLog("TBTextStyler::ApplyImageObjectStyle", error);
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
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return kFalse;
    if (!link.IsEmpty()) graphics->InsertHyperlink(placed, link);
    if (!style.IsEmpty()) ApplyImageObjectStyle(placed, style);
    const auto upper = [](const PMString& text) {
        PMString upperCased(text);
        upperCased.ToUpper();
        return upperCased.Units();
    };
    const std::u16string shapeName = upper(shape);
    const PageItemCommandUtils::ShapeKind kinds[] = {PageItemCommandUtils::kShapeEllipse,
                                                     PageItemCommandUtils::kShapeTriangle,
                                                     PageItemCommandUtils::kShapePolygon};
    const std::u16string_view names[] = {u"ELLIPSE", u"TRIANGLE", u"POLYGON"};
    for (size_t k = 0; k < 3; ++k)
        if (shapeName == names[k])
            StylerProcessQuietly(PageItemCommandUtils::CreateConvertShapeCmd(UIDList(placed), kinds[k], 6));
    if (const UID swatch = ResolveSwatch(placed.GetDataBase(), fill); swatch.IsValid())
        StylerProcessQuietly(ObjectStyleUtils::CreateSetFillSwatchCmd(UIDList(placed), swatch));
    UIDRef content;
    const bool16 hasContent = graphics->GetContentUIDRef(placed, content);
    if (upper(clipping) == u"PHOTOSHOP" && hasContent) {
        Utils<ITBImageFieldImport> images;
        if (images) images->ApplyClippingOptions_Photoshop(content);
    }
    Utils<ITBCommands> commands;
    const std::u16string fit = upper(fitting);
    if (commands && fit == u"FRAMETOCONTENT" && hasContent) {
        InterfacePtr<ICommand> command(commands->QueryFitFrameToContentCmd(placed));
        if (command) commands->ProcessCommand(command, kFalse, nullptr);
    } else if (commands && fit == u"CONTENTAWARE" && hasContent) {
        InterfacePtr<ICommand> command(commands->QueryContentAwareFitCmd(content));
        graphics->ClearCrops(placed);
        if (command) commands->ProcessCommand(command, kFalse, nullptr);
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kTrue;
}

bool16 TBTextStyler::HTMLFragment_InsertRule(const WideString& ruleName, ITextModel* story, const RangeData& range)
{
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    InterfacePtr<ITBFormattingRulesMgr> rules(db ? InterfacePtr<ITBFormattingRulesMgr>(db, db->GetRootUID(),
                                                                                       IID_ITBFORMATTINGRULESMGR)
                                                 : InterfacePtr<ITBFormattingRulesMgr>());
    if (!rules || !fProject || !fRecord || !fFieldDefinition) return kFalse;
    // Only a rule the document holds is placed: any other tag name falls to its styles.
    const PMString name(ruleName);
    InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(name, nullptr, nullptr));
    if (!rule) return kFalse;
    int32 inserted = 0;
    PMString error;
    try {
        if (rules->InsertRule(fFieldDefinition, fProject, fRecord, name, story, range.Start(), inserted, 1, 0,
                              error, 1) == kSuccess)
            return kTrue;
    } catch (const TBError& failed) {
        error = failed.GetErrorText();
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    StylerLog("TBTextStyler::HTMLFragment_InsertRule", error);
    return kFalse;
}
