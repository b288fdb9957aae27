/*
 * Keeps the links of a document as objects of one class, told apart by the class of their boss,
 * and as lists of their UIDs in a table on the document's root. Make creates an object, lets the
 * caller fill it and then lists it; Delete first takes away the hyperlinks and bookmarks that
 * refer to the object. A page item holds the UID of its source while the source holds the UID of
 * its item, so MakePageItemSource and Delete look after both sides. The table and the page item
 * data also read their older stored layouts.
 */
#include "HyperlinkStore.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>

void HyperlinkObject::Set(const PMString& name, UID owner, int32 start, int32 end)
{
    PreDirty();
    fName = name;
    fStory = owner;
    fStart = start;
    fEnd = end;
}

void HyperlinkObject::SetDestination(DestinationKind kind, const PMString& url, UID page)
{
    PreDirty();
    fKind = kind;
    fURL = url;
    fPage = page;
}

void HyperlinkObject::SetLink(UID source, UID destination)
{
    PreDirty();
    fSource = source;
    fDestination = destination;
}

void HyperlinkObject::SetRange(int32 start, int32 end)
{
    // Text edits call this for objects they do not move as well; returning before PreDirty keeps
    // those out of the change.
    if (start == fStart && end == fEnd) return;
    PreDirty();
    fStart = start;
    fEnd = end;
}

bool HyperlinkObject::IsPageItemSource() const
{
    // -1 means not asked yet. The answer decides whether fStory is handed out as a story or as a
    // page item.
    if (fPageItemSource < 0) fPageItemSource = ::GetClass(this) == kHyperlinkPageItemSourceBoss ? 1 : 0;
    return fPageItemSource == 1;
}

void HyperlinkObject::ReadWrite(IPMStream* stream, ImplementationID)
{
    // Reading and writing share these calls, so their order is the stored layout: a field moved or
    // inserted here would misread existing files.
    fName.ReadWrite(stream);
    stream->XferReference(fStory);
    stream->XferInt32(fStart);
    stream->XferInt32(fEnd);
    stream->XferInt32(fKind);
    fURL.ReadWrite(stream);
    stream->XferReference(fPage);
    stream->XferReference(fSource);
    stream->XferReference(fDestination);
}

void HyperlinkTable::Add(List list, UID uid)
{
    PreDirty();
    fLists[list].push_back(uid);
}

void HyperlinkTable::Remove(UID uid)
{
    PreDirty();
    // The caller does not say which list holds the UID, so all of them are searched.
    for (auto& list : fLists) list.erase(std::remove(list.begin(), list.end(), uid), list.end());
}

void HyperlinkTable::ReadWrite(IPMStream* stream, ImplementationID)
{
    for (auto& list : fLists) {
        int32 count = static_cast<int32>(list.size());
        stream->XferInt32(count);
        if (stream->IsReading()) {
            // The count comes from the stream, so it is checked before it sizes the list; the loop
            // below then overwrites the placeholders.
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            list.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        }
        for (UID& uid : list) stream->XferReference(uid);
    }
    if (stream->IsWriting()) {
        stream->XferInt32(fForm);
        return;
    }
    // Tables of the older form end with their lists.
    const int64 position = stream->GetPosition();
    // The look at the end must leave no trace: position and state are both put back before reading
    // goes on.
    const IPMStream::StreamState state = stream->GetStreamState();
    const int64 end = stream->Seek(0, IPMStream::kSeekFromEnd);
    stream->Seek(position, IPMStream::kSeekFromStart);
    stream->SetStreamState(state);
    fForm = 0;
    // A table of four empty lists takes 16 bytes. If the stream ends there the form stays 0, which
    // makes HyperlinkOpenConverter run; if it ends at 20, the last four bytes are the form.
    if (end - position >= StreamUtil::kInt32Bytes) stream->XferInt32(fForm);
}

void PageItemSourceData::SetSource(UID source)
{
    // The same source with a URL still carried counts as a change, because the URL has to go.
    if (source == fSource && fCarriedURL.IsEmpty()) return;
    PreDirty();
    fSource = source;
    fCarriedURL.clear();
}

void PageItemSourceData::SetCarriedURL(const PMString& url)
{
    if (url == fCarriedURL && !fSource.IsValid()) return;
    PreDirty();
    fSource = kInvalidUID;
    fCarriedURL = url;
}

void PageItemSourceData::ReadWrite(IPMStream* stream, ImplementationID)
{
    // The older form is the URL alone, a count of UTF-16 units first; the count of this form
    // is -1, which no text has.
    constexpr int32 kSourceForm = -1;
    // Writing sends -1, so an item of the older form is saved in this one. Reading 3 here means
    // that three UTF-16 units follow.
    int32 form = kSourceForm;
    stream->XferInt32(form);
    if (stream->IsReading() && form != kSourceForm) {
        StreamUtil::CheckStoredCount(stream, form, 2);
        std::u16string units(static_cast<size_t>(form), u'\0');
        for (char16_t& unit : units) {
            int16 value = 0;
            stream->XferInt16(value);
            // Going through uint16 keeps the bits of units above 0x7FFF: 0x9000 arrives as -28672
            // and becomes 0x9000 again.
            unit = static_cast<char16_t>(static_cast<uint16>(value));
        }
        fSource = kInvalidUID;
        fCarriedURL = PMString(WideString(std::u16string_view(units)));
        return;
    }
    stream->XferReference(fSource);
    fCarriedURL.ReadWrite(stream);
}

