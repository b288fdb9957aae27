/*
 * Gives the objects of a document their IScript side: which type of the object model an object
 * reports, and which database holds it. Objects kept in a database answer with their own; one
 * outside any falls back to the database of the request's context. Text objects and cells instead
 * ask the IScriptTextRange on the same boss, whose story says where they are held, so that range
 * has to be filled with Set before the answer means anything. The registrations at the end tie the
 * classes to the implementation IDs.
 */
#include "scripting/IScript.h"
#include "scripting/IScriptTextRange.h"

#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/ScriptingIDs.h"
#include "text/IStyleInfo.h"

namespace {

// A persistent object's own database, or the context's for one outside any.
IDataBase* HoldingDataBase(const IPMUnknown* object, const ScriptInfo::RequestContext& context)
{
    IDataBase* own = ::GetDataBase(object);
    return own ? own : context.GetDataBase();
}

class PageItemScript : public CPMUnknown<IScript> {
public:
    explicit PageItemScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}
    IDataBase* GetDataBase(const ScriptInfo::RequestContext& context) const override
    {
        return HoldingDataBase(this, context);
    }

    // The general type is reported whatever the item is. A narrower one comes from a refinement
    // added with ScriptInfoManager::AddTypeRefinement, which is looked up by the ID reported here.
    ScriptID GetObjectType() const override { return kPageItemObjectScriptElement; }
};

class DocumentScript : public CPMUnknown<IScript> {
public:
    explicit DocumentScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}
    IDataBase* GetDataBase(const ScriptInfo::RequestContext& context) const override
    {
        return HoldingDataBase(this, context);
    }

    ScriptID GetObjectType() const override { return kDocumentObjectScriptElement; }
};

// Pages and spreads are reached through their document's collections.
template <ScriptID Type>
class LayoutScript : public CPMUnknown<IScript> {
public:
    explicit LayoutScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}
    IDataBase* GetDataBase(const ScriptInfo::RequestContext& context) const override
    {
        return HoldingDataBase(this, context);
    }

    ScriptID GetObjectType() const override { return Type; }
};
using PageScript = LayoutScript<kPageObjectScriptElement>;
using SpreadScript = LayoutScript<kSpreadObjectScriptElement>;

class TableScript : public CPMUnknown<IScript> {
public:
    explicit TableScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}
    IDataBase* GetDataBase(const ScriptInfo::RequestContext& context) const override
    {
        return HoldingDataBase(this, context);
    }

    ScriptID GetObjectType() const override { return kTableObjectScriptElement; }
};

// A text object, or a cell, stands for a range of a story and is held where the story is.
template <ScriptID Type>
class RangeScript : public CPMUnknown<IScript> {
public:
    explicit RangeScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}

    // The type comes from the template argument, so text objects and cells share all their code
    // and differ in this ID alone.
    ScriptID GetObjectType() const override { return Type; }
    IDataBase* GetDataBase(const ScriptInfo::RequestContext& context) const override
    {
        InterfacePtr<IScriptTextRange> range(this, IID_ISCRIPTTEXTRANGE);
        // Without a range on the boss, or with a range whose story has no database yet, the
        // context's database is the answer.
        IDataBase* story = range ? range->GetStory().GetDataBase() : nullptr;
        return story ? story : context.GetDataBase();
    }
};
using TextScript = RangeScript<kTextObjectScriptElement>;

// A paragraph or character style is reached through its document's collections; a table or
// cell style is no object of the model.
class StyleScript : public CPMUnknown<IScript> {
public:
    explicit StyleScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}
    IDataBase* GetDataBase(const ScriptInfo::RequestContext& context) const override
    {
        return HoldingDataBase(this, context);
    }

    ScriptID GetObjectType() const override
    {
        InterfacePtr<IStyleInfo> info(this, IID_ISTYLEINFO);
        // Zero stands for no type, both for a boss without style information and for the style
        // kinds the model leaves out. A caller must be ready for it, as the other classes here
        // report a fixed type.
        if (!info) return 0;
        switch (info->GetStyleKind()) {
            case IStyleInfo::kParagraphStyle:
                return kParagraphStyleObjectScriptElement;
            case IStyleInfo::kCharacterStyle:
                return kCharacterStyleObjectScriptElement;
            default:
                return 0;
        }
    }
};
using CellScript = RangeScript<kCellObjectScriptElement>;

class ScriptTextRange : public CPMUnknown<IScriptTextRange> {
public:
    explicit ScriptTextRange(IPMUnknown* boss) : CPMUnknown<IScriptTextRange>(boss) {}

    void Set(const UIDRef& story, int32 start, int32 length) override
    {
        // The three values are kept as given and do not follow later edits of the story. Whoever
        // changes the text before or inside the range has to call Set again if the object is still
        // to mean the same characters.
        fStory = story;
        fStart = start;
        fLength = length;
    }
    UIDRef GetStory() const override { return fStory; }
    int32 GetStart() const override { return fStart; }
    int32 GetLength() const override { return fLength; }

private:
    UIDRef fStory;
    int32 fStart = 0;
    int32 fLength = 0;
};

}  // namespace

// TextScript and CellScript are two instantiations of one template, as are PageScript and
// SpreadScript, and each needs an ID of its own.
REGISTER_HOST_IMPLEMENTATION(PageItemScript, kPageItemScriptImpl)
REGISTER_HOST_IMPLEMENTATION(TextScript, kTextScriptImpl)
REGISTER_HOST_IMPLEMENTATION(CellScript, kCellScriptImpl)
REGISTER_HOST_IMPLEMENTATION(ScriptTextRange, kScriptTextRangeImpl)
REGISTER_HOST_IMPLEMENTATION(DocumentScript, kDocumentScriptImpl)
REGISTER_HOST_IMPLEMENTATION(TableScript, kTableScriptImpl)
REGISTER_HOST_IMPLEMENTATION(PageScript, kPageScriptImpl)
REGISTER_HOST_IMPLEMENTATION(SpreadScript, kSpreadScriptImpl)
REGISTER_HOST_IMPLEMENTATION(StyleScript, kStyleScriptImpl)
