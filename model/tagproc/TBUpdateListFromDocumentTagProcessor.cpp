/*
 * Carries edits made in the document back into the fields of the data source. Text placements and
 * picture frames pass the same filters, are resolved to a project, record and field, and are
 * brought into the form the field stores before they are compared and written. Changed fields are
 * queued on their project and the destructor flushes the queues, while a table's own cells are
 * registered as local updates. Placements of one text field share an entry in fFields, so the
 * order of visits decides which edit is kept. A key field gets a warning instead of a new value.
 */
#include "TBUpdateListFromDocumentTagProcessor.h"

#include "ITBDebugUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBPageItemData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTabularData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "ITBUtils.h"
#include "TBPictureOptions.h"
#include "TBProjectProductField.h"
#include "TBProjectRecordHelper.h"
#include "TBRefCountedPtr.h"
#include "TBRuleFieldData.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/URI.h"
#include "base/WideString.h"
#include "database/IDataBase.h"
#include "drawing/StringUtils.h"
#include "layout/IGraphicFrameData.h"
#include "links/ILink.h"
#include "links/ILinkManager.h"
#include "links/ILinkResource.h"
#include "links/LinksIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/ILanguage.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "user/CAlert.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace {

constexpr textchar kMarkerCharacterForWriteBack = 0xFEFF;
// The redraw the data source views get for a field in step with the document.
constexpr int32 kWriteBackRedrawFlags = 32;

// The text of a field's placement as its own: marker characters left out, and fields placed
// inside it (as older documents may hold) left out whole, markers and text.
WideString FieldOwnTextForWriteBack(ITextModel* story, int32 start, int32 length)
{
    // The text is fetched once for the whole range, so story positions are turned into indexes by
    // subtracting start. A length of zero puts last before start, the loop does not run and the
    // result is empty.
    const WideString text = story->GetText(start, length);
    std::u16string own;
    const int32 last = start + length - 1;
    for (int32 p = start; p <= last;) {
        int32 at = -1;
        int32 count = 0;
        ITBTagBoundsAttrData* found = nullptr;
        // With A and B at 10 and 11, an inner field's markers at 12 and 15 around C and D, and E
        // at 16, the first pass copies AB and jumps to 16. The second finds no marker, copies E
        // and ends, giving "ABE".
        const bool16 hit =
            TBTextUtils::WalkFindMarker(nullptr, story, p, last, TBTextUtils::eForwards, at, count, found, kTrue);
        InterfacePtr<ITBTagBoundsAttrData> marker(found);
        // Without a further marker inside the range, the rest up to and including last is copied
        // and the loop ends below.
        const int32 until = hit && at <= last ? at : last + 1;
        for (int32 i = p; i < until; ++i) {
            const textchar c = text[i - start];
            if (c != kMarkerCharacterForWriteBack) own.push_back(c);
        }
        if (until > last) break;
        int32 endAt = at;
        ITBTagBoundsAttrData* partner = nullptr;
        if (marker->IsStartMarker() &&
            TBTextUtils::WalkForwardsFindEndMarker(nullptr, story, at + 1, last, marker, endAt, partner)) {
            InterfacePtr<ITBTagBoundsAttrData> held(partner);
            // An end marker outside the range does not close a field inside it, so only the start
            // marker is skipped and the text after it still counts as the field's own.
            if (endAt > last) endAt = at;
        }
        p = endAt + 1;
    }
    return WideString(std::u16string_view(own));
}

// A file's path as the path type writes it: the host's ":" form for type 3, the POSIX path
// otherwise (types 4 and 0 alike on this platform).
PMString PathTextForWriteBack(const IDFile& file, int32 pathType)
{
    if (pathType == TBUpdateListFromDocumentTagProcessor::kPathTypeColons) {
        PMString path;
        FileUtils::IDFileToPMString(file, path);
        return path;
    }
    PMString path;
    path.SetUTF8String(file.GetPath().generic_string());
    return path;
}

