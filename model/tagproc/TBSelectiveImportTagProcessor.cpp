/*
 * Matches picture files to field frames by file name and places them. The constructor stores the
 * files under upper-cased names, with a hash index of the first file for each name. For each frame
 * in the page range, ProcessAdornedFrame calls FindAndImportPicture, which resolves the tag to its
 * field, has FindFile look for a file named by the field's content, and swaps the picture inside
 * an abortable command sequence. The 0, 1 or 2 it returns decides which error flag, if any, the
 * frame gets.
 */
#include "TBSelectiveImportTagProcessor.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBGraphicUtils.h"
#include "ITBImageFieldImport.h"
#include "ITBPageItemData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBPictureOptions.h"
#include "TBProjectRecordHelper.h"

#include "base/FileUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <functional>
#include <string_view>

namespace {

// Stored names and looked-up names both have to pass through here, since PlaceOfName compares them
// unit by unit.
PMString Upper(PMString text)
{
    text.ToUpper();
    return text;
}

// A failure to set the flag is dropped: the global error code outlives this call and would
// otherwise carry over into the commands for later frames.
void SetFrameError(const UIDRef& frame, ITBPageItemData::eErrorFlag error)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> mark(commands ? commands->QueryTBSetPageItemErrorCmd(frame, error) : nullptr);
    if (mark && commands->ProcessCommand(mark) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace

TBSelectiveImportTagProcessor::TBSelectiveImportTagProcessor(const K2Vector<IDFile>& files, int32 firstPage,
                                                             int32 lastPage, int16 partialMatch)
    : fFirstPage(firstPage), fLastPage(lastPage), fPartialMatch(partialMatch)
{
    for (const IDFile& file : files) {
        PMString name;
        FileUtils::GetFileName(file, name);
        PMString upper = Upper(name);
        // PlaceOfName answers the current size for a name it does not know, so this must run
        // before the file is added. A second file of the same name stays in the list but gets no
        // index entry, so an exact lookup finds the first. The hash is also taken before `upper`
        // is moved away.
        const bool first = PlaceOfName(upper.Units()) == fFilesByName.size();
        if (first) fPlaceOfName.Add(std::hash<std::u16string_view>()(upper.Units()), fFilesByName.size());
        fFilesByName.emplace_back(std::move(upper), file);
    }
}

size_t TBSelectiveImportTagProcessor::PlaceOfName(std::u16string_view upper) const
{
    size_t first = fFilesByName.size();
    // Different names can share a hash, so each candidate is compared in full before its place
    // counts.
    fPlaceOfName.ForEach(std::hash<std::u16string_view>()(upper), [&](size_t place, size_t) {
        if (place < first && std::u16string_view(fFilesByName[place].first.Units()) == upper) first = place;
    });
    return first;
}

PMString TBSelectiveImportTagProcessor::RemoveExtension(const PMString& name)
{
    // Only the last dot counts: "a.b.tif" becomes "a.b". A name without a dot, or with its only
    // dot in front such as ".tif", comes back whole.
    const size_t at = name.Units().rfind(u'.');
    if (at == std::u16string::npos || at == 0) return name;
    PMString base(std::u16string_view(name.Units()).substr(0, at));
    base.SetTranslatable(kFalse);
    return base;
}

bool16 TBSelectiveImportTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag)
{
    if (fFirstPage > 0 && fLastPage > 0) {
        IDataBase* db = frame.GetDataBase();
        if (!db) return kFalse;
        InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
        InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
        Utils<ILayoutUtils> layout;
        if (!pages || !hierarchy || !layout) return kTrue;
        // Page indexes count from 0 and the range from 1. A frame on no page has index -1, which
        // becomes 0 and so falls below any first page that gets here.
        const int32 page = pages->GetPageIndex(layout->GetOwnerPageUID(hierarchy)) + 1;
        if (page < fFirstPage || page > fLastPage) return kTrue;
    }
    // Result 1 includes frames whose picture was left alone, so these are flagged as matching too.
    // Result 0 leaves the frame's flag as it was.
    const int16 found = FindAndImportPicture(frame, tag);
    if (found == 1) SetFrameError(frame, ITBPageItemData::kPageItemErrorMatches);
    // A file that was there but could not be placed is told, not passed over as "no file".
    if (found == 2) SetFrameError(frame, ITBPageItemData::kPageItemErrorDiffers);
    return kTrue;
}

const IDFile* TBSelectiveImportTagProcessor::FindFile(const PMString& content, const K2Vector<PMString>& extensions) const
{
    // The order of the extensions is their priority: "Chair" with "tif" and ".jpg" tries
    // CHAIR.TIF, then CHAIR.JPG. An empty extension tries the content as it stands. With no
    // extensions at all, only the partial match below can find a file. The pointer returned points
    // into fFilesByName, which does not change after construction.
    for (const PMString& extension : extensions) {
        PMString candidate(content);
        if (!extension.IsEmpty()) {
            if (extension.Units().front() != u'.') candidate.Append(PMString(".", PMString::kDontTranslateDuringCall));
            candidate.Append(extension);
        }
        if (const size_t place = PlaceOfName(Upper(candidate).Units()); place < fFilesByName.size())
            return &fFilesByName[place].second;
    }
    if (fPartialMatch != 1) return nullptr;
    // An empty content would be contained in every name: it names no file.
    const PMString base = Upper(RemoveExtension(content));
    if (base.IsEmpty()) return nullptr;
    // The first hit in list order wins, whatever its extension: content "chair.tif" is cut to
    // CHAIR and finds REDCHAIR.JPG.
    for (const auto& [name, file] : fFilesByName)
        if (RemoveExtension(name).Units().find(base.Units()) != std::u16string::npos) return &file;
    return nullptr;
}

int16 TBSelectiveImportTagProcessor::FindAndImportPicture(const UIDRef& frame, ITBPageItemData* tag) const
{
    if (!tag || tag->GetType() != ITBPageItemData::kFieldFrame) return 0;
    TBProjectRecordHelper names;
    if (!names.Initialise(tag->GetProjectName(), tag->GetUniqueIdentifier(), tag->GetFieldName(), 0)) return 0;
    ITBFieldDefinition* definition = names.GetField()->GetFieldDefinition();
    const K2Vector<PMString> extensions =
        definition ? definition->GetPictureOptions().GetExtensions() : K2Vector<PMString>();
    const IDFile* found = FindFile(names.GetField()->GetFormattedContent(), extensions);
    if (!found) return 0;
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return 2;
    // The old content goes only with the new one in place: both in one step, or neither.
    TBAbortableCmdSequenceContext sequence(kFailure);
    UIDRef content;
    if (graphics->GetContentUIDRef(frame, content)) {
        // Without the mark of an earlier run the picture counts as placed by hand and stays. The
        // sequence is still set to fail on this return and the next, but nothing has been changed
        // yet that could be undone.
        if (!tag->GetSpiderImport()) return 1;
        PMString path;
        if (graphics->GetGraphicPath(frame, path) &&
            graphics->ArePathsEqual(path, FileUtils::SysFileToPMString(*found)))
            return 1;
        // From here on, a return that leaves the sequence at kFailure also undoes the deletion.
        if (!graphics->DeleteGraphic(frame)) return 2;
    }
    Utils<ITBImageFieldImport> images;
    // ImportPicture takes a pointer to a file it may change, so it gets a copy and not the entry
    // in the list.
    IDFile file(*found);
    if (!images || !images->ImportPicture(frame, names.GetProject(), names.GetRecord(), names.GetField(), &file,
                                          nullptr, nullptr, nullptr, 0, nullptr)) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return 2;
    }
    // The image import takes a picture it cannot have as no failure; here it is one, and the
    // aborted step brings the old content back.
    PMString placed;
    if (!graphics->GetGraphicPath(frame, placed) ||
        !graphics->ArePathsEqual(placed, FileUtils::SysFileToPMString(*found))) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return 2;
    }
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> retag(commands ? commands->QueryTBSetPageItemDataCmd(frame, tag->GetProjectName(),
                                                                                tag->GetUniqueIdentifier(),
                                                                                tag->GetFieldName(), 1)
                                          : nullptr);
    if (!retag || commands->ProcessCommand(retag) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        // The image stays: only its mark as this import's is missing.
        sequence.SetState(kSuccess);
        return 0;
    }
    sequence.SetState(kSuccess);
    return 1;
}
