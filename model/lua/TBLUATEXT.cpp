// The TEXT functions of scripts: what a run of the Lua text processor writes into its story,
// at the processor's insertion point, and where that point lies on its page. Every function
// needs the processor of the run ("tpcontext").

#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "TBLUAObjectBytes.h"
#include "TBLUATextProcessor.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFormattingRuleSetMgr.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPaginationUtils.h"
#include "ITBProductGroupWrapperUtils.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBRuleData.h"
#include "TBLUAData.h"
#include "TBLUARECORDSET.h"
#include "database/IDataBase.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBTextUtils.h"
#include "ITBUtils.h"
#include "TBStringUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/TextTypes.h"

#include <lua.hpp>

#include <string>
#include <vector>

namespace {

// Gives null when the run has no text processor, so that a caller can word its own error; pagetype
// raises a plain error this way, where the other functions blame argument 1.
TBLUATextProcessor* TextObjProcessorOrNil(lua_State* state)
{
    return TBLUACommandProcessor::Get_TBLUATextProcessor(state);
}

// Callers use the result without testing it for null, which rests on FailArgument not returning.
TBLUATextProcessor* TextObjProcessor(lua_State* state)
{
    TBLUATextProcessor* processor = TextObjProcessorOrNil(state);
    if (!processor) FailArgument(1, "command called out of context");
    return processor;
}

// A string or a number, read as UTF-8; anything else (nil included) is argument error n
// `message`.
PMString TextObjString(lua_State* state, int index, const char* message)
{
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) FailArgument(index, message);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, index, &length);
    PMString text;
    text.SetUTF8String(std::string_view(bytes, length));
    text.SetTranslatable(kFalse);
    return text;
}

int TextObjInsert(lua_State* state)
{
    TBLUATextProcessor* processor = TextObjProcessor(state);
    PMString text = TextObjString(state, 1, "invalid string");
    PMString style;
    // The number of arguments decides, not their type: insert("a") leaves the style empty and
    // InsertText then applies none, while insert("a", nil) has two arguments and fails with
    // "invalid string".
    if (lua_gettop(state) > 1) style = TextObjString(state, 2, "invalid string");
    if (Utils<ITBUtils> utils; utils) utils->ConvertFromUI(text);
    // What goes into the story counts as what the code keeps.
    TBLUAObjectBytes::Charge(state, TBLUAObjectBytes::OfText(text));
    processor->InsertText(text, style);
    return 0;
}

// Looks for the field in the processor's current wrapper, then in the run's own field, then in the
// run's record. The current wrapper decides alone when there is one: a name it lacks is an error
// even if the run's record has such a field.
int TextObjInsertField(lua_State* state)
{
    const int type = lua_type(state, 1);
    // Tested ahead of TextObjString to put the actual type into the message: insertfield(nil)
    // reports "string expected, got nil" and insertfield() "string expected, got no value".
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        FailArgument(1, std::string("string expected, got ") + luaL_typename(state, 1));
    const PMString name = TextObjString(state, 1, "string expected");
    TBLUATextProcessor* processor = TextObjProcessor(state);
    TBLUACommandProcessor* run = TBLUACommandProcessor::Get_this(state);
    if (!run) Fail("command called out of context");
    ITBField* field = nullptr;
    ITBRecord* record = nullptr;
    if (ITBProductGroupWrapper* wrapper = processor->GetCurrentWrapper()) {
        field = wrapper->GetFieldByNameIgnoringWhiteSpace(name);
        // The lookup ignores white space, so the record is asked for by the field's own name and
        // not by the script's spelling of it.
        if (field) record = wrapper->GetRecordForField(field->GetName());
    } else if (run->GetField() && run->GetField()->GetName() == name) {
        field = run->GetField();
        record = run->GetRecord();
    } else if (run->GetRecord()) {
        record = run->GetRecord();
        field = record->GetFieldByNameIgnoringWhiteSpace(name);
    }
    ITBProject* project = run->GetProject();
    if (!field || !record || !project) FailArgument(1, "command called out of context");
    processor->InsertField(project, record, field);
    return 0;
}

