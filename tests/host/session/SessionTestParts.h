#pragma once
// Test bosses for the session tests, registered by two static plug-ins loaded in order
// ("first" then "second"): observers, subjects, idle tasks, responders, start-up services
// and a persistent workspace add-in. Everything they do is written to TestLog().

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IDs.h"
#include "session/CIdleTask.h"
#include "session/IObserver.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class PlugIn;

std::vector<std::string>& TestLog();
PlugIn* FirstTestPlugIn();
PlugIn* SecondTestPlugIn();

constexpr ClassID kTestObserverBoss{0x7A01};
constexpr ClassID kTestSubjectBoss{0x7A02};
constexpr ClassID kTestIdleTaskBoss{0x7A03};
constexpr ClassID kTestIntBoss{0x7A04};          // carries IIntData: a changer for signals
// Responders: the first answers two signals (multiple IDs), the second one signal.
constexpr ClassID kFirstResponderBoss{0x7A10};   // first plug-in
constexpr ClassID kSecondResponderBoss{0x7A11};  // second plug-in
// Start-up services.
constexpr ClassID kFirstStartupBoss{0x7A20};   // first plug-in
constexpr ClassID kSecondStartupBoss{0x7A21};  // second plug-in
constexpr ClassID kLazyStartupBoss{0x7A22};    // second plug-in, lazy (declared before kSecondStartupBoss)

constexpr PMIID IID_ITESTPREFS{0x7A30};

// A persistent workspace add-in.
class ITestPrefs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITESTPREFS;
    virtual int32 GetValue() const = 0;
    virtual void SetValue(int32 value) = 0;
};

// An observer that logs "<name> update <message>" and "<name> lazy <message>", then runs
// the test's hook. It detaches from its subject when its boss goes, as observers must.
class TestObserver : public CObserver {
public:
    explicit TestObserver(IPMUnknown* boss) : CObserver(boss) {}
    ~TestObserver() override;

    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
    void LazyUpdate(ISubject* subject, PMIID protocol, MessageID message) override;

    std::string fName;
    void* fLastChangedBy = nullptr;
    ISubject* fWatched = nullptr;  // detached from on destruction
    PMIID fWatchedProtocol;
    std::function<void()> fOnUpdate;
    std::function<void()> fOnLazyUpdate;
};

// An idle task that logs "<name> run" and answers the codes queued in fAnswers (the last
// one again when the queue runs dry), after running fOnRun.
class TestIdleTask : public CIdleTask {
public:
    explicit TestIdleTask(IPMUnknown* boss) : CIdleTask(boss, "TestIdleTask") {}
    ~TestIdleTask() override;

    uint32 RunTask(uint32 appFlags, IdleTimer* timer) override;

    std::string fName;
    std::deque<uint32> fAnswers;
    std::function<void()> fOnRun;
    int32 fRuns = 0;
};
