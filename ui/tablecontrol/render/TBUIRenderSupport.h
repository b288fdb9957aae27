#pragma once
// What the default renderer's drawing files share: its icons, the palette it draws with and
// the characters that stand for control characters in cell text.

#include "ITBUIInterfaceColors.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"

class IGraphicsContext;
class IPMUnknown;

namespace TBUIRenderSupport {

// PNG resources of the user-interface plug-in.
enum eIcon : int32 {
    kRecordGeometryIcon = 20133,
    kGroupGeometryIcon = 20135,
    kParentGroupGeometryIcon = 20137,
    kInsertedIcon = 20140,
    kDeletedIcon = 20141,
    kUpdatedIcon = 20142,
    kTwistyCollapsedIcon = 20143,
    kTwistyExpandedIcon = 20144,
    kTwistySnapExpandedIcon = 20159,
};

inline constexpr char16_t kPilcrow = u'\u00b6';  // shown for a carriage return
inline constexpr char16_t kNotSign = u'\u00ac';  // shown for a line feed
inline constexpr char16_t kTabMark = u'\u300b';  // shown for a tab

// The six icons every paint draws are loaded once for the process, by the first renderer
// made; the others at each use.
void LoadCachedIcons();
// The icon in the 16 by 16 square whose top left corner is (x, y), into the context's view port.
void DrawIcon(IGraphicsContext* context, eIcon icon, int32 x, int32 y);

// The palette of `owner`'s boss when it has one (a test's), else the session's.
InterfacePtr<ITBUIInterfaceColors> QueryPalette(const IPMUnknown* owner);

// Every `from` in `text` becomes `to`; whether one did.
bool ReplaceCharacter(PMString& text, char16_t from, char16_t to);
// Carriage returns, line feeds and tabs as the characters that stand for them.
void ShowControlCharacters(PMString& text);

}  // namespace TBUIRenderSupport
