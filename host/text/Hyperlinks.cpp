// Hyperlinks of a document: sources on story ranges, URL, page and text-anchor
// destinations, hyperlinks, bookmarks; their command, their utility, and the bookkeeping
// that keeps sources and anchors on their text.

#include "text/IHyperlinkObject.h"
#include "text/IHyperlinkTable.h"
#include "text/IHyperlinkUtils.h"

#include "HyperlinkEdits.h"
#include "HyperlinkStore.h"
#include "RemovedRanges.h"
#include "TextModel.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "commands/CommandsIDs.h"

#include <algorithm>
#include <vector>

namespace {

using namespace HyperlinkStore;

// Every change of the hyperlink objects: what to do is set by the utility.
class HyperlinkCmd : public Command {
public:
    // The values index the names in CreateName, so a new job goes at the end, with its name at the
    // same place there.
    enum Job {
        kNewSource,
        kNewURL,
        kNewPage,
        kNewAnchor,
        kNewHyperlink,
        kSetDestination,
        kNewBookmark,
        kDelete,
        kNewExternal,
        kNewPageItemSource
    };
    explicit HyperlinkCmd(IPMUnknown* boss) : Command(boss) {}

    // Each job reads just some of the fields below; the utility sets those and leaves the others
    // at their defaults, which Do may still pass on to the new object.
    Job fJob = kNewSource;
    PMString fName;
    // The URL of a URL destination, or the file and destination name of an external one.
    PMString fURL;
    UID fStory;
    UID fPage;
    UID fTarget;  // the source, hyperlink, destination, page item or object the job works on
    UID fDestination;
    // Used by kDelete alone, which takes several objects where the other jobs take one target.
    std::vector<UID> fDeleted;
    // A text source covers fStart up to but not including fEnd; an anchor uses fStart alone.
    int32 fStart = 0;
    int32 fEnd = 0;

protected:
    PMString CreateName() override
    {
        // One entry per Job in the order of the enum: kDelete is 7 and finds "Delete Hyperlink".
        static const char* const names[] = {"New Hyperlink Source", "New Hyperlink Destination",
                                            "New Hyperlink Destination", "New Hyperlink Destination",
                                            "New Hyperlink", "Change Hyperlink Destination",
                                            "New Bookmark", "Delete Hyperlink", "New Hyperlink Destination",
                                            "New Hyperlink Source"};
        return PMString(names[fJob], PMString::kDontTranslateDuringCall);
    }

