// The DOCUMENT object of scripts: one open document, its pages, the formatting rules placed on
// them, the system's links in it and the positions of a data source's records. The object
// holds only the document's reference: every call first makes sure the document is still
// open, and a call that changes the document is one undo step of it.

#include "TBLUACommandProcessor.h"
#include "TBLUAText.h"

#include "ITBCommands.h"
#include "ITBDSVUtilities.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBHTMLTable.h"
#include "ITBPaginationUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBReports.h"
#include "ITBRuleData.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBFrameProcessorManager.h"
#include "TBLUADOMWrapper.h"
#include "TBLUAData.h"
#include "TBLUAFRAME.h"
#include "TBLUAGuarded.h"
#include "TBLUATextProcessor.h"
#include "TBLUAToldNotes.h"
#include "TBRunMessages.h"
#include "TBStringUtils.h"
#include "TBTextUtils.h"
#include "TBUpdatePageNumbersTagProcessor.h"

#include "base/PMRect.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMargins.h"
#include "layout/IPageList.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/ScriptObject.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "services/IMeasurementSystem.h"
#include "services/IUnitOfMeasure.h"
#include "session/ISession.h"
#include "text/ITextModel.h"
#include "user/CAlert.h"

#include <lua.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

// Key of the metatable in the Lua registry and the type name in error texts. Registering, creating
// and checking an object depend on the same string.
constexpr const char* kDocumentType = "Tabrova DOCUMENT";

PMString DocText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A host part the method cannot do without is missing, or the document is gone.
[[noreturn]] void DocFailAtLine(int line)
{
    // The line is handed in by the calling method, so the message tells which lookup gave up
    // although the helpers are shared.
    Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(line));
}

// luaL_testudata gives null for a foreign value instead of raising a Lua error, so a wrong first
// argument is reported through FailArgument like the others. The slot itself is null once
// DocCollect has run on the object.
TBLUAData* DocCheck(lua_State* state)
{
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, 1, kDocumentType));
    if (!slot) FailArgument(1, std::string(kDocumentType) + " expected, got " + luaL_typename(state, 1));
    if (!*slot) FailArgument(1, "invalid document");
    return *slot;
}

// The object's document, checked to be open still: the reference of a closed one points
// into a database that is gone.
UIDRef DocRef(lua_State* state, int line)
{
    const UIDRef document = DocCheck(state)->GetDocument();
    if (!document.GetDataBase() || !DocumentManager::Get().IsOpen(document.GetDataBase())) DocFailAtLine(line);
    return document;
}

// Several methods call this and drop the result: they want the failure here, before the document
// is read or changed.
InterfacePtr<IDocument> DocQuery(const UIDRef& document, int line)
{
    InterfacePtr<IDocument> open(document, IID_IDOCUMENT);
    if (!open) DocFailAtLine(line);
    return open;
}

InterfacePtr<IPageList> DocPages(const UIDRef& document, int line)
{
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!pages) DocFailAtLine(line);
    return pages;
}

// Whole values pass in different forms: 3, 3.0 and "3" give 3. A fraction such as 2.5 does not
// convert and fails, as nil or a table does.
lua_Integer DocCheckInteger(lua_State* state, int index)
{
    int valid = 0;
    const lua_Integer value = lua_tointegerx(state, index, &valid);
    if (!valid) FailArgument(index, std::string("number expected, got ") + luaL_typename(state, index));
    return value;
}

// The page at the 1-based index of argument 2.
UIDRef DocPage(lua_State* state, const UIDRef& document, const IPageList* pages, lua_Integer index)
{
    // With four pages, 1 to 4 pass and become 0 to 3 for the page list, while 0 and 5 fail. The
    // range is checked on the wide Lua integer, so the cast to int32 cannot lose anything.
    if (index < 1 || index > pages->GetPageCount()) FailArgument(2, "page index out of range");
    return UIDRef(document.GetDataBase(), pages->GetNthPageUID(static_cast<int32>(index - 1)));
}

UIDRef DocPageAt(lua_State* state, const UIDRef& document, int line)
{
    const lua_Integer index = DocCheckInteger(state, 2);
    InterfacePtr<IPageList> pages = DocPages(document, line);
    return DocPage(state, document, pages.get(), index);
}

// Callers can use the result without a test, because a missing module has already ended the call
// with a message for the script.
Utils<ITBPaginationUtils> DocPagination()
{
    Utils<ITBPaginationUtils> pagination;
    if (!pagination) Fail("pagination module not available");
    return pagination;
}

