/*
 * Brings the picture a data field stands for into a frame and adjusts it as the field's definition
 * asks. ImportPicture drives the work: it settles which source supplies the field, has the picture
 * placed from a barcode, field content, an address, a script or a file, falls back on a
 * substitute, and then applies the options, warns, links and tags the frame. ApplyPictureOptions
 * is the second centre and also serves updates of a picture already placed; its steps run in a
 * fixed order because each works on the geometry the one before it left. What must last is kept in
 * the document, as the frame's tagging and a script label, and not in this object.
 */
#include "TBImageFieldImport.h"

#include "ITBBarcodeUtils.h"
#include "ITBBase64ImageImport.h"
#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBFieldDefinition.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBSetPageItemErrorCmdData.h"
#include "ITBTextOptions.h"
#include "ITBTextUtils.h"
#include "ITBURLAccess.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBField.h"
#include "TBFieldContentContext.h"
#include "TBGraphicUtils.h"
#include "TBPictureOptions.h"
#include "TBPictureWarning.h"
#include "TBPreferences.h"
#include "TBProjectProductField.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMMatrix.h"
#include "base/UID.h"
#include "base/URI.h"
#include "base/UnicodeNormalization.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IGeometry.h"
#include "layout/IHierarchy.h"
#include "layout/IImagePixelBounds.h"
#include "layout/ISetMatrixCmdData.h"
#include "layout/ITransform.h"
#include "layout/ITransformCmdData.h"
#include "layout/ITransformFacade.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformTypes.h"
#include "layout/TransformUtils.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "text/IAnchoredObjectData.h"
#include "text/TextIDs.h"
#include "user/CAlert.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>

