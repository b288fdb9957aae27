#pragma once
// The character properties of a text frame's text and of its characters: point size, font
// style and fill colour, read from the text's first character and applied to the whole
// range in one undoable step.

#include "ScriptDOMSupport.h"

class ScriptMemberProvider;

namespace TextStyleScriptMembers {

// Declares pointSize, fontStyle and fillColor on `type` (a text frame or a character).
void DescribeTextStyle(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type,
                       const std::shared_ptr<ScriptMemberProvider>& members);

}  // namespace TextStyleScriptMembers
