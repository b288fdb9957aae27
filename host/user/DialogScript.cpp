/*
 * Turns one scripted dialog step into a single line of text: a verb, then usually the widget
 * number in hex, then whatever operand the kind carries. ToString starts from GetVerb, returns
 * early for the kinds whose layout differs and lets the rest share one tail. Pointer steps take
 * both their verb and their operands from PointerStep, so the two classes print them alike.
 */
#include "user/DialogScript.h"

#include "user/ModifierKeys.h"
#include "user/UserEvent.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

std::string DialogStepWidget(WidgetID widget)
{
    // Sixteen bytes are enough: "0x", eight hex digits of a 32-bit value and the terminator come
    // to eleven.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", static_cast<unsigned>(widget.Get()));
    return buffer;
}

}  // namespace

const char* DialogStep::GetVerb() const
{
    switch (fKind) {
        case Kind::kClick:
            return "click";
        case Kind::kDoubleClick:
            return "double-click";
        case Kind::kRightClick:
            return "right-click";
        case Kind::kType:
            return "type";
        case Kind::kKey:
            return "key";
        case Kind::kCheck:
            return "check";
        case Kind::kUncheck:
            return "uncheck";
        case Kind::kChoose:
            return "choose";
        // Shares its verb with kChoose. In the full line the operand tells them apart: a quoted
        // text there, "#" and the index here, as in "choose 0x10 #2".
        case Kind::kChooseIndex:
            return "choose";
        case Kind::kSet:
            return "set";
        case Kind::kOK:
            return "ok";
        case Kind::kCancel:
            return "cancel";
        case Kind::kFlyout:
            return "flyout";
        case Kind::kPointer:
            return PointerStep::GetVerb(fPointer.fKind);
        case Kind::kSelect:
            return "select";
        case Kind::kMenu:
            return "menu";
        case Kind::kPicture:
            return "png";
        case Kind::kDrag:
            return "drag";
    }
    return "";
}

std::string DialogStep::ToString() const
{
    std::string line = GetVerb();
    if (fKind == Kind::kOK || fKind == Kind::kCancel || fKind == Kind::kFlyout) return line;
    if (fKind == Kind::kMenu) return line + " " + QuoteForRecord(fText);
    if (fKind == Kind::kPointer) {
        // The pointer's own line with the widget after its verb.
        const std::string pointer = fPointer.ToString();
        // PointerStep starts its line with this same verb, so cutting line.size() characters
        // leaves its operands with their leading space: "click 5 6" becomes "click 0x10 5 6". The
        // min keeps substr from throwing if the pointer line were ever the shorter one.
        return line + " " + DialogStepWidget(fWidget) + pointer.substr(std::min(pointer.size(), line.size()));
    }
    if (fKind == Kind::kDrag) {
        std::ostringstream out;
        out << line << ' ' << DialogStepWidget(fWidget) << ' ' << ToDouble(fPointer.fWhere.X()) << ' '
            << ToDouble(fPointer.fWhere.Y()) << " to " << DialogStepWidget(fToWidget) << ' '
            << ToDouble(fPointer.fTo.X()) << ' ' << ToDouble(fPointer.fTo.Y());
        if (fPointer.fModifiers & ModifierKeys::kShift) out << " shift";
        if (fPointer.fModifiers & ModifierKeys::kOptionAlt) out << " alt";
        if (fPointer.fModifiers & ModifierKeys::kCommand) out << " cmd";
        return out.str();
    }
    // Without a valid widget the number is left out, and a kType step then reads as verb and text
    // alone.
    if (fWidget.IsValid()) line += " " + DialogStepWidget(fWidget);
    switch (fKind) {
        case Kind::kType:
        case Kind::kChoose:
        case Kind::kSet:
        case Kind::kPicture:
            return line + " " + QuoteForRecord(fText);
        case Kind::kKey:
            return line + " " + fText.GetUTF8String();
        case Kind::kChooseIndex:
            return line + " #" + std::to_string(fIndex);
        case Kind::kSelect:
            return line + " " + std::to_string(fIndex) + " " + std::to_string(fEnd);
        default:
            return line;
    }
}