namespace {

// ImportPicture_Custom writes the label under this name and GetCustomImportKey reads it back.
// Documents already saved carry it, so another name would make their frames look as if they held
// no custom picture.
const char* const kCustomImageLabel = "TBCustomImageData";

// Bounds in pasteboard coordinates; an empty rectangle for an item without geometry.
PMRect PasteboardBounds(const UIDRef& item)
{
    InterfacePtr<IGeometry> geometry(item, IID_IGEOMETRY);
    if (!geometry) return PMRect();
    // Going to the pasteboard puts a frame and its content in one coordinate system and takes in
    // the transforms of their parents, so boxes taken before and after a step can be compared
    // directly.
    return geometry->GetPathBoundingBox(::InnerToPasteboardMatrix(geometry));
}

// A failed command must not stop the caller's sequence: its error is cleared and returned.
ErrorCode ProcessClearing(ICommand* made)
{
    // Takes over the caller's reference and releases it on the way out, whatever the result. A
    // caller holding the command in an InterfacePtr must therefore pass forget(), or it would be
    // released twice. A null command answers kFailure, so the result of a Query method can be
    // passed in unchecked.
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// Same ownership and error clearing as ProcessClearing, but the command runs through the plug-in's
// own service. It is wrapped before the service is tested, so that it is released even when there
// is no service.
ErrorCode ProcessThroughPlugIn(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    Utils<ITBCommands> commands;
    if (!command || !commands) return kFailure;
    const ErrorCode result = commands->ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

// The record's field of that name, when the name is given and the record has it.
ITBField* FieldNamed(ITBRecord* record, const PMString& name)
{
    // The options name their fields by text that may be empty. Null for an empty name, a null
    // record or an unknown field lets callers treat all three as an option not given.
    return record && !name.IsEmpty() ? record->GetFieldByName(name) : nullptr;
}

// A measure from the record's field `name`, in points; false when there is none.
bool PointsFromField(ITBRecord* record, const PMString& name, bool16 horizontal, PMReal& points)
{
    ITBField* field = FieldNamed(record, name);
    // The flag tells the conversion which axis the measure belongs to: callers pass kTrue for X
    // and kFalse for Y. Use points only after a true answer.
    return field &&
           TBStringUtils::ConvertStringToPoints(field->GetFormattedContent(), points, horizontal, nullptr) == kSuccess;
}

// A scale percentage from the record's field `name`: 100 for an empty content; false for
// a missing record or field or a content that is no number. A zero or endless scale is
// refused as well: it would leave the image with no size the next scaling can start from.
bool ScaleFromField(ITBRecord* record, const PMString& name, PMReal& percent)
{
    ITBField* field = FieldNamed(record, name);
    if (!field) return false;
    const PMString& text = field->GetFormattedContent();
    // Tested before the conversion, so that a blank cell means full size and does not depend on
    // how an empty text converts.
    if (text.IsEmpty()) {
        percent = 100.0;
        return true;
    }
    bool conversionError = false;
    // The value stays a percentage; the caller divides it by 100. "50" gives 50 and later the
    // factor 0.5, "0" is refused, and a negative number passes.
    const double value = text.GetAsDouble(&conversionError);
    if (conversionError || value == 0.0 || !std::isfinite(value)) return false;
    percent = value;
    return true;
}

// The host's 3 x 3 position for an alignment other than the centre; -1 for none.
int32 AlignPosition(int32 align)
{
    // Positions count row by row from the top left, as row times 3 plus column: centre right is 1
    // * 3 + 2 = 5 and bottom centre 2 * 3 + 1 = 7. The middle, 4, is missing because
    // QueryAlignCommand handles the centre with a command of its own before it asks here.
    switch (align) {
        case TBPictureOptions::kAlignTopLeft:
            return 0;
        case TBPictureOptions::kAlignTopRight:
            return 2;
        case TBPictureOptions::kAlignBottomLeft:
            return 6;
        case TBPictureOptions::kAlignBottomRight:
            return 8;
        case TBPictureOptions::kAlignTopCentre:
            return 1;
        case TBPictureOptions::kAlignBottomCentre:
            return 7;
        case TBPictureOptions::kAlignCentreLeft:
            return 3;
        case TBPictureOptions::kAlignCentreRight:
            return 5;
        default:
            return -1;
    }
}

// The frame's parent's anchored-object data when the frame stands in text.
InterfacePtr<IAnchoredObjectData> AnchoredDataOf(const UIDRef& frame)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    // The data belongs to the frame's parent in the hierarchy, not to the frame itself. An empty
    // pointer is how ApplyPictureOptions recognises a frame that does not stand in text.
    return InterfacePtr<IAnchoredObjectData>(frame.GetDataBase(), hierarchy ? hierarchy->GetParentUID() : kInvalidUID,
                                             IID_IANCHOREDOBJECTDATA);
}

// "TABLESTR('command','cell')", each text's single quotes doubled.
PMString TabularCellCommand(const PMString& command, const PMString& cell)
{
    // A lone quote in the data would end the argument early. The command get 'x' with the cell A1
    // becomes TABLESTR('get ''x''','A1').
    const auto quoted = [](const PMString& text) {
        std::u16string units;
        for (char16_t unit : text.Units()) {
            units.push_back(unit);
            if (unit == u'\'') units.push_back(u'\'');
        }
        return PMString(WideString(units));
    };
    PMString result = Untranslatable("TABLESTR('");
    result.Append(quoted(command));
    result.Append("','");
    result.Append(quoted(cell));
    result.Append("')");
    result.SetTranslatable(kFalse);
    return result;
}

void LogPictureNotFound(ITBProject* project, ITBRecord* record, ITBField* field)
{
    // Checked first so that no text or product wrapper is built when nobody logs. The field is
    // used unchecked below: ImportPicture has returned already when there is none.
    if (!project || !project->IsLogging()) return;
    PMString text = Untranslatable("Picture not found for field ");
    text.Append(field->GetName());
    Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(factory ? factory->NewProductWrapper(project, record, 0) : nullptr,
                                                    kTrue);
    project->LogEvent(ITBProject::ePictureNotFound, text, wrapper.get());
}

// Whether the file begins as a picture of a format the host places does: one it could not
// place all the same is damaged, not some other kind of file.
bool StartsAsAPicture(const IDFile& file)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    unsigned char start[4] = {0, 0, 0, 0};
    // A file that cannot be opened or is shorter than four bytes fails the read and counts as no
    // picture.
    if (!in.read(reinterpret_cast<char*>(start), sizeof start)) return false;
    // Only as many bytes as the signature has are compared, so a three-byte one ignores the fourth
    // byte read. The buffer is unsigned because values above 0x7F would turn negative in a signed
    // char and never match.
    const auto is = [&](std::initializer_list<unsigned char> signature) {
        return std::equal(signature.begin(), signature.end(), start);
    };
    return is({0x89, 'P', 'N', 'G'}) || is({0xFF, 0xD8, 0xFF}) || is({'G', 'I', 'F', '8'}) ||
           is({'%', '!', 'P', 'S'}) || is({0xC5, 0xD0, 0xD3, 0xC6});
}

// The user hears of a picture the data names that the frame does not show: not found, or
// there but no picture. A field that names none, as it may, is no news unless its definition
// makes that an error, and then it is counted, not told as a file missing; nor is a custom
// import, nor a picture at an address that could not be fetched: those tell of their own
// failures.
void TellUnshownPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                        const ITBFieldDefinition* definition, bool placed, bool substituted,
                        const K2Vector<PMString>* tried, const IDFile* given, const IDFile& unplaceable,
                        const IDFile& shown)
{
    // A picture placed as asked is no news. Past this line, placed can only mean that the
    // substitute is showing, which the choice of the frame's state below relies on.
    if (placed && !substituted) return;
    // tried is set only when the field's own search ran, and given only when the caller supplied a
    // file. Without either there is no place to name in a warning.
    if (!tried && !given) return;
    const bool emptyIsError = definition ? definition->GetMissingImageContentIsError() : kTrue;
    const bool named = !field->GetFormattedContent().IsEmpty();
    if (!named && !emptyIsError) return;
    UIDRef content;
    // When nothing was placed, the frame itself is asked whether it still holds a picture.
    // ImportPicture therefore calls this after it has deleted the picture of an empty field;
    // called earlier, the warning would say that the old picture is kept.
    const TBPictureWarning::eFrame now = placed ? TBPictureWarning::kFrameShowsTheSubstitute
                                         : TBGraphicUtils::GetContentUIDRef(frame, content)
                                             ? TBPictureWarning::kFrameKeepsItsPicture
                                             : TBPictureWarning::kFrameLeftEmpty;
    const IDFile substitute = placed ? shown : IDFile();
    const PMString subject = TBPictureWarning::Subject(project, record, field);
    // A file that exists but could not be placed gets its own warning, ahead of the location test
    // below, so it is told whatever location type the field has.
    if (!unplaceable.IsEmpty()) {
        TBPictureWarning::Tell(TBPictureWarning::NotAPicture(project, record, field, unplaceable, now, substitute,
                                                             StartsAsAPicture(unplaceable)),
                               subject);
        return;
    }
    // A picture the field searched for is reported missing only when its location type is the
    // folder. A file given by the caller is reported whatever the type, and so is a search without
    // a definition.
    if (!given && definition && definition->GetPictureOptions().GetLocationType() != TBPictureOptions::kLocationFolder)
        return;
    // A field that names no picture misses no file: how many products do so is told once.
    if (!named && !given) {
        TBPictureWarning::TellNoneNamed(project, record, field, now, substitute);
        return;
    }
    // The warning takes a list of places. For a file the caller gave, that list is just its one
    // path.
    K2Vector<PMString> looked = tried ? *tried : K2Vector<PMString>();
    if (!tried) looked.push_back(FileUtils::SysFileToPMString(*given));
    TBPictureWarning::Tell(TBPictureWarning::NotFound(project, record, field, looked, now, substitute), subject);
}

