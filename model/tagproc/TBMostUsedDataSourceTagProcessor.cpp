/*
 * Tallies data source names while a walk delivers markers and frames, and picks the winner on
 * request. Both kinds of content vote through VoteIfFound, which first checks that the project
 * manager can supply the data source; AddDataSourceVote counts a name without that check.
 */
#include "TBMostUsedDataSourceTagProcessor.h"

#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBTagBoundsAttrData.h"

#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

TBMostUsedDataSourceTagProcessor::TBMostUsedDataSourceTagProcessor()
    : fProjectManager(QuerySessionPreferences<ITBProjectManager>())
{
}

TBMostUsedDataSourceTagProcessor::~TBMostUsedDataSourceTagProcessor()
{
    // Gives back the reference the constructor's query obtained, as a plain pointer does not
    // release itself.
    if (fProjectManager) fProjectManager->Release();
}

void TBMostUsedDataSourceTagProcessor::VoteIfFound(const PMString& name)
{
    if (!fProjectManager) return;
    // Flag 1 opens a stored data source that is not open yet.
    InterfacePtr<ITBProject> project(fProjectManager->QueryProjectByName(name, 1));
    if (project) AddDataSourceVote(name);
}

void TBMostUsedDataSourceTagProcessor::AddDataSourceVote(const PMString& name)
{
    // A name not seen before starts at 0.
    ++fVotes[name.Units()];
}

bool16 TBMostUsedDataSourceTagProcessor::ProcessTag(ITextModel*, int32, int32, ITBTagBoundsAttrData* startMarker,
                                                    ITBTagBoundsAttrData*, bool16)
{
    if (startMarker && startMarker->IsFieldMarker()) VoteIfFound(startMarker->GetProjectName());
    return kTrue;
}

bool16 TBMostUsedDataSourceTagProcessor::ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*)
{
    return kTrue;
}

bool16 TBMostUsedDataSourceTagProcessor::ProcessAdornedFrame(const UIDRef&, ITBPageItemData* data)
{
    // Locked field frames have a type of their own and do not vote.
    if (data && data->GetType() == ITBPageItemData::kFieldFrame) VoteIfFound(data->GetProjectName());
    return kTrue;
}

PMString TBMostUsedDataSourceTagProcessor::GetMostUsedDataSource() const
{
    const std::pair<const std::u16string, int32>* best = nullptr;
    // The strict comparison keeps the earlier name on a tie: with A and B at 3 votes each, A
    // stays.
    for (const auto& entry : fVotes)
        if (!best || entry.second > best->second) best = &entry;
    if (!best) return PMString();
    PMString name(best->first);
    name.SetTranslatable(kFalse);
    return name;
}
