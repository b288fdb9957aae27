#pragma once
// The kind bit of every sprite class of the table control, as ITBTableSprite::GetTypeMask
// answers it and ITBTableController::SetOverlaySprite and RemoveSprites take it. Bits, so
// that one removal can take several kinds; a class without a bit answers 0, which only a
// removal of every sprite (-1) takes away.

#include "base/BaseTypes.h"

namespace TBUISpriteKind {
constexpr int32 kNone = 0;
constexpr int32 kMoveProduct = 0x1;
constexpr int32 kDropTarget = 0x2;
constexpr int32 kRecordPanel = 0x4;
constexpr int32 kMarqueeSelect = 0x8;
constexpr int32 kColumnHeader = 0x10;
constexpr int32 kColumnHeaderRelocate = 0x20;
constexpr int32 kImagePreview = 0x80;
// The quick search's count of the data source panel and the custom relink dialog's feedback
// share a bit: the two never show in one table.
constexpr int32 kSearchResults = 0x100;
constexpr int32 kCustomRelink = 0x100;
constexpr int32 kFilterResults = 0x200;
constexpr int32 kWholeTableDropTarget = 0x400;
constexpr int32 kCog = 0x800;
constexpr int32 kVersionsHighlighter = 0x2000;
constexpr int32 kMoveProductBottom = 0x8000;
constexpr int32 kDocumentSelectionHighlighter = 0x10000;
constexpr int32 kVersionsPanelImage = 0x20000;
constexpr int32 kSelectedCellsHighlighter = 0x40000;
// Every sprite, those without a bit included.
constexpr int32 kAll = -1;
}  // namespace TBUISpriteKind