IDocument* DocumentOf(const UIDRef& frame)
{
    IDataBase* db = frame.GetDataBase();
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, IID_IDOCUMENT);
    return document.get();  // held by its database while the frame is
}

}  // namespace

TBImageFieldImport::TBImageFieldImport(IPMUnknown* boss) : CPMUnknown<ITBImageFieldImport>(boss) {}

bool16 TBImageFieldImport::IsCustomImageImport(const ITBFieldDefinition* definition)
{
    // A true answer also promises that the definition is not null, and ImportPicture relies on
    // this when it asks for the type without another test. A barcode counts by its field type,
    // whatever location its options hold.
    if (!definition) return kFalse;
    const int32 location = definition->GetPictureOptions().GetLocationType();
    return location == TBPictureOptions::kLocationCustom || location == TBPictureOptions::kLocationFieldContent ||
                   location == TBPictureOptions::kLocationURLLive ||
                   definition->GetType() == ITBFieldDefinition::kBarcode
               ? kTrue
               : kFalse;
}

bool16 TBImageFieldImport::ImportNeedsFieldSpecifiedScale(const ITBFieldDefinition* definition)
{
    // ProcessScaleCommand does nothing for this mode. The scale comes instead from the matrix
    // ImportPicture saves before placing and puts back after the options.
    return definition && definition->GetPictureOptions().GetImageScale() == TBPictureOptions::kScaleFrameSpecified
               ? kTrue
               : kFalse;
}

// On kFalse, for an empty frame or content without a transform, matrix and scale keep what the
// caller had in them. The scale is the horizontal one; the matrix carries both, and the position
// as well.
bool16 TBImageFieldImport::GetCustomOffsetAndScaleFromFrame(const UIDRef& frame, PMMatrix& matrix, PMReal& scale)
{
    UIDRef content;
    if (!TBGraphicUtils::GetContentUIDRef(frame, content)) return kFalse;
    InterfacePtr<ITransform> transform(content, IID_ITRANSFORM);
    if (!transform) return kFalse;
    matrix = transform->GetInnerToParentMatrix();
    scale = matrix.GetXScale();
    return kTrue;
}

