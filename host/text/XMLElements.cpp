// XML elements on text: the element objects, the story's reference to its structure, the
// utility that walks and tags, and the bookkeeping that keeps element markers on their
// characters while the story is edited.

#include "text/IIDXMLElement.h"
#include "text/IXMLReferenceData.h"
#include "text/IXMLUtils.h"

#include "TextModel.h"
#include "RemovedRanges.h"
#include "XMLElementEdits.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The character that stands for an element's start or end in the text.
constexpr char16_t kElementMarker = 0xFEFF;

// One node of a story's structure. It stores its parent and children as UIDs and its place as the
// positions of its two marker characters. Nothing here keeps the two directions of the tree in
// step: whoever calls SetParent or SetChildren must change the other side as well.
class XMLElement : public CPMUnknown<IIDXMLElement> {
public:
    explicit XMLElement(IPMUnknown* boss) : CPMUnknown<IIDXMLElement>(boss) {}

    PMString GetTagString() const override { return fTag; }
    int32 GetAttributeCount() const override { return static_cast<int32>(fAttributes.size()); }
    PMString GetAttributeNameAt(int32 n) const override { return InRange(n) ? fAttributes[At(n)].first : PMString(); }
    PMString GetAttributeValueAt(int32 n) const override
    {
        return InRange(n) ? fAttributes[At(n)].second : PMString();
    }
    int32 GetChildCount() const override { return static_cast<int32>(fChildren.size()); }
    XMLReference GetNthChild(int32 n) const override
    {
        return n >= 0 && n < GetChildCount() ? XMLReference(::GetDataBase(this), fChildren[At(n)]) : kInvalidXMLReference;
    }
    XMLReference GetParent() const override
    {
        return fParent.IsValid() ? XMLReference(::GetDataBase(this), fParent) : kInvalidXMLReference;
    }
    XMLReference GetXMLReference() const override { return XMLReference(::GetDataBase(this), ::GetUID(this)); }
    UID GetTextModelUID() const override { return fStory; }

    int32 GetStart() const { return fStart; }
    int32 GetEnd() const { return fEnd; }
    const std::vector<UID>& GetChildren() const { return fChildren; }

    // Changes, for the tagging command and the edit bookkeeping (journaled).
    void Set(const PMString& tag, const IXMLUtils::AttributeList& attributes, UID story, int32 start, int32 end)
    {
        // Comes before the first field changes, here and in the other setters, and a new setter
        // has to keep that order.
        PreDirty();
        fTag = tag;
        fAttributes.assign(attributes.begin(), attributes.end());
        fStory = story;
        fStart = start;
        fEnd = end;
    }
    void SetMarkers(int32 start, int32 end)
    {
        // An edit behind the element leaves both markers where they are, and returning here spares
        // such an element a journal entry.
        if (start == fStart && end == fEnd) return;
        PreDirty();
        fStart = start;
        fEnd = end;
    }
    void SetParent(UID parent)
    {
        PreDirty();
        fParent = parent;
    }
    void SetChildren(std::vector<UID> children)
    {
        PreDirty();
        fChildren = std::move(children);
    }

    // One function both reads and writes, so the order of the calls is the stored format; a
    // changed order would misread documents already saved.
    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fTag.ReadWrite(stream);
        int32 count = GetAttributeCount();
        stream->XferInt32(count);
        if (stream->IsReading()) {
            // The count comes from the file, so it is checked before memory is taken for it. The
            // std::max keeps a negative count from turning into a huge size_t.
            StreamUtil::CheckStoredCount(stream, count, 8);
            fAttributes.assign(static_cast<size_t>(std::max(count, 0)), {});
        }
        for (auto& [name, value] : fAttributes) {
            name.ReadWrite(stream);
            value.ReadWrite(stream);
        }
        stream->XferReference(fStory);
        stream->XferInt32(fStart);
        stream->XferInt32(fEnd);
        stream->XferReference(fParent);
        count = GetChildCount();
        stream->XferInt32(count);
        if (stream->IsReading()) {
            StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
            fChildren.assign(static_cast<size_t>(std::max(count, 0)), kInvalidUID);
        }
        for (UID& child : fChildren) stream->XferReference(child);
    }