int TextObjInsertHyperlink(lua_State* state)
{
    TBLUATextProcessor* processor = TextObjProcessor(state);
    const PMString text = TextObjString(state, 1, "invalid string");
    PMString target = TextObjString(state, 2, "invalid string");
    const PMString kind = TextObjString(state, 3, "invalid string");
    // Stripped before the prefix goes on; otherwise blanks in front of the script's target would
    // end up in the middle of the page link.
    TBStringUtils::StripWhiteSpace(target);
    PMString link;
    if (kind == PMString("page", PMString::kDontTranslateDuringCall)) {
        link = PMString("TBPAGE://", PMString::kDontTranslateDuringCall);
        link.Append(target);
    } else if (kind == PMString("url", PMString::kDontTranslateDuringCall)) {
        link = target;
    } else {
        Fail("invalid hyperlink type");
    }
    processor->InsertHyperlink(text, link);
    return 0;
}

// The kind is compared byte for byte with the names in the table, so "Page" is refused like an
// unknown word. A number passes the argument check as its digits and ends in the same error.
int TextObjInsertBreak(lua_State* state)
{
    TBLUATextProcessor* processor = TextObjProcessor(state);
    const std::string kind = TextObjString(state, 1, "invalid string").GetUTF8String();
    struct Break {
        const char* fName;
        int32 fLocation;
    };
    static const Break kBreaks[] = {
        {"page", Text::kInNextPage}, {"frame", Text::kInNextFrame}, {"column", Text::kInNextColumn},
        {"oddpage", Text::kInNextOddPage}, {"evenpage", Text::kInNextEvenPage},
    };
    for (const Break& entry : kBreaks) {
        if (kind != entry.fName) continue;
        processor->InsertBreakChar(entry.fLocation);
        return 0;
    }
    Fail("Invalid break type specified " + kind);
}

// The page of the insertion point: its index in the document (-1 when overset or on the
// pasteboard) and its UID.
int32 TextObjPageOf(TBLUATextProcessor* processor, UID& page)
{
    // Cleared at once so that an early return leaves the caller an invalid UID along with the -1;
    // the failure path further down restores both for the same reason.
    page = kInvalidUID;
    int32 index = -1;
    ITextModel* story = processor->GetTextModel();
    Utils<ITBTextUtils> utils;
    if (!story || !utils) return -1;
    const int32 at = processor->GetInsertionIndex();
    if (!utils->GetPageInfoForTextRange(story->GetUIDRef(), Text::StoryRange(at, at + 1), index, page)) {
        page = kInvalidUID;
        return -1;
    }
    return index;
}

// Off a page the script gets -1 and no error, so it can test for that case; pagetype raises an
// error in the same situation.
int TextObjPageIndex(lua_State* state)
{
    UID page;
    lua_pushinteger(state, TextObjPageOf(TextObjProcessor(state), page));
    return 1;
}

int TextObjPageType(lua_State* state)
{
    TBLUATextProcessor* processor = TextObjProcessorOrNil(state);
    if (!processor) Fail("command called out of context");
    ITextModel* story = processor->GetTextModel();
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    if (!db) Fail("invalid text model");
    UID page;
    TextObjPageOf(processor, page);
    if (page == kInvalidUID)
        Fail("can't determine page for insertion point. text maybe overset or on the pasteboard");
    Utils<ILayoutUtils> layout;
    if (!layout) Fail("Unknown page type");
    // There is no default case: a value other than these three leaves the switch and reaches the
    // error behind it.
    switch (layout->GetPageType(UIDRef(db, page))) {
        case ILayoutUtils::kLeftPage:
            lua_pushstring(state, "left");
            return 1;
        case ILayoutUtils::kUnisexPage:
            lua_pushstring(state, "unisex");
            return 1;
        case ILayoutUtils::kRightPage:
            lua_pushstring(state, "right");
            return 1;
    }
    Fail("Unknown page type");
}