// The answer tells whether the frame was dealt with, not whether it shows a picture. It is 1 even
// when no picture was found, as long as the tagging or clearing went through, and 0 when there is
// no field, no command service, or the tagging command could not be made or run.
int16 TBImageFieldImport::ImportPicture(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field,
                                        IDFile* file, const PMString* content, const PMString* cellText,
                                        ITBProductGroupWrapper* wrapper, int16 untagged, TBFieldContentContext* context)
{
    // One undo step for the user, however many commands the picture takes; inside a
    // caller's sequence it joins that one.
    const PMString stepName("0x53500kTBImportGraphicKey");
    CmdUtils::SequenceContext step(stepName);
    // 1. The context: the caller's, or one of the frame's own for this call.
    std::unique_ptr<TBFieldContentContext> own;
    // own is declared outside this block because context points into it until the end of the call.
    if (!context) {
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        own = std::make_unique<TBFieldContentContext>(data.get(), project, record, field, content);
        context = own.get();
    }
    // 2. A tabular cell shows its own cell of the field's command.
    if (cellText && !cellText->IsEmpty() && context->HasCommand()) {
        // The new command goes into the context itself, so a caller's context keeps it after this
        // call, and the tagging below reads the command back from there.
        PMString command = TabularCellCommand(context->GetCommand(), *cellText);
        context->ApplyNewCommand(project, record, command);
    }
    // 3. A linked field shows another source's field; the tagging still names the caller's.
    ITBProject* sourceProject = project;
    ITBRecord* sourceRecord = record;
    ITBField* sourceField = field;
    const TBProjectProductField& linked = context->GetLinkedField();
    // A link counts only when project, product and field are all present. A partial one is ignored
    // as a whole, so that the three never come from different sources.
    if (linked.GetProject() && linked.GetProduct() && linked.GetField()) {
        sourceProject = linked.GetProject();
        sourceRecord = linked.GetProduct();
        sourceField = linked.GetField();
    }
    if (!sourceField) return 0;
    ITBFieldDefinition* definition = sourceField->GetFieldDefinition();
    const TBPictureOptions options = definition ? definition->GetPictureOptions() : TBPictureOptions();

    // 5. A scale the frame sets is taken from the picture it holds now.
    PMMatrix savedMatrix;
    PMReal savedScale = 1.0;
    // This has to happen before anything is placed, since placing replaces the content whose
    // matrix is read. For a frame that was empty saved stays false, and the new picture keeps the
    // geometry the options give it.
    const bool saved =
        ImportNeedsFieldSpecifiedScale(definition) && GetCustomOffsetAndScaleFromFrame(frame, savedMatrix, savedScale);

    // 6. Where the picture comes from.
    bool placed = false;
    // placed says that the import succeeded, found that there was something to import. A damaged
    // file is found but not placed, and the tracking below needs to tell the two apart.
    bool found = false;
    int16 substitute = 0;
    IDFile picture;
    // Whether the field's own search looked for the file, and where.
    bool searched = false;
    K2Vector<PMString> tried;
    if (IsCustomImageImport(definition)) {
        // The field type is asked before the location, so a barcode field stays a barcode whatever
        // location its options name. Mind the two conventions in these branches: the barcode and
        // base64 services answer kSuccess, the two methods of this class answer 1.
        if (definition->GetType() == ITBFieldDefinition::kBarcode) {
            Utils<ITBBarcodeUtils> barcodes;
            placed = found = barcodes && barcodes->ImportBarcode(frame, sourceField) == kSuccess;
        } else if (options.GetLocationType() == TBPictureOptions::kLocationFieldContent) {
            Utils<ITBBase64ImageImport> base64;
            placed = found = base64 && base64->ImportImage(frame, sourceField) == kSuccess;
        } else if (options.GetLocationType() == TBPictureOptions::kLocationURLLive) {
            placed = found = ImportPicture_URI(frame, sourceProject, sourceRecord, sourceField) == 1;
        } else {
            placed = found = ImportPicture_Custom(frame, sourceProject, sourceRecord, sourceField) == 1;
        }
        if (!placed) {
            // substitute is set as soon as a substitute path is known, even when its file turns
            // out to be missing. That also keeps the fallback after placing from trying the same
            // file again.
            substitute = sourceField->GetMissingImagePath(sourceProject, sourceRecord, picture) ? 1 : 0;
            found = substitute && AFile(picture).Exists();
        }
    } else if (file) {
        // The caller's file is taken at its word; whether it exists shows only when it is placed.
        picture = *file;
        found = true;
    } else {
        searched = true;
        found = sourceField->GetImagePath(sourceProject, sourceRecord, picture, &substitute, &tried, nullptr);
    }

    // 7. A file found is placed, through the product template when it is a snippet.
    // A file that is there but no picture the host can place is as good as missing: the
    // field's substitute, when it has one, stands in for it.
    const auto place = [&](const IDFile& image) {
        // A new wrapper starts without references: this scope takes the first.
        Utils<ITBClassFactory> factory;
        // Only made when the caller brought no wrapper, and from the source's project and record,
        // since a linked field's picture belongs to that product. It lives until the import
        // returns.
        TBRefCountedPtr<ITBProductGroupWrapper> made(
            !wrapper && factory ? factory->NewProductWrapper(sourceProject, sourceRecord, 0) : nullptr, kTrue);
        return TBGraphicUtils::ImportGraphic(frame, image, 0, wrapper ? wrapper : made.get()) == 1;
    };
    IDFile unplaceable;
    if (found && !placed) {
        placed = place(picture);
        // Only a file that exists is remembered as unplaceable. One that is not there stays an
        // ordinary missing picture in the warning.
        if (!placed && AFile(picture).Exists()) {
            unplaceable = picture;
            IDFile stand;
            if (!substitute && sourceField->GetMissingImagePath(sourceProject, sourceRecord, stand) &&
                AFile(stand).Exists() && place(stand)) {
                placed = true;
                substitute = 1;
                // From here on picture names what the frame really shows, which the warning
                // reports as the substitute.
                picture = stand;
            }
        }
    }

    // 8. The options go over what was placed. Nothing placed: a field that names no picture
    // takes the old one away; one whose picture cannot be had keeps it, in error, so that an
    // image folder out of reach does not strip every picture of the document.
    int16 optionsApplied = 0;
    UIDRef placedContent;
    if (placed && TBGraphicUtils::GetContentUIDRef(frame, placedContent)) {
        // Stays 0 when an option fails or the frame has no content to apply one to, and the
        // tracking below counts that as an error even though a picture was placed.
        optionsApplied = ApplyPictureOptions(sourceRecord, sourceField, frame, placedContent, kImportContext, nullptr);
        // Restored last because the import options refit the content. The saved matrix is the
        // whole inner-to-parent transform, so it also overrides any position, rotation or offset
        // the options just set.
        if (saved) {
            InterfacePtr<ICommand> keep(CmdUtils::CreateCommand(kSetTransformMatrixCmdBoss, UIDList(placedContent)));
            InterfacePtr<ISetMatrixCmdData> data(keep, IID_ISETMATRIXCMDDATA);
            if (data) {
                data->Set(savedMatrix);
                // forget() gives up this pointer's reference, which ProcessClearing then releases.
                // Without the matrix data, keep releases the command itself and the picture stays
                // as the options left it.
                ProcessClearing(keep.forget());
            }
        }
    } else if (!placed) {
        if (sourceField->GetFormattedContent().IsEmpty()) TBGraphicUtils::DeleteGraphic(frame);
        LogPictureNotFound(sourceProject, sourceRecord, sourceField);
    }
    TellUnshownPicture(frame, sourceProject, sourceRecord, sourceField, definition, placed, substitute != 0,
                       searched ? &tried : nullptr, file, unplaceable, picture);

    // 9. A hyperlink field links the frame too.
    if (definition && definition->GetType() == ITBFieldDefinition::kHyperlink) {
        Utils<ITBTextUtils> text;
        PMString link;
        bool16 markup = kFalse;
        if (text)
            text->BuildHyperlinkComponent(sourceRecord, sourceField, definition->GetHyperlinkDestination(), link,
                                          markup);
        // The link text comes from the source field, so a linked field links to its own product's
        // address. The result is not looked at: a link that fails does not fail the import.
        if (!link.IsEmpty()) TBGraphicUtils::InsertHyperlink(frame, link, nullptr);
    }

    // 10-12. The frame names the caller's field, and with tracking whether the picture was found.
    Utils<ITBCommands> commands;
    if (!commands) return 0;
    // All four conditions must hold. When one fails, for instance because the field has no
    // definition, the frame's data is cleared below, so that it does not go on naming a field from
    // an earlier import.
    const bool tag = !untagged && TBPreferences::IsTagging() && definition && definition->GetTextOptions().GetTagged();
    if (tag) {
        const PMString command = context->GetCommand();
        // Without a record only the field name and the command are written. With one, the project
        // name and the record's identifier are added, which tie the frame to that product.
        InterfacePtr<ICommand> tagging(
            record ? commands->QueryTBSetPageItemDataCmd(frame, project ? project->GetProjectName() : PMString(),
                                                         record->GetUniqueIdentifier(), field->GetName(), command, 0)
                   : commands->QueryTBSetPageItemDataCmd(frame, field->GetName(), command));
        if (!tagging) return 0;
        if (TBPreferences::IsTaggingAndTracking()) {
            // A substitute, nothing found or an option that failed each make the frame differ. A
            // picture found and placed whose alignment failed still counts as an error, for
            // instance. An empty field is let off unless its definition calls that an error.
            bool error = substitute || !found || !optionsApplied;
            if (sourceField->GetFormattedContent().IsEmpty() && !definition->GetMissingImageContentIsError())
                error = false;
            // The error state travels with the tagging command, so it has to be set before that
            // command is processed.
            InterfacePtr<ITBSetPageItemErrorCmdData> errorData(tagging, IID_ITBSETPAGEITEMERRORCMDDATA);
            if (errorData)
                errorData->SetError(error ? ITBPageItemData::kPageItemErrorDiffers
                                          : ITBPageItemData::kPageItemErrorMatches);
            field->SetDocState(error ? ITBField::kDocStateContentDiffers : ITBField::kDocStatePlaced);
            if (!command.IsEmpty() && project) project->SetTabularFieldStatus(record, field, command, error ? 1 : 0);
        }
        if (commands->ProcessCommand(tagging) != kSuccess) {
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return 0;
        }
    } else {
        InterfacePtr<ICommand> clearing(commands->QueryClearPageItemDataCmd(frame));
        if (!clearing) return 0;
        if (commands->ProcessCommand(clearing) == kFailure) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }

    // 13. The project's script hears of every placed picture.
    if (project) {
        // The event takes a pointer to the item, and frame is const, hence the copy. What the
        // script answers does not change the result of the import.
        UIDRef item = frame;
        project->ExecuteScriptEvent(Untranslatable("PostImageImport"), record, field, &item, DocumentOf(frame), nullptr,
                                    nullptr);
    }
    return 1;
}

