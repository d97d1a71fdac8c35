// Calls of the back-end objects that have behaviour beyond their signals.
#include "uiobjects.h"

void CUiMCUSet_ULM_Desktop::connectBIZ() {
    m_connected = true;
    logCall(QStringLiteral("connectBIZ()"));
}

void CUiMCUSet_ULM_Desktop::disconnectBIZ() {
    m_connected = false;
    logCall(QStringLiteral("disconnectBIZ()"));
}
