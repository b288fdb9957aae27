#pragma once
// The objects behind the hyperlink interfaces and the one place they are made and deleted,
// shared by the hyperlink command, the bookkeeping of text edits and of page items, and the
// conversion of documents opened in the older form. Changes are made inside a command's Do
// (or while a document opens) and journal themselves.

#include "text/IHyperlinkObject.h"
#include "text/IHyperlinkPageItemSourceData.h"
#include "text/IHyperlinkTable.h"

#include "objectmodel/CPMUnknown.h"

#include <functional>
#include <vector>

class IDataBase;
class IPMStream;

class HyperlinkObject : public CPMUnknown<IHyperlinkObject> {
public:
    explicit HyperlinkObject(IPMUnknown* boss) : CPMUnknown<IHyperlinkObject>(boss) {}

    PMString GetName() const override { return fName; }
    UID GetStoryUID() const override { return IsPageItemSource() ? kInvalidUID : fStory; }
    UID GetPageItemUID() const override { return IsPageItemSource() ? fStory : kInvalidUID; }
    int32 GetStart() const override { return fStart; }
    int32 GetEnd() const override { return fEnd; }
    DestinationKind GetDestinationKind() const override { return static_cast<DestinationKind>(fKind); }
    PMString GetURL() const override { return fURL; }
    UID GetPageUID() const override { return fPage; }
    UID GetSourceUID() const override { return fSource; }
    UID GetDestinationUID() const override { return fDestination; }

    // `owner`: the story of a text source or anchor, the page item of a page-item source.
    void Set(const PMString& name, UID owner, int32 start, int32 end);
    void SetDestination(DestinationKind kind, const PMString& url, UID page);
    void SetLink(UID source, UID destination);
    void SetRange(int32 start, int32 end);

    void ReadWrite(IPMStream* stream, ImplementationID);

private:
    bool IsPageItemSource() const;

    PMString fName;
    UID fStory;  // the owner: a page-item source keeps its item here, which stored files rely on
    int32 fStart = 0;
    int32 fEnd = 0;
    int32 fKind = kNoDestination;
    PMString fURL;
    UID fPage;
    UID fSource;
    UID fDestination;
    mutable int8 fPageItemSource = -1;  // its boss's kind never changes: asked once
};

class HyperlinkTable : public CPMUnknown<IHyperlinkTable> {
public:
    // Form 0: saved before page items had sources, so its page items may still carry URLs.
    static constexpr int32 kCurrentForm = 1;

    explicit HyperlinkTable(IPMUnknown* boss) : CPMUnknown<IHyperlinkTable>(boss) {}

    int32 Count(List list) const override { return static_cast<int32>(fLists[list].size()); }
    UID GetNth(List list, int32 n) const override
    {
        return n >= 0 && n < Count(list) ? fLists[list][static_cast<size_t>(n)] : kInvalidUID;
    }

    void Add(List list, UID uid);
    void Remove(UID uid);
    int32 GetForm() const { return fForm; }
    // Not a change of the document: a form 0 table that found nothing to convert says so
    // only when it is written for some other change.
    void SetFormQuietly(int32 form) { fForm = form; }

    void ReadWrite(IPMStream* stream, ImplementationID);

private:
    std::vector<UID> fLists[4];
    int32 fForm = kCurrentForm;
};

class PageItemSourceData : public CPMUnknown<IHyperlinkPageItemSourceData> {
public:
    explicit PageItemSourceData(IPMUnknown* boss) : CPMUnknown<IHyperlinkPageItemSourceData>(boss) {}

    UID GetSourceUID() const override { return fSource; }
    PMString GetCarriedURL() const override { return fCarriedURL; }

    // Each takes the place of the other.
    void SetSource(UID source);
    void SetCarriedURL(const PMString& url);

    void ReadWrite(IPMStream* stream, ImplementationID);

private:
    UID fSource;
    PMString fCarriedURL;
};

namespace HyperlinkStore {
HyperlinkTable* TableOf(IDataBase* db);
HyperlinkObject* ObjectOf(IDataBase* db, UID uid);
PageItemSourceData* PageItemDataOf(IDataBase* db, UID item);
ClassID KindOf(IDataBase* db, UID uid);
IHyperlinkTable::List ListOf(ClassID kind);
UID FindByName(IDataBase* db, ClassID kind, const PMString& name);
// The hyperlink starting from the source, or kInvalidUID.
UID HyperlinkOf(IDataBase* db, UID source);

// A new object of that kind, filled and listed; kInvalidUID when the database has no table.
UID Make(IDataBase* db, ClassID kind, const std::function<void(HyperlinkObject&)>& fill);
// A source on the page item, which lets go of the source it had (and that one's hyperlink).
UID MakePageItemSource(IDataBase* db, UID item, const PMString& name);
// Hyperlinks and bookmarks that use the object go with it; a page item lets go of its source.
void Delete(IDataBase* db, UID uid);
// The URL destination of that name, made (with the URL) when the document has none.
UID FindOrMakeURLDestination(IDataBase* db, const PMString& name, const PMString& url);
}  // namespace HyperlinkStore