private:
    bool InRange(int32 n) const { return n >= 0 && n < GetAttributeCount(); }
    static size_t At(int32 n) { return static_cast<size_t>(n); }

    PMString fTag;
    std::vector<std::pair<PMString, PMString>> fAttributes;
    UID fStory;
    // -1 in both fields means an element without markers: the root made by TagTextCmd, or one
    // whose marker was deleted.
    int32 fStart = -1;
    int32 fEnd = -1;
    UID fParent;
    std::vector<UID> fChildren;
};

// Sits on the story and names the root of its structure. Until the first tagging the root is
// invalid and GetReference gives kInvalidXMLReference.
class XMLReferenceData : public CPMUnknown<IXMLReferenceData> {
public:
    explicit XMLReferenceData(IPMUnknown* boss) : CPMUnknown<IXMLReferenceData>(boss) {}

    XMLReference GetReference() const override
    {
        return fRoot.IsValid() ? XMLReference(::GetDataBase(this), fRoot) : kInvalidXMLReference;
    }
    UID GetRoot() const { return fRoot; }
    void SetRoot(UID root)
    {
        PreDirty();
        fRoot = root;
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferReference(fRoot); }

private:
    UID fRoot;
};

// Gives null for an invalid UID and for one the database no longer holds, so callers can pass
// stored UIDs straight in. The pointer carries no reference of its own and must not be released.
XMLElement* ElementOf(IDataBase* db, UID uid)
{
    if (!db || !uid.IsValid() || !db->IsValidUID(uid)) return nullptr;
    InterfacePtr<IIDXMLElement> element(db, uid, IID_IIDXMLELEMENT);
    return dynamic_cast<XMLElement*>(element.get());
}

// Every element under `root`, depth first (the root included). A damaged file's child lists
// may lead back up or go deeper than any stack: the walk keeps its own stack and takes each
// element once, where it is first met.
template <class Act>
void ForEachElement(IDataBase* db, UID root, const Act& act)
{
    struct Level {
        std::vector<UID> children;
        size_t next;
    };
    std::vector<Level> path;
    std::unordered_set<uint32> taken;
    // A UID seen before, or one that leads to no element, is dropped here, which is what ends the
    // walk when child lists form a loop. The child list is copied into the level, so `act` may
    // change the element.
    const auto enter = [&](UID uid) {
        XMLElement* element = taken.insert(uid.Get()).second ? ElementOf(db, uid) : nullptr;
        if (!element) return;
        act(*element);
        path.push_back({element->GetChildren(), 0});
    };
    enter(root);
    while (!path.empty()) {
        Level& level = path.back();
        if (level.next < level.children.size()) {
            // The child's UID and the step to the next are taken before enter runs. Its push_back
            // may move the vector, and `level` must not be used after that.
            enter(level.children[level.next++]);
            continue;
        }
        path.pop_back();
    }
}

// Needs the story's boss to carry the interface that XMLElementResources adds to it; gives null
// otherwise.
XMLReferenceData* ReferenceOf(const ITextModel& story)
{
    InterfacePtr<IXMLReferenceData> data(&story, IID_IXMLREFERENCEDATA);
    return dynamic_cast<XMLReferenceData*>(data.get());
}

// Wraps a range of a story in a new element.
class TagTextCmd : public Command {
public:
    explicit TagTextCmd(IPMUnknown* boss) : Command(boss) {}

    // Set by CreateTagTextCmd before the command is processed. The range runs from fStart up to,
    // but not including, fEnd.
    UID fStory;
    int32 fStart = 0;
    int32 fEnd = 0;
    PMString fTag;
    IXMLUtils::AttributeList fAttributes;

protected:
    PMString CreateName() override { return FixedName("Tag Text"); }

