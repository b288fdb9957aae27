#pragma once
// Object styles of a document: named sets of graphic attributes (layout/IGraphicAttributes.h)
// kept in groups. A style's full name joins the names of its groups and its own with the
// group separator U+E00B ("Frames<U+E00B>Boxed"). Applying a style gives page items its
// attributes and records it on them (kAppliedObjectStyleAttrBoss). Changed only by commands.

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/IGraphicAttributes.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <map>

class ICommand;

class IObjectStyle : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBJECTSTYLE;

    virtual const PMString& GetFullName() const = 0;
    virtual const std::map<uint32, IGraphicAttributes::Value>& GetAttributes() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void Set(const PMString& fullName, const std::map<uint32, IGraphicAttributes::Value>& attributes) = 0;
};

class IObjectStyleList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBJECTSTYLELIST;

    virtual int32 GetStyleCount() const = 0;
    virtual UID GetNthStyleUID(int32 n) const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void AppendStyle(UID style) = 0;
};

namespace ObjectStyleUtils {
// The group separator of full style names.
constexpr char16_t kGroupSeparator = 0xE00B;
// kNewObjectStyleCmdBoss: item list = the document; a full name no style has. After
// processing its item list holds the style. One reference for the caller; null when not registered.
ICommand* CreateNewObjectStyleCmd(const UIDRef& document, const PMString& fullName,
                                  const std::map<uint32, IGraphicAttributes::Value>& attributes);
// kApplyObjectStyleCmdBoss: the style's attributes onto each item; fails on an item without
// graphic attributes or a style of another document.
ICommand* CreateApplyObjectStyleCmd(const UIDList& items, const UIDRef& style);
}  // namespace ObjectStyleUtils
