// A fixture for the tests of the real SDL platform on SDL's headless drivers (headless_sdl.h):
// a scratch folder, the platform opened on demand, its clock run as the program runs it, and
// what the disk audio driver recorded. Each test opens the platform in the way it needs.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "headless_sdl.h"
#include "platform/sdl/sdl_platform.h"

namespace cbtest {

class SdlPlatformFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "cb-sdl-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        capture_ = dir_ + "/capture.raw";
        useHeadlessSdl();
    }
    void TearDown() override {
        platform_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Opens the platform with the audio driver named (see useHeadlessSdl); one opened before is
    // closed first, as only one may hold SDL.
    cb::SdlPlatform& open(const char* audioDriver = "dummy") {
        platform_.reset();
        useHeadlessSdl(audioDriver, capture_);
        platform_ = std::make_unique<cb::SdlPlatform>(cb::Image(32, 32, 0xFF3366CC));
        return *platform_;
    }
    // Opens it on the disk audio driver, which writes what would be heard to capture_.
    cb::SdlPlatform& openRecording() { return open("disk"); }
    // Opens it where SDL finds no sound device.
    cb::SdlPlatform& openWithoutSound() { return open("no-such-driver"); }

    // Lets the clock run, handling events as the program's loop does and dropping the input.
    void runFor(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        struct : cb::InputSink {
            void pointerMoved(int, int, int) override {}
            void buttonPressed(int, int, int, int) override {}
            void buttonReleased(int, int, int, int) override {}
            void keyPressed(int, int, bool) override {}
            void terminateRequested() override {}
        } sink;
        while (std::chrono::steady_clock::now() < end) platform_->waitEvents(0.01, sink);
    }

    // The bytes the disk driver has written so far: 16-bit stereo at 44.1 kHz.
    std::streamoff captured() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(capture_, error);
        return error ? 0 : std::streamoff(size);
    }
    // The samples the disk driver wrote between the two byte offsets.
    std::vector<int16_t> samples(std::streamoff from, std::streamoff to) const {
        std::ifstream in(capture_, std::ios::binary);
        in.seekg(from);
        std::vector<int16_t> out(size_t(std::max<std::streamoff>(0, to - from) / 2));
        in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size() * 2));
        out.resize(size_t(in.gcount() / 2));
        return out;
    }

    std::string dir_, capture_;
    std::unique_ptr<cb::SdlPlatform> platform_;
};

}  // namespace cbtest
