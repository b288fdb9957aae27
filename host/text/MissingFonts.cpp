/*
 * Warns the user about font families a document uses that are not installed, and names the family
 * drawn instead. Find walks the stories run by run and collects the missing families; Tell drops
 * those already held in the set behind Told and raises one alert for each that is left. The
 * responder drives both ends of that set: the save signals lead to Tell, the close signal to
 * Forget, so a document opened again is warned about afresh. The registrations at the end tie the
 * responder and its provider to one boss.
 */
#include "text/MissingFonts.h"

#include "compose/IComposeScanner.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/IDocumentSignalData.h"
#include "session/IResponder.h"
#include "session/ISignalMgr.h"
#include "session/SessionIDs.h"
#include "text/IAttributeStrand.h"
#include "text/IFontMgr.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/InstalledFonts.h"
#include "text/TextIDs.h"
#include "user/CAlert.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// What this run told of: by the document's database and the family's lowered name. A closed
// document's entries go with it (its database's address may come back for another one).
std::set<std::pair<const IDataBase*, std::string>>& Told()
{
    static std::set<std::pair<const IDataBase*, std::string>> told;
    return told;
}

// Folds A to Z only, so the bytes of a multibyte UTF-8 character pass unchanged. "ARIAL" and
// "Arial" give one key; two names that differ in the case of an accented letter give two.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void Forget(const IDataBase* db)
{
    auto& told = Told();
    // erase hands back the entry after the one removed; stepping on from an erased iterator would
    // be undefined.
    for (auto at = told.begin(); at != told.end();) at = at->first == db ? told.erase(at) : std::next(at);
}

// Tells before a save, forgets at a close.
class MissingFontsResponder : public CPMUnknown<IResponder> {
public:
    explicit MissingFontsResponder(IPMUnknown* boss) : CPMUnknown<IResponder>(boss) {}

    void Respond(ISignalMgr* signal) override
    {
        InterfacePtr<IDocumentSignalData> data(signal, IID_IDOCUMENTSIGNALDATA);
        // A signal without document data gives the null reference, which has no database, and is
        // then ignored.
        const UIDRef document = data ? data->GetDocument() : UIDRef::gNull;
        if (!document.GetDataBase()) return;
        // Each signal other than the close one ends in Tell, so a service ID added to the
        // provider's list needs its own branch here unless it should warn too.
        if (signal->GetSignal() == kBeforeCloseDocSignalResponderService)
            Forget(document.GetDataBase());
        else
            MissingFonts::Tell(document);
    }
};

class MissingFontsResponderProvider : public CServiceProvider {
public:
    explicit MissingFontsResponderProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kBeforeSaveDocSignalResponderService; }
    // With kTrue here the provider offers the whole list of GetServiceIDs, not just the one ID
    // above.
    bool16 HasMultipleIDs() const override { return kTrue; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) const override
    {
        ids.push_back(kBeforeSaveDocSignalResponderService);
        ids.push_back(kBeforeSaveAsDocSignalResponderService);
        ids.push_back(kBeforeCloseDocSignalResponderService);
    }
};

const PlugInResources& MissingFontsResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kHostPluginID;
        r.fName = "host missing fonts";
        // The boss carries both halves: the provider says which signals to answer, the responder
        // answers them.
        r.fClasses.push_back({kMissingFontsResponderBoss,
                              kInvalidClass,
                              {{IID_IK2SERVICEPROVIDER, kMissingFontsResponderProviderImpl},
                               {IID_IRESPONDER, kMissingFontsResponderImpl}}});
        return r;
    }();
    return resources;
}

}  // namespace

namespace MissingFonts {

// Gives each missing family once for the whole document, in the order first met and in the
// spelling first met. Without a story list the result is empty.
std::vector<Family> Find(const UIDRef& document)
{
    std::vector<Family> found;
    std::set<std::string> seen;
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    for (int32 s = 0; stories && s < stories->GetAllTextModelCount(); ++s) {
        InterfacePtr<ITextModel> story(stories->GetNthTextModelUID(s), IID_ITEXTMODEL);
        InterfacePtr<IComposeScanner> scanner(story, IID_ICOMPOSESCANNER);
        if (!story || !scanner) continue;
        InterfacePtr<IAttributeStrand> characters(
            static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        InterfacePtr<IAttributeStrand> paragraphs(
            static_cast<IAttributeStrand*>(story->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        // The family changes only where a run of either strand ends; a story's closing mark
        // alone is no text set in a family.
        const int32 length = story->TotalLength() - 1;
        // Both strands are asked because a family may be set on the characters or come from the
        // paragraph's attributes.
        for (int32 at = 0; at < length;) {
            PMString family;
            PMString style;
            if (scanner->GetFontAt(at, family, style)) {
                const std::string name = family.GetUTF8String();
                // The insert stands last so that `seen` takes in missing families only; its
                // `second` is false when the family was met before, in this story or an earlier
                // one.
                if (!name.empty() && InstalledFonts::Get().FindFamily(name).empty() &&
                    seen.insert(Lower(name)).second) {
                    std::string standIn = InstalledFonts::Get().StandInFor(name);
                    if (standIn.empty()) {
                        Utils<IFontMgr> fonts;
                        standIn = fonts ? fonts->GetDefaultFamily().GetUTF8String() : std::string();
                    }
                    found.push_back(Family{name, standIn});
                }
            }
            // The shorter run decides the step: with 12 from the characters and 5 from the
            // paragraphs the walk goes on 5 further. Without a character strand the run reaches to
            // the story's end.
            int32 run = characters ? characters->GetRunLength(at) : length - at;
            if (paragraphs) run = std::min(run, paragraphs->GetRunLength(at));
            // At least one character forward, as a run of zero would keep the loop at the same
            // place for ever.
            at += std::max<int32>(run, 1);
        }
    }
    return found;
}

// Raises the alerts for families not yet told of for this database; a document without one is
// passed over.
void Tell(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    if (!db) return;
    std::vector<Family> untold;
    // The key goes into the set before the family is moved from, and before an alert is shown. An
    // emplace that finds the key already there leaves the family out, so a second save stays
    // quiet.
    for (Family& family : Find(document))
        if (Told().emplace(db, Lower(family.fName)).second) untold.push_back(std::move(family));
    if (untold.empty()) return;
    InterfacePtr<IDocument> named(UIDRef(db, db->GetRootUID()), IID_IDOCUMENT);
    // The name comes from the document at the database's root; the database's own name serves
    // where the root has no IDocument.
    const std::string name = named ? named->GetName().GetUTF8String() : db->GetName();
    for (const Family& family : untold)
        CAlert::WarningAlert(PMString("The document \"" + name + "\" uses the font \"" + family.fName +
                                          "\", not installed: drawn in \"" + family.fStandIn + "\".",
                                      PMString::kDontTranslateDuringCall));
}

}  // namespace MissingFonts

// The implementation IDs here must be those the resources above list for the boss.
REGISTER_HOST_IMPLEMENTATION(MissingFontsResponder, kMissingFontsResponderImpl)
REGISTER_HOST_IMPLEMENTATION(MissingFontsResponderProvider, kMissingFontsResponderProviderImpl)

[[maybe_unused]] static const bool gMissingFontsResourcesAdded = AddHostResources(&MissingFontsResources);
