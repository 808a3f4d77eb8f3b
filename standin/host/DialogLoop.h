#pragma once

#include <QThread>

namespace standin {

// Whether a dialog shown at event-loop level nLevelAtShow now runs its own modal loop
// (QDialog::exec): asked from the first event after its show, which an exec'd dialog
// handles one loop level deeper. A dialog made modal and only shown (setModal, show)
// handles it at the level it was shown at.
inline bool RunsItsOwnLoop(int nLevelAtShow)
{
    return QThread::currentThread()->loopLevel() > nLevelAtShow;
}

} // namespace standin