namespace HyperlinkStore {

HyperlinkTable* TableOf(IDataBase* db)
{
    // Callers take null as the sign that the database is not a document with links.
    if (!db) return nullptr;
    InterfacePtr<IHyperlinkTable> table(db, db->GetRootUID(), IID_IHYPERLINKTABLE);
    return dynamic_cast<HyperlinkTable*>(table.get());
}

HyperlinkObject* ObjectOf(IDataBase* db, UID uid)
{
    // A UID held elsewhere may name an object deleted since; it gives null, which Delete and the
    // command rely on.
    if (!db || !uid.IsValid() || !db->IsValidUID(uid)) return nullptr;
    InterfacePtr<IHyperlinkObject> object(db, uid, IID_IHYPERLINKOBJECT);
    return dynamic_cast<HyperlinkObject*>(object.get());
}

PageItemSourceData* PageItemDataOf(IDataBase* db, UID item)
{
    if (!db || !item.IsValid() || !db->IsValidUID(item)) return nullptr;
    InterfacePtr<IHyperlinkPageItemSourceData> data(db, item, IID_IHYPERLINKPAGEITEMSOURCEDATA);
    return dynamic_cast<PageItemSourceData*>(data.get());
}

ClassID KindOf(IDataBase* db, UID uid)
{
    return db && uid.IsValid() && db->IsValidUID(uid) ? db->GetClass(uid) : kInvalidClass;
}

IHyperlinkTable::List ListOf(ClassID kind)
{
    if (kind == kHyperlinkTextSourceBoss || kind == kHyperlinkPageItemSourceBoss) return IHyperlinkTable::kSources;
    if (kind == kHyperlinkDestinationBoss) return IHyperlinkTable::kDestinations;
    if (kind == kHyperlinkBoss) return IHyperlinkTable::kHyperlinks;
    // Any class not named above lands among the bookmarks, so a new kind needs its own line.
    return IHyperlinkTable::kBookmarks;
}

UID FindByName(IDataBase* db, ClassID kind, const PMString& name)
{
    HyperlinkTable* table = TableOf(db);
    if (!table) return kInvalidUID;
    const auto list = ListOf(kind);
    for (int32 n = 0; n < table->Count(list); ++n) {
        const UID uid = table->GetNth(list, n);
        // Both kinds of source share one list, so the class is compared too: a text source does
        // not answer for a page-item source of the same name.
        HyperlinkObject* object = KindOf(db, uid) == kind ? ObjectOf(db, uid) : nullptr;
        if (object && object->GetName() == name) return uid;
    }
    return kInvalidUID;
}

UID HyperlinkOf(IDataBase* db, UID source)
{
    HyperlinkTable* table = TableOf(db);
    for (int32 n = 0; table && n < table->Count(IHyperlinkTable::kHyperlinks); ++n) {
        const UID uid = table->GetNth(IHyperlinkTable::kHyperlinks, n);
        HyperlinkObject* link = ObjectOf(db, uid);
        if (link && link->GetSourceUID() == source) return uid;
    }
    return kInvalidUID;
}

UID Make(IDataBase* db, ClassID kind, const std::function<void(HyperlinkObject&)>& fill)
{
    HyperlinkTable* table = TableOf(db);
    if (!table) return kInvalidUID;
    const UID uid = db->NewUID(kind);
    HyperlinkObject* object = ObjectOf(db, uid);
    if (!object) return kInvalidUID;
    // Filled before it is listed, so a walk over the table does not meet an object without its
    // values.
    fill(*object);
    table->Add(ListOf(kind), uid);
    return uid;
}

UID MakePageItemSource(IDataBase* db, UID item, const PMString& name)
{
    PageItemSourceData* data = PageItemDataOf(db, item);
    if (!data || !TableOf(db)) return kInvalidUID;
    // The old source goes while the item still names it, so that Delete can clear the item's side;
    // SetSource then enters the new one and drops any carried URL.
    if (const UID old = data->GetSourceUID(); KindOf(db, old) == kHyperlinkPageItemSourceBoss) Delete(db, old);
    const UID source = Make(db, kHyperlinkPageItemSourceBoss, [&](HyperlinkObject& o) { o.Set(name, item, 0, 0); });
    if (source.IsValid()) data->SetSource(source);
    return source;
}

void Delete(IDataBase* db, UID uid)
{
    HyperlinkTable* table = TableOf(db);
    if (!table || !ObjectOf(db, uid)) return;
    for (const auto list : {IHyperlinkTable::kHyperlinks, IHyperlinkTable::kBookmarks}) {
        // Backwards, because the nested Delete takes entry n out of this list; going upwards, the
        // entry after it would be skipped.
        for (int32 n = table->Count(list) - 1; n >= 0; --n) {
            const UID user = table->GetNth(list, n);
            HyperlinkObject* object = ObjectOf(db, user);
            if (object && user != uid && (object->GetSourceUID() == uid || object->GetDestinationUID() == uid))
                Delete(db, user);
        }
    }
    if (KindOf(db, uid) == kHyperlinkPageItemSourceBoss) {
        PageItemSourceData* data = PageItemDataOf(db, ObjectOf(db, uid)->GetPageItemUID());
        // An item that names another source by now keeps it.
        if (data && data->GetSourceUID() == uid) data->SetSource(kInvalidUID);
    }
    table->Remove(uid);
    db->DeleteUID(uid);
}

UID FindOrMakeURLDestination(IDataBase* db, const PMString& name, const PMString& url)
{
    if (const UID found = FindByName(db, kHyperlinkDestinationBoss, name); found.IsValid()) return found;
    return Make(db, kHyperlinkDestinationBoss, [&](HyperlinkObject& o) {
        o.Set(name, kInvalidUID, 0, 0);
        o.SetDestination(IHyperlinkObject::kURLDestination, url, kInvalidUID);
    });
}

}  // namespace HyperlinkStore

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(HyperlinkObject, kHyperlinkObjectImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(HyperlinkTable, kHyperlinkTableImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(PageItemSourceData, kHyperlinkPageItemSourceDataImpl)