// `folder` with `separator` at its end (an empty folder stays empty).
void EndWithSeparatorForWriteBack(PMString& folder, const PMString& separator)
{
    if (!folder.IsEmpty() && !folder.EndsWith(separator)) folder.Append(separator);
}

// The URI with its scheme lower-cased and the system's own image schemes made the plain
// ones ("tbhttp" to "http", "tbhttps" to "https"); everything after the scheme as it was.
std::string URIForWriteBack(const std::string& uri)
{
    const size_t colon = uri.find(':');
    if (colon == std::string::npos) return uri;
    std::string scheme = uri.substr(0, colon);
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "tbhttp") scheme = "http";
    if (scheme == "tbhttps") scheme = "https";
    return scheme + uri.substr(colon);
}

void LogFieldUpdateForWriteBack(const PMString& before, const PMString& after)
{
    Utils<ITBDebugUtils> debug;
    if (!debug || !debug->IsLogging()) return;
    debug->SuperLog(ITBDebugUtils::kLogNormal, "pFieldToUpdate->GetContent() = '%s', graphicPath = '%s'\n",
                    before.GetPlatformString().c_str(), after.GetPlatformString().c_str());
}

}  // namespace

// Index 0 is the native path text of the platform, here the POSIX one.
const char* const TBUpdateListFromDocumentTagProcessor::fDirSepChars[5] = {"/", "\\", "\\", ":", "/"};

TBUpdateListFromDocumentTagProcessor::TBUpdateListFromDocumentTagProcessor() = default;

TBUpdateListFromDocumentTagProcessor::TBUpdateListFromDocumentTagProcessor(const K2Vector<PMString>& dataSourceNames)
    : TBFilteredUpdateTagProcessor(dataSourceNames)
{
}

TBUpdateListFromDocumentTagProcessor::TBUpdateListFromDocumentTagProcessor(ITBProductGroupWrapper* wrapper)
    : TBFilteredUpdateTagProcessor(wrapper)
{
}

// The queues filled by RegisterFieldChanged go out only here, one flush for each project that had
// a field changed. The project pointers are used at this point, so the projects must still exist
// when the processor is destroyed.
TBUpdateListFromDocumentTagProcessor::~TBUpdateListFromDocumentTagProcessor()
{
    for (int32 i = 0; i < fChangedProjects.Length(); ++i)
        fChangedProjects.GetAt(static_cast<uint32>(i))->FlushUpdatedFieldContentQueue(0, 0, 257);
    fChangedProjects.EmptyList();
}

// Each filter counts only while it is switched on, and with both off everything passes. Text tags
// and frames share this test, so a change here affects both.
bool16 TBUpdateListFromDocumentTagProcessor::PassesFilters(const PMString& projectName, const PMString& key,
                                                           const PMString& fieldName) const
{
    if (FilteringByProject() && !IsUpdateProject(projectName)) return kFalse;
    if (IsFilteredUpdate() && !IsUpdateField(projectName, key, fieldName)) return kFalse;
    return kTrue;
}

bool16 TBUpdateListFromDocumentTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                        ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*,
                                                        bool16)
{
    // Locked fields and field specifiers are never written back.
    if (!story || !startMarker || !startMarker->IsFieldMarker() || length < 2) return kTrue;
    const PMString& projectName = startMarker->GetProjectName();
    const PMString& key = startMarker->GetUniqueIdentifier();
    const PMString& fieldName = startMarker->GetFieldName();
    if (!PassesFilters(projectName, key, fieldName)) return kTrue;

    TBProjectRecordHelper helper;
    if (!helper.Initialise(projectName, key, fieldName, 0)) return kTrue;
    ITBField* field = helper.GetField();
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition || !definition->CanUpdateDataSource()) return kTrue;
    const auto type = definition->GetType();
    // Imported text and rule results are not the field's own text.
    if (type == ITBFieldDefinition::kImportedText || type == ITBFieldDefinition::kFormattingRule) return kTrue;
    // Markers with additional data carry a rule's result, not the field's text; a tabular
    // cell's markers carry the cell's name there.
    if (type != ITBFieldDefinition::kTabular &&
        !Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, start).IsEmpty())
        return kTrue;
    // The markers are cut off here: a tag at 100 with length 12 is read from 101 for 10
    // characters. The redraw is scheduled whenever the call returns kTrue, which includes a
    // placement that already matched and needed no write.
    if (UpdateFieldFromTextContent(helper.GetProject(), helper.GetRecord(), field, story, start + 1, length - 2))
        ScheduleProductUpdate(startMarker, kWriteBackRedrawFlags);
    return kTrue;
}