    // The item list arrives with the document's root, which serves to name the database. Jobs that
    // make an object leave with that object in the list; changing a destination and deleting leave
    // the list as it was. The arguments are checked here and not when the command is created,
    // because the document may change in between.
    void Do() override
    {
        const UIDList* items = GetItemList();
        IDataBase* db = items ? items->GetDataBase() : nullptr;
        // Covers a missing item list too, since TableOf gives null for a null database.
        if (!TableOf(db)) return Fail();
        switch (fJob) {
        case kNewSource: {
            InterfacePtr<ITextModel> story(db, fStory, IID_ITEXTMODEL);
            // A source needs at least one character and stops before the last position of the
            // primary thread: with a span of 11, 0 to 10 is accepted, 0 to 11 and 4 to 4 are not.
            if (!story || fStart < 0 || fEnd <= fStart || fEnd > story->GetPrimaryStoryThreadSpan() - 1) return Fail();
            return Made(db, Make(db, kHyperlinkTextSourceBoss, [&](HyperlinkObject& o) {
                            o.Set(fName, fStory, fStart, fEnd);
                        }));
        }
        case kNewPageItemSource:
            // A source the item already had is replaced, together with its hyperlink.
            return Made(db, MakePageItemSource(db, fTarget, fName));
        case kNewURL:
        case kNewPage:
        case kNewAnchor:
        case kNewExternal: {
            // Destinations of all kinds share one set of names, so a page destination cannot take
            // the name of a URL destination.
            if (FindByName(db, kHyperlinkDestinationBoss, fName).IsValid()) return Fail();
            IHyperlinkObject::DestinationKind kind = IHyperlinkObject::kURLDestination;
            if (fJob == kNewPage) {
                // The class is looked up in this document, so a UID that is unknown here fails as
                // well.
                if (KindOf(db, fPage) != kPageBoss) return Fail();
                kind = IHyperlinkObject::kPageDestination;
            } else if (fJob == kNewAnchor) {
                InterfacePtr<ITextModel> story(db, fStory, IID_ITEXTMODEL);
                // An anchor is a point and may stand at the last position: with a span of 11, 10
                // is accepted although no source may cover it.
                if (!story || fStart < 0 || fStart >= story->GetPrimaryStoryThreadSpan()) return Fail();
                kind = IHyperlinkObject::kTextAnchor;
            } else if (fJob == kNewExternal) {
                if (fURL.empty()) return Fail();
                kind = IHyperlinkObject::kExternalDestination;
            }
            return Made(db, Make(db, kHyperlinkDestinationBoss, [&](HyperlinkObject& o) {
                            // Only an anchor gets an owner. The other kinds report no story, which
                            // is how ForEachOnStory passes them by when text changes.
                            o.Set(fName, kind == IHyperlinkObject::kTextAnchor ? fStory : kInvalidUID, fStart, fStart);
                            o.SetDestination(kind, fURL, fPage);
                        }));
        }
        case kNewHyperlink: {
            const ClassID source = KindOf(db, fTarget);
            // A source starts at most one hyperlink; HyperlinkOf returns the first it finds and
            // counts on this. To point an existing link elsewhere there is kSetDestination.
            if ((source != kHyperlinkTextSourceBoss && source != kHyperlinkPageItemSourceBoss) ||
                !IsDestination(db, fDestination) || HyperlinkOf(db, fTarget).IsValid())
                return Fail();
            return Made(db, Make(db, kHyperlinkBoss, [&](HyperlinkObject& o) {
                            o.Set(fName, kInvalidUID, 0, 0);
                            o.SetLink(fTarget, fDestination);
                        }));
        }
        case kSetDestination: {
            HyperlinkObject* link = KindOf(db, fTarget) == kHyperlinkBoss ? ObjectOf(db, fTarget) : nullptr;
            if (!link || !IsDestination(db, fDestination)) return Fail();
            // The source is handed back unchanged because SetLink writes both ends.
            return link->SetLink(link->GetSourceUID(), fDestination);
        }
        case kNewBookmark: {
            // Bookmark names are compared among bookmarks, so a bookmark may be called the same as
            // its destination.
            if (!IsDestination(db, fTarget) || FindByName(db, kBookmarkBoss, fName).IsValid()) return Fail();
            return Made(db, Make(db, kBookmarkBoss, [&](HyperlinkObject& o) {
                            o.Set(fName, kInvalidUID, 0, 0);
                            // The destination sits in the same field as a hyperlink's, which lets
                            // Delete find the bookmarks of a destination with the same test.
                            o.SetLink(kInvalidUID, fTarget);
                        }));
        }
        case kDelete:
            if (fDeleted.empty()) return Fail();
            // All objects are looked up before the first is deleted, so one unknown UID fails the
            // command with nothing removed.
            for (UID uid : fDeleted)
                if (!ObjectOf(db, uid)) return Fail();
            // One may go with another listed before it (a hyperlink with its source).
            for (UID uid : fDeleted) Delete(db, uid);
            return;
        }
    }

private:
    // Do has no result to return, so failure is told through the global error code.
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }
    static bool IsDestination(IDataBase* db, UID uid) { return KindOf(db, uid) == kHyperlinkDestinationBoss; }

    // The item list is how the caller of the command learns the UID of the new object. An invalid
    // UID means that nothing was made and becomes a failure.
    void Made(IDataBase* db, UID uid)
    {
        if (!uid.IsValid()) return Fail();
        SetItemList(UIDList(UIDRef(db, uid)));
    }
};

