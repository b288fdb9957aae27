// A style's own data: its name, kind and based-on style (IStyleInfo), and the attributes
// it defines (ITextAttributes).

#include "text/IStyleInfo.h"
#include "text/ITextAttributes.h"

#include "base/IPMStream.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class StyleInfo : public CPMUnknown<IStyleInfo> {
public:
    explicit StyleInfo(IPMUnknown* boss) : CPMUnknown<IStyleInfo>(boss) {}

    const PMString& GetName() const override { return fName; }
    StyleKind GetStyleKind() const override { return fKind; }
    UID GetBasedOn() const override { return fBasedOn; }

    void SetName(const PMString& name) override
    {
        // PreDirty goes before the change in each setter, so that the database hears of it while
        // the old value is still in place.
        PreDirty();
        fName = name;
        fName.SetTranslatable(kFalse);
    }
    void SetStyleKind(StyleKind kind) override
    {
        PreDirty();
        fKind = kind;
    }
    // Stores what it is given. Loops and bases of another kind are kept out by the commands, so
    // other callers must check for themselves.
    void SetBasedOn(UID basedOn) override
    {
        PreDirty();
        fBasedOn = basedOn;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        fName.ReadWrite(stream);
        int32 kind = fKind;
        stream->XferInt32(kind);
        stream->XferReference(fBasedOn);
        // What follows only repairs values that have just been read; when writing, the fields stay
        // as they are.
        if (!stream->IsReading()) return;
        fName.SetTranslatable(kFalse);
        // A stored number outside the enum becomes a paragraph style. The test relies on
        // kCharacterStyle being the lowest kind and kCellStyle the highest.
        fKind = kind >= kCharacterStyle && kind <= kCellStyle ? static_cast<StyleKind>(kind) : kParagraphStyle;
    }

private:
    PMString fName;
    StyleKind fKind = kParagraphStyle;
    // Invalid for a style without a base, such as the root style.
    UID fBasedOn;
};

class TextAttributes : public CPMUnknown<ITextAttributes> {
public:
    explicit TextAttributes(IPMUnknown* boss) : CPMUnknown<ITextAttributes>(boss) {}

    const AttributeBossList& GetAttributes() const override { return fList; }
    void ApplyAttributes(const AttributeBossList& list) override
    {
        // An empty list returns before PreDirty, so an edit that changes no attributes does not
        // mark the style as changed.
        if (list.CountBosses() == 0) return;
        PreDirty();
        // Copies: the caller's attributes stay the caller's.
        for (int32 i = 0; i < list.CountBosses(); ++i) {
            InterfacePtr<IPMUnknown> attribute(list.QueryBossN(i, IID_IBOSS));
            fList.ApplyAttribute(attribute);
        }
    }
    void ClearAttributes(const AttributeBossList& list) override
    {
        if (list.CountBosses() == 0) return;
        PreDirty();
        fList.ClearOverrides(&list);
    }

    void ReadWrite(IPMStream* stream, ImplementationID) { fList.ReadWrite(stream); }

private:
    AttributeBossList fList;
};

}  // namespace

// Both sit on the same style object but are stored separately, each through its own ReadWrite.
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(StyleInfo, kStyleInfoImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(TextAttributes, kTextAttributesImpl)