// The document in front in the user interface, which need not be the one a DOCUMENT object stands
// for. A run without a user interface or without an open document fails here.
InterfacePtr<IDocument> DocFront()
{
    Utils<ILayoutUIUtils> layout;
    if (!layout) Fail("UI not available");
    InterfacePtr<IDocument> front(layout->QueryFrontDocument());
    if (!front) Fail("No active document");
    return front;
}

int DocGetActive(lua_State* state)
{
    UIDRef document;
    // While a text is being processed, the active document is the one that holds this text,
    // whatever document is in front.
    if (TBLUATextProcessor* text = TBLUACommandProcessor::Get_TBLUATextProcessor(state)) {
        IDataBase* db = text->GetModel() ? ::GetDataBase(text->GetModel()) : nullptr;
        if (!db) Fail("invalid text model");
        // The document is the root object of its database, so the database of the text model is
        // enough to name it.
        document = UIDRef(db, db->GetRootUID());
    } else {
        document = ::GetUIDRef(DocFront().get());
    }
    // On kFalse nothing was pushed, so there is no value to return and the call has to fail.
    if (!TBLUACommandProcessor::PushDocument(state, document)) Fail("lua_newuserdata failed");
    return 1;
}

int DocGetActiveDocName(lua_State* state)
{
    // Takes no DOCUMENT and, unlike getactive, ignores a text being processed, so the two can
    // speak of different documents.
    return TBLUAText::Push(state, DocFront()->GetName());
}

int DocGetDocName(lua_State* state)
{
    // Makes its own test for an open document instead of using DocRef, so that a closed one gives
    // the script a plain message rather than a line number.
    const UIDRef document = DocCheck(state)->GetDocument();
    InterfacePtr<IDocument> open;
    if (document.GetDataBase() && DocumentManager::Get().IsOpen(document.GetDataBase()))
        open = InterfacePtr<IDocument>(document, IID_IDOCUMENT);
    if (!open) Fail("No valid document");
    return TBLUAText::Push(state, open->GetName());
}

int DocPageCount(lua_State* state)
{
    const UIDRef document = DocRef(state, __LINE__);
    lua_pushinteger(state, DocPages(document, __LINE__)->GetPageCount());
    return 1;
}

int DocDeletePage(lua_State* state)
{
    const lua_Integer index = DocCheckInteger(state, 2);
    const UIDRef document = DocRef(state, __LINE__);
    InterfacePtr<IPageList> pages = DocPages(document, __LINE__);
    // The index is turned into a page reference before the command is made. Once the page is gone,
    // later pages move up: after deleting page 2, the former page 3 has index 2, so a script
    // deleting several pages should go from the last to the first.
    const UIDRef page = DocPage(state, document, pages.get(), index);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeletePageCmdBoss, UIDList(page)));
    Utils<ITBCommands> commands;
    if (!command || !commands) DocFailAtLine(__LINE__);
    // The text filled in by the command is what the script gets to see; the fixed wording is used
    // when the command left it empty.
    PMString error;
    if (commands->ProcessCommand(command.get(), kFalse, &error) != kSuccess)
        Fail(error.IsEmpty() ? std::string("failed to delete page") : error.GetUTF8String());
    return 0;
}

int DocInsertPage(lua_State* state)
{
    const UIDRef document = DocRef(state, __LINE__);
    DocQuery(document, __LINE__);
    Utils<ITBPaginationUtils> pagination = DocPagination();
    // Starts as a failure, and the block below ends the undo step before the result is looked at,
    // so Fail does not throw while the step is open. applymaster and placerule follow the same
    // pattern.
    ErrorCode result = kFailure;
    {
        CmdUtils::SequenceContext step(DocText("Insert Page"));
        result = pagination->InsertPage(document);
    }
    if (result != kSuccess) Fail("page insertion failed");
    return 0;
}

int DocApplyMaster(lua_State* state)
{
    const lua_Integer index = DocCheckInteger(state, 2);
    // lua_isstring accepts numbers too, so a master named 3 can be given without quotes.
    if (!lua_isstring(state, 3)) FailArgument(3, "invalid string");
    const PMString master = TBLUAText::At(state, 3);
    const UIDRef document = DocRef(state, __LINE__);
    InterfacePtr<IPageList> pages = DocPages(document, __LINE__);
    Utils<ITBPaginationUtils> pagination = DocPagination();
    // Called for its range check alone. The pagination call gets the index as the script counts
    // it, from 1, and not the page's reference.
    DocPage(state, document, pages.get(), index);
    DocQuery(document, __LINE__);
    ErrorCode result = kFailure;
    {
        CmdUtils::SequenceContext step(DocText("Apply Master"));
        result = pagination->ApplyMasterToPage(document, static_cast<int32>(index), master);
    }
    if (result != kSuccess) Fail("error applying master: " + master.GetUTF8String());
    return 0;
}

