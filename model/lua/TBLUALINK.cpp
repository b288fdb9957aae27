// The LINK object of scripts: a copy of one link between the document and the data, as the
// custom report walk found it. Getters read the copy only; the methods that restyle,
// hyperlink, re-point or delete change the copy and the document together, each call one
// undo step of the document. A script may hold a LINK past its document (a menu file's state
// outlives it): what reaches the document then fails, as does every call after its finalizer.

#include "TBLUACommandProcessor.h"
#include "TBLUAText.h"

#include "ITBGraphicUtils.h"
#include "ITBRecord.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "ITBTextUtils.h"
#include "TBCustomReportAttribute.h"
#include "TBError.h"
#include "TBLUAGuarded.h"
#include "TBProjectRecordHelper.h"
#include "TBRuleFieldData.h"

#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "database/DBUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <lua.hpp>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr const char* kLinkType = "Tabrova LINK";

// Raises by a long jump, before the caller makes anything that needs destroying.
TBCustomReportAttribute* LinkCheck(lua_State* state, int index = 1)
{
    auto** slot = static_cast<TBCustomReportAttribute**>(luaL_checkudata(state, index, kLinkType));
    if (!*slot) luaL_argerror(state, index, "the LINK was finalized");
    return *slot;
}

// The database of the link's document, or nil for a link of nothing.
IDataBase* LinkDataBase(const TBCustomReportAttribute* link)
{
    return link->GetStory().GetDataBase() ? link->GetStory().GetDataBase() : link->GetFrame().GetDataBase();
}

// The link's content is in a document that is still open: a closed one's database is gone.
void LinkRequireOpen(const TBCustomReportAttribute* link)
{
    IDataBase* db = LinkDataBase(link);
    if (db && !DBUtils::IsValidDataBase(db)) Fail("the document of the LINK is closed");
}

// The story of a text link, when it still is one.
InterfacePtr<ITextModel> LinkStory(const TBCustomReportAttribute* link)
{
    if (!link->IsText() || !link->GetStory().GetDataBase()) return InterfacePtr<ITextModel>();
    LinkRequireOpen(link);
    return InterfacePtr<ITextModel>(link->GetStory(), IID_ITEXTMODEL);
}

bool LinkHasFrame(const TBCustomReportAttribute* link)
{
    if (link->GetFrame().GetDataBase() == nullptr || link->GetFrame().GetUID() == kInvalidUID) return false;
    LinkRequireOpen(link);
    return true;
}

template <const PMString& (TBCustomReportAttribute::*Get)() const>
int LinkText(lua_State* state)
{
    return TBLUAText::Push(state, (LinkCheck(state)->*Get)());
}

template <typename T, T (TBCustomReportAttribute::*Get)() const>
int LinkInteger(lua_State* state)
{
    lua_pushinteger(state, (LinkCheck(state)->*Get)());
    return 1;
}

template <int16 (TBCustomReportAttribute::*Get)() const>
int LinkFlag(lua_State* state)
{
    lua_pushboolean(state, (LinkCheck(state)->*Get)() != 0);
    return 1;
}

int LinkToString(lua_State* state)
{
    lua_pushliteral(state, "LINK");
    return 1;
}

