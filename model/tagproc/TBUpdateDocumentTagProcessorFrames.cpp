// The update pass over tagged frames: the filters a text field gets too, the frame's
// show/hide actions and hyperlink, the choice between keeping, relinking, updating and
// importing its picture again, its error flag (of the two values an update writes, see
// ITBPageItemData::eErrorFlag), and its post-pagination rules; and showing or hiding a
// spline through the host.

#include "TBUpdateDocumentTagProcessor.h"

#include "ITBBarcodeUtils.h"
#include "ITBBase64ImageImport.h"
#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBImageFieldImport.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTextUtils.h"
#include "TBFieldContentContext.h"
#include "TBError.h"
#include "TBPictureOptions.h"
#include "TBPictureWarning.h"
#include "TBProjectRecordHelper.h"
#include "TBRunMessages.h"
#include "TBUpdateDocumentStats.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/URI.h"
#include "base/WideString.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "layout/IPageItemVisibility.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "links/IURIUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <optional>

namespace {

// The two makers of images from a field's content behind one face: barcodes and pictures
// held as base64.
class GeneratedImage {
public:
    // The flag fixes for the object's whole life which of the two makers each call goes to. Both
    // interfaces are fetched in any case, but only the chosen one has to exist.
    explicit GeneratedImage(bool16 barcode) : fBarcode(barcode) {}
    // The methods below use the chosen interface without testing it, so this has to be asked, and
    // has to say yes, before any of them is called.
    bool16 IsAvailable() const { return fBarcode ? fBarcodes.get() != nullptr : fBase64.get() != nullptr; }
    ErrorCode Import(const UIDRef& frame, ITBField* field) const
    {
        return fBarcode ? fBarcodes->ImportBarcode(frame, field) : fBase64->ImportImage(frame, field);
    }
    ErrorCode Update(const UIDRef& frame, ITBField* field) const
    {
        return fBarcode ? fBarcodes->UpdateBarcode(frame, field) : fBase64->UpdateImage(frame, field);
    }
    bool16 NeedsUpdating(const UIDRef& frame, ITBField* field) const
    {
        return (fBarcode ? fBarcodes->NeedsUpdating(frame, field) : fBase64->NeedsUpdating(frame, field)) ? kTrue
                                                                                                          : kFalse;
    }

private:
    bool16 fBarcode;
    Utils<ITBBarcodeUtils> fBarcodes;
    Utils<ITBBase64ImageImport> fBase64;
};

// A null field or a field without a definition gives default options, so callers can read the
// result without testing it.
TBPictureOptions PictureOptionsOf(ITBField* field)
{
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    return definition ? definition->GetPictureOptions() : TBPictureOptions();
}

}  // namespace

// Forced rules run here for the frame however its update ended, also when it was filtered out,
// lies on a locked layer or did not change. They come after the update, so they meet the frame
// with its new picture, and they leave the returned result alone.
bool16 TBUpdateDocumentTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    const bool16 result = _ProcessAdornedFrame(frame, data);
    if (GetForceApplyPaginationRules()) ApplyPostPaginationRules(frame);
    return result;
}

bool16 TBUpdateDocumentTagProcessor::ProcessUnadornedFrame(const UIDRef&)
{
    return kTrue;
}

bool16 TBUpdateDocumentTagProcessor::ProcessScriptLabelFrame(const UIDRef&, const PMString&)
{
    return kTrue;
}

