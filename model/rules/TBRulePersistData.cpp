/*
 * Keeps a rule's name, revision, flags and update key on an object and streams them. The setters
 * of these values compare first and call PreDirty before they assign, so an unchanged value does
 * not dirty the object and a change is announced while the old value is still there. Copy and
 * Clear go through the setters to keep that order; reading from a stream assigns the fields
 * directly.
 */
#include "TBRulePersistData.h"

#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBRulePersistData, kTBRulePersistDataImpl)

namespace {

// Finds the end by seeking to it, then restores the position so that the next transfer starts
// where it would have. A negative position counts as not at the end.
bool AtEnd(IPMStream* stream)
{
    const int64 here = stream->GetPosition();
    const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(here, IPMStream::kSeekFromStart);
    return here >= 0 && end == here;
}

}  // namespace

void TBRulePersistData::SetRuleName(const WideString& name)
{
    if (fRuleName == name) return;
    PreDirty();
    fRuleName = name;
}

void TBRulePersistData::SetRevisionNo(uint64 revision)
{
    if (fRevisionNo == revision) return;
    PreDirty();
    fRevisionNo = revision;
}

void TBRulePersistData::SetUpdateKey(const WideString& key)
{
    if (fUpdateKey == key) return;
    PreDirty();
    fUpdateKey = key;
}

void TBRulePersistData::SetFlags(uint8 flags)
{
    if (fFlags == flags) return;
    PreDirty();
    fFlags = flags;
}

void TBRulePersistData::Copy(const ITBRulePersistData* other)
{
    if (!other) return;
    SetRuleName(other->GetRuleName());
    SetRevisionNo(other->GetRevisionNo());
    SetFlags(other->GetFlags());
    SetUpdateKey(other->GetUpdateKey());
}

void TBRulePersistData::CopyAllButRevisionNumber(const ITBRulePersistData* other)
{
    // Flags and update key stay as they are too, along with the revision.
    if (other) SetRuleName(other->GetRuleName());
}

bool16 TBRulePersistData::SetAllowReadWrite(bool16 allow)
{
    const bool16 previous = fAllowReadWrite;
    fAllowReadWrite = allow;
    return previous;
}

// Flags and update key are kept, so a locked record stays locked.
void TBRulePersistData::Clear()
{
    SetRuleName(WideString());
    // Through the setter, so undo brings the revision back even where the name was empty.
    SetRevisionNo(0);
}

void TBRulePersistData::ReadWrite(IPMStream* stream, ImplementationID)
{
    // The switch holds back writing alone, down to the version byte; reading goes on whatever its
    // value.
    if (stream->IsWriting() && !fAllowReadWrite) return;
    // A record written while writing was switched off is empty: it holds no rule.
    if (stream->IsReading() && AtEnd(stream)) {
        fFlags = 0;
        fRuleName = WideString();
        fRevisionNo = 0;
        fUpdateKey = WideString();
        return;
    }
    // On reading, the 1 chosen here is overwritten by the byte from the stream.
    uint8 version = stream->IsWriting() && !fUpdateKey.empty() ? 2 : 1;
    stream->XferByte(version);
    // A version this build does not know is not rule data: the reader stops there.
    if (stream->IsReading() && version != 1 && version != 2) {
        stream->SetStreamState(IPMStream::kStreamStateFailure);
        return;
    }
    stream->XferByte(fFlags);
    fRuleName.ReadWrite(stream);
    // The unsigned revision travels as a signed number of the same width, and the round trip keeps
    // every bit: 2^64 - 1 goes out as -1 and comes back unchanged.
    int64 revision = static_cast<int64>(fRevisionNo);
    stream->XferInt64(revision);
    fRevisionNo = static_cast<uint64>(revision);
    if (version == 2) fUpdateKey.ReadWrite(stream);
}
