/*
 * Keeps optional record sets and an optional pagination level in a persistent object, each
 * streamed as a flag and, where that is true, its data. The setters store copies, and Flush and
 * Copy work through them; reading fills the members directly.
 */
#include "TBRecordSetsPersistData.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBRecordSetsPersistData, kTBRecordSetsPersistDataImpl)

namespace {

constexpr int16 kPersistStreamVersion = 1;

}  // namespace

// Shared by all instances: at 0 each is written as if it held nothing, while its data stays in
// memory.
int16 TBRecordSetsPersistData::fAllowReadWrite = 1;

TBRecordSetsPersistData::~TBRecordSetsPersistData()
{
    Clear_fRecordSets();
    Clear_fPaginationLevel();
}

void TBRecordSetsPersistData::Flush()
{
    SetRecordSetsData(nullptr);
    SetPaginationLevel(nullptr);
}

int16 TBRecordSetsPersistData::SetAllowReadWrite(int16 allow)
{
    // The previous value is returned so that a caller can put it back afterwards.
    const int16 previous = fAllowReadWrite;
    fAllowReadWrite = allow;
    return previous;
}

void TBRecordSetsPersistData::SetRecordSetsData(const TBRecordSets* sets)
{
    // Called before the member changes, so that the change is known to the object's persistence.
    PreDirty();
    fRecordSets.reset(sets ? new TBRecordSets(*sets) : nullptr);
}

void TBRecordSetsPersistData::SetPaginationLevel(const TBRecordSet* level)
{
    PreDirty();
    fPaginationLevel.reset(level ? new TBRecordSet(*level) : nullptr);
}

uint64 TBRecordSetsPersistData::GetModificationTime() const
{
    return fRecordSets ? fRecordSets->GetLatestModificationTime() : 0;
}

int32 TBRecordSetsPersistData::GetNumberOfRecords() const
{
    return fRecordSets ? fRecordSets->GetNumberOfRecords() : 0;
}

void TBRecordSetsPersistData::Copy(const ITBRecordSetsPersistData* other)
{
    // A null source changes nothing, whereas a source without sets or level clears them here.
    if (!other) return;
    SetRecordSetsData(other->GetRecordSetsData());
    SetPaginationLevel(other->GetPaginationLevel());
}

void TBRecordSetsPersistData::ReadWrite(IPMStream* stream, ImplementationID implementation)
{
    int16 version = kPersistStreamVersion;
    stream->XferInt16(version);

    // The switch matters for writing only: when reading, the stream's flag replaces this value.
    bool16 hasSets = fAllowReadWrite != 0 && fRecordSets ? kTrue : kFalse;
    stream->XferBool(hasSets);
    if (hasSets) {
        // Sets already held are reused, since their ReadWrite empties them before reading.
        if (!fRecordSets) fRecordSets = std::make_unique<TBRecordSets>();
        // Sets come before the level, in reading and writing alike.
        fRecordSets->ReadWrite(stream, implementation);
    } else if (stream->IsReading()) {
        Clear_fRecordSets();
    }

    bool16 hasLevel = fAllowReadWrite != 0 && fPaginationLevel ? kTrue : kFalse;
    stream->XferBool(hasLevel);
    if (hasLevel) {
        if (!fPaginationLevel) fPaginationLevel = std::make_unique<TBRecordSet>();
        fPaginationLevel->ReadWrite(stream, implementation);
    } else if (stream->IsReading()) {
        // Reading a false flag drops a level held from before; writing one leaves it alone.
        Clear_fPaginationLevel();
    }
}
