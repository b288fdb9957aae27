#pragma once
// The change journal: one mechanism for undo, redo, aborted sequences, rollback to
// marks, and failed commands. While a frame is open, PreDirty records an object's
// pre-image once per frame, creations and deletions are recorded, and invalidation
// handlers may collect. Frames nest: committing a frame folds it into its parent;
// aborting one restores exactly the state at its start. Closing the outermost frame
// yields a Step (all databases it touched) that undo and redo replay in place, so
// pointers held to live objects stay valid.

#include "base/UID.h"

#include <memory>
#include <string>
#include <vector>

class IDataBase;
class JournalEdit;
class IInvalCookie;
class IInvalHandler;

class Step {
public:
    virtual ~Step() = default;
    virtual const std::string& GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual bool IsEmpty() const = 0;  // nothing changed and no cookie
    virtual std::vector<IDataBase*> GetDataBases() const = 0;
    virtual void Undo() = 0;  // cookies' InvalBeforeUndo, restore pre-images, InvalAfterUndo
    virtual void Redo() = 0;
};

class ChangeJournal {
public:
    static ChangeJournal& Get();

    // Frames. Begin/Commit/Abort pair up; the outermost commit answers the step
    // (null for inner frames, or when nothing was recorded).
    void BeginFrame();
    std::unique_ptr<Step> CommitFrame(const std::string& name);
    void AbortFrame();
    int32 GetDepth() const;
    bool IsRecording() const { return GetDepth() > 0; }
    // What the innermost open frame has recorded: the objects changed, made or deleted since
    // it began (inner frames committed into it included), by database in the order first
    // touched, then by UID. Empty with no frame open.
    std::vector<UIDRef> GetFrameObjects() const;

    // Marks inside the innermost open frame: RollBackToMark restores the state at the
    // mark and keeps the frame (and the mark) open.
    int32 SetMark();
    void RollBackToMark(int32 mark);

    // Called by the object model and the databases. `edit`, when the implementation gives
    // one, takes back the change about to be made.
    void RecordPreImage(IDataBase* db, UID uid, int32 slot, std::unique_ptr<JournalEdit> edit = nullptr);
    void RecordCreation(IDataBase* db, UID uid);
    void RecordDeletion(IDataBase* db, UID uid);
    // `handler` collects for the step now open: when the outermost frame commits it is
    // asked for a cookie, which the step keeps. Refused with no frame open or with the
    // database's undo support off. An aborted outermost frame ends collecting and drops
    // the cookie.
    bool StartCollecting(IDataBase* db, IInvalHandler* handler);
    // A handler being detached stops collecting.
    void StopCollecting(IDataBase* db, IInvalHandler* handler);

    // A database going away drops everything recorded about it.
    void ForgetDataBase(IDataBase* db);

private:
    ChangeJournal();
    ~ChangeJournal();
    struct State;
    std::unique_ptr<State> fState;
};

// Per database: the undoable steps, newest last.
class UndoHistory {
public:
    void Push(std::unique_ptr<Step> step);
    bool CanUndo() const;
    bool CanRedo() const;
    std::string GetUndoName() const;  // name of the step Undo would revert; empty if none
    std::string GetRedoName() const;
    bool Undo();
    bool Redo();
    void Discard();  // forgets every step
    int32 GetUndoCount() const;

private:
    std::vector<std::unique_ptr<Step>> fUndo;
    std::vector<std::unique_ptr<Step>> fRedo;
};
