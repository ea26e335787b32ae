// placeholder until the engine lands: printing through the print spooler.
#include "platform/errors.h"
#include "platform/print/printer.h"

namespace cb {

void printOnDefaultPrinter(const Image&, const std::string&) {
    throw PlatformError("no printer");
}

}  // namespace cb