// The methods that return a command only prepare it: the document stays as it is until the command
// is processed, and bad arguments mostly show up then, as a failure of Do. The find and get
// methods read the document directly.
class HyperlinkUtils : public CPMUnknown<IHyperlinkUtils> {
public:
    explicit HyperlinkUtils(IPMUnknown* boss) : CPMUnknown<IHyperlinkUtils>(boss) {}

    ICommand* CreateTextSourceCmd(const UIDRef& story, int32 start, int32 end, const PMString& name) const override
    {
        return Make(story.GetDataBase(), [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kNewSource;
            c.fStory = story.GetUID();
            c.fStart = start;
            c.fEnd = end;
            c.fName = name;
        });
    }
    // The item travels in fTarget; fStory stays unset, as no text is involved.
    ICommand* CreatePageItemSourceCmd(const UIDRef& item, const PMString& name) const override
    {
        return Make(item.GetDataBase(), [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kNewPageItemSource;
            c.fTarget = item.GetUID();
            c.fName = name;
        });
    }
    ICommand* CreateURLDestinationCmd(IDataBase* db, const PMString& name, const PMString& url) const override
    {
        return Make(db, [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kNewURL;
            c.fName = name;
            c.fURL = url;
        });
    }
    ICommand* CreatePageDestinationCmd(IDataBase* db, const PMString& name, UID page) const override
    {
        return Make(db, [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kNewPage;
            c.fName = name;
            c.fPage = page;
        });
    }
    // The reference is built now, from the file and name the destination has at this moment, so a
    // later rename is not followed. A file /docs/b with a destination Intro gives "/docs/b#Intro".
    ICommand* CreateExternalDestinationCmd(IDataBase* db, const PMString& name,
                                           const UIDRef& destination) const override
    {
        IDataBase* other = destination.GetDataBase();
        InterfacePtr<IHyperlinkObject> target(destination, IID_IHYPERLINKOBJECT);
        // The destination must lie in another document that has a file, as the reference is made
        // from its path. Otherwise the result is null and no command, which callers have to check.
        if (!other || other == db || !other->HasFile() || !target) return nullptr;
        PMString reference(other->GetFile().string().c_str(), PMString::kDontTranslateDuringCall);
        reference.Append("#");
        reference.Append(target->GetName());
        return Make(db, [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kNewExternal;
            c.fName = name;
            c.fURL = reference;
        });
    }
    ICommand* CreateTextAnchorCmd(const UIDRef& story, int32 at, const PMString& name) const override
    {
        return Make(story.GetDataBase(), [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kNewAnchor;
            c.fStory = story.GetUID();
            // Do uses the start for both ends of an anchor, so fEnd is not set.
            c.fStart = at;
            c.fName = name;
        });
    }
    // The destination comes as a bare UID and is looked up in the database of the source.
    ICommand* CreateHyperlinkCmd(const UIDRef& source, UID destination, const PMString& name) const override
    {
        return Make(source.GetDataBase(), [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kNewHyperlink;
            c.fTarget = source.GetUID();
            c.fDestination = destination;
            c.fName = name;
        });
    }
    ICommand* SetHyperlinkDestinationCmd(const UIDRef& hyperlink, UID destination) const override
    {
        return Make(hyperlink.GetDataBase(), [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kSetDestination;
            c.fTarget = hyperlink.GetUID();
            c.fDestination = destination;
        });
    }
    ICommand* CreateBookmarkCmd(const UIDRef& destination, const PMString& name) const override
    {
        return Make(destination.GetDataBase(), [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kNewBookmark;
            // The destination goes into fTarget here, not into fDestination, and Do reads it from
            // there.
            c.fTarget = destination.GetUID();
            c.fName = name;
        });
    }
    ICommand* DeleteCmd(const UIDRef& object) const override
    {
        return Make(object.GetDataBase(), [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kDelete;
            c.fDeleted = {object.GetUID()};
        });
    }
    // An empty list still gives a command, which fails when it runs. Objects may come in any
    // order, even a hyperlink after its source.
    ICommand* DeleteCmd(const UIDList& objects) const override
    {
        return Make(objects.GetDataBase(), [&](HyperlinkCmd& c) {
            c.fJob = HyperlinkCmd::kDelete;
            for (int32 i = 0; i < objects.Length(); ++i) c.fDeleted.push_back(objects[i]);
        });
    }