    void Do() override
    {
        const UIDList* items = GetItemList();
        IDataBase* db = items ? items->GetDataBase() : nullptr;
        InterfacePtr<ITextModel> story(db, fStory, IID_ITEXTMODEL);
        auto* text = dynamic_cast<TextModel*>(story.get());
        XMLReferenceData* reference = story ? ReferenceOf(*story) : nullptr;
        // The end may not pass the last character of the primary thread: with a span of 10, fEnd
        // can be 9 at most. An empty range, with fStart equal to fEnd, is allowed.
        if (!text || !reference || fStart < 0 || fEnd < fStart || fEnd > text->GetPrimaryStoryThreadSpan() - 1 ||
            fTag.IsEmpty())
            return Fail();
        // The innermost element holding the range is the parent; one whose markers the
        // range cuts apart makes the tagging impossible.
        UID parent = reference->GetRoot();
        bool cut = false;
        ForEachElement(db, parent, [&](XMLElement& e) {
            if (e.GetStart() < 0) return;
            // With markers at 5 and 9, the range 3 to 7 holds the first and not the second, so it
            // cuts the element. The range 3 to 10 holds both and will take the element in as a
            // child.
            const bool startInside = e.GetStart() >= fStart && e.GetStart() < fEnd;
            const bool endInside = e.GetEnd() >= fStart && e.GetEnd() < fEnd;
            if (startInside != endInside) cut = true;
            // For markers 5 and 9, the range 6 to 9 lies inside. An outer element is visited
            // before those within it, so the last one that fits is the innermost. If none fits,
            // the root stays the parent.
            if (e.GetStart() < fStart && e.GetEnd() >= fEnd) parent = ::GetUID(&e);
        });
        if (cut) return Fail();
        if (!parent.IsValid()) {
            // The first tagging in a story makes its root. The root has no markers, so no range
            // can cut it and text edits pass it by.
            parent = db->NewUID(kXMLElementBoss);
            XMLElement* root = ElementOf(db, parent);
            if (!root) return Fail();
            root->Set(PMString("Story", PMString::kDontTranslateDuringCall), {}, fStory, -1, -1);
            reference->SetRoot(parent);
        }
        const std::u16string marker(1, kElementMarker);
        // The end goes in first, so that fStart still holds for the second insertion. For the
        // range 3 to 7, the end marker goes in at 7 and is pushed to 8 by the start marker at 3,
        // which is why the element gets fEnd + 1. Both insertions also shift the markers of the
        // elements already there, by way of XMLElementEdits::Inserted.
        if (!text->Insert(fEnd, marker) || !text->Insert(fStart, marker)) return Fail();
        // Made after the insertions, as its positions are already final and must not be shifted by
        // them.
        const UID uid = db->NewUID(kXMLElementBoss);
        XMLElement* element = ElementOf(db, uid);
        XMLElement* parentElement = ElementOf(db, parent);
        if (!element || !parentElement) return Fail();
        element->Set(fTag, fAttributes, fStory, fStart, fEnd + 1);
        element->SetParent(parent);
        // The parent's children the range held move under the new element; the rest keep
        // text order with it among them.
        std::vector<UID> kept, taken;
        for (UID child : parentElement->GetChildren()) {
            XMLElement* c = ElementOf(db, child);
            // The child's markers have already been shifted by the insertions. In the range 3 to
            // 7, a child at 5 and 6 is now at 6 and 7, between the new markers 3 and 8, and moves
            // under the new element. A child without markers has -1 and stays with the old parent.
            if (c && c->GetStart() > fStart && c->GetEnd() < fEnd + 1) {
                taken.push_back(child);
                c->SetParent(uid);
            } else {
                kept.push_back(child);
            }
        }
        // The children inside the range are gone from `kept`, so the first with a greater start
        // lies behind the new element, which goes in before it. With none behind, it goes last.
        const auto place = std::find_if(kept.begin(), kept.end(), [&](UID child) {
            XMLElement* c = ElementOf(db, child);
            return c && c->GetStart() > fStart;
        });
        kept.insert(place, uid);
        parentElement->SetChildren(std::move(kept));
        element->SetChildren(std::move(taken));
        // Leaves the new element as the command's result, in place of the root object that
        // CreateTagTextCmd put in the list.
        SetItemList(UIDList(UIDRef(db, uid)));
    }
};

