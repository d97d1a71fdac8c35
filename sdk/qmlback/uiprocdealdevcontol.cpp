// Outside-device scenes of the stand-in device.
#include "uiprocdealdevcontol.h"

void UiprocDealDevContol::changeScene(int function) {
    logCall("changeScene", {function});
}
