// Printing on the family's printer through Windows' print spooler: the default printer, one
// landscape page, the picture drawn with StretchDIBits fitted to the printable area with its
// proportions kept, at that area's top-left corner. The spooler's calls cannot be given a
// timeout, and the call runs on the UI thread, so the job runs on a thread of its own and the
// caller waits for it only so long: a spooler that does not answer in that time is reported,
// and the job goes on by itself (a slow spooler still prints the page).
#include "platform/print/printer.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/wide_text.h"

namespace cb {
namespace {

// How long the child's screen waits for the spooler at most.
constexpr auto kWholeJob = std::chrono::seconds(3);

std::string withError(const char* what) {
    return std::string(what) + ": error " + std::to_string(GetLastError());
}

// The spooler's own library, loaded by the job's thread when it prints rather than by the
// program when it starts: loading it asks the print system for its printers (under Wine,
// CUPS, for as long as libcups waits for a server that does not answer), and that wait must
// neither hold up the start nor escape the job's bound.
class Spooler {
  public:
    Spooler() : library_(LoadLibraryW(L"winspool.drv")) {
        if (!library_) throw PlatformError(withError("no print spooler"));
        getDefaultPrinter_ = function<decltype(&GetDefaultPrinterW)>("GetDefaultPrinterW");
        openPrinter_ = function<decltype(&OpenPrinterW)>("OpenPrinterW");
        closePrinter_ = function<decltype(&ClosePrinter)>("ClosePrinter");
        documentProperties_ = function<decltype(&DocumentPropertiesW)>("DocumentPropertiesW");
    }
    ~Spooler() { FreeLibrary(library_); }
    Spooler(const Spooler&) = delete;
    Spooler& operator=(const Spooler&) = delete;

    std::wstring defaultPrinter() const {
        DWORD size = 0;
        getDefaultPrinter_(nullptr, &size);
        if (size == 0) throw PlatformError(withError("no printer"));
        std::wstring name(size, L'\0');
        if (!getDefaultPrinter_(name.data(), &size)) throw PlatformError(withError("no printer"));
        name.resize(wcsnlen(name.c_str(), name.size()));
        return name;
    }

    // The printer's own settings for a job, turned landscape.
    std::vector<BYTE> landscapeSettings(std::wstring& name) const {
        HANDLE printer = nullptr;
        if (!openPrinter_(name.data(), &printer, nullptr))
            throw PlatformError(withError("the printer cannot be opened"));
        try {
            std::vector<BYTE> settings = landscape(printer, name);
            closePrinter_(printer);
            return settings;
        } catch (...) {
            closePrinter_(printer);
            throw;
        }
    }

  private:
    template <typename Function>
    Function function(const char* name) const {
        auto* found = reinterpret_cast<Function>(
            reinterpret_cast<void (*)()>(GetProcAddress(library_, name)));
        if (!found) throw PlatformError(std::string("the print spooler has no ") + name);
        return found;
    }