class XMLUtils : public CPMUnknown<IXMLUtils> {
public:
    explicit XMLUtils(IPMUnknown* boss) : CPMUnknown<IXMLUtils>(boss) {}

    // Writes -1 for a marker that does not exist, also for a null element, and returns true when
    // both exist. Either output pointer may be null.
    bool16 GetElementMarkerPositions(const IIDXMLElement* element, int32* start, int32* end) const override
    {
        const auto* own = dynamic_cast<const XMLElement*>(element);
        const int32 s = own ? own->GetStart() : -1;
        const int32 e = own ? own->GetEnd() : -1;
        if (start) *start = s;
        if (end) *end = e;
        return s >= 0 && e >= 0;
    }

    ITextModel* QueryTextModel(const IIDXMLElement* element) const override
    {
        IDataBase* db = element ? ::GetDataBase(element) : nullptr;
        if (!db || !element->GetTextModelUID().IsValid() || !db->IsValidUID(element->GetTextModelUID())) return nullptr;
        // The reference from Instantiate passes to the caller, who releases it.
        return static_cast<ITextModel*>(db->Instantiate(element->GetTextModelUID(), IID_ITEXTMODEL));
    }

    // Each element once, with a stack of the walk's own, as ForEachElement.
    void VisitElements(IIDXMLElement* element, IXMLCallback* callback) const override
    {
        if (!element || !callback) return;
        struct Level {
            // Holds a reference to the element for as long as its children are being walked.
            InterfacePtr<IIDXMLElement> element;
            int32 next;
        };
        std::vector<Level> path;
        std::unordered_set<uint32> taken;
        const auto enter = [&](InterfacePtr<IIDXMLElement> visited) {
            if (!visited || !taken.insert(::GetUID(visited.get()).Get()).second) return;
            callback->Visit(visited.get());
            path.push_back({std::move(visited), 0});
        };
        enter(InterfacePtr<IIDXMLElement>(element, IID_IIDXMLELEMENT));
        while (!path.empty()) {
            Level& level = path.back();
            // The count and the child are read from the element at each step, not from a copy as
            // in ForEachElement, so children that the callback adds to an element it is visiting
            // are met as well.
            if (level.next < level.element->GetChildCount()) {
                enter(InterfacePtr<IIDXMLElement>(level.element->GetNthChild(level.next++).Instantiate()));
                continue;
            }
            path.pop_back();
        }
    }

    ICommand* CreateTagTextCmd(const UIDRef& story, int32 start, int32 end, const PMString& tag,
                               const AttributeList& attributes) const override
    {
        IDataBase* db = story.GetDataBase();
        if (!db) return nullptr;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTagTextCmdBoss));
        auto* own = dynamic_cast<TagTextCmd*>(command.get());
        if (!own) return nullptr;
        own->fStory = story.GetUID();
        own->fStart = start;
        own->fEnd = end;
        own->fTag = tag;
        own->fAttributes = attributes;
        // Do takes nothing but the database from this list; the story itself is in fStory. The
        // range and the tag are not checked until Do runs.
        command->SetItemList(UIDList(UIDRef(db, db->GetRootUID())));
        return command.forget();
    }
};

