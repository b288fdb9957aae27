/*
 * Streams, copies and looks up banked frames, and keeps the library assets in a file of their own.
 * One ReadWrite routine serves both directions, so the order of its transfers is the stored
 * format. A bank section calls down through collection to frame; stored counts are checked before
 * their records are read, and damage travels up as a DamagedStream exception. Section readers swap
 * finished temporaries in at the end, whereas a frame is filled in place. Lookups hand out shared
 * pointers to the banked collections, not copies.
 */
#include "TBVersionFrameBank.h"

#include "ITBFileUtils.h"
#include "ITBPaginationPageItemAttributes.h"
#include "TBID.h"

#include "base/FileReplacer.h"
#include "base/IDFile.h"
#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <system_error>

namespace {

// The pagination module's attributes object of no page item.
constexpr ClassID kPaginationAttributesObjectBoss{0x92104};

// The caller owns the returned reference and has to release it. The result can be nil, so it is
// tested before use.
ITBPaginationPageItemAttributes* NewAttributes()
{
    return static_cast<ITBPaginationPageItemAttributes*>(
        ::CreateObject(kPaginationAttributesObjectBoss, IID_ITBPAGINATIONPAGEITEMATTRIBUTES));
}

// A stored byte buffer: its length, then its bytes; a length the stream cannot hold fails.
void XferBuffer(IPMStream* stream, std::vector<uint8>& bytes)
{
    int32 length = static_cast<int32>(bytes.size());
    stream->XferInt32(length);
    if (stream->IsReading()) {
        // Checked before the buffer is sized, so a damaged length such as 2000000000 in a short
        // stream is refused instead of being allocated.
        StreamUtil::CheckStoredCount(stream, length, 1);
        bytes.assign(static_cast<size_t>(length), 0);
    }
    // A zero length skips the transfer, since an empty vector's data() may be null. A short
    // transfer marks the stream as failed besides throwing, so code that looks only at the state
    // sees it too.
    if (length > 0 && stream->XferBytes(bytes.data(), length) != length) {
        stream->SetStreamState(IPMStream::kStreamStateFailure);
        throw StreamUtil::DamagedStream();
    }
}

// A reader that ran past the stream's end has read zeros, not the stored data.
void CheckWholeRead(IPMStream* stream)
{
    // Anything but the good state counts as damage, the end-of-file state included. Call this
    // before taking over what was read.
    if (stream->GetStreamState() == IPMStream::kStreamStateGood) return;
    stream->SetStreamState(IPMStream::kStreamStateFailure);
    throw StreamUtil::DamagedStream();
}

// A collection read under its key, fresh.
void XferNamedCollections(IPMStream* stream, VersionFrameCollectionBank::NameMap& map)
{
    int32 count = static_cast<int32>(map.size());
    stream->XferInt32(count);
    if (stream->IsReading()) {
        StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes * 3);
        // Filled apart from `map`, so an exception in the loop leaves the caller's collections
        // untouched.
        VersionFrameCollectionBank::NameMap read;
        for (int32 i = 0; i < count; ++i) {
            PMString key;
            key.ReadWrite(stream);
            auto collection = std::make_shared<VersionFrameCollection>();
            collection->ReadWrite(stream);
            // A key that is stored twice keeps the collection read last.
            read[key] = collection;
        }
        CheckWholeRead(stream);
        map.swap(read);
        return;
    }
    for (auto& [key, collection] : map) {
        // Map keys are const while ReadWrite can also assign to its object, so a copy of the key
        // is written.
        PMString written = key;
        written.ReadWrite(stream);
        collection->ReadWrite(stream);
    }
}

}  // namespace

// Takes over the reference from NewAttributes without another AddRef; the destructor's Release
// balances it.
VersionFrame::VersionFrame() : fAttributes(NewAttributes()) {}

VersionFrame::VersionFrame(const UIDRef& item) : fSourceItem(item) {}

VersionFrame::~VersionFrame()
{
    if (fAttributes) fAttributes->Release();
}

void VersionFrame::SetAttributes(ITBPaginationPageItemAttributes* attributes)
{
    // Taken before the old reference is released: if both are the same object and the frame holds
    // its last reference, the other order would destroy it.
    if (attributes) attributes->AddRef();
    if (fAttributes) fAttributes->Release();
    fAttributes = attributes;
}