    // Finds a source by its exact start, not by what it covers: for a source from 5 to 9, 5 finds
    // it and 6 does not. GetSourcesInRange answers the other question.
    UID FindSourceAt(const UIDRef& story, int32 at) const override
    {
        for (const auto& [uid, object] : Sources(story))
            if (object->GetStart() == at) return uid;
        return kInvalidUID;
    }

    UIDList GetSourcesInRange(const UIDRef& story, int32 start, int32 length) const override
    {
        std::vector<std::pair<int32, UID>> found;
        // A length of 0 counts as 1, so a caret asks about the character after it. At 5 with
        // length 0, a source from 3 to 6 is found, while 3 to 5 and 6 to 8 are not.
        for (const auto& [uid, object] : Sources(story))
            if (object->GetStart() < start + std::max(length, 1) && object->GetEnd() > start)
                found.emplace_back(object->GetStart(), uid);
        // The table lists sources in the order they were made; callers get them in text order, and
        // those with the same start keep the table's order.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        UIDList list(story.GetDataBase());
        for (const auto& entry : found) list.Append(entry.second);
        return list;
    }

    UID GetPageItemSource(const UIDRef& item) const override
    {
        InterfacePtr<IHyperlinkPageItemSourceData> data(item, IID_IHYPERLINKPAGEITEMSOURCEDATA);
        // A page item without this interface cannot have a source and answers like one that has
        // none.
        return data ? data->GetSourceUID() : kInvalidUID;
    }

    UID GetHyperlinkOfSource(const UIDRef& source) const override
    {
        return HyperlinkOf(source.GetDataBase(), source.GetUID());
    }

    UID FindByName(IDataBase* db, ClassID kind, const PMString& name) const override
    {
        // The qualification is needed: without it the name would mean this member, which would
        // call itself.
        return HyperlinkStore::FindByName(db, kind, name);
    }

private:
    // Hides HyperlinkStore::Make within this class: here Make builds a command, while in
    // HyperlinkCmd the same name makes an object in the document.
    template <class Setup>
    static ICommand* Make(IDataBase* db, const Setup& setup)
    {
        if (!db) return nullptr;
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kHyperlinkCmdBoss));
        auto* own = dynamic_cast<HyperlinkCmd*>(command.get());
        if (!own) return nullptr;
        setup(*own);
        // The root stands in for the document, since Do takes the database from the item list.
        command->SetItemList(UIDList(UIDRef(db, db->GetRootUID())));
        // The reference passes to the caller, who has to release it.
        return command.forget();
    }

    static std::vector<std::pair<UID, HyperlinkObject*>> Sources(const UIDRef& story)
    {
        std::vector<std::pair<UID, HyperlinkObject*>> sources;
        IDataBase* db = story.GetDataBase();
        HyperlinkTable* table = TableOf(db);
        for (int32 n = 0; table && n < table->Count(IHyperlinkTable::kSources); ++n) {
            const UID uid = table->GetNth(IHyperlinkTable::kSources, n);
            HyperlinkObject* object = ObjectOf(db, uid);
            // Page-item sources are in the same list but report no story, so they drop out here.
            if (object && object->GetStoryUID() == story.GetUID()) sources.emplace_back(uid, object);
        }
        return sources;
    }
};

// Sources and anchors of the story, both lists (each may be long only where a document
// is full of links; a story's edits then pay one pass over them).
template <class Move>
void ForEachOnStory(const TextModel& story, const Move& move)
{
    IDataBase* db = ::GetDataBase(&story);
    HyperlinkTable* table = TableOf(db);
    if (!table) return;
    const UID storyUID = ::GetUID(&story);
    for (const auto list : {IHyperlinkTable::kSources, IHyperlinkTable::kDestinations}) {
        // The move callback may change an object's range but must not add or remove entries, as
        // the list is walked in place.
        for (int32 n = 0; n < table->Count(list); ++n) {
            HyperlinkObject* object = ObjectOf(db, table->GetNth(list, n));
            // The second test matters because page-item sources and destinations other than
            // anchors report an invalid story; for a story without a valid UID they would all
            // match.
            if (object && object->GetStoryUID() == storyUID && object->GetStoryUID().IsValid())
                move(*object, list == IHyperlinkTable::kSources);
        }
    }
}