int16 TBImageFieldImport::ImportPicture_URI(const UIDRef& frame, ITBProject* project, ITBRecord* record,
                                            ITBField* field)
{
    // The old picture goes inside the step: a URL that cannot be had keeps it.
    TBAbortableCmdSequenceContext sequence(1);
    sequence.SetName(Untranslatable("0x53500kTBImportGraphicKey"));
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    Utils<ITBURLAccess> access;
    if (!hierarchy || !provider || !access || !field) return 0;
    PMString url = field->GetFormattedContent();
    provider->AdjustURL(url);
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    const PMString imagePath = definition ? definition->GetPictureOptions().GetImagePath() : PMString();
    Utils<ITBUtils> utils;
    // An image path in the options takes precedence over the field's content. If its commands
    // cannot be evaluated, the adjusted address from the field stands.
    if (!imagePath.IsEmpty() && utils) {
        PMString evaluated;
        if (utils->ExecuteCommands(project, record, imagePath, evaluated, nullptr)) url = evaluated;
    }
    const URI uri = access->ConvertExternalURIToTBSchemeURI(WideString(url));
    if (!TBGraphicUtils::ImportURIImage(frame, PMString(uri.GetURI().c_str()))) return 0;
    sequence.SetState(0);
    return 1;
}

int16 TBImageFieldImport::ImportPicture_Custom(const UIDRef& frame, ITBProject* project, ITBRecord* record,
                                               ITBField* field)
{
    if (!project || !record || !field || !field->GetFieldDefinition()) return 0;
    UIDRef item = frame;
    // The script does the placing; this code only sees its error code.
    const TBError result = project->ExecuteScriptEvent(Untranslatable("CustomImageImport"), record, field, &item,
                                                       nullptr, nullptr, nullptr);
    PMString key;
    int16 done = 0;
    // The error is shown here, since the general picture warning leaves custom imports to tell of
    // their own failures. The key stays empty, and ImportPicture goes on to look for a substitute.
    if (result.GetErrorCode() != 0) {
        PMString message = result.GetErrorText();
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
        TBGraphicUtils::DeleteGraphic(frame);
    } else {
        key = GetCustomImportKey(project, record, field);
        // A script that ends without an error counts as done even if it placed nothing.
        // ImportPicture then finds no content, applies no options, and with tracking marks the
        // frame as differing.
        done = 1;
    }
    // An error clears the key: the frame is known to hold no custom picture.
    InterfacePtr<IScript> script(frame, IID_ISCRIPT);
    Utils<ITBUtils> utils;
    if (script && utils) utils->SetScriptLabel(script, Untranslatable(kCustomImageLabel), key);
    return done;
}