// x or y of placerule: a number as points, a text as a measurement.
PMReal DocPoints(lua_State* state, int index)
{
    // lua_isnumber is also true for text that reads as a number, so 20 and "20" both mean 20
    // points. Text with a unit, such as "20mm", fails this test and goes to the conversion below.
    if (lua_isnumber(state, index)) return PMReal(lua_tonumber(state, index));
    if (lua_type(state, index) != LUA_TSTRING) FailArgument(index, "invalid string");
    const PMString text = TBLUAText::At(state, index);
    PMReal points;
    if (!TBStringUtils::ConvertStringToPoints(text, points)) Fail("cannot convert " + text.GetUTF8String() + " to points");
    return points;
}

// The notes of a placing this run has not told yet, one a line.
PMString DocNotTold(const std::vector<PMString>& notes)
{
    PMString text;
    for (const PMString& note : notes) {
        if (!TBLUAToldNotes::IsNew(note)) continue;
        // The line break goes between notes, not after them, so the text stays empty when there is
        // nothing new. The caller relies on that to show no alert.
        if (!text.IsEmpty()) text.Append(PMString("\n", PMString::kDontTranslateDuringCall));
        text.Append(note);
    }
    text.SetTranslatable(kFalse);
    return text;
}

int DocPlaceRule(lua_State* state)
{
    const lua_Integer index = DocCheckInteger(state, 2);
    if (!lua_isstring(state, 3)) FailArgument(3, "invalid string");
    const PMString rule = TBLUAText::At(state, 3);
    PMReal x = DocPoints(state, 4);
    PMReal y = DocPoints(state, 5);
    // The type is tested before l_CheckSELECTION is called, so a wrong value is reported by
    // FailArgument. The wrapper can still be null for a value of the right type.
    if (!luaL_testudata(state, 6, "Tabrova SELECTION"))
        FailArgument(6, std::string("Tabrova SELECTION expected, got ") + luaL_typename(state, 6));
    ITBProductGroupWrapper* wrapper = TBLUACommandProcessor::l_CheckSELECTION(state, 6);
    if (!wrapper) FailArgument(6, "invalid selection");
    // The location word is checked with the other arguments, before any lookup.
    PMRect::PointIndex point = PMRect::kTopLeft;
    // Without a seventh argument the rule is placed by its top left corner. An explicit nil counts
    // as an argument and fails the type test.
    if (lua_gettop(state) >= 7) {
        if (lua_type(state, 7) != LUA_TSTRING && lua_type(state, 7) != LUA_TNUMBER)
            FailArgument(7, std::string("string expected, got ") + luaL_typename(state, 7));
        const std::string word = TBLUAText::At(state, 7).GetUTF8String();
        // Each point has one spelling, compared exactly: "lefttop" is known, "topleft" and
        // "LeftTop" are not.
        static const struct {
            const char* fWord;
            PMRect::PointIndex fPoint;
        } kLocations[] = {
            {"middletop", PMRect::kTopCenter},    {"leftmiddle", PMRect::kLeftCenter},
            {"middlebottom", PMRect::kBottomCenter}, {"rightmiddle", PMRect::kRightCenter},
            {"lefttop", PMRect::kTopLeft},        {"righttop", PMRect::kTopRight},
            {"rightbottom", PMRect::kBottomRight}, {"leftbottom", PMRect::kBottomLeft},
        };
        bool known = false;
        for (const auto& location : kLocations)
            if (word == location.fWord) {
                point = location.fPoint;
                known = true;
            }
        if (!known) Fail("unknown location specified: " + word);
    }
    const UIDRef document = DocRef(state, __LINE__);
    // The rules manager is an interface of the document's root object, so it sees the rules of
    // this document.
    InterfacePtr<ITBFormattingRulesMgr> rules(document.GetDataBase(), document.GetDataBase()->GetRootUID(),
                                              IID_ITBFORMATTINGRULESMGR);
    if (!rules) DocFailAtLine(__LINE__);
    InterfacePtr<IPageList> pages = DocPages(document, __LINE__);
    // Called for the range check; PlaceRule gets the index itself, counted from 1.
    DocPage(state, document, pages.get(), index);
    PMString error;
    // The rule is looked up just to see that it exists, so an unknown name is an argument error
    // before the undo step begins. PlaceRule then finds it again by name.
    InterfacePtr<ITBRuleData> found(rules->QueryRuleByName(rule, &error, nullptr));
    if (!found) FailArgument(3, "formatting rule does not exist");
    UIDRef placed;
    ErrorCode result = kFailure;
    // What the placing had to say (pictures it could not show, template fields the data
    // lacks) goes to a caller that collects it, or else is one warning of the call.
    const bool collectedOutside = TBRunMessages::IsCollecting();
    // Made after the question above, so that the answer speaks of a caller's collector and not of
    // this one. It is optional so that it can be ended at a chosen point, before the result is
    // pushed.
    std::optional<TBRunMessages> notes(std::in_place);
    {
        CmdUtils::SequenceContext step(DocText("Place Formatting Rule"));
        result = rules->PlaceRule(rule, document, wrapper, static_cast<int32>(index), x, y, point, placed, error);
    }
    if (result != kSuccess) {
        // The placing went back, and what it said with it.
        notes->TakeEach();
        notes.reset();
        Fail("error placing formatting rule: " + error.GetUTF8String());
    }
    // When a caller collects, the notes are left untaken and no alert appears here.
    if (!collectedOutside) {
        const PMString told = DocNotTold(notes->TakeEach());
        if (!told.IsEmpty()) CAlert::WarningAlert(told);
    }
    notes.reset();
    // Leaves the FRAME of the placed item on the stack, which is the one result.
    TBLUACommandProcessor::l_FRAME_constructor(state, placed);
    return 1;
}

