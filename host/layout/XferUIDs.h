#pragma once
// Streams a list of references: the count, then each UID through the stream's reference
// transfer so that copies into another database remap them.

#include "base/IPMStream.h"
#include "base/K2Vector.h"
#include "base/StreamUtil.h"
#include "base/UID.h"

#include <algorithm>

inline void XferUIDs(IPMStream* stream, K2Vector<UID>& uids)
{
    int32 count = uids.Length();
    stream->XferInt32(count);
    if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
    if (stream->IsReading()) uids.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
    for (UID& uid : uids) stream->XferReference(uid);
}

// Inserts at `at`, or appends when `at` is -1 or past the end.
inline void InsertUID(K2Vector<UID>& uids, UID uid, int32 at)
{
    if (at < 0 || at > uids.Length()) at = uids.Length();
    uids.insert(uids.begin() + at, uid);
}
