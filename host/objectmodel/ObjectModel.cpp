#include "objectmodel/ObjectModel.h"

#include "base/PMString.h"
#include "base/UnicodeUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

InterfaceFactory*& HostFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

namespace {

struct RegisteredFactory {
    const InterfaceFactory* fRecord;
    PluginID fPlugin;
};

bool Names(const std::vector<InterfaceImplPair>& pairs, PMIID iid)
{
    return std::any_of(pairs.begin(), pairs.end(), [iid](const InterfaceImplPair& p) { return p.fIID == iid; });
}

// Appends the pairs of `more` whose interfaces `into` does not name yet.
void AddMissing(std::vector<InterfaceImplPair>& into, const std::vector<InterfaceImplPair>& more)
{
    for (const InterfaceImplPair& pair : more)
        if (!Names(into, pair.fIID)) into.push_back(pair);
}

void InstallTranslator()
{
    PMString::SetTranslator(
        [](const std::u16string& key, std::u16string& text) { return ObjectModel::Get().LookUpString(key, text); });
}

}  // namespace

struct ObjectModel::State {
    std::map<ImplementationID, RegisteredFactory> fFactories;
    std::map<ClassID, ClassDeclaration> fClasses;
    struct ClassOwner {
        std::string fName;
        bool fStandIn;
    };
    std::map<ClassID, ClassOwner> fClassOwners;  // who declared each class
    // Add-ins may arrive before the class they extend is declared.
    std::map<ClassID, std::vector<InterfaceImplPair>> fAddIns;
    std::map<std::string, std::unordered_map<std::u16string, std::u16string>> fStrings;  // by locale
    std::map<int32, std::string> fErrorKeys;
    // (plug-in, resource ID) to the trees by locale ("" for every locale); the first declared wins.
    std::map<std::pair<uint32, uint32>, std::map<std::string, ViewWidget>> fViews;
    std::map<std::pair<uint32, uint32>, IconResource> fIcons;
    std::map<std::pair<uint32, uint32>, CursorResource> fCursors;
    std::vector<ActionResource> fActions;
    std::vector<MenuItemResource> fMenuItems;
    std::vector<DynamicActionRangeResource> fDynamicActionRanges;
    std::string fLocale = "en_US";
    // Layouts of the classes built so far; any registration may change them.
    mutable std::map<ClassID, std::shared_ptr<const BossClassLayout>> fLayouts;
    mutable std::mutex fLayoutsLock;

    // Declared interfaces of `cls` and its add-ins, its own declarations first.
    std::vector<InterfaceImplPair> OwnInterfaces(ClassID cls) const
    {
        std::vector<InterfaceImplPair> pairs;
        if (auto decl = fClasses.find(cls); decl != fClasses.end()) pairs = decl->second.fInterfaces;
        if (auto addIns = fAddIns.find(cls); addIns != fAddIns.end()) AddMissing(pairs, addIns->second);
        return pairs;
    }
};

ObjectModel::ObjectModel() : fState(std::make_unique<State>())
{
    InstallTranslator();
}

ObjectModel& ObjectModel::Get()
{
    static ObjectModel model;
    return model;
}

void ObjectModel::Reset()
{
    fState = std::make_unique<State>();
    InstallTranslator();
}

bool ObjectModel::RegisterFactories(PluginID plugin, InterfaceFactory* list)
{
    bool allAccepted = true;
    for (const InterfaceFactory* record = list; record; record = record->fNext)
        allAccepted = RegisterFactory(plugin, record) && allAccepted;
    return allAccepted;
}

bool ObjectModel::RegisterFactory(PluginID plugin, const InterfaceFactory* record)
{
    if (!record || !record->fImpl.IsValid()) return false;
    if (!fState->fFactories.emplace(record->fImpl, RegisteredFactory{record, plugin}).second) return false;
    // Layouts made before hold the factories known then.
    std::lock_guard<std::mutex> lock(fState->fLayoutsLock);
    fState->fLayouts.clear();
    return true;
}