// The page item a value of newrule stands for: a host page item or a FRAME.
UIDRef DocItemAt(lua_State* state, int index, int argument)
{
    // `index` is where the value lies on the stack and `argument` the number named in an error.
    // They differ for the members of a table, which lie at the top of the stack but are reported
    // as argument 3.
    if (TBLUAProxyDOMObject* proxy = TBLUADOMWrapper::ProxyAt(state, index)) {
        IScript* script = proxy->GetSingleScript();
        // A proxy that does not come down to one script object gives the null reference. Its
        // database is null, so the test below turns it away before the hierarchy is asked for.
        const UIDRef item = script ? ScriptObject(script).GetUIDRef() : UIDRef::gNull;
        if (!item.GetDataBase() || !InterfacePtr<IHierarchy>(item, IID_IHIERARCHY))
            FailArgument(argument, "a page item expected");
        return item;
    }
    if (luaL_testudata(state, index, "Tabrova FRAME")) {
        // A script can keep a FRAME after its page item was deleted, so the item is looked up in
        // its database before it is used.
        TBLUAFRAMEData* frame = TBLUACommandProcessor::l_CheckFRAME(state, index);
        if (!frame || !frame->fItem.GetDataBase() || !frame->fItem.ExistsInDB())
            FailArgument(argument, "FRAME is invalid");
        return frame->fItem;
    }
    // No return follows, because FailArgument throws.
    FailArgument(argument, std::string("a page item or FRAME expected, got ") + luaL_typename(state, index));
}

