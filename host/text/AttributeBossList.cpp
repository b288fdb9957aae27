#include "text/AttributeBossList.h"

#include "UnknownTextAttr.h"
#include "text/IAttrCompare.h"
#include "text/IAttrStateCopy.h"

#include "base/IPMStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"

#include <algorithm>

namespace {

using Slot = IUnknownTextAttr::Slot;

IPMUnknown* AsBoss(const IPMUnknown* object)
{
    return object ? object->QueryInterface(IID_IBOSS) : nullptr;
}

// The data of every persistent interface, each streamed on its own so that a reader can
// skip an interface it does not know.
std::vector<Slot> CaptureSlots(const IPMUnknown* attribute, bool16 swapping)
{
    InterfacePtr<IUnknownTextAttr> unknown(attribute, IID_IUNKNOWNTEXTATTR);
    if (unknown) return unknown->GetKeptSlots();
    std::vector<Slot> slots;
    const Boss* boss = GetBoss(attribute);
    if (!boss) return slots;
    for (const Boss::Slot& slot : boss->GetSlots()) {
        if (!slot.fObject || !slot.fFactory || !slot.fFactory->IsPersistent()) continue;
        MemoryStream out;
        out.SetSwapping(swapping);
        slot.fFactory->fReadWrite(slot.fObject, &out, slot.fImpl);
        slots.push_back(Slot{slot.fImpl, out.GetBytes()});
    }
    return slots;
}

void WriteAttribute(IPMStream* stream, const IPMUnknown* attribute)
{
    uint32 cls = AttributeBossList::GetAttributeClass(attribute).Get();
    stream->XferUInt32(cls);
    std::vector<Slot> slots = CaptureSlots(attribute, stream->GetSwapping());
    int32 count = static_cast<int32>(slots.size());
    stream->XferInt32(count);
    for (Slot& slot : slots) {
        uint32 impl = slot.fImpl.Get();
        int32 length = static_cast<int32>(slot.fBytes.size());
        stream->XferUInt32(impl);
        stream->XferInt32(length);
        stream->XferBytes(slot.fBytes.data(), length);
    }
}

// Reads each slot's data straight from `stream` so that references go through its map.
InterfacePtr<IPMUnknown> ReadAttribute(IPMStream* stream)
{
    uint32 cls = 0;
    int32 count = 0;
    stream->XferUInt32(cls);
    stream->XferInt32(count);
    if (stream->GetStreamState() != IPMStream::kStreamStateGood || count < 0) return {};

    InterfacePtr<IPMUnknown> attribute(CreateObject(ClassID(cls), IID_IBOSS));
    Boss* boss = GetBoss(attribute);
    std::vector<Slot> kept;
    for (int32 i = 0; i < count; ++i) {
        uint32 impl = 0;
        int32 length = 0;
        stream->XferUInt32(impl);
        stream->XferInt32(length);
        if (stream->GetStreamState() != IPMStream::kStreamStateGood || length < 0) return {};
        const int64 start = stream->GetPosition();
        const int32 index = boss ? boss->FindSlot(ImplementationID(impl)) : -1;
        const Boss::Slot* slot = index >= 0 ? &boss->GetSlots()[index] : nullptr;
        if (slot && slot->fObject && slot->fFactory && slot->fFactory->IsPersistent()) {
            slot->fFactory->fReadWrite(slot->fObject, stream, slot->fImpl);
        } else if (!boss) {
            // The length is the file's word: one the rest of the stream cannot hold is damage,
            // not room to make.
            StreamUtil::CheckStoredCount(stream, length, 1);
            Slot raw{ImplementationID(impl), std::vector<uint8>(static_cast<size_t>(length))};
            stream->XferBytes(raw.fBytes.data(), length);
            kept.push_back(std::move(raw));
        }
        stream->Seek(start + length, IPMStream::kSeekFromStart);
    }
    if (boss) return attribute;

    InterfacePtr<IUnknownTextAttr> standIn(static_cast<IUnknownTextAttr*>(
        CreateObject(kUnknownTextAttrBoss, IID_IUNKNOWNTEXTATTR)));
    if (!standIn) return {};
    standIn->Keep(ClassID(cls), std::move(kept));
    return InterfacePtr<IPMUnknown>(AsBoss(standIn));
}

// A new attribute of the class of `attribute` whose persistent interfaces read what the
// original's write, one interface at a time and without the list's stream form around them.
InterfacePtr<IPMUnknown> CopyThroughSlots(const IPMUnknown* attribute)
{
    const Boss* from = GetBoss(attribute);
    if (!from) return {};
    InterfacePtr<IPMUnknown> copy(CreateObject(GetClass(attribute), IID_IBOSS));
    const Boss* to = GetBoss(copy);
    if (!to) return {};
    for (const Boss::Slot& slot : from->GetSlots()) {
        if (!slot.fObject || !slot.fFactory || !slot.fFactory->IsPersistent()) continue;
        const int32 index = to->FindSlot(slot.fImpl);
        if (index < 0) continue;
        const Boss::Slot& target = to->GetSlots()[static_cast<size_t>(index)];
        if (!target.fObject || !target.fFactory || !target.fFactory->IsPersistent()) continue;
        MemoryStream out;
        slot.fFactory->fReadWrite(slot.fObject, &out, slot.fImpl);
        MemoryStream in(out.GetBytes());
        target.fFactory->fReadWrite(target.fObject, &in, target.fImpl);
    }
    return copy;
}

}  // namespace

