#pragma once
// The walk over page items that also reaches group members, frame content and the
// anchored and inline objects in a frame's text, and the small collections built on it.

#include "ItemManipulator.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"

class IHierarchy;
class UIDList;
class UIDRef;

class TBPageItemIteration {
public:
    // Pre-order: the item, its anchored objects (those anchored in the part of the story the
    // frame shows), then its children. false when the callback stopped the walk.
    static bool16 ForEachItemIncGroupsAndAnchoredItems(IHierarchy* item, ItemManipulator& manipulator);
    static bool16 ForEachItemIncGroupsAndAnchoredItems(const UIDList& items, ItemManipulator& manipulator);
    // The code that ended the walk of this tree; kGoOn when it ran to its end.
    static int32 ForEachItemIncGroupsAndAnchoredItems(IHierarchy* item, TBItemManipulator& manipulator);
    // false only when some tree's walk was stopped; a left-out tree moves on to the next entry.
    static bool16 ForEachItemIncGroupsAndAnchoredItems(const UIDList& items, TBItemManipulator& manipulator);

    // The stories of the text frames among `frames`, each once.
    static void GetTextModels(const UIDList& frames, UIDList& stories);
    // The record keys of the fields placed in the item whose records can be reached, as met
    // (repeats included).
    static bool16 FindUniqueKeys(K2Vector<PMString>& keys, IHierarchy* item);
    // The outermost group in the unbroken chain of groups above the item; the item itself
    // when its parent is no group.
    static void GetOutermostGroup(UIDRef& item);
};
