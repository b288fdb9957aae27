// The section command: sections made, renumbered or removed.

#include "LayoutStructure.h"
#include "layout/ISection.h"
#include "layout/ISectionCmdData.h"
#include "layout/ISectionList.h"
#include "layout/LayoutIDs.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Carries the numbering to the command, which gives the same one to all its sections.
class SectionCmdData : public CPMUnknown<ISectionCmdData> {
public:
    explicit SectionCmdData(IPMUnknown* boss) : CPMUnknown<ISectionCmdData>(boss) {}

    void Set(const SectionNumbering& numbering) override { fNumbering = numbering; }
    SectionNumbering Get() const override { return fNumbering; }

private:
    SectionNumbering fNumbering;
};

class SectionCmd : public Command {
public:
    explicit SectionCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override
    {
        return PMString("Numbering & Section Options", PMString::kDontTranslateDuringCall);
    }

    // Resolves and checks the whole item list before it changes a section, so one unsuitable item
    // fails the command with nothing done. The bool data then chooses: true numbers the sections,
    // false removes them.
    void Do() override
    {
        const UIDList items = GetItemListReference();
        IDataBase* db = items.GetDataBase();
        InterfacePtr<IBoolData> keep(this, IID_IBOOLDATA);
        InterfacePtr<ISectionList> sections(db, db ? db->GetRootUID() : kInvalidUID, IID_ISECTIONLIST);
        if (!keep || !sections) return Fail();

        // Each item as the section it names: listed sections, or the section starting at a page.
        UIDList named(db);
        for (int32 i = 0; i < items.Length(); ++i) {
            const UIDRef item = items.GetRef(i);
            UID section;
            if (sections->GetSectionIndex(item.GetUID()) >= 0) {
                section = item.GetUID();
            } else if (LayoutStructure::IsDocumentPage(item)) {
                section = sections->GetSectionStartingAt(item.GetUID());
                // A page that starts no section cannot have one removed; when numbering, it is let
                // through and Number makes the section.
                if (!section.IsValid() && !keep->Get()) return Fail();
            } else {
                return Fail();
            }
            // Appended even when invalid, so that named[i] always belongs to items[i]; Number
            // depends on this.
            named.Append(section);
        }
        if (!keep->Get()) return Remove(named, sections);
        Number(items, named, sections);
    }

private:
    void Remove(const UIDList& named, ISectionList* sections)
    {
        IDataBase* db = named.GetDataBase();
        for (int32 i = 0; i < named.Length(); ++i) {
            // A section listed along with its own start page is named twice. The first pass
            // deletes it, and this test passes over the second.
            if (!db->IsValidUID(named[i])) continue;  // listed twice
            // Taken off the list before deletion, so the list does not hold a deleted UID.
            sections->RemoveSection(named[i]);
            db->DeleteUID(named[i]);
        }
    }

    // Gives each named section the numbering, first making one for each page that starts none.
    void Number(const UIDList& items, const UIDList& named, ISectionList* sections)
    {
        IDataBase* db = items.GetDataBase();
        InterfacePtr<ISectionCmdData> data(this, IID_ISECTIONCMDDATA);
        const SectionNumbering numbering = data ? data->Get() : SectionNumbering();
        // Checked before the loop, so a refused start number leaves no new section behind.
        if (numbering.fStartNumber != SectionNumbering::kContinueNumbering && numbering.fStartNumber < 1) return Fail();
        UIDList numbered(db);
        for (int32 i = 0; i < items.Length(); ++i) {
            UID section = named[i];
            // With one page listed twice, the first pass makes its section and the second finds it
            // here instead of making another.
            if (!section.IsValid()) section = sections->GetSectionStartingAt(items[i]);  // a page listed twice
            if (!section.IsValid()) {
                section = db->NewUID(kSectionBoss);
                // The start page is set first, so the section is already tied to its page when the
                // list receives it.
                InterfacePtr<ISection>(db, section, IID_ISECTION)->SetStartPageUID(items[i]);
                sections->AddSection(section);
            }
            InterfacePtr<ISection>(db, section, IID_ISECTION)->SetNumbering(numbering);
            numbered.Append(section);
        }
        // Replaces the pages in the item list with their sections, in the same order and with
        // repeats kept.
        SetItemList(numbered);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SectionCmdData, kSectionCmdDataImpl)
REGISTER_HOST_IMPLEMENTATION(SectionCmd, kSectionCmdImpl)