// The tabular path reads its text through this method. On success text holds the content after the
// base class has prepared it for the field; on an error code the caller must not use it.
int32 TBUpdateListFromDocumentTagProcessor::GetTextContentForFieldUpdate(ITextModel* story, int32 start, int32 length,
                                                                         ITBRecord* record, ITBField* field,
                                                                         PMString& text)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition || !story) return kFailure;
    // Styled content needs its style codes back, which only the base's reading knows of:
    // the codes are the content to write, not the plain text they show.
    if (definition->GetTextOptions().GetContentHasStyleTags()) {
        if (const int32 error = _GetContentForField(story, field, start, length, text); error != kSuccess)
            return error;
    } else {
        text = PMString(FieldOwnTextForWriteBack(story, start, length));
    }
    PrepareDocContentForFieldUpdate(record, field, text);
    return kSuccess;
}

// The range is the text between the markers. kTrue means the placement has been dealt with, not
// that something was written: it is also returned for a match, a refused value and a key field.
// kFalse means that the content could not be read or, for a table, what the cell update reports.
bool16 TBUpdateListFromDocumentTagProcessor::UpdateFieldFromTextContent(ITBProject* project, ITBRecord* record,
                                                                        ITBField* field, ITextModel* story, int32 start,
                                                                        int32 length)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition || !story) return kFalse;
    const ITBTextOptions& options = definition->GetTextOptions();
    const WideString shown = FieldOwnTextForWriteBack(story, start, length);
    InterfacePtr<ILanguage> language(QueryLanguage(InDesign::TextRange(story, start, length)));
    const int16 ignoreWhiteSpace = options.GetIgnoreWhiteSpaceChanges() ? 1 : 0;

    // Table cells leave before fFields is touched, since one tabular field can be placed many
    // times with a different cell in each placement; one remembered value per field would set
    // those placements against each other.
    if (definition->GetType() == ITBFieldDefinition::kTabular) {
        if (_ContentMatches(language, shown, field->GetFormattedContent(), ignoreWhiteSpace,
                            options.GetIgnoreWhitespaceChars()))
            return kTrue;
        PMString text;
        if (GetTextContentForFieldUpdate(story, start, length, record, field, text) != kSuccess) return kFalse;
        // Unwanted characters are removed last, after the preparation, so the cell is compared and
        // stored in its stripped form.
        if (options.GetStripOnUpdateDataSource())
            text = WithoutCharacters(text, options.GetStripOnUpdateDataSourceChars());
        return UpdateTabularCellFromText(project, record, field, story, start, text);
    }

    // Only the first placement of a field creates the entry; for later ones try_emplace leaves the
    // existing entry alone, so fBefore stays the content from before this run's writes.
    WrittenField& written =
        fFields.try_emplace(field, WrittenField{field->GetFormattedContent(), false, PMString(), false}).first->second;
    // Compared as the update and the document check compare, against the content before
    // any placement was written: an earlier write must not make an unedited placement an edit.
    if (_ContentMatches(language, shown, written.fBefore, ignoreWhiteSpace, options.GetIgnoreWhitespaceChars()))
        return kTrue;
    PMString text(shown);
    // A styled field's content is its codes: written back as the plain text they show, it
    // would lose them.
    if (options.GetContentHasStyleTags() && _GetContentForField(story, field, start, length, text) != kSuccess)
        return kFalse;
    Utils<ITBUtils> utils;
    // Text that cannot be converted for the field is refused with a warning that shows it as it
    // stands in the document, and the field keeps its content.
    if (!utils || !utils->PrepareDocContentForWriteBack(record, field, text)) {
        Refuse(written, "0x53500kTBWriteBackNotANumberKey", PMString(shown), field->GetName(), PMString());
        return kTrue;
    }
    // Stripping comes before the comparisons below, so that the remembered value, the field's
    // content and the new text are compared in the same form.
    if (options.GetStripOnUpdateDataSource()) text = WithoutCharacters(text, options.GetStripOnUpdateDataSourceChars());
    // The first edit written wins. If "Blue" was stored and another placement now says "Blue" too,
    // nothing happens; if it says "Green", the field stays "Blue" and the disagreement is
    // reported.
    if (written.fWritten) {
        if (text != written.fValue)
            Refuse(written, "0x53500kTBWriteBackPlacementsDisagreeKey", field->GetName(), written.fValue, text);
        return kTrue;
    }
    // Nothing is written here and fWritten stays false, so a later placement with a real change
    // can still be the one that is stored.
    if (field->GetContent() == text) return kTrue;
    if (definition->IsKeyField()) {
        WarnAboutKeyUpdates();
        return kTrue;
    }
    field->SetContent(text, ITBField::kContentSourceRelatedFields, record);
    field->SetUpdatedByUser(kTrue);
    RegisterFieldChanged(project, field);
    // Marked only after the content is stored, because from here on other edited placements are
    // measured against fValue instead of being written.
    written.fWritten = true;
    written.fValue = text;
    return kTrue;
}