AttributeBossList::AttributeBossList() = default;
AttributeBossList::AttributeBossList(const AttributeBossList& other) = default;
AttributeBossList& AttributeBossList::operator=(const AttributeBossList& other) = default;
AttributeBossList::AttributeBossList(AttributeBossList&& other) noexcept = default;
AttributeBossList& AttributeBossList::operator=(AttributeBossList&& other) noexcept = default;
AttributeBossList::~AttributeBossList() = default;

int32 AttributeBossList::CountBosses() const
{
    return static_cast<int32>(fAttributes.size());
}

ClassID AttributeBossList::GetClassN(int32 n) const
{
    if (n < 0 || n >= CountBosses()) return kInvalidClass;
    return fClasses[static_cast<size_t>(n)];
}

IPMUnknown* AttributeBossList::QueryBossN(int32 n, PMIID iid) const
{
    if (n < 0 || n >= CountBosses()) return nullptr;
    return fAttributes[n]->QueryInterface(iid);
}

IPMUnknown* AttributeBossList::QueryByClassID(ClassID cls, PMIID iid) const
{
    return QueryBossN(Find(cls), iid);
}

bool16 AttributeBossList::ContainsAttribute(ClassID cls) const
{
    return Find(cls) >= 0 ? kTrue : kFalse;
}

void AttributeBossList::ApplyAttribute(const IPMUnknown* attribute)
{
    InterfacePtr<IPMUnknown> copy(CopyAttribute(attribute));
    if (copy) Put(std::move(copy));
}

void AttributeBossList::ShareAttribute(const IPMUnknown* attribute)
{
    InterfacePtr<IPMUnknown> shared(AsBoss(attribute));
    if (shared) Put(std::move(shared));
}

void AttributeBossList::ApplyAttributes(const AttributeBossList* other)
{
    if (!other || other == this) return;
    for (size_t i = 0; i < other->fAttributes.size(); ++i) Put(other->fAttributes[i], other->fClasses[i]);
}

void AttributeBossList::ClearOverride(ClassID cls)
{
    const int32 index = Find(cls);
    if (index < 0) return;
    fAttributes.erase(fAttributes.begin() + index);
    fClasses.erase(fClasses.begin() + index);
}

void AttributeBossList::ClearOverrides(const AttributeBossList* other)
{
    if (!other) return;
    if (other == this) return ClearAllOverrides();
    for (int32 i = 0; i < other->CountBosses(); ++i) ClearOverride(other->GetClassN(i));
}

void AttributeBossList::ClearAllOverrides()
{
    fAttributes.clear();
    fClasses.clear();
}

bool16 AttributeBossList::IsEqual(const AttributeBossList& other, IDataBase* db) const
{
    if (CountBosses() != other.CountBosses()) return kFalse;
    for (size_t i = 0; i < fAttributes.size(); ++i) {
        if (!AttributesEqual(fAttributes[i], other.fAttributes[i], db)) return kFalse;
    }
    return kTrue;
}

