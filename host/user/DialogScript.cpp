#include "user/DialogScript.h"

#include "user/UserEvent.h"

#include <cstdio>

namespace {

std::string DialogStepWidget(WidgetID widget)
{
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
        case Kind::kChooseIndex:
            return "choose";
        case Kind::kSet:
            return "set";
        case Kind::kOK:
            return "ok";
        case Kind::kCancel:
            return "cancel";
        case Kind::kPicture:
            return "png";
    }
    return "";
}

std::string DialogStep::ToString() const
{
    std::string line = GetVerb();
    if (fKind == Kind::kOK || fKind == Kind::kCancel) return line;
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
        default:
            return line;
    }
}
