/*
 * Start-up hook that installs the default error handler of TabulixProvider.
 */
#include "engine/init.h"

#include "data/tabulixprovider.h"

namespace ambrix {

void init()
{
    TabulixProvider::setDefaultErrorHandler();
}

} // namespace ambrix
