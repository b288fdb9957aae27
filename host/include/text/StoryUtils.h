#pragma once
// Making stories and text frames. Each goes through commands, so it is one step the user
// can undo.

#include "base/PMRect.h"
#include "base/UID.h"

class ICommand;
class IDataBase;

namespace StoryUtils {
// The command that makes an empty story (only its final paragraph mark) in `db`'s
// document and lists it in the story list; after processing its item list holds the
// story. One reference for the caller; null when the class is not registered.
ICommand* CreateNewStoryCmd(IDataBase* db);
// Makes and processes it; UIDRef::gNull on failure.
UIDRef CreateStory(IDataBase* db);
// A text frame on `page`, `boundsOnPage` in the page's space, showing `story` at
// `threadIndex` of its thread (-1: last); with kInvalidUID a new story. Placed on the
// active layer. Answers the frame (the spline item); UIDRef::gNull on failure.
UIDRef CreateTextFrame(const UIDRef& page, const PMRect& boundsOnPage, UID story = kInvalidUID,
                       int32 threadIndex = -1);
}  // namespace StoryUtils