bool16 TBUpdateDocumentTagProcessor::_ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    // From here to the creation of the reference, each return leaves the frame's error flag as it
    // was: a frame this run does not update is not judged either.
    if (!data || data->GetType() != ITBPageItemData::kFieldFrame) return kTrue;
    const PMString& projectName = data->GetProjectName();
    if (FilteringByProject() && !IsUpdateProject(projectName)) {
        // The other data source is noted only in a run that is not limited to certain fields, and
        // only when the frame names one.
        if (fStats && !IsFilteredUpdate() && !projectName.IsEmpty()) fStats->AddOtherDataSource(projectName);
        LogTag(data, "Not for this project");
        return kTrue;
    }
    if (IsFilteredUpdate() && !IsUpdateField(frame, data)) {
        LogTag(data, "Field is not in the list of fields to be updated");
        return kTrue;
    }
    // Tested after both filters, so the count of locked frames holds only frames this run would
    // otherwise have updated.
    if (IsOnLockedLayer(frame)) {
        if (fStats) fStats->FieldNotUpdatedDueToLockedLayer();
        return kTrue;
    }

    TBProjectRecordHelper reference;
    // Stays kFalse when the reference cannot be resolved, so such a frame ends up flagged as
    // differing.
    bool16 ok = kFalse;
    if (reference.Initialise(projectName, data->GetUniqueIdentifier(), data->GetFieldName(), 0)) {
        TBFieldContentContext context(data, reference.GetProject(), reference.GetRecord(), reference.GetField(),
                                      nullptr);
        ITBFieldDefinition* definition = reference.GetField()->GetFieldDefinition();
        // An excluded field returns before the show/hide actions, the hyperlink and the flag, so
        // nothing on its frame is touched.
        if (definition && definition->GetExcludeFromDocumentUpdate()) {
            LogTag(data, "Field is flagged not to update");
            return kTrue;
        }
        if (Utils<ITBGraphicUtils> graphics; graphics) graphics->ConvertFrameToGraphicContentType(frame);
        ApplyShowHideActions(frame, reference.GetProject(), reference.GetRecord());
        bool16 changed = kFalse;
        {
            // What the picture's import has to say (a picture missing, a file that is none)
            // goes into the run's summary; an update that counts nothing tells it at once.
            std::optional<TBRunMessages> notes;
            if (fStats) notes.emplace();
            ok = ImportCorrectPicture(frame, data, reference, context, changed);
            if (notes) fStats->AddNotes(notes->TakeEntries());
        }
        // With forced rules ProcessAdornedFrame applies them after this method returns. Testing
        // for that here keeps them from running twice on one frame.
        if (!GetForceApplyPaginationRules() && GetWantToApplyPaginationRules() && changed)
            ApplyPostPaginationRules(frame);
    } else if (!reference.GetProject() && fStats) {
        // A failed lookup is told by the first step that gave nothing: no project is reported as a
        // missing project, and a project without the record as a field without record.
        fStats->AddToMissingProjects(WideString(projectName));
    } else if (!reference.GetRecord() && fStats) {
        fStats->FieldWithoutRecord(projectName, data->GetUniqueIdentifier(), data->GetFieldName());
    }

    ITBField* field = reference.GetField();
    ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    // An empty field asks for no picture, so the frame counts as correct although
    // ImportCorrectPicture returned kFalse for want of a file. Example: the content is empty, the
    // old graphic is deleted, ok comes back kFalse and is turned to kTrue here, and the flag
    // becomes kPageItemErrorMatches. A definition that treats missing image content as an error
    // keeps kFalse.
    if (field && field->GetFormattedContent().IsEmpty() && !(definition && definition->GetMissingImageContentIsError()))
        ok = kTrue;

    const ITBPageItemData::eErrorFlag flag =
        ok ? ITBPageItemData::kPageItemErrorMatches : ITBPageItemData::kPageItemErrorDiffers;
    // A flag that already has the right value gets no command, so an unchanged frame adds nothing
    // to the run's sequence.
    if (flag == data->GetError()) return kTrue;
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> setError(commands ? commands->QueryTBSetPageItemErrorCmd(frame, flag) : nullptr);
    if (!setError) return kFalse;
    // A flag that cannot be set stays as it was; the walk and the run's sequence go on.
    if (commands->ProcessCommand(setError) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kTrue;
}

