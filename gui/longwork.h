// Long work off the window's thread (not yet: the work still runs where it is called).
#pragma once

#include <QString>
#include <utility>

class QWidget;

class TLongWork {
public:
    bool Running() const { return FRunning; }
    void Cancel() { }
    template <class TWork> auto Run(QWidget*, const QString&, TWork Work)
    {
        struct TFlag {
            bool& Flag;
            ~TFlag() { Flag = false; }
        } Guard { FRunning = true };
        return Work();
    }

private:
    bool FRunning = false;
};