namespace {

std::string DeclarationHex(uint32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Two implementations under one interface of one declaration: a boss answers one of them
// only, so the declaration is wrong whichever the caller meant.
void NoteDoubleInterfaces(const ClassDeclaration& decl, const std::string& owner, std::vector<std::string>& refused)
{
    for (size_t i = 0; i < decl.fInterfaces.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (decl.fInterfaces[j].fIID == decl.fInterfaces[i].fIID &&
                decl.fInterfaces[j].fImpl != decl.fInterfaces[i].fImpl) {
                refused.push_back("class " + DeclarationHex(decl.fClass.Get()) + " of " + owner + " declares interface " +
                                  DeclarationHex(decl.fInterfaces[i].fIID.Get()) + " twice: implementations " +
                                  DeclarationHex(decl.fInterfaces[j].fImpl.Get()) + " and " +
                                  DeclarationHex(decl.fInterfaces[i].fImpl.Get()));
                break;
            }
}

}  // namespace

std::vector<std::string> ObjectModel::RegisterResources(const PlugInResources& resources, bool standIn)
{
    {
        std::lock_guard<std::mutex> lock(fState->fLayoutsLock);
        fState->fLayouts.clear();
    }
    std::vector<std::string> refused;
    const std::string owner = resources.fName.empty() ? "plug-in " + DeclarationHex(resources.fPluginID.Get())
                                                      : resources.fName;
    for (const ClassDeclaration& decl : resources.fClasses) {
        NoteDoubleInterfaces(decl, owner, refused);
        if (fState->fClasses.emplace(decl.fClass, decl).second) {
            fState->fClassOwners[decl.fClass] = State::ClassOwner{owner, standIn};
            continue;
        }
        const State::ClassOwner& first = fState->fClassOwners[decl.fClass];
        if (!first.fStandIn)
            refused.push_back("class " + DeclarationHex(decl.fClass.Get()) + " of " + owner +
                              " is already declared by " + first.fName);
    }
    for (const AddInDeclaration& addIn : resources.fAddIns) {
        auto& pairs = fState->fAddIns[addIn.fClass];
        pairs.insert(pairs.end(), addIn.fInterfaces.begin(), addIn.fInterfaces.end());
    }
    for (const StringTable& table : resources.fStringTables) {
        auto& strings = fState->fStrings[table.fLocale];
        for (const StringTableEntry& entry : table.fEntries)
            strings.emplace(UnicodeUtils::UTF8ToUTF16(entry.fKey), UnicodeUtils::UTF8ToUTF16(entry.fText));
    }
    for (const ErrorStringTable& table : resources.fErrorStringTables)
        for (const ErrorStringEntry& entry : table.fEntries) fState->fErrorKeys.emplace(entry.fCode, entry.fKey);
    for (const ViewResource& view : resources.fViews)
        fState->fViews[{resources.fPluginID.Get(), view.fID.Get()}].emplace(view.fLocale, view.fRoot);
    for (const IconResource& icon : resources.fIcons)
        fState->fIcons.emplace(std::make_pair(resources.fPluginID.Get(), icon.fID.Get()), icon);
    for (const CursorResource& cursor : resources.fCursors)
        fState->fCursors.emplace(std::make_pair(resources.fPluginID.Get(), cursor.fID.Get()), cursor);
    fState->fActions.insert(fState->fActions.end(), resources.fActions.begin(), resources.fActions.end());
    fState->fMenuItems.insert(fState->fMenuItems.end(), resources.fMenuItems.begin(), resources.fMenuItems.end());
    fState->fDynamicActionRanges.insert(fState->fDynamicActionRanges.end(), resources.fDynamicActionRanges.begin(),
                                        resources.fDynamicActionRanges.end());
    return refused;
}

const IconResource* ObjectModel::FindIcon(PluginID plugin, RsrcID id) const
{
    auto found = fState->fIcons.find({plugin.Get(), id.Get()});
    return found == fState->fIcons.end() ? nullptr : &found->second;
}

const std::vector<ActionResource>& ObjectModel::GetDeclaredActions() const { return fState->fActions; }

const std::vector<MenuItemResource>& ObjectModel::GetDeclaredMenuItems() const { return fState->fMenuItems; }

const std::vector<DynamicActionRangeResource>& ObjectModel::GetDeclaredDynamicActionRanges() const
{
    return fState->fDynamicActionRanges;
}

const CursorResource* ObjectModel::FindCursor(PluginID plugin, RsrcID id) const
{
    auto found = fState->fCursors.find({plugin.Get(), id.Get()});
    return found == fState->fCursors.end() ? nullptr : &found->second;
}

const ViewWidget* ObjectModel::FindView(PluginID plugin, RsrcID id, const std::string& locale) const
{
    auto views = fState->fViews.find({plugin.Get(), id.Get()});
    if (views == fState->fViews.end()) return nullptr;
    for (const std::string& candidate : {locale, std::string()}) {
        auto found = views->second.find(candidate);
        if (found != views->second.end()) return &found->second;
    }
    return nullptr;
}

const InterfaceFactory* ObjectModel::FindFactory(ImplementationID impl) const
{
    auto found = fState->fFactories.find(impl);
    return found == fState->fFactories.end() ? nullptr : found->second.fRecord;
}

PluginID ObjectModel::GetOwningPlugIn(ImplementationID impl) const
{
    auto found = fState->fFactories.find(impl);
    return found == fState->fFactories.end() ? kInvalidPlugin : found->second.fPlugin;
}

std::vector<ImplementationID> ObjectModel::GetRegisteredImplementations(PluginID plugin) const
{
    std::vector<ImplementationID> impls;
    for (const auto& [impl, factory] : fState->fFactories)
        if (factory.fPlugin == plugin) impls.push_back(impl);
    return impls;
}

bool ObjectModel::IsClassDeclared(ClassID cls) const
{
    return fState->fClasses.count(cls) != 0;
}

std::vector<InterfaceImplPair> ObjectModel::GetClassInterfaces(ClassID cls) const
{
    auto decl = fState->fClasses.find(cls);
    if (decl == fState->fClasses.end()) return {};
    // Declarations first, then what the ancestors give, nearest first, then add-ins; the
    // class's own declarations and add-ins win over what it inherits, and a nearer ancestor
    // over a farther one (a plug-in's button derives from the host's OK button, which
    // derives from the plain button).
    const std::vector<InterfaceImplPair> own = fState->OwnInterfaces(cls);
    std::vector<InterfaceImplPair> pairs = decl->second.fInterfaces;
    std::vector<ClassID> seen{cls};
    for (ClassID parent = decl->second.fParent;
         parent.IsValid() && std::find(seen.begin(), seen.end(), parent) == seen.end();
         parent = GetParentClass(parent)) {
        seen.push_back(parent);
        for (const InterfaceImplPair& pair : fState->OwnInterfaces(parent))
            if (!Names(own, pair.fIID) && !Names(pairs, pair.fIID)) pairs.push_back(pair);
    }
    AddMissing(pairs, own);
    return pairs;
}

std::shared_ptr<const BossClassLayout> ObjectModel::GetClassLayout(ClassID cls) const
{
    std::lock_guard<std::mutex> lock(fState->fLayoutsLock);
    std::shared_ptr<const BossClassLayout>& layout = fState->fLayouts[cls];
    if (!layout) {
        auto made = std::make_shared<BossClassLayout>(GetClassInterfaces(cls));
        made->fFactories.reserve(made->fInterfaces.size());
        for (const InterfaceImplPair& pair : made->fInterfaces) made->fFactories.push_back(FindFactory(pair.fImpl));
        layout = std::move(made);
    }
    return layout;
}

ClassID ObjectModel::GetParentClass(ClassID cls) const
{
    auto decl = fState->fClasses.find(cls);
    return decl == fState->fClasses.end() ? kInvalidClass : decl->second.fParent;
}

ImplementationID ObjectModel::GetImplementation(ClassID cls, PMIID iid) const
{
    for (const InterfaceImplPair& pair : GetClassInterfaces(cls))
        if (pair.fIID == iid) return pair.fImpl;
    return kInvalidImpl;
}

std::vector<ClassID> ObjectModel::GetDeclaredClasses() const
{
    std::vector<ClassID> classes;
    for (const auto& entry : fState->fClasses) classes.push_back(entry.first);
    return classes;
}

bool ObjectModel::LookUpString(const std::u16string& key, std::u16string& text) const
{
    auto table = fState->fStrings.find(fState->fLocale);
    if (table == fState->fStrings.end()) return false;
    auto found = table->second.find(key);
    if (found == table->second.end()) return false;
    text = found->second;
    return true;
}

void ObjectModel::SetLocale(const std::string& locale)
{
    fState->fLocale = locale;
}

const std::string& ObjectModel::GetLocale() const
{
    return fState->fLocale;
}

std::string ObjectModel::LookUpErrorStringKey(int32 code) const
{
    auto found = fState->fErrorKeys.find(code);
    return found == fState->fErrorKeys.end() ? std::string() : found->second;
}

IPMUnknown* CreateObject(ClassID cls, PMIID iid)
{
    if (!ObjectModel::Get().IsClassDeclared(cls)) return nullptr;
    Boss* boss = nullptr;
    try {
        boss = new Boss(cls);
    } catch (...) {
        return nullptr;
    }
    boss->AddRef();
    IPMUnknown* answer = boss->QueryInterface(iid);
    boss->Release();  // the boss dies here when it lacks `iid`
    return answer;
}

void RegisterHostImplementations()
{
    // Two host records with one ID would hand one of them the other's objects, which
    // surfaces much later as a crash far from the cause: refuse to start instead.
    bool clash = false;
    for (const InterfaceFactory* record = HostFactoryList(); record; record = record->fNext) {
        if (ObjectModel::Get().RegisterFactory(kHostPluginID, record)) continue;
        std::fprintf(stderr, "host: implementation ID 0x%X is registered twice\n",
                     static_cast<unsigned>(record->fImpl.Get()));
        clash = true;
    }
    if (clash) std::abort();
}
