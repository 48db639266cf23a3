// One undo step of the window: the change is made before the step is pushed, and the step keeps
// the other version of what changed. Undo swaps it back in; redo swaps again.
#pragma once

#include <QUndoCommand>
#include <functional>

class TSwapStep final : public QUndoCommand {
public:
    TSwapStep(const QString& Text, std::function<void()> Swap)
        : QUndoCommand(Text)
        , FSwap(std::move(Swap))
    {
    }
    void undo() override { FSwap(); }
    // The stack calls this once when the step is pushed, after the change is made already.
    void redo() override
    {
        if (FPushed)
            FSwap();
        FPushed = true;
    }

private:
    std::function<void()> FSwap;
    bool FPushed = false;
};
