/*
 * Puts a tag and a format version in front of a snippet's database, and checks both when reading
 * it back. Write and Read have to transfer the same fields in the same order.
 */
#include "SnippetFile.h"

#include "snippets/SnippetsIDs.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"

#include <algorithm>

namespace {

constexpr uchar kMagic[4] = {'T', 'Z', 'S', 'N'};
constexpr int32 kFormatVersion = 1;

bool IsGood(const IPMStream* stream)
{
    return stream->GetStreamState() == IPMStream::kStreamStateGood;
}

}  // namespace

namespace SnippetFile {

ErrorCode Write(IPMStream* stream, IDataBase* snippet)
{
    if (!stream || !stream->IsWriting() || !IsGood(stream)) return kSnippetStreamError;
    uchar magic[4] = {kMagic[0], kMagic[1], kMagic[2], kMagic[3]};
    stream->XferBytes(magic, 4);
    int32 version = kFormatVersion;
    stream->XferInt32(version);
    if (DataBaseFactory::WriteDataBase(snippet, stream) != kSuccess) return kSnippetStreamError;
    // Flushed before the last check, so an error raised by the flush is reported too.
    stream->Flush();
    return IsGood(stream) ? kSuccess : kSnippetStreamError;
}

std::unique_ptr<IDataBase> Read(IPMStream* stream, ErrorCode& error)
{
    // Preset for the later returns of null; a missing or non-reading stream gets its own code.
    error = kNotASnippetError;
    if (!stream || !stream->IsReading()) {
        error = kSnippetStreamError;
        return nullptr;
    }
    uchar magic[4] = {};
    stream->XferBytes(magic, 4);
    int32 version = 0;
    stream->XferInt32(version);
    // One check covers both transfers: a stream that fails part way ends here, as does any version
    // but 1.
    if (!IsGood(stream) || !std::equal(magic, magic + 4, kMagic) || version != kFormatVersion) return nullptr;
    std::unique_ptr<IDataBase> snippet = DataBaseFactory::OpenDataBase(stream);
    // A database that opens but has another class at its root is no snippet either.
    if (!snippet || snippet->GetClass(snippet->GetRootUID()) != kSnippetRootBoss) return nullptr;
    // Nothing read from a snippet is ever an undoable change of its own.
    snippet->SetUndoSupport(false);
    error = kSuccess;
    return snippet;
}

}  // namespace SnippetFile
