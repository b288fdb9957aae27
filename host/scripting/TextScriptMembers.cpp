/*
 * Makes the script objects for single characters of a text frame's story and declares their
 * properties. A character object holds no text of its own: it is a story reference, a start and a
 * length of 1, and contents and index are worked out from these at each read. CharactersOf and
 * CharacterOf share the count and the range check, so both number characters from 0 in the same
 * way.
 */
#include "TextScriptMembers.h"

#include "LayoutScriptMembers.h"
#include "StyleScriptMembers.h"
#include "TextStyleScriptMembers.h"

#include "objectmodel/ObjectModel.h"
#include "scripting/IScriptTextRange.h"
#include "scripting/ScriptingIDs.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace TextScriptMembers {

using namespace ScriptInfo;
using namespace ScriptDOMSupport;

namespace {

InterfacePtr<IScript> TextObject(const UIDRef& story, int32 start, int32 length)
{
    InterfacePtr<IScriptTextRange> range(
        static_cast<IScriptTextRange*>(CreateObject(kTextScriptBoss, IID_ISCRIPTTEXTRANGE)));
    if (!range) return InterfacePtr<IScript>();
    range->Set(story, start, length);
    // The same object seen through its script interface; the range set above stays with it.
    return InterfacePtr<IScript>(range, IID_ISCRIPT);
}

// The story's text at the object, while the story is still there and long enough.
PMString TextAt(IScript* object)
{
    InterfacePtr<IScriptTextRange> range(object, IID_ISCRIPTTEXTRANGE);
    InterfacePtr<ITextModel> story(range ? range->GetStory() : UIDRef::gNull, IID_ITEXTMODEL);
    if (!story || range->GetStart() + range->GetLength() > story->TotalLength()) return PMString();
    return PMString(story->GetText(range->GetStart(), range->GetLength()));
}

}  // namespace

// A story of "Hello" and its paragraph end has a total length of 6 and counts 5. No frame, or an
// object without a story, counts 0.
int32 CountCharactersOf(IScript* textFrame)
{
    InterfacePtr<ITextModel> text(textFrame ? LayoutScriptMembers::StoryOf(RefOf(textFrame)) : UIDRef::gNull,
                                  IID_ITEXTMODEL);
    // The story's final paragraph end is not one of its characters.
    return text ? std::max(text->TotalLength() - 1, 0) : 0;
}

InterfacePtr<IScript> CharacterOf(IScript* textFrame, int32 position)
{
    // This also turns away a null frame, whose count is 0, before RefOf is reached.
    if (position < 0 || position >= CountCharactersOf(textFrame)) return InterfacePtr<IScript>();
    return TextObject(LayoutScriptMembers::StoryOf(RefOf(textFrame)), position, 1);
}

ScriptObjects CharactersOf(IScript* textFrame)
{
    ScriptObjects characters;
    const int32 count = CountCharactersOf(textFrame);
    for (int32 position = 0; position < count; ++position)
        if (InterfacePtr<IScript> character = CharacterOf(textFrame, position)) characters.push_back(character);
    return characters;
}

void DescribeCharacter(ScriptInfoManager& d, const ObjectElement& type, const Enumerations& enums)
{
    auto members = std::make_shared<ScriptMemberProvider>();
    members->AddProperty(kContentsProperty, {[](IScript* o) { return ScriptData::String(TextAt(o)); }});
    members->AddProperty(kIndexProperty, {[](IScript* o) {
                             InterfacePtr<IScriptTextRange> range(o, IID_ISCRIPTTEXTRANGE);
                             // An object without a text range answers -1, which is no valid
                             // position.
                             return ScriptData::Int32(range ? range->GetStart() : -1);
                         }});
    AddProperty(d, type, members, 1, kContentsProperty, "contents", TypeInfo(kStringType));
    AddProperty(d, type, members, 1, kIndexProperty, "index", TypeInfo(kInt32Type));
    // Must come before the text properties: a table with both appliedParagraphStyle and pointSize
    // = 20 then ends with 20, not the style's size.
    StyleScriptMembers::DescribeAppliedStyles(d, type, members);
    TextStyleScriptMembers::DescribeTextStyle(d, type, members, enums);
}

}  // namespace TextScriptMembers