    std::vector<BYTE> landscape(HANDLE printer, std::wstring& name) const {
        const LONG size = documentProperties_(nullptr, printer, name.data(), nullptr, nullptr, 0);
        if (size <= 0) throw PlatformError(withError("the printer's settings cannot be read"));
        std::vector<BYTE> bytes(static_cast<size_t>(size));
        auto* mode = reinterpret_cast<DEVMODEW*>(bytes.data());
        if (documentProperties_(nullptr, printer, name.data(), mode, nullptr, DM_OUT_BUFFER) !=
            IDOK)
            throw PlatformError(withError("the printer's settings cannot be read"));
        mode->dmFields |= DM_ORIENTATION;
        mode->dmOrientation = DMORIENT_LANDSCAPE;
        // The driver merges the change into its settings and says what it made of it.
        if (documentProperties_(nullptr, printer, name.data(), mode, mode,
                                DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
            throw PlatformError(withError("the printer cannot print landscape"));
        return bytes;
    }

    HMODULE library_;
    decltype(&GetDefaultPrinterW) getDefaultPrinter_ = nullptr;
    decltype(&OpenPrinterW) openPrinter_ = nullptr;
    decltype(&ClosePrinter) closePrinter_ = nullptr;
    decltype(&DocumentPropertiesW) documentProperties_ = nullptr;
};

class PrinterDC {
  public:
    PrinterDC(const std::wstring& name, const DEVMODEW* mode)
        : dc_(CreateDCW(nullptr, name.c_str(), nullptr, mode)) {
        if (!dc_) throw PlatformError(withError("no device context for the printer"));
    }
    ~PrinterDC() {
        if (inDocument_) AbortDoc(dc_);
        DeleteDC(dc_);
    }
    PrinterDC(const PrinterDC&) = delete;
    PrinterDC& operator=(const PrinterDC&) = delete;
    HDC get() const { return dc_; }
    void startDocument(const std::wstring& title) {
        DOCINFOW doc{};
        doc.cbSize = sizeof doc;
        doc.lpszDocName = title.c_str();
        if (StartDocW(dc_, &doc) <= 0) throw PlatformError(withError("the job cannot be started"));
        inDocument_ = true;
    }
    void endDocument() {
        inDocument_ = false;
        if (EndDoc(dc_) <= 0) throw PlatformError(withError("the job cannot be finished"));
    }

  private:
    HDC dc_;
    bool inDocument_ = false;
};

// The picture on the page: as large as the printable area allows with its proportions kept
// on paper (a printer's dots need not be square), from the area's top-left corner.
void drawPicture(HDC dc, const Image& picture) {
    const int areaWidth = GetDeviceCaps(dc, HORZRES);
    const int areaHeight = GetDeviceCaps(dc, VERTRES);
    const int dotsX = std::max(GetDeviceCaps(dc, LOGPIXELSX), 1);
    const int dotsY = std::max(GetDeviceCaps(dc, LOGPIXELSY), 1);
    const double inches = std::min(double(areaWidth) / (double(picture.width) * dotsX),
                                   double(areaHeight) / (double(picture.height) * dotsY));
    const int width = std::max(1, int(picture.width * inches * dotsX));
    const int height = std::max(1, int(picture.height * inches * dotsY));

    // 0xAARRGGBB in memory is a 32-bit DIB's blue, green, red, unused; a negative height
    // makes it top-down as the image is.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    if (StretchDIBits(dc, 0, 0, width, height, 0, 0, picture.width, picture.height,
                      picture.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY) == int(GDI_ERROR))
        throw PlatformError(withError("the picture cannot be drawn on the page"));
}

void printJob(const Image& picture, const std::string& title) {
    const Spooler spooler;
    std::wstring name = spooler.defaultPrinter();
    const std::vector<BYTE> settings = spooler.landscapeSettings(name);
    PrinterDC dc(name, reinterpret_cast<const DEVMODEW*>(settings.data()));
    dc.startDocument(widen(title.empty() ? "Picture" : title));
    if (StartPage(dc.get()) <= 0) throw PlatformError(withError("the page cannot be started"));
    drawPicture(dc.get(), picture);
    if (EndPage(dc.get()) <= 0) throw PlatformError(withError("the page cannot be finished"));
    dc.endDocument();
}

}  // namespace

void printOnDefaultPrinter(const Image& picture, const std::string& title) {
    if (picture.width <= 0 || picture.height <= 0) throw PlatformError("no picture to print");
    // The job owns copies of what it prints, so that it can outlive this call.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> answer = done->get_future();
    std::thread([done, picture, title] {
        try {
            printJob(picture, title);
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    }).detach();
    if (answer.wait_for(kWholeJob) != std::future_status::ready)
        throw PlatformError("the print spooler does not answer");
    answer.get();  // throws what the job threw
}

}  // namespace cb
