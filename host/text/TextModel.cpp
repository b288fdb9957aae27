#include "TextModel.h"

#include "AttributeStrand.h"
#include "layout/IFrameList.h"
#include "layout/LayoutIDs.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

constexpr textchar kParagraphMark = 0x000D;

}  // namespace

TextModel::TextModel(IPMUnknown* boss) : CPMUnknown<ITextModel>(boss), fText(1, kParagraphMark), fThreads(1) {}

int32 TextModel::TotalLength() const
{
    return static_cast<int32>(fText.size());
}

int32 TextModel::GetPrimaryStoryThreadSpan() const
{
    return fThreads.front().fSpan;
}

int32 TextModel::FindThread(int32 at, int32* threadStart) const
{
    int32 start = 0;
    for (size_t i = 0; i < fThreads.size(); ++i) {
        if (at >= start && at < start + fThreads[i].fSpan) {
            if (threadStart) *threadStart = start;
            return static_cast<int32>(i);
        }
        start += fThreads[i].fSpan;
    }
    if (threadStart) *threadStart = -1;
    return -1;
}

int32 TextModel::FindOwnedThread(UID owner, int32 key, int32* threadStart) const
{
    int32 start = 0;
    for (size_t i = 0; i < fThreads.size(); ++i) {
        if (i > 0 && fThreads[i].fOwner == owner && fThreads[i].fKey == key) {
            if (threadStart) *threadStart = start;
            return static_cast<int32>(i);
        }
        start += fThreads[i].fSpan;
    }
    return -1;
}

int32 TextModel::GetStoryThreadSpan(int32 at, int32* threadStart) const
{
    const int32 index = FindThread(at, threadStart);
    return index >= 0 ? fThreads[static_cast<size_t>(index)].fSpan : 0;
}

int32 TextModel::GetOwnedThreadSpan(UID owner, int32 key, int32* threadStart) const
{
    int32 start = -1;
    const int32 index = FindOwnedThread(owner, key, &start);
    if (threadStart) *threadStart = start;
    return index >= 0 ? fThreads[static_cast<size_t>(index)].fSpan : 0;
}

bool16 TextModel::AddOwnedThread(UID owner, int32 key)
{
    if (!owner.IsValid() || FindOwnedThread(owner, key, nullptr) >= 0) return kFalse;
    AttributeStrand* strand = GetCharStrand();
    PreDirty();
    const int32 at = TotalLength();
    fText.push_back(kParagraphMark);
    fThreads.push_back(Thread{1, owner, key});
    if (strand) strand->Inserted(at, 1);
    return kTrue;
}

IFrameList* TextModel::QueryFrameList() const
{
    return static_cast<IFrameList*>(QueryInterface(IID_IFRAMELIST));
}

UIDRef TextModel::GetUIDRef() const
{
    return ::GetUIDRef(this);
}

IPMUnknown* TextModel::QueryStrand(ClassID strand, PMIID iid) const
{
    if (strand != kCharAttrStrandBoss || !fCharStrand.IsValid()) return nullptr;
    IDataBase* db = ::GetDataBase(this);
    if (!db || !db->IsValidUID(fCharStrand)) return nullptr;
    return db->Instantiate(fCharStrand, iid);
}

WideString TextModel::GetText(int32 start, int32 length) const
{
    if (start < 0 || start >= TotalLength() || length <= 0) return WideString();
    return WideString(std::u16string_view(fText).substr(static_cast<size_t>(start), static_cast<size_t>(length)));
}

textchar TextModel::GetChar(int32 at) const
{
    return at >= 0 && at < TotalLength() ? fText[static_cast<size_t>(at)] : textchar(0);
}

bool TextModel::Insert(int32 at, const std::u16string& text)
{
    const int32 thread = FindThread(at, nullptr);
    if (thread < 0) return false;
    if (text.empty()) return true;
    AttributeStrand* strand = GetCharStrand();
    PreDirty();
    fText.insert(static_cast<size_t>(at), text);
    fThreads[static_cast<size_t>(thread)].fSpan += static_cast<int32>(text.size());
    if (strand) strand->Inserted(at, static_cast<int32>(text.size()));
    return true;
}

bool TextModel::Delete(int32 at, int32 length)
{
    int32 start = 0;
    const int32 thread = FindThread(at, &start);
    if (thread < 0 || length < 0) return false;
    Thread& owner = fThreads[static_cast<size_t>(thread)];
    if (at + length > start + owner.fSpan - 1) return false;
    if (length == 0) return true;
    AttributeStrand* strand = GetCharStrand();
    PreDirty();
    fText.erase(static_cast<size_t>(at), static_cast<size_t>(length));
    owner.fSpan -= length;
    if (strand) strand->Deleted(at, length);
    return true;
}

void TextModel::Initialize(UID charStrand)
{
    PreDirty();
    fText.assign(1, kParagraphMark);
    fThreads.assign(1, Thread{});
    fCharStrand = charStrand;
    if (AttributeStrand* strand = GetCharStrand()) strand->Reset(TotalLength());
}

// The strand lives in the same database, which keeps it alive; no reference is kept here.
AttributeStrand* TextModel::GetCharStrand() const
{
    InterfacePtr<IAttributeStrand> strand(static_cast<IAttributeStrand*>(QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    return dynamic_cast<AttributeStrand*>(strand.get());
}

// The text, the strand, then the threads: their count and each one's span, owner and key.
void TextModel::ReadWrite(IPMStream* stream, ImplementationID)
{
    WideString text(fText);
    text.ReadWrite(stream);
    stream->XferReference(fCharStrand);
    int32 count = static_cast<int32>(fThreads.size());
    stream->XferInt32(count);
    std::vector<Thread> threads = fThreads;
    if (stream->IsReading()) threads.assign(static_cast<size_t>(std::max(count, 0)), Thread{});
    for (Thread& thread : threads) {
        stream->XferInt32(thread.fSpan);
        stream->XferReference(thread.fOwner);
        stream->XferInt32(thread.fKey);
    }
    if (!stream->IsReading()) return;
    fText = text.Units();
    fThreads =
        threads.empty() ? std::vector<Thread>(1, Thread{static_cast<int32>(fText.size()), kInvalidUID, 0}) : threads;
}

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextModel, kTextModelImpl)
