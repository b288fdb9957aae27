#pragma once
// The text frames of a document that do not show all of their story: the last frame of each
// thread whose story goes on past it, as the host marks overset text. Saving, exporting and
// the end of a headless run name them, since nothing on paper shows what they hide.

#include "base/BaseTypes.h"
#include "base/UID.h"

#include <string>
#include <vector>

class ITextModel;

namespace OversetFrames {

struct Frame {
    UIDRef fFrame;        // the frame's spline item
    UIDRef fStory;
    std::string fPage;    // the page's name, empty on the pasteboard
    std::string fLabel;   // the frame's script label, empty when it has none
    int32 fHiddenStart = 0;  // the first index of the story no frame shows
    int32 fHiddenLength = 0; // through the end of the primary thread
    std::string fHiddenText; // the start of what is hidden, markers left out
};

// In story order; none for a document without text frames.
std::vector<Frame> Find(const UIDRef& document);

// "page 2, text frame "price" (uid 231) hides 12 characters: "49.90 EUR..."", and after it
// the placed fields the caller named in the hidden text (", with Shop TB-100 Price").
std::string Describe(const Frame& frame, const std::vector<std::string>& fields = {});

// The page a text frame (its spline item) is on and its script label, as Find gives them.
void LocateFrame(const UIDRef& frame, std::string& page, std::string& label);
// "page 2, text frame "price" (uid 231)", as Describe begins.
std::string NameFrame(const UIDRef& frame);
std::string NameFrame(const UIDRef& frame, const std::string& page, const std::string& label);

}  // namespace OversetFrames
