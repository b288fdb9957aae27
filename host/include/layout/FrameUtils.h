#pragma once
// Making shapes, graphic frames and image items, and finding a frame's content. Everything
// that changes a document goes through commands, one undoable step each.
//
// A graphic frame holds its content (an image item or another page item) as its first
// child; the content's own transform places and scales it in the frame's inner space.

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "base/UID.h"
#include "layout/IPathGeometry.h"

class ICommand;
class IDataBase;

namespace FrameUtils {
// A spline of `kind` under `parent` (a spread layer or page item), `boundsInParent` in the
// parent's space: a rectangle or oval is an empty frame; a line runs from the bounds'
// top-left corner to their bottom-right one. UIDRef::gNull on failure.
UIDRef CreateSpline(const UIDRef& parent, const PMRect& boundsInParent,
                    IPathGeometry::PathKind kind = IPathGeometry::kRectangle);

// The command that makes an image item of `width` x `height` pixels at `resolution` pixels
// per inch, with no parent yet; after processing its item list holds the image. One
// reference for the caller; null when the class is not registered or `db` is null.
ICommand* CreateNewImageItemCmd(IDataBase* db, int32 width, int32 height, const PMReal& resolution = 72.0);
UIDRef CreateImageItem(IDataBase* db, int32 width, int32 height, const PMReal& resolution = 72.0);
// Its size and resolution read from a PNG or JPEG file's header; UIDRef::gNull when the
// file is neither.
UIDRef CreateImageItem(IDataBase* db, const IDFile& file);

// The command that places `item` in `frame` (kPlaceItemInFrameCmdBoss): it replaces the
// frame's content (the old content is deleted) and sits at 100% with its top-left corner
// at the frame's (or at the first of `points`). One reference; null when not registered.
ICommand* CreatePlaceItemInFrameCmd(const UIDRef& item, const UIDRef& frame, const K2Vector<PMPoint>* points = nullptr);

// A frame's content: its first child that is not its text; UIDRef::gNull when none.
UIDRef GetGraphicContent(const UIDRef& frame);
// For a frame or the content of one: the frame and its content. False when `item` is
// neither a frame with content nor content in a frame.
bool FindFrameAndContent(const UIDRef& item, UIDRef* frame, UIDRef* content);

// For a command's Do (journaled): deletes `item` with everything inside it, taking it out of
// its parent first; text frames inside leave their stories' frame lists (the stories stay).
void DeleteItemTree(const UIDRef& item);
}  // namespace FrameUtils
