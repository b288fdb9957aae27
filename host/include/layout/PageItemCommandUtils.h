#pragma once
// The page-item commands: what each takes and does. Each function answers a filled command
// (one reference for the caller; null when its class is not registered) to process with
// CmdUtils::ProcessCommand. Every command is undoable: it changes the model only through
// journaled calls. "Page items" are spline items and groups; pages, spreads and layers are
// none. Items of one list belong to one database. A command fails (kFailure, nothing changed)
// on an item it cannot take.

#include "base/PMPoint.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IDs.h"

class ICommand;

namespace PageItemCommandUtils {
// kDeleteCmdBoss (0xF02). Deletes the items with everything inside them (an item inside another
// listed item goes with that one). Before anything goes, every deleted item carrying
// IDeleteCleanup is asked for its clean-up commands (layout/IDeleteCleanup.h). A deleted master
// item leaves the override lists of the pages (their local items stay, as ordinary items); a
// deleted override leaves its pair with no override item, so the master item stays hidden.
ICommand* CreateDeleteCmd(const UIDList& items);
// kDeletePageItemCmdBoss (0xF03). The same without the clean-up commands.
ICommand* CreateDeletePageItemCmd(const UIDList& items);
// kDeleteUIDsCmdBoss (0x13F). Deletes objects of any kind: page items as kDeletePageItemCmdBoss
// does, other objects alone. Spreads, pages, spread layers and the document refuse.
ICommand* CreateDeleteUIDsCmd(const UIDList& objects);

// kGroupCmdBoss (0x405) with IGroupCmdData. Groups the items (page items of one spread lying on a
// spread layer or in a group) in a new group, which takes the place of the frontmost item; the
// members keep their stacking order and where they lie on the spread. After processing, the
// item list holds the group.
ICommand* CreateGroupCmd(const UIDList& items);
// kUngroupCmdBoss (0x404). Dissolves the groups: each group's members take its place, in order,
// keeping where they lie. After processing, the item list holds the released members.
ICommand* CreateUngroupCmd(const UIDList& groups);

// kRemoveFromHierarchyCmdBoss (0x2C1A). Takes the items out of their parents; they stay in the
// database, for a later command to put them somewhere.
ICommand* CreateRemoveFromHierarchyCmd(const UIDList& items);
// kBringToFrontCmdBoss .. kSendToBackCmdBoss (0x2C74-0x2C77): `which` names the command. Front
// and back move the items to the end (the front) or the start of their parent's children, keeping
// their order; forward and backward move each one step past the next sibling not listed.
ICommand* CreateArrangeCmd(ClassID which, const UIDList& items);
// kReplacePageItemCmdBoss (0x7313) with IReplacePageItemCmdData. The new item takes the old item's
// place, keeping where it lies; the old one is deleted with `deleteOld`, else only taken out.
// After processing, the item list holds the new item.
ICommand* CreateReplacePageItemCmd(const UIDRef& oldItem, const UIDRef& newItem, bool16 deleteOld);
// kConvertItemToFrameCmdBoss (0x2C1F). Makes each item a frame: a spline item stays as it is (a
// spline is a frame); a group gets a new empty frame around its bounds, holding the group as
// its content. After processing, the item list holds the frames.
ICommand* CreateConvertItemToFrameCmd(const UIDList& items);
// kMoveToSpreadCmdBoss (0x541) with IUIDData = the spread. Moves the items to the front of the
// target spread's layers (each to its own document layer's), at the same spread coordinates.
ICommand* CreateMoveToSpreadCmd(const UIDList& items, const UIDRef& spread);

// kShowHidePageItemsCmdBoss with IBoolData = show. Sets the items' own hidden flags.
ICommand* CreateShowHidePageItemsCmd(const UIDList& items, bool16 show);
// kLockPageItemsCmdBoss with IBoolData = lock. Sets the items' lock flags.
ICommand* CreateLockPageItemsCmd(const UIDList& items, bool16 lock);
// kSetFrameContentTypeCmdBoss with IBoolData = graphic. Empty frames become graphic frames
// (or unassigned ones again); lines and text frames refuse.
ICommand* CreateSetFrameContentTypeCmd(const UIDList& frames, bool16 graphic);
// kDuplicateItemsCmdBoss: copies of `items` (with what they hold: images and their links,
// stories) after the last child of `parent`, each moved by `offset` in its parent's space
// from where its original sits in its own parent. After processing its item list holds the
// copies in the order of `items`. `parent` may be a graphic frame with no content: the copy
// is then its content.
ICommand* CreateDuplicateItemsCmd(const UIDList& items, const UIDRef& parent, const PMPoint& offset = PMPoint());
// kConvertShapeCmdBoss. The splines take the shape inside their boxes, their bounds kept; a
// polygon needs 3 sides or more. Items without a path refuse.
enum ShapeKind : int32 { kShapeRectangle = 0, kShapeTriangle = 1, kShapePolygon = 2, kShapeEllipse = 3 };
ICommand* CreateConvertShapeCmd(const UIDList& items, ShapeKind kind, int32 sides);
}  // namespace PageItemCommandUtils
