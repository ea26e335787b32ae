// Printing on the family's printer: through CUPS on Linux (cups_printer.cpp), through the print
// spooler on Windows.
#pragma once

#include <string>

#include "platform/image.h"

namespace cb {

// Prints the picture on the default printer, as Platform::printPicture promises: one landscape
// page, the whole picture fitted to the printable area at its top-left corner, the job queued
// when the call returns. Throws PlatformError, quickly, when there is no printer or the print
// system does not answer.
void printOnDefaultPrinter(const Image& picture, const std::string& title);

}  // namespace cb