PMString TBImageFieldImport::GetCustomImportKey(ITBProject* project, ITBRecord* record, ITBField* field)
{
    if (!project || !record || !field || !field->GetFieldDefinition()) return PMString();
    // An accented letter can be stored as one code point or as a letter and a combining mark.
    // Composing the path first keeps two spellings of the same path from giving different keys.
    const PMString path(
        UnicodeNormalization::ToNFC(field->GetFieldDefinition()->GetPictureOptions().GetImagePath().Units()));
    Utils<ITBUtils> utils;
    PMString key;
    // A failed evaluation gives an empty key, the same as a frame without a label gives in the
    // other overload.
    if (!utils || !utils->ExecuteCommands(project, record, path, key, nullptr)) return PMString();
    return key;
}

PMString TBImageFieldImport::GetCustomImportKey(const UIDRef& frame)
{
    InterfacePtr<IScriptLabel> labels(frame, IID_ISCRIPTLABEL);
    return labels ? labels->GetTag(Untranslatable(kCustomImageLabel)) : PMString();
}

int16 TBImageFieldImport::ApplyPictureOptions(ITBRecord* record, ITBField* field, const UIDRef& frame,
                                              const UIDRef& content, eApplyPictureOptionsContext context,
                                              int16* changed)
{
    // Set before the first early return, so that a caller never reads a stale value. An answer of
    // 0 means that a step failed and the later ones were skipped; the steps already done are not
    // taken back here.
    if (changed) *changed = 0;
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    if (!definition || !hierarchy || hierarchy->GetParentUID() == kInvalidUID) return 0;
    const TBPictureOptions options = definition->GetPictureOptions();

    // Clipping is touched only at import, and only when the content is itself an image item. Its
    // result is ignored, so a path that cannot be applied does not keep the other options from
    // running.
    if (context == kImportContext && InterfacePtr<IImagePixelBounds>(content, IID_IIMAGEPIXELBOUNDS))
        ApplyClippingOptions(options, content);

    PMReal x, y;
    // An offset whose field is missing or holds no measure counts as not asked for and does not
    // fail the call.
    const bool16 xSet = PointsFromField(record, options.GetImageXOffset(), kTrue, x);
    const bool16 ySet = PointsFromField(record, options.GetImageYOffset(), kFalse, y);
    PMReal angle;
    bool rotate = false;
    if (ITBField* rotation = FieldNamed(record, options.GetRotationField())) {
        bool conversionError = false;
        angle = rotation->GetFormattedContent().GetAsDouble(&conversionError);
        // A text that is no number means no rotation. The scale fields are stricter: there the
        // same fault ends the call.
        rotate = !conversionError;
    }

    // An import always fits and aligns. An update does so only when the data gives an offset;
    // otherwise the position someone set by hand since then is left alone.
    const bool fitAndAlign = context == kImportContext || xSet || ySet;
    if (fitAndAlign && TBGraphicUtils::ReapplyFittingOptions(frame) != kSuccess) return 0;
    // Both boxes are measured after the refit, so changed tells of the steps below and not of the
    // fitting.
    const PMRect contentBefore = PasteboardBounds(content);
    const PMRect frameBefore = PasteboardBounds(frame);

    if (ProcessScaleCommand(record, options, content, context) != kSuccess) return 0;

    InterfacePtr<IAnchoredObjectData> anchored = AnchoredDataOf(frame);
    Utils<ITBCommands> commands;
    // The frame is fitted to the picture after the scale, so that it takes the scaled size, and
    // before the alignment, which works within the frame.
    if (anchored && options.GetInsertAsInline()) {
        InterfacePtr<ICommand> fit(commands ? commands->QueryFitFrameToContentCmd(frame) : nullptr);
        if (!fit || commands->ProcessCommand(fit, 0, nullptr) != kSuccess) return 0;
    }

    // The result is ignored: a colour that is missing or unreadable leaves the picture as it is,
    // and the remaining steps still run.
    ApplyContentColorOptions(record, options, content);
    if (rotate && ApplyRotationToImage(frame, angle) != kSuccess) return 0;
    // Alignment follows the rotation because turning the picture changes the box to be aligned.
    // The offset comes last, as an alignment after it would move the picture away again.
    if (fitAndAlign && ApplyPictureAlignOptions(options, content) != kSuccess) return 0;
    if ((xSet || ySet) && ApplyImageOffset(frame, xSet, x, ySet, y) != kSuccess) return 0;

    if (anchored && anchored->GetPosition() == IAnchoredObjectData::kInline && options.GetInsertAsInline() &&
        !options.GetInlineYOffset().IsEmpty()) {
        PMReal offset;
        // Here a named field that is missing or holds no measure fails the call, unlike the image
        // offsets above.
        if (!PointsFromField(record, options.GetInlineYOffset(), kFalse, offset)) return 0;
        if (offset != anchored->GetYOffset()) {
            InterfacePtr<IHierarchy> frameHierarchy(frame, IID_IHIERARCHY);
            InterfacePtr<ICommand> move(
                CmdUtils::CreateCommand(kChangeAnchoredObjectDataCmdBoss,
                                        UIDList(UIDRef(frame.GetDataBase(), frameHierarchy->GetParentUID()))));
            InterfacePtr<IAnchoredObjectData> data(move, IID_IANCHOREDOBJECTDATA);
            InterfacePtr<IIntData> mask(move, IID_IINTDATA);
            if (!data || !mask) return 0;
            // The command starts from the current settings and changes one of them, and the mask
            // limits what is applied to the Y offset. Its target is the frame's parent, where the
            // anchored data lives.
            data->CopyFrom(anchored);
            data->SetYOffset(offset);
            mask->Set(IAnchoredObjectData::kChangeYOffset);
            if (ProcessClearing(move.forget()) != kSuccess) return 0;
            if (changed) *changed = 1;
        }
    }

    // A moved anchor has set the flag already. Otherwise a difference in either box counts as a
    // change.
    if (changed && !*changed)
        *changed = PasteboardBounds(content) != contentBefore || PasteboardBounds(frame) != frameBefore ? 1 : 0;
    return 1;
}