// Finds the cell the placement shows and writes the text either to the field it is linked to or to
// the cell itself. The start passed in must be the position just after the start marker, because
// the marker is read at start - 1.
bool16 TBUpdateListFromDocumentTagProcessor::UpdateTabularCellFromText(ITBProject* project, ITBRecord* record,
                                                                       ITBField* field, ITextModel* story, int32 start,
                                                                       const PMString& text)
{
    // The start marker's additional data names the cell.
    const PMString cellData = Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, start - 1);
    TBRuleFieldData ruleData;
    // Without a command there is no way to tell which cell was edited, so nothing is written.
    if (cellData.IsEmpty() || !ruleData.SetFromString(cellData) || !ruleData.HasCommand()) return kFalse;
    const PMString command(ruleData.GetCommand());
    int32 error = 0;
    PMString source;
    TBRefCountedPtr<ITBTabularData> table(field->QueryTabularData(project, record, error, source, 0), kFalse);
    if (!table || error != 0) return kFalse;
    ITBTabularData::ICell* cell = table->FindByCommand(command);
    if (!cell) return kFalse;

    TBProjectProductField own(project, record, field);
    TBProjectProductField linked;
    // A linked cell shows a field that may belong to another product and project. The text must go
    // to that field, and its own project is the one registered as changed, not the project of the
    // table.
    if (table->ResolveLinkedTabularField(command, own, linked)) {
        ITBField* target = linked.GetField();
        if (target->GetContent() == text) return kTrue;
        const ITBFieldDefinition* targetDefinition = target->GetFieldDefinition();
        if (targetDefinition && targetDefinition->IsKeyField()) {
            WarnAboutKeyUpdates();
            return kTrue;
        }
        target->SetContent(text, ITBField::kContentSourceRelatedFields, linked.GetProduct());
        target->SetUpdatedByUser(kTrue);
        RegisterFieldChanged(linked.GetProject(), target);
        // The value now lives in the linked field, so the table's temporary data and the local
        // update for this cell are dropped before the table is refreshed; the order keeps the
        // refresh from starting with them in place.
        project->RemoveTemporaryTabularData(record, field);
        project->RemoveTabularLocalUpdate(record, field, command);
        field->RefreshTabularData(project, record, source);
        return kTrue;
    }
    if (cell->GetContent() == text) return kFalse;
    // A key field's cells are its data too: never written from the document.
    if (field->GetFieldDefinition()->IsKeyField()) {
        WarnAboutKeyUpdates();
        return kTrue;
    }
    // An unlinked cell has no field of its own to queue. Its text is set in the table and
    // registered with the project under the cell's command, and it does not go through
    // RegisterFieldChanged.
    cell->SetData(text);
    cell->AddState(ITBTabularData::kCellUpdatedByUser);
    field->SetUpdatedByUser(kTrue);
    project->RegisterTabularLocalUpdate(record, field, command, text);
    return kTrue;
}

