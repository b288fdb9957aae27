#pragma once
// The process-wide object model: implementation factories by ID, boss classes from the
// plug-ins' declarations, plug-in string tables. One per process; the host program and
// tests reset it between runs.

#include "objectmodel/IPMUnknown.h"
#include "objectmodel/Resources.h"

#include <memory>
#include <string>
#include <vector>

struct BossClassLayout;
struct InterfaceFactory;
class PMString;

class ObjectModel {
public:
    static ObjectModel& Get();

    // Forgets every registration and string table (tests start from a clean host).
    void Reset();

    // Registration walk: every record of `list`, in list order. A second record with an
    // ID already registered is refused and reported in the answer (false).
    bool RegisterFactories(PluginID plugin, InterfaceFactory* list);
    bool RegisterFactory(PluginID plugin, const InterfaceFactory* record);
    // Classes, add-ins (to classes declared before or after), string and error tables.
    // A class declared a second time keeps its first declaration; the second is refused, as
    // is a declaration naming one interface with two implementations. The answer names each
    // refusal and the declarations involved (empty when all were taken). A stand-in's classes
    // (a test's own version of a plug-in's class, declared before the plug-in loads) win
    // over a later declaration without a refusal.
    std::vector<std::string> RegisterResources(const PlugInResources& resources, bool standIn = false);

    const InterfaceFactory* FindFactory(ImplementationID impl) const;
    PluginID GetOwningPlugIn(ImplementationID impl) const;
    std::vector<ImplementationID> GetRegisteredImplementations(PluginID plugin) const;

    bool IsClassDeclared(ClassID cls) const;
    // The interfaces a new boss of `cls` gets: declarations, parent's, then add-ins.
    std::vector<InterfaceImplPair> GetClassInterfaces(ClassID cls) const;
    // The same interfaces with their slot index, built once per class until the next
    // registration (bosses built before it keep the layout they were built from).
    std::shared_ptr<const BossClassLayout> GetClassLayout(ClassID cls) const;
    ClassID GetParentClass(ClassID cls) const;
    // Implementation answering `iid` on `cls`, or kInvalidImpl.
    ImplementationID GetImplementation(ClassID cls, PMIID iid) const;
    std::vector<ClassID> GetDeclaredClasses() const;

    // Text of a string-table key in the current locale; false when no table has it.
    bool LookUpString(const std::u16string& key, std::u16string& text) const;
    void SetLocale(const std::string& locale);
    // The locale of the user interface ("en_US" unless set): the one the string tables answer in.
    const std::string& GetLocale() const;
    // Error-string tables: key of `code`, empty when none lists it.
    std::string LookUpErrorStringKey(int32 code) const;
    // The widget tree 'VIEW' `id` of `plugin` for `locale`: the locale's own tree, else the
    // one for every locale; null when the plug-in declares neither.
    const ViewWidget* FindView(PluginID plugin, RsrcID id, const std::string& locale) const;
    // Icon `id` of `plugin`, or null when the plug-in declares none.
    const IconResource* FindIcon(PluginID plugin, RsrcID id) const;
    // A cursor a plug-in declared; nil when it declared none of that ID.
    const CursorResource* FindCursor(PluginID plugin, RsrcID id) const;
    // The actions, menu items and dynamic ranges every plug-in declared, in registration order.
    const std::vector<ActionResource>& GetDeclaredActions() const;
    const std::vector<MenuItemResource>& GetDeclaredMenuItems() const;
    const std::vector<DynamicActionRangeResource>& GetDeclaredDynamicActionRanges() const;

private:
    ObjectModel();
    struct State;
    std::unique_ptr<State> fState;
};

// A new non-persistent boss of class `cls`, answering `iid` (one reference), or null
// when the class is unknown or lacks the interface.
IPMUnknown* CreateObject(ClassID cls, PMIID iid);

// Registers the host stand-in's own implementations (HostFactoryList()) under
// kHostPluginID; the host start-up calls it before any plug-in registers.
void RegisterHostImplementations();
