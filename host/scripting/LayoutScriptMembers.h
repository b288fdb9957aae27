#pragma once
// The layout part of the host's scripting object model: spreads, pages and the page items
// on them (text frames, rectangles, graphic frames), their collections and members: where
// an item lies (geometric bounds on its page), a text frame's contents, a picture placed
// into a frame, a snippet placed on a page, and new items made on a page.

#include "ScriptDOMSupport.h"

namespace LayoutScriptMembers {

// The type of a page item in requests: a text frame, a graphic frame (a frame for a
// picture, holding one or not yet), a rectangle that holds nothing, or a page item.
ScriptID KindOf(const UIDRef& item);

// The spreads of a document; the pages of a document (in reading order) or of a spread.
ScriptObjects SpreadsOf(IScript* document);
ScriptObjects PagesOf(IScript* documentOrSpread);
// The story a text frame shows; UIDRef::gNull for a frame without text.
UIDRef StoryOf(const UIDRef& frame);
// The page items of `kind` (kPageItemObjectScriptElement: of any kind) on a document, a
// spread or a page.
ScriptObjects ItemsOf(IScript* parent, ScriptID kind);

// A new page item of `kind` on the page `parent` names (a document or spread: its first
// page), with the properties of the request's record: its geometric bounds, then the others
// the type declares, in their order, set through `members`. One undoable step; nothing is
// left of it when a property fails. Null with the reason in `error`.
IScript* AddItem(IScript* parent, const ScriptInfo::ObjectScriptElement& type, const ScriptMemberProvider& members,
                 const ScriptDOMRequest& request, PMString& error);
// A page added at the end of the document, on a spread of its own; a spread added at the
// end, of as many pages as the last one has.
IScript* AddPage(IScript* document, PMString& error);
IScript* AddSpread(IScript* document, PMString& error);

// Declares the members of a page-item type (every kind shares them; text frames have their
// contents, the other kinds take a picture) on `members`.
void DescribePageItem(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type,
                      const std::shared_ptr<ScriptMemberProvider>& members,
                      const ScriptDOMSupport::Enumerations& enums, const ScriptDOMSupport::ObjectElement& page);
void DescribePage(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type,
                  const ScriptDOMSupport::ObjectElement& pageItem);
void DescribeSpread(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type);

}  // namespace LayoutScriptMembers
