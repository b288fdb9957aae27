/*
 * Turns placeholders into marker pairs by working from the end of the story to its start. A
 * placeholder is deleted, two markers go in at its position, and only the text in front of it is
 * read again, so the changes do not shift positions still to be used.
 */
#pragma once
// Template text for the tests: "<<Field>>" placeholders become field specifiers.

#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"

#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <string>

// Each "<<Field>>" of the story, from the end, becomes a specifier of that field.
inline bool MakeSpecifiers(ITextModel* story)
{
    InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
    Utils<ITBTextMarkers> markers;
    if (!edit || !markers) return false;
    std::u16string text = story->GetText(0, story->TotalLength()).Units();
    for (size_t close = text.rfind(u">>"); close != std::u16string::npos; close = text.rfind(u">>")) {
        const size_t open = text.rfind(u"<<", close);
        // A ">>" with no "<<" before it gives false; placeholders behind it are already converted
        // and stay so.
        if (open == std::u16string::npos) return false;
        // In "a<<F>>b" open is 1 and close is 4: the name is the one character at 3, and five
        // characters from 1 go.
        const PMString field(WideString(text.substr(open + 2, close - open - 2)));
        InterfacePtr<ICommand> remove(edit->DeleteCmd(static_cast<int32>(open), static_cast<int32>(close + 2 - open)));
        if (!remove || CmdUtils::ProcessCommand(remove) != kSuccess) return false;
        if (!markers->InsertFieldMarker(story, static_cast<int32>(open), ITBTagBoundsAttrData::eSpecifierStart,
                                        field) ||
            !markers->InsertFieldMarker(story, static_cast<int32>(open) + 1, ITBTagBoundsAttrData::eSpecifierEnd,
                                        field))
            return false;
        text = story->GetText(0, static_cast<int32>(open)).Units();
    }
    return true;
}