AttributeBossList* AttributeBossList::Duplicate() const
{
    auto* copy = new AttributeBossList;
    for (const InterfacePtr<IPMUnknown>& attribute : fAttributes) copy->ApplyAttribute(attribute);
    return copy;
}

void AttributeBossList::ReadWrite(IPMStream* stream)
{
    int32 count = CountBosses();
    stream->XferInt32(count);
    if (stream->IsWriting()) {
        for (const InterfacePtr<IPMUnknown>& attribute : fAttributes) WriteAttribute(stream, attribute);
        return;
    }
    ClearAllOverrides();
    for (int32 i = 0; i < count && stream->GetStreamState() == IPMStream::kStreamStateGood; ++i) {
        InterfacePtr<IPMUnknown> attribute = ReadAttribute(stream);
        if (attribute) Put(std::move(attribute));
    }
}

bool16 AttributeBossList::AttributesEqual(const IPMUnknown* a, const IPMUnknown* b, IDataBase* db)
{
    if (!a || !b) return a == b ? kTrue : kFalse;
    const Boss* bossA = GetBoss(a);
    const Boss* bossB = GetBoss(b);
    if (bossA == bossB) return kTrue;
    if (GetAttributeClass(a) != GetAttributeClass(b)) return kFalse;
    InterfacePtr<IAttrCompare> compare(a, IID_IATTRCOMPARE);
    if (compare) return compare->Compare(db, b) ? kTrue : kFalse;
    return CaptureSlots(a, kFalse) == CaptureSlots(b, kFalse) ? kTrue : kFalse;
}

IPMUnknown* AttributeBossList::CopyAttribute(const IPMUnknown* attribute)
{
    if (!GetBoss(attribute)) return nullptr;
    InterfacePtr<IUnknownTextAttr> unknown(attribute, IID_IUNKNOWNTEXTATTR);
    if (unknown) {
        InterfacePtr<IUnknownTextAttr> copy(
            static_cast<IUnknownTextAttr*>(CreateObject(kUnknownTextAttrBoss, IID_IUNKNOWNTEXTATTR)));
        if (!copy) return nullptr;
        copy->Keep(unknown->GetKeptClass(), unknown->GetKeptSlots());
        return AsBoss(copy);
    }
    InterfacePtr<IPMUnknown> copy = CopyThroughSlots(attribute);
    // The stored form may leave state behind (a marker's error flag): the copy takes it over.
    InterfacePtr<IAttrStateCopy> state(copy.get(), IID_IATTRSTATECOPY);
    if (state) state->CopyStateFrom(attribute);
    return copy.forget();
}

ClassID AttributeBossList::GetAttributeClass(const IPMUnknown* attribute)
{
    // Every look-up by class asks each attribute: only a stand-in needs the interface query.
    const ClassID cls = GetClass(attribute);
    if (cls != kUnknownTextAttrBoss) return cls;
    InterfacePtr<IUnknownTextAttr> unknown(attribute, IID_IUNKNOWNTEXTATTR);
    return unknown ? unknown->GetKeptClass() : cls;
}

int32 AttributeBossList::Find(ClassID cls) const
{
    for (size_t i = 0; i < fClasses.size(); ++i)
        if (fClasses[i] == cls) return static_cast<int32>(i);
    return -1;
}

void AttributeBossList::Put(InterfacePtr<IPMUnknown> attribute)
{
    const ClassID cls = GetAttributeClass(attribute);
    Put(std::move(attribute), cls);
}

void AttributeBossList::Put(InterfacePtr<IPMUnknown> attribute, ClassID cls)
{
    if (!cls.IsValid()) return;
    const int32 index = Find(cls);
    if (index >= 0) {
        fAttributes[static_cast<size_t>(index)] = std::move(attribute);
        return;
    }
    const auto at = std::find_if(fClasses.begin(), fClasses.end(), [cls](ClassID held) { return cls < held; });
    fAttributes.insert(fAttributes.begin() + (at - fClasses.begin()), std::move(attribute));
    fClasses.insert(at, cls);
}
