/*
 * Walks tagged frames and gathers the image URLs their fields point to, without changing the
 * document. ProcessAdornedFrame fills fImageURLs and fListed together, and DownloadImages later
 * hands the list to the cache in one session, so the walk must come first.
 */
#include "TBPreUpdateTagProcessor.h"

#include "ITBField.h"
#include "ITBImageURLCaching.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "TBProjectRecordHelper.h"

#include "objectmodel/Utils.h"

TBPreUpdateTagProcessor::TBImageURLEntry::TBImageURLEntry(ITBProject* project, ITBField* field, const PMString& url)
    : fProject(project), fField(field), fURL(url)
{
    if (fProject) fProject->AddRef();
    if (fField) fField->AddRef();
}

// The in-class initialisers have already made both pointers null, so the assignment finds nothing
// to release.
TBPreUpdateTagProcessor::TBImageURLEntry::TBImageURLEntry(const TBImageURLEntry& other)
{
    *this = other;
}

// The new object is referenced before the old one is released, so an object kept alive only
// through the old one can't vanish in between. Self-assignment finds equal pointers and leaves the
// counts alone.
TBPreUpdateTagProcessor::TBImageURLEntry& TBPreUpdateTagProcessor::TBImageURLEntry::operator=(
    const TBImageURLEntry& other)
{
    if (fProject != other.fProject) {
        if (other.fProject) other.fProject->AddRef();
        if (fProject) fProject->Release();
        fProject = other.fProject;
    }
    if (fField != other.fField) {
        if (other.fField) other.fField->AddRef();
        if (fField) fField->Release();
        fField = other.fField;
    }
    fURL = other.fURL;
    return *this;
}

TBPreUpdateTagProcessor::TBImageURLEntry::~TBImageURLEntry()
{
    if (fField) fField->Release();
    if (fProject) fProject->Release();
}

TBPreUpdateTagProcessor::TBPreUpdateTagProcessor() = default;

TBPreUpdateTagProcessor::TBPreUpdateTagProcessor(ITBProductGroupWrapper* wrapper)
    : TBFilteredUpdateTagProcessor(wrapper)
{
}

TBPreUpdateTagProcessor::TBPreUpdateTagProcessor(const K2Vector<PMString>& projectNames)
    : TBFilteredUpdateTagProcessor(projectNames)
{
}

TBPreUpdateTagProcessor::TBPreUpdateTagProcessor(const PMString& projectName, const PMString& fieldName)
    : TBFilteredUpdateTagProcessor(projectName, fieldName)
{
}

TBPreUpdateTagProcessor::~TBPreUpdateTagProcessor() = default;

bool16 TBPreUpdateTagProcessor::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData*, ITBTagBoundsAttrData*,
                                           bool16)
{
    return kTrue;
}

bool16 TBPreUpdateTagProcessor::ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*)
{
    return kTrue;
}

bool16 TBPreUpdateTagProcessor::ProcessTable(ITableModel*)
{
    return kTrue;
}

// kTrue on each path: a frame that is filtered out, locked or unresolved is just not listed, and
// the walk continues.
bool16 TBPreUpdateTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    if (!data) return kTrue;
    if (FilteringByProject() && !IsUpdateProject(data->GetProjectName())) return kTrue;
    if (IsFilteredUpdate() &&
        !IsUpdateField(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName()))
        return kTrue;
    if (IsOnLockedLayer(frame)) return kTrue;

    TBProjectRecordHelper reference;
    if (!reference.Initialise(data->GetProjectName(), data->GetUniqueIdentifier(), data->GetFieldName(), 0))
        return kTrue;
    Utils<ITBImageURLCaching> cache;
    if (!cache || !cache->HasURLBasedContent(reference.GetField())) return kTrue;
    const PMString url =
        cache->GetURLFromField(reference.GetProject(), reference.GetRecord(), reference.GetField(), nullptr);
    // The set decides whether the URL is new. Three frames with one URL from the same project give
    // one entry, which keeps the first frame's field; the same URL from two projects gives two.
    // The raw project pointer in the set stays valid because the entry in fImageURLs holds a
    // reference.
    if (fListed.emplace(reference.GetProject(), url.Units()).second)
        fImageURLs.push_back(TBImageURLEntry(reference.GetProject(), reference.GetField(), url));
    return kTrue;
}

// Compares the URL's characters exactly, so a difference in case makes it another URL.
bool16 TBPreUpdateTagProcessor::FindProjectAndURL(ITBProject* project, const PMString& url) const
{
    return fListed.count({project, url.Units()}) > 0 ? kTrue : kFalse;
}

void TBPreUpdateTagProcessor::DownloadImages(int16 checkMetadata) const
{
    Utils<ITBImageURLCaching> cache;
    if (!cache) return;
    // Without entries the session is still opened and closed, with nothing queued.
    cache->BeginSession();
    for (const TBImageURLEntry& entry : fImageURLs)
        cache->AddURL(entry.GetProject(), entry.GetURL(), entry.GetField(), nullptr);
    cache->DownloadImages(checkMetadata ? kTrue : kFalse);
    cache->EndSession(kFalse, kTrue);
}