int DocNewRule(lua_State* state)
{
    if (lua_type(state, 2) != LUA_TSTRING && lua_type(state, 2) != LUA_TNUMBER) FailArgument(2, "invalid string");
    const PMString name = TBLUAText::At(state, 2);
    if (name.IsEmpty()) FailArgument(2, "a formatting rule needs a name");
    const UIDRef document = DocRef(state, __LINE__);
    // The items: a table of them, or each argument from the third on.
    UIDList items(document.GetDataBase());
    // Takes one value into the list. A UID has meaning within its own database, so an item of
    // another document is refused instead of being read as an unrelated object of this one.
    const auto take = [&](int index, int argument) {
        const UIDRef item = DocItemAt(state, index, argument);
        if (item.GetDataBase() != document.GetDataBase())
            FailArgument(argument, "the page item is in another document");
        // An item named twice is kept once: newrule("A", frame, frame) makes a rule of one item.
        if (items.Location(item.GetUID()) < 0) items.Append(item.GetUID());
    };
    if (lua_type(state, 3) == LUA_TTABLE) {
        // With a table, the arguments after it are not looked at. A gap within the counted length
        // reads as nil and fails as no page item.
        const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(state, 3));
        for (lua_Integer i = 1; i <= count; ++i) {
            lua_rawgeti(state, 3, i);
            // The top is passed as an absolute index, which stays right if the checks push values
            // of their own.
            take(lua_gettop(state), 3);
            lua_pop(state, 1);
        }
    } else {
        for (int index = 3; index <= lua_gettop(state); ++index) take(index, index);
    }
    // Reached with an empty table or with no argument after the name.
    if (items.IsEmpty()) FailArgument(3, "the page items of the rule expected");
    InterfacePtr<ITBFormattingRulesMgr> rules(document.GetDataBase(), document.GetDataBase()->GetRootUID(),
                                              IID_ITBFORMATTINGRULESMGR);
    if (!rules) DocFailAtLine(__LINE__);
    // An existing rule of this name ends the call before anything is made. Finding none is the
    // normal case here, so no error text is asked for.
    if (InterfacePtr<ITBRuleData> existing(rules->QueryRuleByName(name, nullptr, nullptr)); existing)
        FailArgument(2, "a formatting rule named \"" + name.GetUTF8String() + "\" exists already");
    PMString error;
    InterfacePtr<ITBRuleData> made(rules->QueryNewRuleFromPageItems(WideString(name), items, error));
    // Success is judged by `made`, and the reason is in `error`. The host's global error code is
    // cleared in both cases, since a code left set would carry over into later commands.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (!made)
        Fail("the formatting rule \"" + name.GetUTF8String() + "\" could not be made" +
             (error.IsEmpty() ? std::string() : ": " + error.GetUTF8String()));
    return 0;
}

int DocPageHasTags(lua_State* state)
{
    const lua_Integer index = DocCheckInteger(state, 2);
    const UIDRef document = DocRef(state, __LINE__);
    InterfacePtr<IPageList> pages = DocPages(document, __LINE__);
    DocPage(state, document, pages.get(), index);
    Utils<ITBUtils> utilities;
    if (!utilities) DocFailAtLine(__LINE__);
    // This call counts pages from 0, unlike PlaceRule and ApplyMasterToPage: the script's page 1
    // goes in as 0.
    lua_pushboolean(state, utilities->PageHasTaggedContent(document, static_cast<int32>(index - 1)));
    return 1;
}

