#pragma once
// The text part of the host's scripting object model: the characters of a text frame's
// story, each a text object of one character that the plug-ins' text attribute properties
// (field markers and the like) are read and set on.

#include "ScriptDOMSupport.h"

namespace TextScriptMembers {

// One text object for each character of the story the text frame shows, its final
// paragraph mark left out, in reading order; none for another object.
ScriptObjects CharactersOf(IScript* textFrame);
// How many CharactersOf answers, and its one at `position` (from 0; nil outside them), each
// without making the others.
int32 CountCharactersOf(IScript* textFrame);
InterfacePtr<IScript> CharacterOf(IScript* textFrame, int32 position);

void DescribeCharacter(ScriptInfoManager& d, const ScriptDOMSupport::ObjectElement& type,
                       const ScriptDOMSupport::Enumerations& enums);

}  // namespace TextScriptMembers
