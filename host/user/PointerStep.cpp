/*
 * Writes a pointer step as one line in a fixed order: verb, widget, page, coordinates, drag
 * target, modifiers, panel. Widget, page and panel are left out when zero. DialogStep::ToString
 * relies on the verb coming first, because it cuts that off to insert its own widget number.
 */
#include "user/PointerStep.h"

#include "user/ModifierKeys.h"

#include <sstream>

namespace {

const char* VerbOf(PointerStep::Kind kind)
{
    switch (kind) {
        case PointerStep::Kind::kHover:
            return "hover";
        case PointerStep::Kind::kClick:
            return "click";
        case PointerStep::Kind::kDoubleClick:
            return "double-click";
        case PointerStep::Kind::kTripleClick:
            return "triple-click";
        case PointerStep::Kind::kRightClick:
            return "right-click";
        case PointerStep::Kind::kWheel:
            return "wheel";
        case PointerStep::Kind::kPress:
            return "press";
        case PointerStep::Kind::kMove:
            return "move";
        case PointerStep::Kind::kRelease:
            return "release";
        case PointerStep::Kind::kDrag:
            return "drag";
    }
    return "?";
}

void WritePoint(std::ostream& out, const PMPoint& point)
{
    out << ' ' << ToDouble(point.X()) << ' ' << ToDouble(point.Y());
}

}  // namespace

std::string PointerStep::ToString() const
{
    std::ostringstream out;
    out << VerbOf(fKind);
    // std::hex stays in force on the stream, so std::dec has to follow; otherwise page 16 would be
    // written as 10.
    if (fWidget != 0) out << " 0x" << std::hex << fWidget << std::dec;
    if (fOnPage != 0) out << " page " << fOnPage;
    switch (fKind) {
        case Kind::kRelease:
            break;
        case Kind::kWheel:
            // A wheel step prints its wheel amounts in place of a position, so fWhere does not
            // appear in its line.
            WritePoint(out, fWheel);
            if (fPrecise) out << " precise";
            break;
        default:
            WritePoint(out, fWhere);
            break;
    }
    if (fKind == Kind::kDrag) {
        out << " to";
        // Without one of these targets the end point follows directly, as in "drag 1 2 to 3 4";
        // with panel 7 it reads "drag 1 2 to panel 7 3 4".
        if (fTarget == DragTarget::kPanel) out << " panel " << fTargetNumber;
        if (fTarget == DragTarget::kPage) out << " page " << fTargetNumber;
        if (fTarget == DragTarget::kWidget) out << " 0x" << std::hex << fToWidget << std::dec;
        WritePoint(out, fTo);
    }
    if (fModifiers & ModifierKeys::kShift) out << " shift";
    if (fModifiers & ModifierKeys::kOptionAlt) out << " alt";
    if (fModifiers & ModifierKeys::kCommand) out << " cmd";
    if (fOnPanel != 0) out << " on 0x" << std::hex << fOnPanel << std::dec;
    return out.str();
}

const char* PointerStep::GetVerb(Kind kind)
{
    return VerbOf(kind);
}
