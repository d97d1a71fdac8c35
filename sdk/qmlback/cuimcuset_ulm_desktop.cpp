// Panel controller link and version queries over the device model.
#include "cuimcuset_ulm_desktop.h"

#include "devicemodel.h"
#include "qmlbacksim.h"

// Tracks the panel link as a flag set by connect and disconnect, and reports versions and serial
// number from the device model by signal. The queries do not test the flag, so they answer without
// a link too.
void CUiMCUSet_ULM_Desktop::connectBIZ() {
    m_connected = true;
    logCall("connectBIZ", {});
}

void CUiMCUSet_ULM_Desktop::disconnectBIZ() {
    m_connected = false;
    logCall("disconnectBIZ", {});
}

void CUiMCUSet_ULM_Desktop::f_getSNToolVerSion() {
    logCall("f_getSNToolVerSion", {});
    answer("sendMCUVersion", {devmodel::getString("mcuVersion")});
    answer("sendFPGAVersion", {devmodel::getString("fpgaVersion")});
}

void CUiMCUSet_ULM_Desktop::getVexaSn() {
    logCall("getVexaSn", {});
    // The signal belongs to another class, so it is raised by class and signal name.
    QmlBackSim::raise("CUiSystemSet_ULM_Desktop", "updateDeviceInfo",
                      {devmodel::getString("serialNumber")});
}