const PlugInResources& HyperlinkResources()
{
    // Built on the first call and kept, so the reference returned stays good.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host hyperlinks";
        // All five kinds carry the same implementation; the class of the boss is what tells them
        // apart, as in KindOf and ListOf.
        for (ClassID kind : {kHyperlinkTextSourceBoss, kHyperlinkPageItemSourceBoss, kHyperlinkDestinationBoss,
                             kHyperlinkBoss, kBookmarkBoss})
            r.fClasses.push_back({kind, kInvalidClass, {{IID_IHYPERLINKOBJECT, kHyperlinkObjectImpl}}});
        r.fClasses.push_back({kHyperlinkCmdBoss, kInvalidClass, {{IID_ICOMMAND, kHyperlinkCmdImpl}}});
        // These add-ins decide what the store can reach: TableOf finds a table on a document's
        // root, and PageItemDataOf finds data on spline items.
        r.fAddIns = {{kDocBoss, {{IID_IHYPERLINKTABLE, kHyperlinkTableImpl}}},
                     {kSplineItemBoss, {{IID_IHYPERLINKPAGEITEMSOURCEDATA, kHyperlinkPageItemSourceDataImpl}}},
                     {kUtilsBoss, {{IID_IHYPERLINKUTILS, kHyperlinkUtilsImpl}}}};
        return r;
    }();
    return resources;
}

}  // namespace

namespace HyperlinkEdits {

// Text inserted inside a source, or at its start, joins it; text inserted at its end does
// not. An anchor stays before text inserted at its position.
void Inserted(const TextModel& story, int32 at, int32 count)
{
    ForEachOnStory(story, [&](HyperlinkObject& object, bool source) {
        int32 start = object.GetStart();
        int32 end = object.GetEnd();
        if (source) {
            // With a source from 5 to 9 and 2 characters inserted: at 3 it becomes 7 to 11, at 5
            // or 7 it becomes 5 to 11, at 9 it stays.
            if (at < start) start += count;
            // The second test is for a source whose text was all deleted: it stands at 5 to 5, and
            // text inserted at 5 fills it again.
            if (at < end || (at == start && start == end)) end += count;
        } else if (at < start) {
            start += count;
            // Both ends move together, so an anchor remains a point.
            end = start;
        }
        object.SetRange(start, end);
    });
}

void Deleted(const TextModel& story, int32 at, int32 count)
{
    // Positions up to the cut stay, those inside it fall back to its start, later ones move by the
    // count. Deleting 3 characters at 4 takes 2 to 2, 5 to 4 and 9 to 6. A source inside the cut
    // shrinks to nothing but stays in the table with its hyperlink.
    const auto map = [&](int32 p) { return p <= at ? p : std::max(at, p - count); };
    ForEachOnStory(story, [&](HyperlinkObject& object, bool) { object.SetRange(map(object.GetStart()), map(object.GetEnd())); });
}

void Deleted(const TextModel& story, const RemovedRanges& ranges)
{
    // Map takes positions from before the deletion, so each object is moved once for all the
    // ranges, not once for each of them.
    ForEachOnStory(story, [&](HyperlinkObject& object, bool) {
        object.SetRange(ranges.Map(object.GetStart()), ranges.Map(object.GetEnd()));
    });
}

}  // namespace HyperlinkEdits

// The command and the utility keep nothing in the file, so they are registered without the
// persistent form that the classes of the store use.
REGISTER_HOST_IMPLEMENTATION(HyperlinkCmd, kHyperlinkCmdImpl)
REGISTER_HOST_IMPLEMENTATION(HyperlinkUtils, kHyperlinkUtilsImpl)

[[maybe_unused]] static const bool gHyperlinkResourcesAdded = AddHostResources(&HyperlinkResources);