// Where the character at the insertion point stands on its page, in points from the page's
// top-left corner: (-1, -1, -1, -1) when it is on no page; the bounds stay -1 before the
// page's corner comes off when the character was never composed.
PMRect TextObjBoundsOnPage(lua_State* state)
{
    TBLUATextProcessor* processor = TextObjProcessor(state);
    ITextModel* story = processor->GetTextModel();
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    if (!db) Fail("invalid text model");
    UID page;
    // Returned before any subtraction, so that x and y give exactly -1 when there is no page.
    if (TextObjPageOf(processor, page) < 0 || page == kInvalidUID) return PMRect(-1, -1, -1, -1);
    // These values stay when the character has no bounds, and the page's corner is still taken
    // off: with the corner at (100, 50), x then gives -101 and y gives -51.
    PMRect bounds(-1, -1, -1, -1);
    Utils<ITBTextUtils> utils;
    PMRect character;
    if (utils && utils->GetTextBounds(story, processor->GetInsertionIndex(), 1, character)) bounds = character;
    Utils<IGeometryFacade> geometry;
    if (!geometry) return bounds;
    const PMRect pageBounds =
        geometry->GetItemBounds(UIDRef(db, page), Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    // Both horizontal edges lose the page's left and both vertical ones its top, so the box keeps
    // its size. With the page's corner at (100, 50), a character with left 110, top 70 and bottom
    // 82 gets left 10, top 20 and bottom 32.
    return PMRect(bounds.Left() - pageBounds.Left(), bounds.Top() - pageBounds.Top(),
                  bounds.Right() - pageBounds.Left(), bounds.Bottom() - pageBounds.Top());
}

int TextObjX(lua_State* state)
{
    lua_pushnumber(state, ::ToDouble(TextObjBoundsOnPage(state).Left()));
    return 1;
}

// This is the bottom edge of the character and not its top: one that reaches from 20 to 32 points
// below the page's top edge gives 32.
int TextObjY(lua_State* state)
{
    lua_pushnumber(state, ::ToDouble(TextObjBoundsOnPage(state).Bottom()));
    return 1;
}

// The page's name as the host shows it in its pages list (section prefix and numbering style
// as the section asks); "" when the insertion point is on no page.
int TextObjPageName(lua_State* state)
{
    TBLUATextProcessor* processor = TextObjProcessor(state);
    UID page;
    TextObjPageOf(processor, page);
    ITextModel* story = processor->GetTextModel();
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    PMString name;
    if (db && page != kInvalidUID) {
        InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
        if (pages) pages->GetPageString(page, &name);
    }
    const std::string text = name.GetUTF8String();
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

// Takes the line as an argument because __LINE__ has to be expanded at the failing check; expanded
// in here it would give the same number for every caller.
[[noreturn]] void TextObjInternal(int line)
{
    Fail("exception at TBLUATEXT.cpp, LINE " + std::to_string(line));
}

// A new top-level tree of selected record wrappers over a RECORDSET or a RECORD argument (one
// reference for the caller), or nil.
ITBProductGroupWrapper* TextObjQueryWrapperAt(lua_State* state, int index)
{
    // Null covers several cases, among them an argument of another type and a RECORD whose pointer
    // is null, and insertrule reports them with one message. An empty RECORDSET is not among them:
    // it gives a group without products.
    Utils<ITBClassFactory> factory;
    if (!factory) return nullptr;
    ITBProject* project = nullptr;
    std::vector<ITBRecord*> records;
    if (TBLUARECORDSET* set = TBLUACommandProcessor::l_CheckRECORDSET(state, index)) {
        project = set->GetProject();
        if (ITBRecordList* list = set->GetRecords())
            for (int32 i = 0; i < list->Length(); ++i) records.push_back(list->GetAt(i));
    } else if (auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, index, "Tabrova RECORD"))) {
        if (!*slot) return nullptr;
        project = (*slot)->GetProject();
        records.push_back((*slot)->GetRecord());
    } else {
        return nullptr;
    }
    ITBProductGroupWrapper* group = factory->NewTopLevelGroupWrapper(project);
    if (!group) return nullptr;
    group->AddRef();
    for (size_t i = 0; i < records.size(); ++i) {
        ITBProductGroupWrapper* product = factory->NewProductWrapper(project, records[i], 0);
        if (!product) continue;
        product->SetSelected(kTrue);
        // The index is the record's position in the argument, and the number of a skipped record
        // is not given to the next one: if the second of three gets no wrapper, the children carry
        // 0 and 2.
        product->SetIndexInParent(static_cast<int32>(i));
        group->Append(product);
    }
    return group;
}