// fSourceItem and fOverride are not part of the record. A reader leaves them as they were, and
// ReadWriteOverrides sets fOverride itself.
void VersionFrame::ReadWrite(IPMStream* stream)
{
    fName.ReadWrite(stream);
    stream->XferInt32(fSpreadIndex);
    fPosition.ReadWrite(stream);
    fSecondPoint.ReadWrite(stream);
    fWidth.ReadWrite(stream);
    fHeight.ReadWrite(stream);
    // Stored twice; the second copy is the one that counts.
    stream->XferInt32(fSpreadIndex);
    stream->XferInt32(fPaginationPosition);
    stream->XferInt32(fStackingIndex);
    XferBuffer(stream, fSnippet);
    XferBuffer(stream, fPreview);
    int32 fields = static_cast<int32>(fFieldNames.size());
    stream->XferInt32(fields);
    if (stream->IsReading()) {
        StreamUtil::CheckStoredCount(stream, fields, StreamUtil::kInt32Bytes);
        fFieldNames.clear();
        for (int32 i = 0; i < fields; ++i) fFieldNames.emplace_back().ReadWrite(stream);
    } else {
        for (PMString& name : fFieldNames) name.ReadWrite(stream);
    }
    bool16 hasAttributes = fAttributes ? kTrue : kFalse;
    // The flag tells the reader whether an attributes record follows. A frame without attributes
    // writes kFalse and ends its record here.
    stream->XferBool(hasAttributes);
    if (stream->IsReading()) {
        if (!hasAttributes) {
            // Drops the object that the default constructor may have made, so the frame ends up
            // without attributes just as it was written.
            SetAttributes(nullptr);
            return;
        }
        if (!fAttributes) fAttributes = NewAttributes();
        // Without the module its record cannot be skipped: the rest would be misread.
        if (!fAttributes) {
            stream->SetStreamState(IPMStream::kStreamStateFailure);
            throw StreamUtil::DamagedStream();
        }
    }
    if (fAttributes) fAttributes->ReadWriteAttributes(stream);
}

std::shared_ptr<VersionFrame> VersionFrame::Duplicate() const
{
    // The item constructor creates no attributes object, which SetAttributes would only release
    // again below. Fields are copied one by one, so a new field of the class needs its own line
    // here.
    auto copy = std::make_shared<VersionFrame>(fSourceItem);
    copy->fOverride = fOverride;
    copy->fPosition = fPosition;
    copy->fSpreadIndex = fSpreadIndex;
    copy->fSecondPoint = fSecondPoint;
    copy->fWidth = fWidth;
    copy->fHeight = fHeight;
    copy->fPaginationPosition = fPaginationPosition;
    copy->fName = fName;
    copy->fSnippet = fSnippet;
    copy->fPreview = fPreview;
    copy->fFieldNames = fFieldNames;
    copy->fStackingIndex = fStackingIndex;
    copy->SetAttributes(fAttributes);
    return copy;
}

void VersionFrameCollection::ReadWrite(IPMStream* stream)
{
    fName.ReadWrite(stream);
    fTime.ReadWrite(stream);
    int32 count = static_cast<int32>(fFrames.size());
    stream->XferInt32(count);
    if (!stream->IsReading()) {
        for (const VersionFramePtr& frame : fFrames) frame->ReadWrite(stream);
        return;
    }
    // A frame record takes at least its nine numbers and three counts.
    StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes * 12);
    // The frames are gathered here and swapped in after the last one, so a frame that throws
    // leaves fFrames as it was.
    std::vector<VersionFramePtr> frames;
    for (int32 i = 0; i < count; ++i) {
        auto frame = std::make_shared<VersionFrame>();
        frame->ReadWrite(stream);
        frames.push_back(frame);
    }
    fFrames.swap(frames);
}

std::shared_ptr<VersionFrameCollection> VersionFrameCollection::Clone() const
{
    auto copy = std::make_shared<VersionFrameCollection>();
    copy->fName = fName;
    copy->fTime = fTime;
    // Copies the pointers only. Replacing or appending an entry in the clone leaves the original
    // alone, but changing a frame through the clone changes it in both; Duplicate is for that
    // case.
    copy->fFrames = fFrames;
    return copy;
}

std::shared_ptr<VersionFrameCollection> VersionFrameCollection::Duplicate() const
{
    auto copy = std::make_shared<VersionFrameCollection>();
    copy->fName = fName;
    copy->fTime = fTime;
    for (const VersionFramePtr& frame : fFrames) copy->fFrames.push_back(frame->Duplicate());
    return copy;
}