ErrorCode TBImageFieldImport::ProcessScaleCommand(ITBRecord* record, const TBPictureOptions& options,
                                                  const UIDRef& content, eApplyPictureOptionsContext context)
{
    const int32 mode = options.GetImageScale();
    // On an update only a scale that comes from the data can have changed. Running the other modes
    // again would undo a size set by hand since the import.
    if (context == kUpdateContext && mode != TBPictureOptions::kScaleFieldSpecified) return kSuccess;
    Utils<ITBCommands> commands;
    if (!commands) return kFailure;
    ICommand* fit = nullptr;
    switch (mode) {
        case TBPictureOptions::kScaleProportionally:
            fit = commands->QueryFitContentProportionallyCmd(content);
            break;
        case TBPictureOptions::kScaleFill:
            fit = commands->QueryFitContentToFrameCmd(content);
            break;
        case TBPictureOptions::kScaleFillProportionally:
            fit = commands->QueryFillContentProportionallyCmd(content);
            break;
        case TBPictureOptions::kScaleContentAware:
            fit = commands->QueryContentAwareFitCmd(content);
            break;
        case TBPictureOptions::kScaleFixed: {
            const PMReal factor = options.GetImageScalePercent() / 100.0;
            return ProcessClearing(QueryFixedScaleCmd(content, factor, factor));
        }
        case TBPictureOptions::kScaleFieldSpecified: {
            PMReal horizontal, vertical;
            // Both fields must give a value; the horizontal one does not stand in for a missing
            // vertical one. Contents of "80" and an empty text give the factors 0.8 and 1.0.
            if (!ScaleFromField(record, options.GetScaleField(), horizontal) ||
                !ScaleFromField(record, options.GetScaleVField(), vertical))
                return kFailure;
            return ProcessClearing(QueryFixedScaleCmd(content, horizontal / 100.0, vertical / 100.0));
        }
        default:
            return kSuccess;  // none, or as the frame says
    }
    if (!fit) return kFailure;
    InterfacePtr<IHierarchy> hierarchy(content, IID_IHIERARCHY);
    // Only the fitting modes get here and clear the crops of the parent frame, before the fit
    // runs. Fixed and field scales have returned above and leave them alone.
    if (hierarchy) TBGraphicUtils::ClearCrops(UIDRef(content.GetDataBase(), hierarchy->GetParentUID()));
    return ProcessClearing(fit);
}