// Serves both pagewidth and pageheight, with the page index as argument 2. The bounds are in
// points, and the methods hand them to the script without converting to a unit.
PMRect DocPageBounds(lua_State* state)
{
    const UIDRef page = DocPageAt(state, DocRef(state, __LINE__), __LINE__);
    Utils<IGeometryFacade> geometry;
    if (!geometry) DocFailAtLine(__LINE__);
    return geometry->GetItemBounds(page, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

int DocPageWidth(lua_State* state)
{
    lua_pushnumber(state, ::ToDouble(DocPageBounds(state).Width()));
    return 1;
}

int DocPageHeight(lua_State* state)
{
    lua_pushnumber(state, ::ToDouble(DocPageBounds(state).Height()));
    return 1;
}

int DocPageMargins(lua_State* state)
{
    const UIDRef page = DocPageAt(state, DocRef(state, __LINE__), __LINE__);
    PMReal left, top, right, bottom;
    if (InterfacePtr<IMargins> margins(page, IID_IMARGINS); margins) margins->GetMargins(&left, &top, &right, &bottom);
    Utils<ILayoutUtils> layout;
    // On a left-hand page the inside margin is on the right.
    if (layout && layout->GetPageType(page) == ILayoutUtils::kLeftPage) std::swap(left, right);
    // Four results, in the order left, top, right, bottom. An inside margin of 20 and an outside
    // one of 10 come out as left 10 and right 20 on a left-hand page, and as left 20 and right 10
    // on other pages.
    for (const PMReal& value : {left, top, right, bottom}) lua_pushnumber(state, ::ToDouble(value));
    return 4;
}

int DocPageType(lua_State* state)
{
    const UIDRef page = DocPageAt(state, DocRef(state, __LINE__), __LINE__);
    Utils<ILayoutUtils> layout;
    if (!layout) DocFailAtLine(__LINE__);
    switch (layout->GetPageType(page)) {
        case ILayoutUtils::kLeftPage:
            lua_pushliteral(state, "left");
            break;
        case ILayoutUtils::kUnisexPage:
            lua_pushliteral(state, "unisex");
            break;
        case ILayoutUtils::kRightPage:
            lua_pushliteral(state, "right");
            break;
        // Another type fails the call, so a script gets one of the three words above or an error.
        default:
            Fail("Unknown page type");
    }
    return 1;
}

int DocPushLinks(lua_State* state, const std::vector<TBCustomReportAttribute>& links)
{
    // An empty list still gives a table, so a script can loop over the result without testing for
    // nil.
    lua_createtable(state, static_cast<int>(links.size()), 0);
    lua_Integer position = 0;
    for (const TBCustomReportAttribute& link : links) {
        // Has to leave the LINK on top of the stack: lua_rawseti then stores it in the table just
        // below, at -2, and pops it. Positions start at 1, as Lua's length operator and ipairs
        // expect.
        TBLUACommandProcessor::l_LINK_constructor(state, &link);
        lua_rawseti(state, -2, ++position);
    }
    return 1;
}

int DocGetLinks(lua_State* state)
{
    const UIDRef document = DocRef(state, __LINE__);
    DocQuery(document, __LINE__);
    Utils<ITBReports> reports;
    if (!reports) DocFailAtLine(__LINE__);
    std::vector<TBCustomReportAttribute> links;
    // kFalse asks for the links of the whole document; getselectedlinks passes kTrue.
    reports->GetCustomReportLinks(document, kFalse, links);
    return DocPushLinks(state, links);
}

int DocGetSelectedLinks(lua_State* state)
{
    const UIDRef document = DocRef(state, __LINE__);
    DocQuery(document, __LINE__);
    Utils<ITBReports> reports;
    if (!reports) DocFailAtLine(__LINE__);
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> selection(selections ? selections->QueryActiveSelection() : nullptr);
    // Without a selection the method returns no value, which a script sees as nil, while getlinks
    // gives an empty table. The same holds when the link search below reports false.
    if (!selection || selection->GetSelectionKind() == ISelectionManager::kNothingSelected) return 0;
    std::vector<TBCustomReportAttribute> links;
    if (!reports->GetCustomReportLinks(document, kTrue, links)) return 0;
    return DocPushLinks(state, links);
}

int DocSynchronize(lua_State* state)
{
    const UIDRef document = DocRef(state, __LINE__);
    DocQuery(document, __LINE__);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) DocFailAtLine(__LINE__);
    manager->RefreshProductPlacedStatuses(document);
    // Rebuilt after the statuses were refreshed. The views are optional: where they are not
    // available, the refresh alone is the whole call.
    if (Utils<ITBDSVUtilities> views; views) views->RebuildDSVsAfterDocFocusChange();
    return 0;
}

// ---- getpagepositions

std::string DocOption(lua_State* state, int index, const char* fallback)
{
    // The default stands in for a missing argument, not for nil: getpagepositions(source, nil,
    // "text") fails on argument 3. To reach a later option, a script has to write out the earlier
    // ones, as in "all".
    if (lua_gettop(state) < index) return fallback;
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, std::string("string expected, got ") + luaL_typename(state, index));
    return TBLUAText::At(state, index).GetUTF8String();
}

bool DocSameWord(const std::string& a, const char* b)
{
    // The false flag makes the comparison ignore case, so "Page" and "PAGE" both mean "page".
    return PMString(a.c_str(), PMString::kDontTranslateDuringCall).IsEqual(DocText(b), false);
}

// The unit whose parser reads "1" followed by the text, first in the measurement system's
// order.
const IUnitOfMeasure* DocUnit(const std::string& text)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IMeasurementSystem> system(
        session ? static_cast<IMeasurementSystem*>(session->QueryInterface(IID_IMEASUREMENTSYSTEM)) : nullptr);
    if (!system) throw TBError(__FILE__, __LINE__);
    // The parsers read a measurement, not a bare unit name, so "mm" is tried as "1mm". An empty
    // text leaves just "1", which goes to the first unit that reads a plain number.
    const PMString sample(("1" + text).c_str(), PMString::kDontTranslateDuringCall);
    for (int32 index = 0; index < system->GetNumberOfUnits(); ++index) {
        const IUnitOfMeasure* unit = system->GetUnitOfMeasure(index);
        if (!unit) DocFailAtLine(__LINE__);
        PMReal points;
        if (unit->StringToPoints(sample, points)) return unit;
    }
    Fail("unknown unit of measure: " + text);
}

PMString DocNumber(const IUnitOfMeasure* unit, const PMReal& points)
{
    // Starts as the points, so the number stays in points if the conversion leaves it untouched.
    // With millimetres, 72 points become 25.4.
    PMReal value = points;
    PMString name = unit->GetName();
    TBStringUtils::ConvertPointsToUnits(points, value, name);
    PMString text;
    text.AppendNumber(value, 3, kTrue, kTrue);
    return text;
}

