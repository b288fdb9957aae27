/*
 * Keeps search hits alive by counted references and turns them into a product group on request.
 * Each hit holds its own reference on its record and field, so hits can be copied and destroyed
 * freely as the vector grows or is cleared. Either pointer may be null.
 */
#include "TBUIRecordPanelSearchResults.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBUIRecordPanelSearchResults, kTBUIRecordPanelSearchResultsImpl)

TBUIRecordSearchHit::TBUIRecordSearchHit(ITBRecord* record, ITBField* field, int32 start, int32 length)
    : fField(field), fRecord(record), fStart(start), fLength(length)
{
    if (fField) fField->AddRef();
    if (fRecord) fRecord->AddRef();
}

// Going through the main constructor gives the copy references of its own, which its destructor
// later releases.
TBUIRecordSearchHit::TBUIRecordSearchHit(const TBUIRecordSearchHit& other)
    : TBUIRecordSearchHit(other.fRecord, other.fField, other.fStart, other.fLength)
{
}

TBUIRecordSearchHit& TBUIRecordSearchHit::operator=(const TBUIRecordSearchHit& other)
{
    if (this == &other) return *this;
    // The new references first: the old field may be the new one's only keeper.
    if (other.fField) other.fField->AddRef();
    if (other.fRecord) other.fRecord->AddRef();
    if (fField) fField->Release();
    if (fRecord) fRecord->Release();
    fField = other.fField;
    fRecord = other.fRecord;
    fStart = other.fStart;
    fLength = other.fLength;
    return *this;
}

TBUIRecordSearchHit::~TBUIRecordSearchHit()
{
    if (fField) fField->Release();
    if (fRecord) fRecord->Release();
}

void TBUIRecordPanelSearchResults::AddHit(ITBRecord* record, ITBField* field, int32 start, int32 length)
{
    fHits.emplace_back(record, field, start, length);
}

// Returns null when there are no hits or no group can be made. Otherwise the caller gets a
// reference that it must release.
ITBProductGroupWrapper* TBUIRecordPanelSearchResults::QueryProductGroupWrapper(ITBProject* project) const
{
    if (fHits.empty()) return nullptr;
    Utils<ITBClassFactory> factory;
    ITBProductGroupWrapper* group = factory ? factory->NewGroupWrapper(0) : nullptr;
    if (!group) return nullptr;
    group->AddRef();
    // Each hit adds its own product, so a record with three hits appears three times in the group.
    for (const TBUIRecordSearchHit& hit : fHits)
        if (ITBProductGroupWrapper* product = factory->NewProductWrapper(project, hit.GetRecord(), 0))
            group->Append(product);
    return group;
}
