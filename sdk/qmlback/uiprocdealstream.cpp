// Stream addresses of the stand-in device.
#include "uiprocdealstream.h"

void UiprocDealStream::setStreamUrlList(const QVariantList &list) {
    logCall("setStreamUrlList", {list});
}