// Must follow each field write, or the destructor will not know about the project or the field. A
// missing project or definition leaves both the queue and the count as they were.
void TBUpdateListFromDocumentTagProcessor::RegisterFieldChanged(ITBProject* project, ITBField* field)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!project || !definition) return;
    bool known = false;
    for (int32 i = 0; i < fChangedProjects.Length() && !known; ++i)
        known = fChangedProjects.GetAt(static_cast<uint32>(i)) == project;
    if (!known) {
        fChangedProjects.Append(project);
        // Clearing happens once, when the project is first seen, so that entries queued before
        // this run are not flushed with it. It has to precede the add below, and repeating it for
        // a second field would lose the first.
        project->ClearUpdatedFieldsQueue();
    }
    project->AddFieldToUpdatedQueue(definition->GetName());
    ++fWritten;
}

// Shared by the two picture paths. The field is used at once, so callers must have checked it, and
// an equal value returns before anything is logged, written or queued.
void TBUpdateListFromDocumentTagProcessor::WriteFieldContent(ITBProject* project, ITBRecord* record, ITBField* field,
                                                             const PMString& value)
{
    if (field->GetContent() == value) return;
    LogFieldUpdateForWriteBack(field->GetContent(), value);
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (definition && definition->IsKeyField()) {
        WarnAboutKeyUpdates();
        return;
    }
    field->SetContent(value, ITBField::kContentSourceRelatedFields, record);
    field->SetUpdatedByUser(kTrue);
    RegisterFieldChanged(project, field);
}

// The definition's location type decides whether the picture's path or its link's URI is written;
// other types write neither. The related fields are updated in any case, even if this field itself
// may not change the data source, and either result is enough to schedule the redraw.
bool16 TBUpdateListFromDocumentTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (!tag || tag->GetType() != ITBPageItemData::kFieldFrame) return kTrue;
    if (!PassesFilters(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName())) return kTrue;
    TBProjectRecordHelper helper;
    if (!helper.Initialise(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(), 0)) return kTrue;
    ITBField* field = helper.GetField();
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) return kTrue;
    bool16 inStep = kFalse;
    const int32 location = definition->GetPictureOptions().GetLocationType();
    if (definition->CanUpdateDataSource() && location == TBPictureOptions::kLocationFolder)
        inStep = UpdateFieldFromPictureContent(helper.GetProject(), helper.GetRecord(), field, frame);
    if (definition->CanUpdateDataSource() && location == TBPictureOptions::kLocationURLLive)
        inStep = UpdateFieldFromURLIVE(helper.GetProject(), helper.GetRecord(), field, frame);
    if (UpdateFieldsReleatedToPictureContent(helper.GetRecord(), field, frame)) inStep = kTrue;
    if (inStep) ScheduleProductUpdate(tag, kWriteBackRedrawFlags);
    return kTrue;
}

