#pragma once
// The paragraph styles (IID_IPARASTYLEGROUPMANAGER), character styles
// (IID_ICHARSTYLEGROUPMANAGER), table styles (IID_ITABLESTYLEGROUPMANAGER) or cell styles
// (IID_ICELLSTYLEGROUPMANAGER) of a document, on its workspace. Every manager has a root
// node and, as its first child, a root style standing for "no style" ("[No paragraph
// style]" and so on), based on nothing. Text without a style of its own
// shows the root style. Styles and groups are made and changed through the style
// commands (text/StyleUtils.h).

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/IStyleInfo.h"
#include "text/TextIDs.h"

class IStyleGroupHierarchy;

class IStyleGroupManager : public IPMUnknown {
public:
    virtual IStyleInfo::StyleKind GetStyleKind() const = 0;

    virtual UID GetRootHierarchyUID() const = 0;
    virtual IStyleGroupHierarchy* QueryRootHierarchy() const = 0;
    // The built-in "no style" style.
    virtual UID GetRootStyleUID() const = 0;
    // The style new text shows: the root style.
    virtual UID GetDefaultStyleUID() const = 0;

    // The style whose path below `parentGroup` (kInvalidUID: the root) is `name`, U+E00B
    // between group names and the style's name; kInvalidUID when there is none.
    virtual UID FindByName(const PMString& name, UID parentGroup = kInvalidUID) const = 0;
    // Every style of the manager, in host order (depth first), the root style first.
    virtual int32 GetStyleCount() const = 0;
    virtual UID GetNthStyleUID(int32 index) const = 0;
};

// The built-in names, untranslated.
constexpr const char* kNoParagraphStyleName = "[No paragraph style]";
constexpr const char* kNoCharacterStyleName = "[No character style]";
constexpr const char* kNoTableStyleName = "[No table style]";
constexpr const char* kNoCellStyleName = "[No cell style]";
