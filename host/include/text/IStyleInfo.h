#pragma once
// What a style is: its name (its own, without the groups it sits in), whether it styles
// paragraphs, characters, tables or table cells, and the style it is based on. A style shows every attribute
// of its based-on chain that it does not define itself; the chain ends at the manager's
// root style, which is based on nothing.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IStyleInfo : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTYLEINFO;

    enum StyleKind : int32 { kParagraphStyle = 0, kCharacterStyle = 1, kTableStyle = 2, kCellStyle = 3 };

    virtual const PMString& GetName() const = 0;
    virtual StyleKind GetStyleKind() const = 0;
    // kInvalidUID for a root style.
    virtual UID GetBasedOn() const = 0;

    // Changes (inside the style commands: journaled for undo).
    virtual void SetName(const PMString& name) = 0;
    virtual void SetStyleKind(StyleKind kind) = 0;
    virtual void SetBasedOn(UID basedOn) = 0;
};