int TextObjInsertRule(lua_State* state)
{
    TBLUATextProcessor* processor = TextObjProcessor(state);
    const PMString name = TextObjString(state, 1, "invalid string");
    // Set only for a tree made in this call, which has to be released here; the processor's
    // current wrapper is borrowed and must not be.
    ITBProductGroupWrapper* built = nullptr;
    ITBProductGroupWrapper* wrapper = nullptr;
    if (lua_gettop(state) > 1) {
        built = TextObjQueryWrapperAt(state, 2);
        if (!built) Fail("RECORD or RECORDSET expected");
        wrapper = built;
    } else {
        wrapper = processor->GetCurrentWrapper();
        if (!wrapper) Fail("command called out of context");
    }
    PMString error;
    const int32 result = processor->InsertFormattingRule(wrapper, WideString(name), 0, error);
    // Released before the result is looked at, because Fail leaves the function and nothing after
    // it would run.
    if (built) built->Release();
    if (result != 0) Fail(error.GetUTF8String());
    // Has to follow the insertion: InsertFormattingRule has just pushed the rule onto the keep
    // stack, and HandleKeep looks for the pieces in front of it that must stay with it.
    processor->HandleKeep();
    return 0;
}

// Walks the tree depth first, a parent before its children, and inserts the rule for wrappers of
// type 0 or 3; other types only lead on to their children. The whole recursion shares `inserted`,
// so the separator goes in front of each insertion but the first: three matches give rule,
// separator, rule, separator, rule.
void TextObjIterateForRepeat(TBLUATextProcessor* processor, ITBProductGroupWrapper* wrapper, const WideString& rule,
                             bool& inserted, const PMString& separator)
{
    const int32 type = wrapper->GetType();
    if (type == 0 || type == 3) {
        if (inserted && !separator.IsEmpty()) processor->InsertText(separator, PMString());
        PMString error;
        if (processor->InsertFormattingRule(wrapper, rule, 0, error) != 0) Fail(error.GetUTF8String());
        inserted = true;
    }
    for (ITBProductGroupWrapper* child : *wrapper) TextObjIterateForRepeat(processor, child, rule, inserted, separator);
}

int TextObjRepeatRule(lua_State* state)
{
    TBLUATextProcessor* processor = TextObjProcessor(state);
    const PMString name = TextObjString(state, 1, "invalid string");
    PMString separator;
    if (lua_gettop(state) > 1) {
        separator = TextObjString(state, 2, "invalid string");
        if (Utils<ITBUtils> utils; utils) utils->ConvertFromUI(separator);
    }
    // The current wrapper is only a condition here; the walk starts from the processor's whole
    // wrapper, fetched further down.
    if (!processor->GetCurrentWrapper()) Fail("command called out of context");
    ITextModel* story = processor->GetTextModel();
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    if (!db) TextObjInternal(__LINE__);
    InterfacePtr<ITBFormattingRulesMgr> rules(UIDRef(db, db->GetRootUID()), IID_ITBFORMATTINGRULESMGR);
    if (!rules) TextObjInternal(__LINE__);
    // Looked up before the first insertion, so that an unknown name fails with nothing inserted.
    // For a combined project the rule also tells which fields it uses.
    InterfacePtr<ITBRuleData> rule(rules->QueryRuleByName(name, nullptr, nullptr));
    if (!rule) Fail("formatting rule does not exist");
    ITBProductGroupWrapper* root = processor->GetWrapper();
    if (!root) Fail("command called out of context");
    ITBProject* project = root->GetRootProject();
    if (!project) TextObjInternal(__LINE__);
    bool inserted = false;
    // The project reports its provider's combined flag.
    if (project->IsCombined()) {
        K2Vector<WideString> used;
        rule->GetListOfFieldsUsed(used);
        K2Vector<PMString> fields;
        for (const WideString& field : used) fields.push_back(PMString(field.Units()));
        Utils<ITBProductGroupWrapperUtils> wrappers;
        ITBProductGroupWrapper* only =
            wrappers ? wrappers->QueryWrapperContainingOnlySpecifiedFields(fields, root, nullptr) : nullptr;
        // No tree with the rule's fields means nothing to repeat: the call ends without an error
        // and without an insertion.
        if (!only) return 0;
        // A failing rule leaves the walk as an exception. The handler releases the reduced tree
        // and passes the error on, so that the tree is released once on either way out.
        try {
            TextObjIterateForRepeat(processor, only, WideString(name), inserted, separator);
        } catch (...) {
            only->Release();
            throw;
        }
        only->Release();
        return 0;
    }
    TextObjIterateForRepeat(processor, root, WideString(name), inserted, separator);
    return 0;
}