int LinkCollect(lua_State* state)
{
    // A script may call the finalizer itself, and more than once.
    auto** slot = static_cast<TBCustomReportAttribute**>(luaL_testudata(state, 1, kLinkType));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// The report walk gives a link on the pasteboard no page name at all; overset text is
// "OM", which is on no page but not on the pasteboard either.
int LinkIsOnPasteboard(lua_State* state)
{
    const TBCustomReportAttribute* link = LinkCheck(state);
    const PMString& page = link->GetPageNumber();
    lua_pushboolean(state, page.IsEmpty() || page.IsEqual(PMString("PB"), false));
    return 1;
}

// Out of date as the check left the link's field, and also when its data source no longer
// has the record: what stays placed of a record that is gone differs from the data. A data
// source that is not open says nothing either way.
int LinkIsOutOfDate(lua_State* state)
{
    const TBCustomReportAttribute* link = LinkCheck(state);
    bool outOfDate = link->IsOutOfDate() != 0;
    if (!outOfDate && !link->GetKey().IsEmpty()) {
        TBProjectRecordHelper source;
        if (source.Initialise(link->GetProjectName())) {
            TBProjectRecordHelper record;
            outOfDate = !record.Initialise(link->GetProjectName(), link->GetKey(), 0) ||
                        record.GetRecord()->GetSynchroniseStatus() == ITBRecord::kDeleted;
        }
    }
    lua_pushboolean(state, outOfDate);
    return 1;
}

int LinkGetComputed(lua_State* state)
{
    const TBCustomReportAttribute* link = LinkCheck(state);
    InterfacePtr<ITextModel> story = LinkStory(link);
    Utils<ITBTextMarkers> markers;
    if (story && markers) {
        const PMString data = markers->GetAdditionalMarkerData(story.get(), link->GetTextStart());
        if (!data.IsEmpty()) {
            TBRuleFieldData rule;
            try {
                if (rule.SetFromString(data)) return TBLUAText::Push(state, PMString(rule.GetCommand()));
            } catch (const TBError&) {
                // Additional data of another kind (a plain note) holds no command.
            }
        }
    }
    lua_pushliteral(state, "");
    return 1;
}

int LinkApplyCharacterStyle(lua_State* state)
{
    const TBCustomReportAttribute* link = LinkCheck(state);
    if (!LinkHasFrame(link)) return 0;
    const PMString name = TBLUAText::CheckAt(state, 2);
    InterfacePtr<ITextModel> story = LinkStory(link);
    Utils<ITBTextUtils> text;
    if (!story || !text) return 0;
    CmdUtils::SequenceContext step(PMString("Apply Character Style", PMString::kDontTranslateDuringCall));
    text->ApplyCharacterStyle(story.get(), WideString(name), link->GetTextStart(), link->GetTagLength());
    return 0;
}

int LinkGetFrame(lua_State* state)
{
    const TBCustomReportAttribute* link = LinkCheck(state);
    if (!LinkHasFrame(link)) return 0;
    TBLUACommandProcessor::l_FRAME_constructor(state, link->GetFrame());
    return 1;
}

int LinkCreateHyperlink(lua_State* state)
{
    const TBCustomReportAttribute* link = LinkCheck(state);
    if (!LinkHasFrame(link)) {
        lua_pushboolean(state, 0);
        return 1;
    }
    const PMString url = TBLUAText::CheckAt(state, 2);
    bool inserted = false;
    CmdUtils::SequenceContext step(PMString("Create Hyperlink", PMString::kDontTranslateDuringCall));
    if (link->IsText()) {
        InterfacePtr<ITextModel> story = LinkStory(link);
        Utils<ITBTextUtils> text;
        int32 length = link->GetTagLength();
        inserted = story && text && text->InsertHyperlink(story.get(), link->GetTextStart(), length, url);
    } else if (Utils<ITBGraphicUtils> graphics; graphics) {
        inserted = graphics->InsertHyperlink(link->GetFrame(), url, nullptr) != 0;
    }
    lua_pushboolean(state, inserted);
    return 1;
}

// Writes the copy's names back onto the linked content: the marker pair of a text link, the
// tag of a frame link.
void LinkRetag(const TBCustomReportAttribute* link)
{
    Utils<ITBTagUtils> tags;
    if (!tags) return;
    CmdUtils::SequenceContext step(PMString("Change Link", PMString::kDontTranslateDuringCall));
    if (link->IsText()) {
        if (InterfacePtr<ITextModel> story = LinkStory(link))
            tags->TagPageItem(story.get(), link->GetTextStart(), link->GetTagLength(), link->GetProjectName(),
                              link->GetFieldName(), link->GetKey());
    } else if (LinkHasFrame(link)) {
        tags->TagPageItems(UIDList(link->GetFrame()), link->GetProjectName(), link->GetFieldName(), link->GetKey());
    }
}

template <void (TBCustomReportAttribute::*Set)(const PMString&)>
int LinkSetter(lua_State* state)
{
    TBCustomReportAttribute* link = LinkCheck(state);
    // Checked before the copy changes: it must keep telling what the document held.
    LinkRequireOpen(link);
    (link->*Set)(TBLUAText::CheckAt(state, 2));
    LinkRetag(link);
    return 0;
}

// LINK.delete(links): the linked content of every link given, text from the story's end
// backwards so that what is still to go keeps its place; the number deleted.
int LinkDelete(lua_State* state)
{
    if (!lua_istable(state, 1)) FailArgument(1, "invalid links parameter");
    std::vector<TBCustomReportAttribute> links;
    lua_pushnil(state);
    while (lua_next(state, 1) != 0) {
        auto** link = static_cast<TBCustomReportAttribute**>(luaL_testudata(state, -1, kLinkType));
        if (!link) FailArgument(1, std::string(kLinkType) + " expected, got " + luaL_typename(state, -1));
        if (!*link) FailArgument(1, "the LINK was finalized");
        LinkRequireOpen(*link);
        links.push_back(**link);
        lua_pop(state, 1);
    }
    std::stable_sort(links.begin(), links.end(), [](const TBCustomReportAttribute& a, const TBCustomReportAttribute& b) {
        return a.GetTextStart() > b.GetTextStart();
    });
    lua_Integer deleted = 0;
    if (!links.empty()) {
        CmdUtils::SequenceContext step(PMString("Delete Links", PMString::kDontTranslateDuringCall));
        Utils<ITBTextUtils> text;
        Utils<ITBGraphicUtils> graphics;
        Utils<ITBTagUtils> tags;
        for (const TBCustomReportAttribute& link : links) {
            if (link.IsText()) {
                InterfacePtr<ITextModel> story = LinkStory(&link);
                if (story && text && text->DeleteText(story.get(), link.GetTextStart(), link.GetTagLength())) ++deleted;
            } else if (LinkHasFrame(&link) && graphics) {
                UIDRef content;
                const bool had = graphics->GetContentUIDRef(link.GetFrame(), content);
                const bool gone = had && graphics->DeleteGraphic(link.GetFrame());
                if (tags) tags->DoRemoveFieldMarkers(link.GetFrame(), kFalse);
                if (gone) ++deleted;
            }
        }
    }
    lua_pushinteger(state, deleted);
    return 1;
}

const luaL_Reg kLinkFunctions[] = {
    {"getpagenumber", LinkText<&TBCustomReportAttribute::GetPageNumber>},
    {"getdatasourcename", LinkText<&TBCustomReportAttribute::GetProjectName>},
    {"getkey", LinkText<&TBCustomReportAttribute::GetKey>},
    {"getfieldname", LinkText<&TBCustomReportAttribute::GetFieldName>},
    {"getcontent", LinkText<&TBCustomReportAttribute::GetContent>},
    {"getspread", LinkText<&TBCustomReportAttribute::GetSpread>},
    {"gettextstartpos", LinkInteger<int32, &TBCustomReportAttribute::GetTextStart>},
    {"gettextendpos", LinkInteger<int32, &TBCustomReportAttribute::GetTagLength>},
    {"gettextlength", LinkInteger<int32, &TBCustomReportAttribute::GetTextLength>},
    {"getcomputed", Guarded<LinkGetComputed>},
    {"istext", LinkFlag<&TBCustomReportAttribute::IsText>},
    {"isoverset", LinkFlag<&TBCustomReportAttribute::IsOverset>},
    {"isonpasteboard", LinkIsOnPasteboard},
    {"isoutofdate", Guarded<LinkIsOutOfDate>},
    {"applycharacterstyle", Guarded<LinkApplyCharacterStyle>},
    {"getframe", Guarded<LinkGetFrame>},
    {"createhyperlink", Guarded<LinkCreateHyperlink>},
    {"setkey", Guarded<LinkSetter<&TBCustomReportAttribute::SetKey>>},
    {"setfieldname", Guarded<LinkSetter<&TBCustomReportAttribute::SetFieldName>>},
    {"setdatasourcename", Guarded<LinkSetter<&TBCustomReportAttribute::SetProjectName>>},
    {"__tostring", LinkToString},
    {"__gc", LinkCollect},
    {"isovermatter", LinkFlag<&TBCustomReportAttribute::IsOverset>},
    {"delete", Guarded<LinkDelete>},
    {nullptr, nullptr},
};

// Made once per state.
void PushLinkMetatable(lua_State* state)
{
    if (luaL_newmetatable(state, kLinkType)) {
        luaL_setfuncs(state, kLinkFunctions, 0);
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
}

}  // namespace

int32 TBLUACommandProcessor::l_LINK_constructor(lua_State* state, const TBCustomReportAttribute* link)
{
    // The slot holds nothing until the object is made, so that a failure on the way leaks
    // nothing and the finalizer finds nothing to free.
    auto** slot = static_cast<TBCustomReportAttribute**>(lua_newuserdata(state, sizeof(TBCustomReportAttribute*)));
    *slot = nullptr;
    PushLinkMetatable(state);
    lua_setmetatable(state, -2);
    *slot = new TBCustomReportAttribute(*link);
    return 1;
}

void TBLUACommandProcessor::RegisterLINK(lua_State* state)
{
    PushLinkMetatable(state);
    lua_setglobal(state, "LINK");
}
