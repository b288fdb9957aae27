/*
 * Finds stories whose text runs on past their last frame and puts each case into words. Find
 * compares where the last frame's text ends with the length of the story's primary thread, then
 * fills a Frame with the place, label and opening words of what is hidden. Describe builds its
 * sentence from such a Frame through NameFrame. NameFrame can also start from a bare frame
 * reference, in which case LocateFrame looks up the page and label first.
 */
#include "text/OversetFrames.h"

#include "base/WideString.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

namespace {

// Enough of the hidden text to know it again.
constexpr size_t kShownCharacters = 40;

// Rejects control codes, the byte order mark, the object replacement character, the private use
// area, and the zero-width and direction marks. It judges single UTF-16 units, so both halves of a
// surrogate pair pass.
bool Visible(char16_t unit)
{
    return unit >= 0x20 && unit != 0xFEFF && unit != 0xFFFC && !(unit >= 0xE000 && unit <= 0xF8FF) &&
           !(unit >= 0x200B && unit <= 0x200F);
}

// The first visible characters of a range on one line, with runs of white space drawn together: a
// return, a tab, "A", two spaces and "B" come out as "A B".
std::string HiddenStart(const ITextModel& story, int32 start, int32 length)
{
    std::u16string units;
    bool more = false;
    const WideString text = story.GetText(start, length);
    for (char16_t unit : text.Units()) {
        // Breaks and tabs turn into spaces before the test, which would otherwise drop them as
        // control codes and join the words on either side.
        const char16_t shown = unit == '\r' || unit == '\n' || unit == '\t' ? u' ' : unit;
        if (!Visible(shown) || (shown == u' ' && (units.empty() || units.back() == u' '))) continue;
        // Asked only once a unit is known to be worth showing, so the dots mean that more would
        // have followed: 40 letters and a zero-width space get none, 41 letters do.
        if (units.size() >= kShownCharacters) {
            more = true;
            break;
        }
        units.push_back(shown);
    }
    while (!units.empty() && units.back() == u' ') units.pop_back();
    // A surrogate pair cut in two would not be text.
    if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
    return WideString(units).GetUTF8String() + (more ? "..." : "");
}

}  // namespace

namespace OversetFrames {

// Gives at most one entry for each story, in the story list's order; without a database or story
// list the result is empty.
std::vector<Frame> Find(const UIDRef& document)
{
    std::vector<Frame> found;
    IDataBase* db = document.GetDataBase();
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    Utils<ILayoutUtils> layout;
    for (int32 s = 0; db && stories && s < stories->GetUserAccessibleStoryCount(); ++s) {
        const UIDRef storyRef = stories->GetNthUserAccessibleStoryUID(s);
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
        // A story with no frame at all is passed over: there is no frame to name for it.
        if (!frames || frames->GetFrameCount() == 0) continue;
        // Text fills the frames in order, so the end of the last one tells what is left over.
        InterfacePtr<IMultiColumnTextFrame> last(db, frames->GetNthFrameUID(frames->GetFrameCount() - 1),
                                                 IID_IMULTICOLUMNTEXTFRAME);
        if (!last) continue;
        // The thread's closing paragraph mark shows nothing of its own.
        const int32 total = story->GetPrimaryStoryThreadSpan();
        const int32 shownEnd = last->GetTextStart() + last->GetTextSpan();
        // With a span of 101 and a last frame starting at 60 and holding 20, the shown text ends
        // at 80 and 101 - 1 - 80 = 20 characters are hidden. An end of 100 leaves only the closing
        // mark and is not reported.
        if (shownEnd >= total - 1) continue;
        Frame frame;
        frame.fStory = storyRef;
        // The frame list holds the text column; its parent in the hierarchy is the item reported,
        // and the column itself stands in where it has no parent.
        InterfacePtr<IHierarchy> column(db, frames->GetNthFrameUID(frames->GetFrameCount() - 1), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> spline(column ? column->QueryParent() : nullptr);
        frame.fFrame = spline ? UIDRef(db, ::GetUID(spline.get()))
                              : UIDRef(db, frames->GetNthFrameUID(frames->GetFrameCount() - 1));
        LocateFrame(frame.fFrame, frame.fPage, frame.fLabel);
        frame.fHiddenStart = shownEnd;
        frame.fHiddenLength = total - 1 - shownEnd;
        frame.fHiddenText = HiddenStart(*story, frame.fHiddenStart, frame.fHiddenLength);
        found.push_back(std::move(frame));
    }
    return found;
}

// Writes `page` and `label` only when it finds them, so callers pass empty strings in. An empty
// page is what NameFrame takes for the pasteboard.
void LocateFrame(const UIDRef& frame, std::string& page, std::string& label)
{
    InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
    InterfacePtr<IPageList> pages(frame.GetDataBase(), frame.GetDataBase() ? frame.GetDataBase()->GetRootUID() : kInvalidUID,
                                  IID_IPAGELIST);
    Utils<ILayoutUtils> layout;
    if (layout && item && pages) {
        const UID owner = layout->GetOwnerPageUID(item.get());
        if (owner.IsValid()) {
            PMString name;
            pages->GetPageString(owner, &name);
            page = name.GetUTF8String();
        }
    }
    InterfacePtr<IScriptLabel> tag(frame, IID_ISCRIPTLABEL);
    if (tag) label = tag->GetTag(IScriptLabel::kDefaultScriptLabelKey).GetUTF8String();
}

// Page "3", label "intro" and UID 214 give: page 3, text frame "intro" (uid 214). Without a label
// the quoted part falls away.
std::string NameFrame(const UIDRef& frame, const std::string& page, const std::string& label)
{
    std::string text = page.empty() ? std::string("the pasteboard") : "page " + page;
    text += ", text frame ";
    if (!label.empty()) text += "\"" + label + "\" ";
    return text + "(uid " + std::to_string(frame.GetUID().Get()) + ")";
}

std::string NameFrame(const UIDRef& frame)
{
    std::string page, label;
    LocateFrame(frame, page, label);
    return NameFrame(frame, page, label);
}

// Adds the count, the hidden words and the caller's `fields` to the name, as in: hides 1
// character: "x", with a, b.
std::string Describe(const Frame& frame, const std::vector<std::string>& fields)
{
    std::string text = NameFrame(frame.fFrame, frame.fPage, frame.fLabel) + " hides " +
                       std::to_string(frame.fHiddenLength) + (frame.fHiddenLength == 1 ? " character" : " characters");
    // The text can be empty although the count is not, when the hidden units are all ones that
    // Visible rejects.
    if (!frame.fHiddenText.empty()) text += ": \"" + frame.fHiddenText + "\"";
    for (size_t i = 0; i < fields.size(); ++i) text += (i == 0 ? ", with " : ", ") + fields[i];
    return text;
}

}  // namespace OversetFrames
