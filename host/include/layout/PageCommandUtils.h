#pragma once
// The commands on spreads, pages, sections, master spreads and overrides: what each takes and
// does. Each function answers a filled command (one reference for the caller; null when its
// class is not registered) to process with CmdUtils::ProcessCommand. All are undoable.

#include "base/PMMatrix.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "layout/ISection.h"

class ICommand;

namespace PageCommandUtils {
// kNewSpreadCmdBoss with INewSpreadCmdData: a spread of `pageCount` pages at spread position `at`
// (-1: last), the size and margins of the document's first page, given the master pages of
// `masterSpread`. After processing, the item list holds the spread.
ICommand* CreateNewSpreadCmd(const UIDRef& document, int32 pageCount, int32 at = -1, UID masterSpread = kInvalidUID);
// kDeletePageCmdBoss (0x509): item list = document pages. The items a deleted page owns
// (ILayoutUtils::GetOwnerPageUID) are deleted with it; a spread left without pages goes with all
// it holds. A section starting at a deleted page moves to the next page that is left, unless that
// page starts a section or there is none: then the section goes. Deleting every page fails.
ICommand* CreateDeletePageCmd(const UIDList& pages);
// kDeleteSpreadCmdBoss (0x1405): item list = spreads or master spreads, deleted with all they hold.
// Pages that had a deleted master spread applied are left with none. Deleting every spread fails.
ICommand* CreateDeleteSpreadCmd(const UIDList& spreads);
// kDuplicateSpreadCmdBoss (0x52B) with IDuplicateSpreadCmdData: copies of the spreads (pages,
// layers and items, stories included) in `targetDocument` at spread position `at` (-1: last).
// Items keep their document layer, matched by name in another document (a missing layer is made).
// Pages keep their master: the same master spread in the same document, the master spread of the
// same name in another (none when it has none); overrides are kept in the same document only.
// After processing, the item list holds the copies.
ICommand* CreateDuplicateSpreadCmd(const UIDList& spreads, const UIDRef& targetDocument, int32 at = -1);

// kSectionCmdBoss (0x4C03) with ISectionCmdData and IBoolData. IBoolData kTrue: for each item, a
// page or a section, the section starting at that page (a new one when none does) gets the
// numbering. IBoolData kFalse: the listed sections, or the sections starting at the listed pages,
// are removed (their pages join the section before).
ICommand* CreateNewSectionCmd(const UIDList& pages, const SectionNumbering& numbering);
ICommand* CreateRemoveSectionCmd(const UIDList& sectionsOrPages);

// kNewMasterSpreadCmdBoss (0x1404) with INewMasterSpreadCmdData (see there). After processing,
// the item list holds the master spread.
ICommand* CreateNewMasterSpreadCmd(const UIDRef& document, int32 pageCount, const PMString& prefix,
                                   const PMString& baseName, int32 at = -1, int32 basedOn = -1);
// kApplyMasterSpreadCmdBoss: item list = pages (document or master pages); IUIDData = the master
// spread (UIDRef::gNull: none). Each page gets the master page at its own index on its spread, or
// the last master page when the master spread has fewer. Overrides of items the new master page
// does not hold leave the page's list (their local items stay, as ordinary items). A master
// applied to itself, directly or through others, fails.
ICommand* CreateApplyMasterSpreadCmd(const UIDList& pages, const UIDRef& masterSpread);
// kOverrideMasterPageItemCmdBoss (0x1406) with IOverrideMasterPageItemCmdData, one entry per
// master item on `page` with the page's master-to-page matrix. Each master item (a master item of
// the page's master page; IMasterItemUtils) gets a local override on the page: a copy, with all
// it holds, on the page's spread layer of the master item's document layer, placed through the
// matrix, in front. The page's override list records the pair (an entry with no override item is
// given the new one). A master item the page overrides with a local item already keeps it.
ICommand* CreateOverrideMasterPageItemCmd(const UIDList& masterItems, const UIDRef& page);
// kRemoveLocalOverridesCmdBoss: item list = local overrides. Each is deleted and its pair leaves
// its page's override list, so that the master item shows again.
ICommand* CreateRemoveLocalOverridesCmd(const UIDList& overrides);
}  // namespace PageCommandUtils
