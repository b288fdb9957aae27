#pragma once
// The character properties of a text frame's text, of its characters and of the document's
// paragraph and character styles: applied font (family) and font style, point size, leading
// and fill colour, and the paragraphs' justification. Text answers what its first character
// shows and takes a value over its whole range in one undoable step; a style answers what it
// shows with its based-on chain and takes a value among its own attributes.

#include "ScriptDOMSupport.h"

class ScriptMemberProvider;

namespace TextStyleScriptMembers {

// Declares appliedFont, fontStyle, pointSize, fillColor, leading and, with `paragraphs`,
// justification on `type` (a text frame, a character or a style).
void DescribeTextStyle(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type,
                       const std::shared_ptr<ScriptMemberProvider>& members, const ScriptDOMSupport::Enumerations& enums,
                       bool paragraphs = true);

}  // namespace TextStyleScriptMembers