// Reduces the placed picture's full path to the short form a field holds. With the folder "/img"
// and the extension "jpg", "/img/cars/a.jpg" loses "/img/", then "jpg" and the dot that is left,
// and "cars/a" is written.
bool16 TBUpdateListFromDocumentTagProcessor::UpdateFieldFromPictureContent(ITBProject* project, ITBRecord* record,
                                                                           ITBField* field, const UIDRef& frame)
{
    const ITBFieldDefinition* definition = field ? field->GetFieldDefinition() : nullptr;
    if (!definition || !project || !InterfacePtr<IGraphicFrameData>(frame, IID_IGRAPHICFRAMEDATA)) return kFalse;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    Utils<ITBGraphicUtils> graphics;
    UIDRef content;
    PMString hostPath;
    IDFile file;
    if (!manager || !graphics || !graphics->GetContentUIDRef(frame, content) ||
        !graphics->GetGraphicPath(frame, hostPath) || !FileUtils::PMStringToIDFile(hostPath, file))
        return kFalse;

    // The path style is settled first because the file path, the images folder and the separator
    // must agree in it; otherwise the prefix tests below could not match.
    const int32 pathType = GetPathType(project, record, field);
    PMString path = PathTextForWriteBack(file, pathType);
    const TBPictureOptions& options = definition->GetPictureOptions();
    PMString folder = options.GetImagePath();
    IDFile imagesFile;
    manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eImagesFolder, nullptr, &imagesFile);
    PMString images = imagesFile.GetPath().empty() ? PMString() : PathTextForWriteBack(imagesFile, pathType);
    // The three texts go through the same normalising so that equal paths compare as equal.
    TBStringUtils::NormalizeString(folder);
    TBStringUtils::NormalizeString(path);
    TBStringUtils::NormalizeString(images);
    // A type outside 0 to 4 falls back to the first entry, which keeps the index inside the table.
    const PMString separator(fDirSepChars[pathType >= 0 && pathType < 5 ? pathType : 0]);
    // The closing separator makes the prefix end at a whole folder name. Without it "/img" would
    // also match "/img2/a.jpg" and leave "2/a.jpg".
    EndWithSeparatorForWriteBack(folder, separator);
    EndWithSeparatorForWriteBack(images, separator);
    // The field's own image folder is tried before the project's images folder, and at most one of
    // them is removed. A picture outside both keeps its full path.
    if (!folder.IsEmpty() && path.StartsWith(folder))
        path.Remove(0, folder.CharCount());
    else if (!images.IsEmpty() && path.StartsWith(images))
        path.Remove(0, images.CharCount());

    // The first extension in the list that fits is the only one removed. It may be given with or
    // without its dot, and the empty test covers a path that consisted of nothing but the
    // extension.
    for (const PMString& extension : options.GetExtensions()) {
        if (extension.IsEmpty() || extension.CharCount() > path.CharCount() || !path.EndsWith(extension)) continue;
        path.Truncate(extension.CharCount());
        if (!path.IsEmpty() && path.EndsWith(PMString(".")) && !extension.StartsWith(PMString("."))) path.Truncate(1);
        break;
    }
    WriteFieldContent(project, record, field, path);
    return kTrue;
}

// Reads the address from the picture's link rather than from a file path. The link only names its
// resource, which has to be looked up in the link manager at the root of the frame's database;
// without a link or a resource the field is left alone.
bool16 TBUpdateListFromDocumentTagProcessor::UpdateFieldFromURLIVE(ITBProject* project, ITBRecord* record,
                                                                   ITBField* field, const UIDRef& frame)
{
    if (!field || !field->GetFieldDefinition() || !InterfacePtr<IGraphicFrameData>(frame, IID_IGRAPHICFRAMEDATA))
        return kFalse;
    Utils<ITBGraphicUtils> graphics;
    UIDRef content;
    if (!graphics || !graphics->GetContentUIDRef(frame, content)) return kFalse;
    InterfacePtr<ILink> link(graphics->QueryLink(content));
    IDataBase* db = frame.GetDataBase();
    InterfacePtr<ILinkManager> links(db, db ? db->GetRootUID() : kInvalidUID, IID_ILINKMANAGER);
    InterfacePtr<ILinkResource> resource(link && links ? links->QueryResource(link->GetResource()) : nullptr);
    if (!resource) return kFalse;
    PMString uri;
    uri.SetUTF8String(URIForWriteBack(resource->GetURI().GetURI()));
    WriteFieldContent(project, record, field, uri);
    return kTrue;
}

