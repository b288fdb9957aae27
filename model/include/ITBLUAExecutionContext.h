#pragma once
// What a batch of Lua runs over many records shares (one state, compiled commands, the
// projects looked up by name). Not reference-counted: its creator owns it and deletes it
// through this interface, whose only operation is its destructor.

class ITBLUAExecutionContext {
public:
    virtual ~ITBLUAExecutionContext() = default;
};