int DocGetPagePositions(lua_State* state)
{
    const UIDRef document = DocRef(state, __LINE__);
    DocQuery(document, __LINE__);
    auto** source = static_cast<TBLUAData**>(luaL_testudata(state, 2, "Tabrova DATASOURCE"));
    ITBProject* project = source && *source ? (*source)->GetProject() : nullptr;
    if (!project) FailArgument(2, "data source not available");
    const std::string field = DocOption(state, 3, "all");
    const std::string type = DocOption(state, 4, "any");
    const std::string relative = DocOption(state, 5, "page");
    const std::string unitText = DocOption(state, 6, "mm");

    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) DocFailAtLine(__LINE__);
    // The field names in the order of the project's definitions. They head the first columns of
    // the table and are used again, in the same order, to fill each row.
    K2Vector<PMString> names;
    for (int32 i = 0; i < definitions->Length(); ++i)
        if (ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i)))
            names.push_back(definition->GetName());
    // An empty name stands for no restriction, so "all" and an empty text both measure the tags of
    // every field.
    const PMString onlyField =
        field.empty() || DocSameWord(field, "all") ? PMString() : PMString(field.c_str(), PMString::kDontTranslateDuringCall);
    ITBTagUtils::eTagType tagType = ITBTagUtils::kAnyTag;
    if (DocSameWord(type, "text"))
        tagType = ITBTagUtils::kTextTag;
    else if (DocSameWord(type, "picture"))
        tagType = ITBTagUtils::kFrameTag;
    else if (!DocSameWord(type, "any"))
        Fail("unknown content type param: " + type + ", options: 'any', 'text' or 'picture'.");
    // "origin" and "spread" mean the same: positions are measured from the spread instead of from
    // the page.
    ITBTagUtils::eTagOrigin origin = ITBTagUtils::kPageOrigin;
    if (DocSameWord(relative, "origin") || DocSameWord(relative, "spread"))
        origin = ITBTagUtils::kSpreadOrigin;
    else if (!DocSameWord(relative, "page"))
        Fail("unknown relative to param: " + relative + ", options: 'page' or 'origin'.");
    // Looked up before the document is walked, so that an unknown unit fails before the long part
    // of the work.
    const IUnitOfMeasure* unit = DocUnit(unitText);

    K2Vector<PMString> projects;
    projects.push_back(project->GetProjectName());
    TBUpdatePageNumbersTagProcessor positions(projects, PMString(), ITBTagUtils::kAllOccurrences, tagType, onlyField);
    // Measured for the report only: no position field is written.
    positions.SetPagePositionFieldNames(PMString(), PMString(), PMString(), PMString());
    // A record placed more than once gets a row for each placing.
    positions.SetCollectAllInstances(kTrue);
    positions.SetTagOrigin(origin);
    // One processor goes through the stories and then the frames, gathering from both. The data is
    // collected after the two passes, as it would otherwise lack the frames.
    TBTextUtils::ProcessAllDocumentStories(document, &positions);
    TBFrameProcessorManager(document).ProcessFrames(&positions);
    K2Vector<TBUpdatePageNumbersTagProcessor::Instance> placed;
    positions.CollectAllData(placed);

    // The table stays on the stack as the single result. The code below fills it through the
    // pointer and must leave nothing on top of it.
    ITBHTMLTable* table = TBLUACommandProcessor::Push_TBHTMLTable(state, nullptr, nullptr);
    if (!table) DocFailAtLine(__LINE__);
    const char* const kPlacement[] = {"x", "y", "width", "height", "page"};
    // Row 0 holds the headings, fields first and then the placement. With two fields, columns 0
    // and 1 are the fields, 2 to 5 x, y, width and height, and 6 the pages. After both loops
    // `column` is the number of columns, which the header loop uses.
    int32 column = 0;
    for (const PMString& name : names) table->GetCell(column++, 0).fText = name;
    for (const char* heading : kPlacement) table->GetCell(column++, 0).fText = DocText(heading);
    for (int32 c = 0; c < column; ++c) table->GetCell(c, 0).fHeader = kTrue;
    int32 row = 1;
    for (const auto& [record, instance] : placed) {
        column = 0;
        for (const PMString& name : names) {
            // A missing record or field leaves an empty cell, and the column still advances, so
            // later values stay under their headings.
            ITBField* value = record ? record->GetFieldByName(name) : nullptr;
            table->GetCell(column++, row).fText = value ? value->GetFormattedContent() : PMString();
        }
        // The order has to match the first four names of kPlacement.
        for (const PMReal& points : {instance.fX, instance.fY, instance.fWidth, instance.fHeight})
            table->GetCell(column++, row).fText = DocNumber(unit, points);
        PMString pages;
        for (const PMString& page : instance.fPages) {
            if (!pages.IsEmpty()) pages.Append(DocText(", "));
            pages.Append(page);
        }
        // An instance on several pages lists them in one cell, such as "4, 5".
        table->GetCell(column, row).fText = pages;
        ++row;
    }
    return 1;
}