// The caller owns the command it gets and here passes it straight to ProcessClearing, which
// releases it. On a failure after creation it is released here and null returned, which
// ProcessClearing turns into kFailure.
ICommand* TBImageFieldImport::QueryFixedScaleCmd(const UIDRef& content, const PMReal& horizontal,
                                                 const PMReal& vertical)
{
    ICommand* command = CmdUtils::CreateCommand(kTransformPageItemsCmdBoss);
    if (!command) return nullptr;
    command->SetItemList(UIDList(content));
    InterfacePtr<ITransformCmdData> data(command, IID_ITRANSFORMCMDDATA);
    if (!data) {
        command->Release();
        return nullptr;
    }
    // ScaleTo sets the scale and does not multiply the present one, so updates can be repeated: a
    // picture at 50 percent given 0.8 ends at 80 percent, not at 40.
    data->Set(Transform::PasteboardCoordinates(), Transform::TransformOrigin(),
              Transform::TransformValue::ScaleTo(horizontal, vertical), 2);
    return command;
}

ErrorCode TBImageFieldImport::ApplyContentColorOptions(ITBRecord* record, const TBPictureOptions& options,
                                                       const UIDRef& content)
{
    // No colour field named is nothing to do and a success; a name the record does not have is a
    // failure.
    if (options.GetContentColorField().IsEmpty() || !record) return kSuccess;
    ITBField* field = FieldNamed(record, options.GetContentColorField());
    if (!field) return kFailure;
    const PMString colour = field->GetFormattedContent();
    IDataBase* db = content.GetDataBase();
    // A swatch of that name comes first. Only when there is none is a text that begins with # read
    // as a colour value.
    UID swatch = TBGraphicUtils::GetSwatchUID(db, colour);
    if (!swatch.IsValid() && colour.GetUTF8String().rfind('#', 0) == 0) {
        unsigned red = 0, green = 0, blue = 0;
        char extra = 0;
        const std::string text = colour.GetUTF8String();
        // The last conversion catches anything after the six digits: "#FF8000x" yields four and is
        // refused. The length test refuses short forms, as "#12345" would also yield three.
        // "#FF8000" gives 255, 128 and 0, that is about 1.0, 0.502 and 0.0.
        if (std::sscanf(text.c_str(), "#%2x%2x%2x%c", &red, &green, &blue, &extra) == 3 && text.size() == 7)
            swatch = TBGraphicUtils::CreateNewSwatch(UIDRef(db, db->GetRootUID()), PMString(), red / 255.0,
                                                     green / 255.0, blue / 255.0)
                         .GetUID();
    }
    if (!swatch.IsValid()) return kFailure;
    PMString unused;
    return TBGraphicUtils::ApplySwatchToFill(content, swatch, unused);
}

ErrorCode TBImageFieldImport::ApplyRotationToImage(const UIDRef& frame, const PMReal& angle)
{
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    Utils<ITransformFacade> facade;
    // The rotation goes to the content and not the frame, so the frame must hold exactly one
    // child; an empty frame or one with several fails.
    if (!hierarchy || hierarchy->GetChildCount() != 1 || !facade) return kFailure;
    // The angle counts clockwise, as the rotation a user reads off the picture.
    const UIDRef child(frame.GetDataBase(), hierarchy->GetChildUID(0));
    const ErrorCode result = facade->TransformItems(UIDList(child), Transform::PasteboardCoordinates(),
                                                    Transform::TransformOrigin::Relative(0.0, 0.0),
                                                    Transform::TransformValue::RotateBy(-angle), 2);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ICommand* TBImageFieldImport::QueryAlignCommand(const TBPictureOptions& options, const UIDRef& content)
{
    Utils<ITBCommands> commands;
    if (!commands) return nullptr;
    const int32 align = options.GetImageAlign();
    // Null stands both for an alignment that asks for nothing and for a missing command service.
    // Otherwise the caller gets a command to process and release.
    if (align == TBPictureOptions::kAlignCentre) return commands->QueryCenterContentInFrameCmd(content);
    const int32 position = AlignPosition(align);
    return position < 0 ? nullptr : commands->QueryAlignContentInFrameCmd(content, position);
}

ErrorCode TBImageFieldImport::ApplyPictureAlignOptions(const TBPictureOptions& options, const UIDRef& content)
{
    ICommand* align = QueryAlignCommand(options, content);
    // No command means nothing to align, which is a success. The crops are cleared only past this
    // point, so a field without an alignment keeps them.
    if (!align) return kSuccess;
    InterfacePtr<IHierarchy> hierarchy(content, IID_IHIERARCHY);
    if (hierarchy) TBGraphicUtils::ClearCrops(UIDRef(content.GetDataBase(), hierarchy->GetParentUID()));
    return ProcessThroughPlugIn(align);
}

ErrorCode TBImageFieldImport::ApplyImageOffset(const UIDRef& frame, bool16 useX, const PMReal& x, bool16 useY,
                                               const PMReal& y)
{
    // The part not asked for stays where it is.
    PMReal currentX = 0.0, currentY = 0.0;
    UIDRef content;
    // The offset is applied as a pair, so the current values fill the gap: with 5 and 7 in place,
    // an X of 12 and no Y gives 12 and 7. They are read even when both parts are given, and the
    // call fails if they cannot be.
    if (!TBGraphicUtils::GetContentUIDRef(frame, content) ||
        !TBGraphicUtils::GetImageOffsets(frame, content, currentX, currentY))
        return kFailure;
    return TBGraphicUtils::ApplyImageOffset(frame, useX ? x : currentX, useY ? y : currentY);
}

REGISTER_IMPLEMENTATION(TBImageFieldImport, kTBImageFieldImportImpl)
