/*
 * Turns a recorded user-interface event into one line of text. UserEvent::ToString picks a helper
 * or a short expression by fKind, and the same few fields carry different things from kind to
 * kind: fAnswer is a button number for an alert, a position for progress and a down flag for a
 * key. Free text goes through QuoteForRecord, whose escapes keep a line break in the text from
 * splitting the record; fAction and fDetail are written as they are.
 */
#include "user/UserEvent.h"

#include <cstdio>

namespace {

// The cast makes a negative number print as its 32-bit pattern: -1 becomes 0xffffffff. The longest
// result is ten characters and the closing zero, within the 16 bytes.
std::string Hex(int32 value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", static_cast<unsigned>(value));
    return buffer;
}

// Null marks a number without a name; AlertLine tests for it and prints the number instead.
const char* IconName(int16 icon)
{
    switch (icon) {
        case 0:
            return "none";
        case 1:
            return "error";
        case 2:
            return "warning";
        case 3:
            return "information";
        case 4:
            return "question";
        default:
            return nullptr;
    }
}

const char* SourceName(UserAnswerSource source)
{
    switch (source) {
        case UserAnswerSource::kNone:
            return "";
        case UserAnswerSource::kQueued:
            return "queued";
        case UserAnswerSource::kDefault:
            return "default";
        case UserAnswerSource::kRefused:
            return "queued answer refused, default";
        case UserAnswerSource::kSuppressed:
            return "suppressed";
        case UserAnswerSource::kNotShown:
            return "not shown, ticked before";
        case UserAnswerSource::kHeld:
            return "held";
    }
    return "";
}

// With action "warning", number 16, icon 2 and the second of two buttons chosen, the line is:
// alert warning id 0x10 icon warning "Save?" buttons 1:"Yes" 2:"No" default 1 -> 2 (queued).
std::string AlertLine(const UserEvent& e)
{
    std::string line = "alert " + e.fAction;
    if (e.fNumber != 0) line += " id " + Hex(e.fNumber);
    const char* icon = IconName(e.fIcon);
    line += " icon ";
    line += icon ? icon : std::to_string(e.fIcon);
    line += " " + QuoteForRecord(e.fText) + " buttons";
    // Buttons are numbered from 1 by their place, and an empty one is skipped without closing the
    // gap: "OK", "", "Cancel" gives 1:"OK" 3:"Cancel", so a button keeps its number.
    for (size_t i = 0; i < e.fChoices.size(); ++i) {
        if (e.fChoices[i].IsEmpty()) continue;
        line += " " + std::to_string(i + 1) + ":" + QuoteForRecord(e.fChoices[i]);
    }
    line += " default " + std::to_string(e.fDefault) + " -> " + std::to_string(e.fAnswer);
    if (e.fTicked) line += " ticked";
    line += std::string(" (") + SourceName(e.fSource) + ")";
    return line;
}

// The action decides which fields follow the number: position 40 on bar 3 reads "progress #3
// position 40". An action not tested here gets nothing after its name.
std::string ProgressLine(const UserEvent& e)
{
    std::string line = "progress #" + std::to_string(e.fNumber) + " " + e.fAction;
    if (e.fAction == "open") return line + " " + e.fDetail + " " + QuoteForRecord(e.fText);
    if (e.fAction == "text") return line + " " + QuoteForRecord(e.fText);
    if (e.fAction == "task") return line + " " + e.fDetail + " " + QuoteForRecord(e.fText);
    if (e.fAction == "position" || e.fAction == "cancelled") return line + " " + std::to_string(e.fAnswer);
    return line;
}

// An fAnswer of 0 means cancelled, and fAnswerText is then left out even if it is set.
std::string ChooserLine(const UserEvent& e)
{
    std::string line = "chooser " + e.fAction + " " + QuoteForRecord(e.fText);
    if (!e.fDetail.empty()) line += " " + e.fDetail;
    line += " -> ";
    line += e.fAnswer != 0 ? QuoteForRecord(e.fAnswerText) : std::string("cancel");
    return line + " (" + SourceName(e.fSource) + ")";
}

// The lines of the user-interface kinds: the kind, the action, the number (decimal for
// dialogs, which are named by resource ID; hex for widgets), the text and the rest.
std::string InterfaceLine(const char* kind, const UserEvent& e, bool hexNumber)
{
    std::string line = std::string(kind) + " " + e.fAction;
    // Parts that are zero, empty or kNone vanish together with their leading space: action "click"
    // and number 0x8cc alone give "step click 0x8cc".
    if (e.fNumber != 0) line += " " + (hexNumber ? Hex(e.fNumber) : std::to_string(e.fNumber));
    if (!e.fText.IsEmpty()) line += " " + QuoteForRecord(e.fText);
    if (!e.fDetail.empty()) line += " " + e.fDetail;
    if (e.fSource != UserAnswerSource::kNone) line += std::string(" (") + SourceName(e.fSource) + ")";
    return line;
}

std::string ExternalLine(const UserEvent& e)
{
    std::string line = e.fAction + " " + QuoteForRecord(e.fText);
    if (!e.fAnswerText.IsEmpty()) line += " with " + QuoteForRecord(e.fAnswerText);
    return line;
}

}  // namespace

// Works byte by byte on the UTF-8 form. Quotes and backslashes are escaped too, so the closing
// quote can be told from one in the text.
std::string QuoteForRecord(const PMString& text)
{
    std::string quoted = "\"";
    for (char c : text.GetUTF8String()) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                // The cast matters where char is signed: bytes from 0x80 up, parts of UTF-8
                // characters, would be negative, count as below 0x20 and be escaped. A byte 0x01
                // becomes \x01, which with the closing zero takes five of the buffer's 8 bytes.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\x%02X",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    quoted += buffer;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

std::string UserEvent::ToString() const
{
    // There is no default case; a value outside the enumeration falls through to the empty string.
    switch (fKind) {
        case UserEventKind::kAlert:
            return AlertLine(*this);
        case UserEventKind::kProgress:
            return ProgressLine(*this);
        case UserEventKind::kChooser:
            return ChooserLine(*this);
        case UserEventKind::kModifierKey:
            return "key " + fAction + (fAnswer != 0 ? " down" : " up");
        case UserEventKind::kClipboard:
            return "clipboard " + fAction + (fAction == "read" ? " -> " : " ") + QuoteForRecord(fAnswerText);
        case UserEventKind::kExternal:
            return ExternalLine(*this);
        case UserEventKind::kSelection:
            return "select " + fAction + " " + fDetail + " " + QuoteForRecord(fText);
        case UserEventKind::kDialog:
            return InterfaceLine("dialog", *this, false);
        case UserEventKind::kWidgetStep:
            return InterfaceLine("step", *this, true);
        case UserEventKind::kEvent:
            return InterfaceLine("event", *this, true);
        case UserEventKind::kTracking:
            return InterfaceLine("tracking", *this, false);
        case UserEventKind::kMenu:
            return "menu " + fAction + " " + QuoteForRecord(fText) + (fDetail.empty() ? "" : " " + fDetail);
        case UserEventKind::kDrag:
            return "drag " + fAction + (fDetail.empty() ? "" : " " + fDetail);
        case UserEventKind::kLine:
            return InterfaceLine("line", *this, false);
        case UserEventKind::kAction:
            return "action " + fAction + (fDetail.empty() ? "" : " " + fDetail);
        case UserEventKind::kMenuRebuild:
            return "rebuild " + fAction + (fText.empty() ? "" : " " + QuoteForRecord(fText)) +
                   (fDetail.empty() ? "" : " " + fDetail);
    }
    return std::string();
}