namespace {

// A key that is not there gives a null pointer and, unlike operator[], adds no entry to the map.
template <class Map, class Key>
VersionFrameCollectionPtr FindIn(const Map& map, const Key& key)
{
    const auto found = map.find(key);
    return found == map.end() ? VersionFrameCollectionPtr() : found->second;
}

}  // namespace

VersionFrameCollectionPtr VersionFrameCollectionBank::FindLibraryAssetByName(const PMString& name) const
{
    return FindIn(fLibraryAssets, name);
}

VersionFrameCollectionPtr VersionFrameCollectionBank::FindFomattingRuleAssetByName(const PMString& name) const
{
    return FindIn(fFormattingRuleAssets, name);
}

VersionFrameCollectionPtr VersionFrameCollectionBank::FindPlaceHolderAssetByName(const PMString& name) const
{
    VersionFrameCollectionPtr found = FindLibraryAssetByName(name);
    return found ? found : FindFomattingRuleAssetByName(name);
}

VersionFrameCollectionPtr VersionFrameCollectionBank::FindOverrideAsset(const VersionSlot& slot) const
{
    return FindIn(fOverrides, slot);
}

VersionFrameCollectionPtr VersionFrameCollectionBank::FindBaseAsset(const VersionSlot& slot) const
{
    return FindIn(fBaseAssets, slot);
}

// An existing collection for the slot is dropped from the bank but lives on for whoever still
// holds it. Do not pass null: ReadWriteOverrides calls each stored collection without a test.
void VersionFrameCollectionBank::ReplaceOrAddOverrideAsset(const VersionSlot& slot,
                                                           VersionFrameCollectionPtr collection)
{
    fOverrides[slot] = std::move(collection);
}

void VersionFrameCollectionBank::StoreBaseAsset(const VersionSlot& slot, VersionFrameCollectionPtr collection)
{
    fBaseAssets[slot] = std::move(collection);
}

VersionFrameCollectionPtr VersionFrameCollectionBank::GetFramesWithOverrides(const VersionSlot& slot) const
{
    VersionFrameCollectionPtr override = FindOverrideAsset(slot);
    VersionFrameCollectionPtr base = FindBaseAsset(slot);
    // With only one of the two present, the banked collection itself is returned, not a copy, so a
    // caller that edits the result edits the bank. With neither, the result is null.
    if (!base || !override) return base ? base : override;
    // The clone has a frame list of its own, so the replacements below do not reach the base. Base
    // frames A/1 and B/1 with override frames B/1 and C/1 give A/1, the override's B/1 and C/1, in
    // that order.
    VersionFrameCollectionPtr result = base->Clone();
    for (const VersionFramePtr& frame : override->fFrames) {
        bool replaced = false;
        for (VersionFramePtr& entry : result->fFrames) {
            if (entry->fName == frame->fName && entry->fPaginationPosition == frame->fPaginationPosition) {
                // The override frame takes the list place of the one it replaces. Since the name
                // and position stay the same, a second override frame with that pair would replace
                // this one in turn.
                entry = frame;
                replaced = true;
                break;
            }
        }
        if (!replaced) result->fFrames.push_back(frame);
    }
    return result;
}

bool16 VersionFrameCollectionBank::IsEmptyOverride(const VersionFrameID& id) const
{
    for (const VersionFrameID& each : fEmptyOverrides)
        if (each == id) return kTrue;
    return kFalse;
}

// The section holds the override count, each slot with its collection, the count of empty
// overrides and then their identities. Base assets are not written.
void VersionFrameCollectionBank::ReadWriteOverrides(IPMStream* stream)
{
    int32 count = static_cast<int32>(fOverrides.size());
    stream->XferInt32(count);
    if (stream->IsReading()) {
        StreamUtil::CheckStoredCount(stream, count, StreamUtil::kInt32Bytes * 4);
        SlotMap overrides;
        for (int32 i = 0; i < count; ++i) {
            VersionSlot slot;
            slot.ReadWrite(stream);
            auto collection = std::make_shared<VersionFrameCollection>();
            collection->ReadWrite(stream);
            // The frame record does not store this flag; being in this section is what makes a
            // frame an override.
            for (const VersionFramePtr& frame : collection->fFrames) frame->fOverride = kTrue;
            overrides[slot] = collection;
        }
        int32 empties = 0;
        stream->XferInt32(empties);
        StreamUtil::CheckStoredCount(stream, empties, StreamUtil::kInt32Bytes * 4);
        std::vector<VersionFrameID> ids;
        for (int32 i = 0; i < empties; ++i) ids.emplace_back().ReadWrite(stream);
        // Checked once for both lists, before either swap, so the overrides and the empty
        // overrides are replaced together or not at all.
        CheckWholeRead(stream);
        fOverrides.swap(overrides);
        fEmptyOverrides.swap(ids);
        return;
    }
    for (auto& [slot, collection] : fOverrides) {
        VersionSlot written = slot;
        written.ReadWrite(stream);
        collection->ReadWrite(stream);
    }
    int32 empties = static_cast<int32>(fEmptyOverrides.size());
    stream->XferInt32(empties);
    for (VersionFrameID& id : fEmptyOverrides) id.ReadWrite(stream);
}