int DocCollect(lua_State* state)
{
    // Scripts can reach __gc through the DOCUMENT table and call it with other values, so the type
    // is tested here as well. Clearing the slot after the delete keeps a second run from freeing
    // the data twice and lets DocCheck refuse the object.
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, 1, kDocumentType));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// The methods run inside Guarded because the Fail functions throw, and an exception must not pass
// through Lua's own calls. DocCollect has no such failure and is entered directly. The null pair
// ends the list for luaL_setfuncs.
const luaL_Reg kDocumentFunctions[] = {
    {"__gc", DocCollect},
    {"getactive", Guarded<DocGetActive>},
    {"pagecount", Guarded<DocPageCount>},
    {"deletepage", Guarded<DocDeletePage>},
    {"insertpage", Guarded<DocInsertPage>},
    {"applymaster", Guarded<DocApplyMaster>},
    {"placerule", Guarded<DocPlaceRule>},
    {"newrule", Guarded<DocNewRule>},
    {"pagehastags", Guarded<DocPageHasTags>},
    {"pagewidth", Guarded<DocPageWidth>},
    {"pageheight", Guarded<DocPageHeight>},
    {"pagemargins", Guarded<DocPageMargins>},
    {"pagetype", Guarded<DocPageType>},
    {"getlinks", Guarded<DocGetLinks>},
    {"getselectedlinks", Guarded<DocGetSelectedLinks>},
    {"synchronize", Guarded<DocSynchronize>},
    {"getpagepositions", Guarded<DocGetPagePositions>},
    {"getactivedocname", Guarded<DocGetActiveDocName>},
    {"getdocname", Guarded<DocGetDocName>},
    {nullptr, nullptr},
};

}  // namespace

void TBLUACommandProcessor::RegisterDOCUMENT(lua_State* state)
{
    // luaL_newmetatable pushes the table whether it is new or was registered before, so there is a
    // value for lua_setglobal on both paths and the functions are set once.
    if (luaL_newmetatable(state, kDocumentType)) {
        luaL_setfuncs(state, kDocumentFunctions, 0);
        // The metatable is its own __index, so document:pagecount() finds its method there. The
        // same table becomes the global, which is how DOCUMENT.getactive() works without an
        // object.
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
    lua_setglobal(state, "DOCUMENT");
}

bool16 TBLUACommandProcessor::PushDocument(lua_State* state, const UIDRef& document)
{
    // A confined state makes the metatables of refused types it was not given: the run's
    // availability tells what it offers.
    if (const TBLUACommandProcessor* run = Get_this(state); run && !run->Offers(kDocumentBit)) return kFalse;
    // A value is pushed even when the type is not registered, namely nil, so both paths pop it. On
    // kFalse the stack is as it was; on kTrue it holds one new object.
    if (luaL_getmetatable(state, kDocumentType) == LUA_TNIL) {
        lua_pop(state, 1);
        return kFalse;
    }
    lua_pop(state, 1);
    auto** slot = static_cast<TBLUAData**>(lua_newuserdata(state, sizeof(TBLUAData*)));
    *slot = nullptr;
    // From here on the collector may run DocCollect on this value, so the slot had to be null
    // before. The data set below belongs to the userdata and is freed by DocCollect.
    luaL_setmetatable(state, kDocumentType);
    auto* data = new TBLUAData();
    data->SetDocument(document);
    *slot = data;
    return kTrue;
}

TBLUAData* TBLUACommandProcessor::l_CheckDOCUMENT(lua_State* state, int32 index)
{
    // luaL_checkudata raises a Lua error itself for a foreign value, unlike DocCheck. The result
    // can be null after DocCollect has run, and the document is not checked to be open, so callers
    // have to see to both.
    auto** slot = static_cast<TBLUAData**>(luaL_checkudata(state, index, kDocumentType));
    return *slot;
}