// Settles first which field counts and brings the hyperlink up to date, then takes one path by
// location type: custom import, image made from the content, live URL, or a file found by
// GetImagePath. The result and `changed` are independent: deleting an old graphic sets `changed`
// while the result is kFalse.
bool16 TBUpdateDocumentTagProcessor::ImportCorrectPicture(const UIDRef& frame, ITBPageItemData* data,
                                                          TBProjectRecordHelper& reference,
                                                          TBFieldContentContext& context, bool16& changed)
{
    changed = kFalse;
    if (!data || data->GetType() != ITBPageItemData::kFieldFrame) return kTrue;
    // A linked field shows another data source's field: its picture is looked up there, but
    // the final import goes through the frame's own reference, which the context redirects.
    const TBProjectProductField& linked = context.GetLinkedField();
    const bool useLinked = linked.GetField() != nullptr;
    ITBProject* project = useLinked ? linked.GetProject() : reference.GetProject();
    ITBRecord* record = useLinked ? linked.GetProduct() : reference.GetRecord();
    ITBField* field = useLinked ? linked.GetField() : reference.GetField();
    // The caller turns this kFalse into the error flag, unless the frame's own field is empty and
    // may be so.
    if (!project || !record || !field) return kFalse;
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    const TBPictureOptions options = PictureOptionsOf(field);
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return kFalse;

    UIDRef graphic;
    const bool16 hasContent = graphics->GetContentUIDRef(frame, graphic);
    bool16 anyChanged = kFalse;

    if (definition) {
        PMString hyperlink;
        bool16 markup = kFalse;
        Utils<ITBTextUtils> textUtils;
        if (textUtils)
            textUtils->BuildHyperlinkComponent(record, field, definition->GetHyperlinkDestination(), hyperlink, markup);
        // An empty link removes the one the frame has, so a record that no longer yields a link
        // does not keep the old one. Either call's result tells whether the frame was altered.
        if (hyperlink.IsEmpty() ? graphics->RemoveHyperlink(frame) : graphics->InsertHyperlink(frame, hyperlink))
            anyChanged = kTrue;
    }

    Utils<ITBImageFieldImport> import;
    // Without a definition the field is handled as a folder location and goes on to GetImagePath
    // below.
    const int32 location = definition ? options.GetLocationType() : TBPictureOptions::kLocationFolder;
    // GetImagePath sets this when the file it gives is the substitute and not the picture the data
    // names. The paths that never call it keep 0.
    int16 missing = 0;
    IDFile file;

    // Captures by reference, so it sees `missing` as it stands at the call. With a substitute, the
    // import goes through and `changed` becomes kTrue, yet the result is kFalse and the frame is
    // flagged as differing.
    const auto finalImport = [&]() -> bool16 {
        const bool16 imported =
            import && import->ImportPicture(frame, reference.GetProject(), reference.GetRecord(), reference.GetField(),
                                            nullptr, nullptr, nullptr, nullptr, kFalse, &context);
        if (!imported) return kFalse;
        // The import goes through when no picture was found too: what tells is what the frame holds.
        UIDRef placed;
        if (!graphics->GetContentUIDRef(frame, placed)) return kFalse;
        ImageBoxUpdated(frame);
        changed = kTrue;
        return missing ? kFalse : kTrue;
    };

    if (location == TBPictureOptions::kLocationCustom) {
        // The picture the custom import placed last is still the one the record asks for:
        // nothing to import. A successful import again leaves the frame without error.
        if (hasContent && import &&
            import->GetCustomImportKey(project, record, field) == import->GetCustomImportKey(frame))
            return kTrue;
        return finalImport();
    }
    // A barcode field comes here whatever its location type, except the custom one, which was
    // dealt with above.
    const bool16 isBarcode = definition && definition->GetType() == ITBFieldDefinition::kBarcode;
    if (isBarcode || location == TBPictureOptions::kLocationFieldContent) {
        // The image is made from the field's content: a barcode, or a picture held as base64.
        const GeneratedImage generator(isBarcode);
        if (!generator.IsAvailable()) {
            LogTag(data, isBarcode ? "Barcodes are not available"
                                   : "Pictures held in the field content are not available");
            if (anyChanged) {
                ImageBoxUpdated(frame);
                changed = kTrue;
            }
            return kFalse;
        }
        ErrorCode result = kSuccess;
        bool16 placed = kFalse;
        // An empty frame is filled without asking NeedsUpdating. A frame whose image is current
        // passes both branches with `result` still kSuccess, so it is reported as correct and not
        // counted.
        if (!hasContent) {
            result = generator.Import(frame, field);
            placed = kTrue;
        } else if (generator.NeedsUpdating(frame, field)) {
            placed = kTrue;
            // Updating works on the image in place and leaves the options alone. Importing anew
            // needs them applied afterwards, and the content is asked for again first, because
            // `graphic` was read before the import and may no longer be what the frame holds.
            if (options.GetUpdatesPreserveScaleAndAlign()) {
                result = generator.Update(frame, field);
            } else {
                result = generator.Import(frame, field);
                int16 applied = 0;
                if (result == kSuccess && import && graphics->GetContentUIDRef(frame, graphic))
                    import->ApplyPictureOptions(record, field, frame, graphic, ITBImageFieldImport::kImportContext,
                                                &applied);
            }
        }
        if (result != kSuccess) {
            LogTag(data, TBError(result).GetErrorText());
            // A failed image must not count as placed. The frame is then counted only if its
            // hyperlink changed.
            placed = kFalse;
        }
        if (placed || anyChanged) {
            ImageBoxUpdated(frame);
            changed = kTrue;
        }
        return result == kSuccess ? kTrue : kFalse;
    }
    if (location == TBPictureOptions::kLocationURLLive) {
        // A frame showing the substitute is linked to that file and not to the field's address, so
        // it is imported without comparing addresses.
        if (IsContentTheMissingImage(graphic, reference)) return finalImport();
        bool16 available = kFalse, outOfDate = kFalse, isMissing = kFalse, embedded = kFalse;
        WideString name;
        URI linkedURI;
        // The status call also fills `linkedURI`, which the comparison below needs, and it is made
        // only when there is a graphic to ask about.
        if (!hasContent ||
            graphics->GetURILinkStatus(graphic, available, outOfDate, isMissing, embedded, name, linkedURI) != kSuccess)
            return finalImport();
        Utils<IURIUtils> uris;
        const URI fieldURI(field->GetFormattedContent().GetUTF8String());
        // Both addresses are normalised before they are compared, so two spellings of the same
        // address do not cause a new import, which would replace the placed picture.
        if (!uris || !(uris->NormalizeURI(fieldURI) == uris->NormalizeURI(linkedURI))) return finalImport();
        // Example: a link that is not available but out of date starts as kFalse and becomes kTrue
        // once UpdateLink succeeds. If the update fails, the availability stands as the result.
        bool16 ok = available;
        if (outOfDate && graphics->UpdateLink(graphic)) {
            ok = kTrue;
            anyChanged = kTrue;
        }
        int16 applied = 0;
        // Done for a current link too, so that options altered since the last run reach the frame.
        // `applied` stays 0 when nothing had to be altered, and the frame is then not counted on
        // their account.
        if (import) import->ApplyPictureOptions(record, field, frame, graphic, ITBImageFieldImport::kUpdateContext, &applied);
        if (applied) anyChanged = kTrue;
        if (anyChanged) {
            ImageBoxUpdated(frame);
            changed = kTrue;
        }
        return ok;
    }

    // Folder and URL locations, and a field without a definition.
    K2Vector<PMString> tried;
    // Fills `file`, `missing` and the list of paths tried, which the warnings below use. A false
    // result means there is not even a substitute to show.
    if (!field->GetImagePath(project, record, file, &missing, &tried, nullptr)) {
        // No file: a field that names no image loses the frame's old one; one that names an
        // image that cannot be reached (an image folder offline) keeps it, in error.
        const bool16 named = !field->GetFormattedContent().IsEmpty();
        if (hasContent && !named && graphics->DeleteGraphic(frame)) anyChanged = kTrue;
        // A picture at an address that could not be fetched was told of by the download.
        if ((named || (definition && definition->GetMissingImageContentIsError())) &&
            location == TBPictureOptions::kLocationFolder) {
            UIDRef kept;
            // The content is asked for again because the graphic may just have been deleted, while
            // `hasContent` still tells of the state before.
            const TBPictureWarning::eFrame now = graphics->GetContentUIDRef(frame, kept)
                                                     ? TBPictureWarning::kFrameKeepsItsPicture
                                                     : TBPictureWarning::kFrameLeftEmpty;
            // A field that names no picture misses no file: it is counted.
            if (named)
                TBPictureWarning::Tell(TBPictureWarning::NotFound(project, record, field, tried, now),
                                       TBPictureWarning::Subject(project, record, field));
            else
                TBPictureWarning::TellNoneNamed(project, record, field, now);
        }
        if (anyChanged) {
            ImageBoxUpdated(frame);
            changed = kTrue;
        }
        return kFalse;
    }
    PMString linkedPath;
    // With no graphic, or one without a path, there is nothing to compare the field's file with,
    // so the picture is imported.
    if (!hasContent || !graphics->GetGraphicPath(frame, linkedPath)) return finalImport();
    IDFile missingImage;
    // True when the frame shows the substitute at present, whereas `missing` says that the file to
    // be shown now is the substitute.
    const bool16 linkedIsMissing = field->GetMissingImagePath(project, record, missingImage) &&
                                   graphics->ArePathsEqual(linkedPath, FileUtils::SysFileToPMString(missingImage));
    bool16 upToDate = kFalse;
    bool16 outOfDate = kFalse;
    const bool16 samePath = graphics->ArePathsEqual(linkedPath, FileUtils::SysFileToPMString(file));
    // One condition for three cases: either link status cannot be read, or the link points to
    // another file. If a status call fails, the flags it should have filled are not used, since
    // both ways out of this block return.
    if (graphics->IsLinkAvailableAndUpToDate(graphic, upToDate) != kSuccess ||
        graphics->IsLinkOutOfDate(graphic, outOfDate) != kSuccess || !samePath) {
        // Relinking keeps the placed graphic's scale and alignment, so it is used only between two
        // real pictures. Example: the frame shows a.jpg and the field now names b.jpg; with the
        // preserve option the link is moved to b.jpg, without it b.jpg is imported anew. If the
        // frame showed the substitute before, b.jpg is imported in either case.
        if (options.GetUpdatesPreserveScaleAndAlign() && !graphics->IsSnippetImport(graphic) && !linkedIsMissing &&
            !missing) {
            ImageBoxUpdated(frame);
            changed = kTrue;
            return graphics->RelinkGraphic(graphic, file);
        }
        return finalImport();
    }
    bool16 ok = kFalse;
    // From here on the link points to the right file and both states are known; what remains is
    // whether the file has changed since it was placed.
    if (upToDate) {
        ok = missing ? kFalse : kTrue;
    } else if (outOfDate && graphics->IsSnippetImport(graphic)) {
        // An out-of-date snippet is imported again instead of having its link updated. The
        // project, record and field passed are those already resolved through a linked field, so
        // no context is needed to redirect them.
        const bool16 imported = import && import->ImportPicture(frame, project, record, field, nullptr, nullptr,
                                                                nullptr, nullptr, kFalse, nullptr);
        if (imported) ImageBoxUpdated(frame);
        changed = imported;
        return imported;
    } else {
        ok = graphics->UpdateLink(graphic);
        if (ok) anyChanged = kTrue;
    }
    int16 applied = 0;
    // Runs for a link that was current as well as for one just updated, so altered options take
    // effect without a change of the file.
    if (import) import->ApplyPictureOptions(record, field, frame, graphic, ITBImageFieldImport::kUpdateContext, &applied);
    if (applied) anyChanged = kTrue;
    if (anyChanged) {
        ImageBoxUpdated(frame);
        changed = kTrue;
    }
    // The frame kept the substitute it shows: the picture the data names is missing still.
    if (missing && location == TBPictureOptions::kLocationFolder) {
        // An empty field has no file name to report as not found, so it is counted as naming none.
        // Otherwise the warning carries the paths tried and the substitute shown.
        if (field->GetFormattedContent().IsEmpty())
            TBPictureWarning::TellNoneNamed(project, record, field, TBPictureWarning::kFrameShowsTheSubstitute, file);
        else
            TBPictureWarning::Tell(
                TBPictureWarning::NotFound(project, record, field, tried, TBPictureWarning::kFrameShowsTheSubstitute,
                                           file),
                TBPictureWarning::Subject(project, record, field));
    }
    // `missing` is tested again because a successful UpdateLink on an out-of-date substitute makes
    // `ok` kTrue, although the picture the data names is still not there.
    return ok && !missing ? kTrue : kFalse;
}