void VersionFrameCollectionBank::ReadWriteFormattingRuleAssets(IPMStream* stream)
{
    int32 format = kFormat;
    stream->XferInt32(format);
    if (stream->IsReading()) {
        // Leaves right after the format number with the rest of the section unread, so the stream
        // does not stand at the section's end. Unlike the library reader, this one empties the
        // map.
        if (format != kFormat) {
            fFormattingRuleAssets.clear();
            return;
        }
    }
    XferNamedCollections(stream, fFormattingRuleAssets);
}

bool16 VersionFrameCollectionBank::ReadWriteLibraryAssets(IPMStream* stream)
{
    int32 format = kFormat;
    stream->XferInt32(format);
    // Tested only when reading; a writer has just stored kFormat itself.
    if (stream->IsReading() && format != kFormat) return kFalse;
    XferNamedCollections(stream, fLibraryAssets);
    return kTrue;
}

std::filesystem::path VersionFrameCollectionBank::GetLibraryAssetFile() const
{
    // A path set by SetLibraryAssetFile wins over the preferences folder. An empty result means
    // there is no place for the file, which both loading and saving test for.
    if (!fLibraryFile.empty()) return fLibraryFile;
    Utils<ITBFileUtils> files;
    IDFile file;
    if (!files || !files->GetPreferenceFile(PMString("Version Asset Bank", PMString::kDontTranslateDuringCall), file))
        return {};
    return file.GetPath();
}

void VersionFrameCollectionBank::LoadLibraryAssets()
{
    if (fLoaded) return;
    // Set before the attempt, so a missing or damaged file is not tried again on the next call.
    fLoaded = kTrue;
    const std::filesystem::path file = GetLibraryAssetFile();
    if (file.empty()) return;
    InterfacePtr<IPMStream> stream(StreamUtil::CreateFileStreamRead(file));
    if (!stream) return;
    try {
        // A file of another format or a damaged one leaves what is in memory.
        ReadWriteLibraryAssets(stream);
    } catch (const StreamUtil::DamagedStream&) {
    }
}

ErrorCode VersionFrameCollectionBank::SaveLibraryAssets(PMString* error)
{
    const std::filesystem::path file = GetLibraryAssetFile();
    // `error` may be null; the failure code is returned either way.
    auto fail = [error](const char* why) {
        if (error) *error = PMString(why, PMString::kDontTranslateDuringCall);
        return kFailure;
    };
    if (file.empty()) return fail("The version asset bank has no place in the preferences folder.");
    std::error_code failure;
    // An empty file has no format to protect and is simply replaced. If the size cannot be read,
    // file_size returns the largest value, so the format test below still runs.
    if (std::filesystem::exists(file, failure) && std::filesystem::file_size(file, failure) > 0) {
        // Another program's (or a later version's) file is not ours to overwrite.
        InterfacePtr<IPMStream> existing(StreamUtil::CreateFileStreamRead(file));
        // Starts at a value other than kFormat, so only a 6 from the file lets the save go on.
        int32 format = 0;
        if (existing) existing->XferInt32(format);
        if (!existing || format != kFormat)
            return fail("The version asset bank file has a format this version does not write; it was left as it is.");
    }
    FileReplacer replacer{IDFile(file)};
    IPMStream* stream = replacer.GetStream();
    if (!stream) return fail("The version asset bank file cannot be written.");
    ReadWriteLibraryAssets(stream);
    // Commit is reached only when the stream is still good; a failed write is never committed.
    if (stream->GetStreamState() != IPMStream::kStreamStateGood || replacer.Commit() != kSuccess)
        return fail("The version asset bank file cannot be written.");
    fDirty = kFalse;
    // The map now matches the file, so a later LoadLibraryAssets must not read it again over newer
    // changes in memory.
    fLoaded = kTrue;
    return kSuccess;
}