int TextObjInsertRuleSet(lua_State* state)
{
    TBLUATextProcessor* processor = TextObjProcessor(state);
    TBLUACommandProcessor* run = TBLUACommandProcessor::Get_this(state);
    if (!run || !run->GetProject()) Fail("data source not available");
    const PMString name = TextObjString(state, 1, "invalid string");
    if (!processor->GetCurrentWrapper()) Fail("command called out of context");
    ITextModel* story = processor->GetTextModel();
    IDataBase* db = story ? story->GetUIDRef().GetDataBase() : nullptr;
    if (!db) TextObjInternal(__LINE__);
    InterfacePtr<ITBFormattingRuleSetMgr> sets(UIDRef(db, db->GetRootUID()), IID_ITBFORMATTINGRULESETMGR);
    if (!sets) TextObjInternal(__LINE__);
    if (!sets->SetExists(WideString(name))) Fail("Rule Set does not exist");
    // The set's rules go in through the companion pagination module; a set that could not go
    // in is no success to pass over quietly.
    if (!Utils<ITBPaginationUtils>()) Fail("pagination module not available");
    PMString error;
    // A failure that brings no text of its own still has to tell the script something, hence the
    // fallback message.
    if (processor->InsertFormattingRuleSet(processor->GetCurrentWrapper(), run->GetProject(), WideString(name), error) !=
        0)
        Fail(error.IsEmpty() ? std::string("rule set could not be inserted") : error.GetUTF8String());
    return 0;
}

// The functions report errors through Fail and FailArgument, so a new entry has to be wrapped in
// Guarded like the rest. The null row ends the list for luaL_setfuncs.
const luaL_Reg kTextObjFunctions[] = {
    {"insertfield", Guarded<TextObjInsertField>},
    {"insertbreak", Guarded<TextObjInsertBreak>},
    {"insert", Guarded<TextObjInsert>},
    {"insertrule", Guarded<TextObjInsertRule>},
    {"insertruleset", Guarded<TextObjInsertRuleSet>},
    {"repeatrule", Guarded<TextObjRepeatRule>},
    {"inserthyperlink", Guarded<TextObjInsertHyperlink>},
    {"y", Guarded<TextObjY>},
    {"x", Guarded<TextObjX>},
    {"pageindex", Guarded<TextObjPageIndex>},
    {"pagetype", Guarded<TextObjPageType>},
    {"pagename", Guarded<TextObjPageName>},
    {nullptr, nullptr},
};

}  // namespace

void TBLUACommandProcessor::RegisterTEXT(lua_State* state)
{
    // luaL_newmetatable pushes the table in either case and returns 0 when the name is already
    // registered; a second call then only sets the global again.
    if (luaL_newmetatable(state, "Tabrova TEXT")) {
        luaL_setfuncs(state, kTextObjFunctions, 0);
        // The table becomes its own __index. It is pushed a second time because lua_setfield pops
        // the value, and the original must remain for lua_setglobal.
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
    // Scripts call these functions with a dot, as in TEXT.insert("a"), which makes the text
    // argument 1; a colon call would put the table there and fail as an invalid string.
    lua_setglobal(state, "TEXT");
}
