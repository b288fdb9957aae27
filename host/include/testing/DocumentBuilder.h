#pragma once
// Makes the document a test needs in a few lines:
//
//   DocumentBuilder builder;
//   builder.Pages(3).TextFrame(1, PMRect(72, 72, 540, 360), "Hello world")
//          .Run(0, 5, {TestAttributes::PointSize(12)});
//   UIDRef doc = builder.Build();
//
// Build makes the document through the document manager (it stays open there), then
// each frame and run through the host's own commands, in the order given, and leaves
// an empty undo history. Frames and stories are numbered in the order they were asked for.

#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "layout/NewDocumentSettings.h"
#include "objectmodel/InterfacePtr.h"
#include "text/AttributeBossList.h"

#include <initializer_list>
#include <vector>

class DocumentBuilder {
public:
    DocumentBuilder();

    DocumentBuilder& Pages(int32 count, int32 perSpread = 1);
    DocumentBuilder& Name(const PMString& name);
    DocumentBuilder& Settings(const NewDocumentSettings& settings);
    // A text frame on page `page` (0 the first), `bounds` in the page's space, holding a
    // new story with `text` (before its final paragraph mark).
    DocumentBuilder& TextFrame(int32 page, const PMRect& bounds, const WideString& text);
    DocumentBuilder& TextFrame(int32 page, const PMRect& bounds, const char* utf8);
    // A text frame threaded after the last frame of the story of the latest text frame.
    DocumentBuilder& ThreadedFrame(int32 page, const PMRect& bounds);
    // Applies `attributes` (copied) to [start, start + length) of the latest story.
    DocumentBuilder& Run(int32 start, int32 length, std::initializer_list<InterfacePtr<IPMUnknown>> attributes);

    // Makes the document; UIDRef::gNull when any step fails.
    UIDRef Build();

    // After Build: the spline items of the text frames, and the stories, in order.
    UIDRef GetFrame(int32 index) const;
    UIDRef GetStory(int32 index) const;

private:
    struct Step {
        enum Kind { kTextFrame, kThreadedFrame, kRun };
        explicit Step(Kind kind) : fKind(kind) {}
        Kind fKind;
        int32 fPage = 0;
        PMRect fBounds;
        WideString fText;
        int32 fStart = 0;
        int32 fLength = 0;
        AttributeBossList fAttributes;
    };
    bool RunStep(const Step& step, IDataBase* db);

    NewDocumentSettings fSettings;
    std::vector<Step> fSteps;
    std::vector<UIDRef> fFrames;
    std::vector<UIDRef> fStories;
};
