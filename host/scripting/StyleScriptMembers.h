#pragma once
// A document's paragraph and character styles in the scripting object model: the styles it
// has, made by name with the text properties they define (paragraphStyles.add{name = ...,
// pointSize = ...}), renamed, and applied by name to a text frame's text or to characters
// (appliedParagraphStyle, appliedCharacterStyle).

#include "ScriptDOMSupport.h"

#include "text/IStyleInfo.h"

class ScriptMemberProvider;

namespace StyleScriptMembers {

// The document's styles of `kind` in the order its style list holds them, without the
// built-in "no style".
ScriptObjects StylesOf(IScript* document, IStyleInfo::StyleKind kind);
// A new style of `kind` named by the request's record, defining its other properties (in the
// order `type` declares them); null with the reason in `error`, and nothing made.
IScript* AddStyle(IScript* document, IStyleInfo::StyleKind kind, const ScriptInfo::ObjectScriptElement& type,
                  const ScriptMemberProvider& members, const ScriptDOMRequest& request, PMString& error);
// A style's name.
PMString StyleName(IScript* style);

// Declares name and the text properties on a style type of `kind`.
void DescribeStyle(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type,
                   const std::shared_ptr<ScriptMemberProvider>& members, IStyleInfo::StyleKind kind,
                   const ScriptDOMSupport::Enumerations& enums);
// Declares appliedParagraphStyle and appliedCharacterStyle on `type` (a text frame or a
// character): before its text properties, so that a table of properties applies the style
// first and its own values over it.
void DescribeAppliedStyles(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type,
                           const std::shared_ptr<ScriptMemberProvider>& members);

}  // namespace StyleScriptMembers
