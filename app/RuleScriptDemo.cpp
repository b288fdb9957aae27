/*
 * Makes a formatting rule with a Lua script from a small card, places it for one product, and
 * checks what the script did. The card is built from two fields and an empty frame, grouped,
 * turned into a rule and then deleted, so the page is empty when the rule is placed. Afterwards
 * the frame positions are printed, the symbol in the code frame is written to a file and read by
 * an outside program, and the placement is undone. Success needs both the right key from the
 * symbol and a document equal to the dump taken before placing.
 */
#include "RuleScriptDemo.h"

#include "DemoRuleEdit.h"
#include "DemoText.h"
#include "ListedView.h"

#include "ITBCommands.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRuleData.h"
#include "ITBUtils.h"
#include "TBRefCountedPtr.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "links/ILink.h"
#include "links/ILinkResource.h"
#include "links/LinkUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScript.h"
#include "scripting/IScriptLabel.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

// POSIX leaves it to the program to declare this; it passes the current environment on to the
// decoder.
extern char** environ;

namespace {

// "14.173" or "106": points to three decimals, without trailing zeros.
std::string KitchenPoints(PMReal value)
{
    char text[32];
    // Rounding can leave a negative zero: -0.0002 prints as "-0.000", is cut to "-0" and is then
    // returned as "0". 5 mm, about 14.17323 pt, gives "14.173".
    std::snprintf(text, sizeof text, "%.3f", std::round(ToDouble(value) * 1000.0) / 1000.0);
    std::string points(text);
    points.erase(points.find_last_not_of('0') + 1);
    if (!points.empty() && points.back() == '.') points.pop_back();
    return points == "-0" ? "0" : points;
}

PMRect KitchenBounds(const UIDRef& item)
{
    return Utils<IGeometryFacade>()->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

// An item without the label interface gives the same empty string as one with an empty label;
// KitchenPositions shows both as "?".
std::string KitchenLabel(const UIDRef& item)
{
    InterfacePtr<IScriptLabel> label(item, IID_ISCRIPTLABEL);
    return label ? label->GetTag(PMString(IScriptLabel::kDefaultScriptLabelKey)).GetUTF8String() : std::string();
}

// "Name at (0, 0), Price at (106, 0), ...": each frame of the card from the card's corner.
std::string KitchenPositions(const UIDRef& card, UIDRef& code)
{
    const PMRect bounds = KitchenBounds(card);
    InterfacePtr<IHierarchy> frames(card, IID_IHIERARCHY);
    std::string text;
    for (int32 i = 0; frames && i < frames->GetChildCount(); ++i) {
        const UIDRef frame(card.GetDataBase(), frames->GetChildUID(i));
        const std::string label = KitchenLabel(frame);
        // The code frame is handed back through the parameter while the positions are gathered.
        // Without a frame of that label the caller's reference stays as it was, which is null, and
        // the caller tests for that.
        if (label == "Code") code = frame;
        const PMRect at = KitchenBounds(frame);
        text += std::string(i ? ", " : "") + (label.empty() ? "?" : label) + " at (" +
                KitchenPoints(at.Left() - bounds.Left()) + ", " + KitchenPoints(at.Top() - bounds.Top()) + ")";
    }
    return text;
}

// What dmtxread prints for the image file, run without a shell; empty when it cannot run.
std::string KitchenDecode(const std::filesystem::path& image)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end, the read end is closed, and
    // error messages go to /dev/null so that they do not mix with the demo's output.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "dmtxread";
    std::string path = image.string();
    // The argument array needs writable characters, hence the two strings above; the null ends the
    // list. The path is one argument whatever spaces it holds, since no shell splits it.
    char* arguments[] = {program.data(), path.data(), nullptr};
    pid_t child = 0;
    // Looks the program up on the PATH and returns an error number, with 0 for success.
    const int spawned = posix_spawnp(&child, "dmtxread", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed before reading. While it is open the pipe
    // never reports its end, and the loop below would wait forever.
    close(pipeEnds[1]);
    std::string read;
    char buffer[256];
    // Everything is read before the child is waited for: a child blocked on a full pipe would not
    // exit. If nothing was started, the pipe has no writer left and the loop ends at once.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) read.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    // Without a child there is nothing to wait for, so this return comes before waitpid.
    if (spawned != 0) return std::string();
    int status = 0;
    waitpid(child, &status, 0);
    // Output counts only after a normal exit with status 0; anything else gives the empty string,
    // as if nothing had been read.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? read : std::string();
}

// The bytes of the image embedded as the frame's content, written to `file`.
bool KitchenWriteSymbol(const UIDRef& frame, const std::filesystem::path& file)
{
    // The image is the frame's first child, and its bytes are reached in steps: from the content
    // to its link, from the link to the resource, from there to the embedded data. An empty frame,
    // a missing link or a resource without embedded bytes returns false before any file is made.
    InterfacePtr<IHierarchy> holder(frame, IID_IHIERARCHY);
    if (!holder || holder->GetChildCount() < 1) return false;
    IDataBase* db = frame.GetDataBase();
    const UIDRef content(db, holder->GetChildUID(0));
    InterfacePtr<ILink> link(db, LinkUtils::GetLinkOf(content), IID_ILINK);
    InterfacePtr<ILinkResource> resource(link ? InterfacePtr<ILinkResource>(db, link->GetResource(), IID_ILINKRESOURCE)
                                              : InterfacePtr<ILinkResource>());
    if (!resource || resource->GetEmbeddedData().empty()) return false;
    const std::vector<uint8>& bytes = resource->GetEmbeddedData();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

bool ShowRuleScript(const std::filesystem::path& example, std::ostream& out)
{
    const std::filesystem::path scriptFile = example / "Scripts" / "KitchenCard.lua";
    std::ifstream scriptStream(scriptFile, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration. A file that cannot be opened gives an empty string, which the check below
    // catches.
    const std::string script((std::istreambuf_iterator<char>(scriptStream)), std::istreambuf_iterator<char>());
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBProject> catalogue(manager ? manager->QueryProjectByName(Plain("Catalogue"), 1) : nullptr);
    InterfacePtr<ITBRecordList> records(catalogue, IID_ITBRECORDLIST);
    Utils<ITBCommands> commands;
    Utils<ITBUtils> utils;
    if (script.empty() || !records || records->Length() == 0 || !commands || !utils) {
        out << "The Kitchen Card's script " << scriptFile.string() << " or the catalogue could not be had.\n";
        return false;
    }

    // The card: the product's name and price in text frames, an empty frame for its code.
    DocumentBuilder builder;
    builder.Name(Plain("Kitchen Cards"))
        .Pages(1)
        .TextFrame(0, PMRect(36, 36, 136, 56), "")
        .TextFrame(0, PMRect(36, 66, 96, 86), "");
    const UIDRef document = builder.Build();
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ITBFormattingRulesMgr> rules(document, IID_ITBFORMATTINGRULESMGR);
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    // The parent of the page's items is kept because it serves twice: the code frame is created in
    // it, and after placing, its children are counted to find the card.
    const UIDRef layer = pages ? PageItemUtils::GetPageItemParent(UIDRef(db, pages->GetNthPageUID(0))) : UIDRef::gNull;
    if (!rules || !layer.GetDataBase()) {
        out << "The Kitchen Card's document could not be built.\n";
        return false;
    }
    // The first record merely supplies fields for building the card; the placement further down is
    // for another product, found by its key.
    ITBRecord* first = records->GetAt(0);
    const char* const fields[] = {"Name", "Price"};
    for (int32 i = 0; i < 2; ++i) {
        InterfacePtr<ITextModel> text(builder.GetStory(i), IID_ITEXTMODEL);
        // Story and frame i belong together: 0 takes the name and 1 the price, and the frame's
        // label is the field's name.
        InterfacePtr<ICommand> place(commands->QueryTBPlaceFieldCmd(text, 0, catalogue, first,
                                                                    first->GetFieldByName(Plain(fields[i])),
                                                                    ITBPlaceFieldCmdData::kPlacedFlagNone));
        if (!place || CmdUtils::ProcessCommand(place) != kSuccess ||
            utils->SetScriptLabel(InterfacePtr<IScript>(builder.GetFrame(i), IID_ISCRIPT), Plain(fields[i])) !=
                kSuccess) {
            out << "The field \"" << fields[i] << "\" could not be placed on the card.\n";
            return false;
        }
    }
    // This frame is made outside the builder, so it has no index there and is labelled and added
    // to the list by itself. KitchenPositions finds it again by the label "Code".
    const UIDRef codeFrame = FrameUtils::CreateSpline(layer, PMRect(216, 36, 256, 76));
    if (utils->SetScriptLabel(InterfacePtr<IScript>(codeFrame, IID_ISCRIPT), Plain("Code")) != kSuccess) {
        out << "The card's code frame could not be labelled.\n";
        return false;
    }
    UIDList frames(builder.GetFrame(0));
    frames.Append(builder.GetFrame(1).GetUID());
    frames.Append(codeFrame.GetUID());
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(frames));
    if (!group || CmdUtils::ProcessCommand(group) != kSuccess || group->GetItemList()->Length() != 1) {
        out << "The card's frames could not be grouped.\n";
        return false;
    }
    const UIDList grouped(*group->GetItemList());
    // The rule has to exist before it can be edited, and || keeps that order: EditRule runs only
    // if making the rule succeeded. The edit sets the type and the script text together.
    if (rules->ProcessNewRuleFromPageItemCmdSequence(WideString("Kitchen Card"), grouped, nullptr) != kSuccess ||
        !EditRule(rules, "Kitchen Card", [&](ITBRuleData* data) {
            data->SetType(ITBRuleData::eSnippet);
            data->SetFunction(WideString(script.c_str()));
        })) {
        out << "The rule \"Kitchen Card\" could not be made with its script.\n";
        return false;
    }
    // The group has done its work once the rule is made. Removing it leaves the card as the page's
    // one item after placing, which the search for the placed card relies on.
    InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(grouped));
    CmdUtils::ProcessCommand(remove);

    // The catalogue's Kitchen product.
    ListedView view(Plain("Catalogue"));
    UIDRef viewRef = view.Ref();
    InterfacePtr<ICommand> populate(viewRef.GetDataBase() ? commands->QueryTBDSVPopulateCmd(viewRef) : nullptr);
    if (populate) commands->ProcessCommand(populate, kFalse, nullptr);
    InterfacePtr<ITBProductGroupWrapperFactory> factory(view.Part<ITBProductGroupWrapperFactory>());
    TBRefCountedPtr<ITBProductGroupWrapper> all(factory ? factory->QueryWrapperForAll() : nullptr, kFalse);
    ITBProductGroupWrapper* mug = nullptr;
    // Stops at the first product whose record has the key TB-300. The found pointer is a bare one
    // taken from `all`, which therefore has to live until the rule has been placed.
    for (int32 i = 0; all.get() && i < all->Length() && !mug; ++i) {
        ITBProductGroupWrapper* product = all->GetByIndex(static_cast<uint32>(i));
        ITBRecord* record = product ? product->GetRecordForFieldByIndex(0) : nullptr;
        if (record && record->GetUniqueIdentifier().GetUTF8String() == "TB-300") mug = product;
    }
    if (!mug) {
        out << "The catalogue gives no product TB-300 to place the Kitchen Card for.\n";
        return false;
    }

    // Taken after the rule is made and the source group deleted, so the undo is measured against
    // the page just before placing.
    const std::string before = DocumentDumper::Dump(document);
    PMReal x(36.0);
    PMReal y(300.0);
    UIDRef placed;
    PMString error;
    const ErrorCode result = rules->PlaceRule(Plain("Kitchen Card"), document, mug, 1, x, y, PMRect::kTopLeft, placed, error);
    // The symbol the script placed in the code frame counts among the items it made, so the
    // placement names no single item: the card is the page's one item.
    InterfacePtr<IHierarchy> page(layer, IID_IHIERARCHY);
    // Applied only when the placement succeeded but named no item, and only if the page has
    // exactly one child. With none or several the reference stays null and is reported as a
    // failure.
    if (result == kSuccess && placed == UIDRef::gNull && page && page->GetChildCount() == 1)
        placed = UIDRef(db, page->GetChildUID(0));
    if (result != kSuccess || placed == UIDRef::gNull) {
        out << "The rule \"Kitchen Card\" could not be placed for TB-300: " << error.GetUTF8String() << "\n";
        return false;
    }
    UIDRef code;
    // Also fills in `code`. The name frame was drawn 100 wide, so a gap of 6 puts the price at 106
    // from the card's left edge.
    const std::string positions = KitchenPositions(placed, code);
    out << "The \"Kitchen Card\" placed for TB-300 ran its Lua post-processing script (Scripts/KitchenCard.lua): "
           "the code frame moved 5 mm down with a Data Matrix of the key, the name and price arranged in a row, "
           "6 pt apart:\n  "
        << positions << "\n";
    IDFile documents;
    FileUtils::GetDocumentsFolder(documents);
    const std::filesystem::path symbol = documents.GetPath() / "KitchenCard-TB-300.bmp";
    // The symbol is written first and decoded only if that worked; with no code frame or no
    // embedded image the payload is empty. This has to precede the undo, which takes the placed
    // card away.
    std::string payload = code.GetDataBase() && KitchenWriteSymbol(code, symbol) ? KitchenDecode(symbol) : "";
    while (!payload.empty() && (payload.back() == '\n' || payload.back() == '\r')) payload.pop_back();
    std::error_code removed;
    // The overload with an error code does not throw, so a file that was never written needs no
    // case of its own.
    std::filesystem::remove(symbol, removed);
    out << "dmtxread reads the card's Data Matrix: " << (payload.empty() ? "(nothing)" : payload) << "\n";
    // One undo has to take back the placement together with the script's changes for the two dumps
    // to match.
    const bool undone = CmdUtils::Undo(db) == kSuccess && DocumentDumper::Dump(document) == before;
    out << "Undone: the page is as before the card was placed: " << (undone ? "yes" : "NO") << "\n\n";
    DocumentManager::Get().CloseDocument(document);
    return payload == "TB-300" && undone;
}
