#pragma once
// The character properties of a text frame's text and of its characters: point size, leading,
// font style and fill colour, read from the text's first character and applied to the whole
// range in one undoable step.

#include "ScriptDOMSupport.h"

class ScriptMemberProvider;

namespace TextStyleScriptMembers {

// Declares pointSize, leading, fontStyle, fillColor and justification (its paragraphs') on `type` (a text frame or a character).
void DescribeTextStyle(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type,
                       const std::shared_ptr<ScriptMemberProvider>& members, const ScriptDOMSupport::Enumerations& enums);

}  // namespace TextStyleScriptMembers