const PlugInResources& XMLElementResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host XML elements";
        r.fClasses.push_back({kXMLElementBoss, kInvalidClass, {{IID_IIDXMLELEMENT, kTextXMLElementImpl}}});
        r.fClasses.push_back({kTagTextCmdBoss, kInvalidClass, {{IID_ICOMMAND, kTextTagTextCmdImpl}}});
        // The add-ins give text stories their link to the structure and the utilities boss its
        // IXMLUtils, without changing where those bosses are defined.
        r.fAddIns = {{kTextStoryBoss, {{IID_IXMLREFERENCEDATA, kTextXMLReferenceDataImpl}}},
                     {kUtilsBoss, {{IID_IXMLUTILS, kTextXMLUtilsImpl}}}};
        return r;
    }();
    return resources;
}

// Calls `move` for the elements that have markers. Those at -1 are left out, so no edit gives a
// position back to an element that has lost its own. A story without a root ends here at once.
template <class Move>
void ForEachOnStory(const TextModel& story, const Move& move)
{
    XMLReferenceData* reference = ReferenceOf(story);
    if (!reference || !reference->GetRoot().IsValid()) return;
    ForEachElement(::GetDataBase(&story), reference->GetRoot(), [&](XMLElement& e) {
        if (e.GetStart() >= 0) move(e);
    });
}

}  // namespace

// Gives a reference that the caller must release, or null when the database is missing or no
// longer holds the UID.
IIDXMLElement* XMLReference::Instantiate() const
{
    if (!fDataBase || !fUID.IsValid() || !fDataBase->IsValidUID(fUID)) return nullptr;
    return static_cast<IIDXMLElement*>(fDataBase->Instantiate(fUID, IID_IIDXMLELEMENT));
}

namespace XMLElementEdits {

// Text inserted at a marker's position goes before it: at the start marker the text is
// outside the element, at the end marker inside.
void Inserted(const TextModel& story, int32 at, int32 count)
{
    ForEachOnStory(story, [&](XMLElement& e) {
        // For markers at 3 and 8 and two characters inserted: at 3 they become 5 and 10, at 8 they
        // become 3 and 10, and at 9 nothing changes.
        const auto map = [&](int32 p) { return p >= at ? p + count : p; };
        e.SetMarkers(map(e.GetStart()), map(e.GetEnd()));
    });
}

// An element that loses a marker has no content any more: it keeps its place in the
// structure without markers.
void Deleted(const TextModel& story, int32 at, int32 count)
{
    ForEachOnStory(story, [&](XMLElement& e) {
        // For markers at 3 and 8, deleting 2 characters at 4 gives 3 and 6, while deleting 1 at 8
        // takes the end marker and sets both to -1. Both must be tested before either is mapped,
        // as a deleted position has no new place.
        const auto gone = [&](int32 p) { return p >= at && p < at + count; };
        if (gone(e.GetStart()) || gone(e.GetEnd())) return e.SetMarkers(-1, -1);
        const auto map = [&](int32 p) { return p >= at + count ? p - count : p; };
        e.SetMarkers(map(e.GetStart()), map(e.GetEnd()));
    });
}

void Deleted(const TextModel& story, const RemovedRanges& ranges)
{
    ForEachOnStory(story, [&](XMLElement& e) {
        // The ranges count as removed from the last to the first, so ranges and markers are all
        // read as positions from before the edit.
        if (ranges.Holds(e.GetStart()) || ranges.Holds(e.GetEnd())) return e.SetMarkers(-1, -1);
        e.SetMarkers(ranges.Map(e.GetStart()), ranges.Map(e.GetEnd()));
    });
}

}  // namespace XMLElementEdits

// The element and the story's reference are saved with the document through their ReadWrite, so
// they take the persistent macro; the command and the utilities store nothing.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(XMLElement, kTextXMLElementImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(XMLReferenceData, kTextXMLReferenceDataImpl)
REGISTER_HOST_IMPLEMENTATION(TagTextCmd, kTextTagTextCmdImpl)
REGISTER_HOST_IMPLEMENTATION(XMLUtils, kTextXMLUtilsImpl)

[[maybe_unused]] static const bool gXMLElementResourcesAdded = AddHostResources(&XMLElementResources);