// The graphic utilities do the writing and report through two flags: whether a field changed,
// which becomes the result, and whether a key field was about to be, which leads to the warning.
bool16 TBUpdateListFromDocumentTagProcessor::UpdateFieldsReleatedToPictureContent(ITBRecord* record, ITBField* field,
                                                                                  const UIDRef& frame)
{
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return kFalse;
    int16 changed = kFalse;
    int16 keyAttempt = kFalse;
    graphics->UpdateFieldsReleatedToPictureContent(record, field, frame, changed, keyAttempt);
    if (keyAttempt) WarnAboutKeyUpdates();
    return changed;
}

// The order of the tests matters: a leading slash decides before any colon, so "/a/b:c.jpg" counts
// as slashes. "Disk:img:a.jpg" gives colons, "img/a.jpg" slashes, and a bare "a.jpg" stays
// undetermined.
int32 TBUpdateListFromDocumentTagProcessor::DeterminePathType(const PMString& path) const
{
    if (path.IsEmpty()) return kPathTypeUndetermined;
    if (path.Units().front() == u'/') return kPathTypeSlashes;
    if (path.IndexOfWChar(u':') >= 0) return kPathTypeColons;
    if (path.IndexOfWChar(u'/', 1) >= 1) return kPathTypeSlashes;
    return kPathTypeUndetermined;
}

// The path reported as found decides the style. When there is none, the first path that was tried
// stands in for it, so a missing picture can still show which style is in use.
int32 TBUpdateListFromDocumentTagProcessor::GetPathTypeForField(ITBProject* project, ITBRecord* record,
                                                                ITBField* field) const
{
    if (!field) return kPathTypeUndetermined;
    IDFile file;
    K2Vector<PMString> tried;
    PMString found;
    field->GetImagePath(project, record, file, nullptr, &tried, &found);
    if (!found.IsEmpty()) return DeterminePathType(found);
    return tried.empty() ? kPathTypeUndetermined : DeterminePathType(tried.front());
}

// When the field's own paths give no style, the same field in the project's other records is
// asked, and the first clear answer is taken. A record holding only "a.jpg" thus follows a
// neighbour holding "img/b.jpg". Empty fields are skipped, as they have no path to judge by.
int32 TBUpdateListFromDocumentTagProcessor::GetPathType(ITBProject* project, ITBRecord* record, ITBField* field) const
{
    const int32 own = GetPathTypeForField(project, record, field);
    if (own != kPathTypeUndetermined || !project || !field) return own;
    InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
    if (!records) return kPathTypeUndetermined;
    for (ITBRecord* other : *records) {
        ITBField* same = other ? other->GetFieldByName(field->GetName()) : nullptr;
        if (!same || same->GetFormattedContent().IsEmpty()) continue;
        if (const int32 type = GetPathTypeForField(project, other, same); type != kPathTypeUndetermined) return type;
    }
    return kPathTypeUndetermined;
}

// Warns without touching the field's content. The flag is shared by both kinds of refusal, so a
// field brings up one alert at most, however many of its placements fail.
void TBUpdateListFromDocumentTagProcessor::Refuse(WrittenField& written, const char* key, const PMString& first,
                                                  const PMString& second, const PMString& third)
{
    if (written.fReported) return;
    written.fReported = true;
    PMString message(key);
    // The key has to become the message text first, since the parameters are filled into the
    // translated wording.
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, first, second, third);
    CAlert::WarningAlert(message);
}