// Compares the graphic's link path with the field's missing-image path. Whatever cannot be found
// out gives kFalse, and the caller then goes on to judge the link by its address.
bool16 TBUpdateDocumentTagProcessor::IsContentTheMissingImage(const UIDRef& graphic, TBProjectRecordHelper& reference)
{
    Utils<ITBGraphicUtils> graphics;
    PMString linked;
    IDFile missing;
    ITBField* field = reference.GetField();
    if (!graphics || !field || !graphics->GetGraphicPath(graphic, linked)) return kFalse;
    if (!field->GetMissingImagePath(reference.GetProject(), reference.GetRecord(), missing)) return kFalse;
    return graphics->ArePathsEqual(linked, FileUtils::SysFileToPMString(missing));
}

bool16 TBUpdateDocumentTagProcessor::ShowHideSpline(const UIDRef& spline, bool16 show)
{
    InterfacePtr<IPageItemVisibility> own(spline, IID_IPAGEITEMVISIBILITY);
    Utils<IPageItemVisibilityFacade> visibility;
    if (!own || !visibility) return kFalse;
    // Already so: no command, no undo step.
    if (own->IsHidden() != show) return kTrue;
    const ErrorCode result = show ? visibility->Show(UIDList(spline)) : visibility->Hide(UIDList(spline));
    if (result == kSuccess) return kTrue;
    // The failure is reported by the return value alone. A global error left standing would make
    // later commands of the run fail.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return kFalse;
}
