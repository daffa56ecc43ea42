// Test fixture: a hidden SDL window with an OpenGL 3.3 core context (offscreen driver under
// CTest), frame readback and pixel comparisons.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/render/color.hpp"

namespace engine::test {

// RGBA bytes of one pixel.
using Pixel = std::array<int, 4>;

inline Pixel bytes(Color c) {
    return {int(std::lround(c.red * 255.0f)), int(std::lround(c.green * 255.0f)),
            int(std::lround(c.blue * 255.0f)), int(std::lround(c.alpha * 255.0f))};
}

// `over` blended onto an opaque `under` with straight alpha.
inline Pixel mix(Pixel under, Color over) {
    const Pixel o = bytes(over);
    Pixel out{};
    for (int i = 0; i < 3; ++i) {
        out[i] = int(std::lround(float(o[i]) * over.alpha + float(under[i]) * (1.0f - over.alpha)));
    }
    out[3] = 255;
    return out;
}

inline void expect_near(Pixel actual, Pixel expected, const char* where, int tolerance = 2) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance)
            << where << " channel " << i << ": got " << actual[0] << "," << actual[1] << ","
            << actual[2] << " want " << expected[0] << "," << expected[1] << "," << expected[2];
    }
}

inline int luminance(Pixel p) {
    return p[0] * 3 + p[1] * 6 + p[2];
}

class GlContextTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;

    // One window and context serve every test of the program and are never torn down: closing
    // the last GL window unloads Mesa's driver, and the allocations it keeps for the process
    // would then be reported as leaks from an unknown module.
    static void SetUpTestSuite() {
        static Shared shared = make_shared();
        shared_ = &shared;
    }

    void SetUp() override {
        ASSERT_NE(shared_->window, nullptr) << shared_->error;
        ASSERT_NE(shared_->context, nullptr) << shared_->error;
        ASSERT_EQ(SDL_GL_MakeCurrent(shared_->window, shared_->context), 0) << SDL_GetError();
    }

    // The pixel at (x, y) from the top-left of the last frame read.
    Pixel pixel(int x, int y) const {
        const std::size_t i = (std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)) * 4;
        return {frame_[i], frame_[i + 1], frame_[i + 2], frame_[i + 3]};
    }
    void read_frame() {
        frame_.resize(std::size_t(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
    }

    // Pixels of the last frame in [x0, x1) x [y0, y1) closer to `ink` than to `paper`.
    int count_ink(int x0, int y0, int x1, int y1, Pixel paper, Pixel ink) const {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (luminance(pixel(x, y)) < (luminance(paper) + luminance(ink)) / 2) {
                    ++count;
                }
            }
        }
        return count;
    }

    // Writes the last frame read as a binary PPM, for looking at a failing frame.
    void write_ppm(const char* path) const {
        std::FILE* file = std::fopen(path, "wb");
        if (file == nullptr) {
            return;
        }
        std::fprintf(file, "P6 %d %d 255\n", kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Pixel p = pixel(x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>(p[0]),
                                              static_cast<unsigned char>(p[1]),
                                              static_cast<unsigned char>(p[2])};
                std::fwrite(rgb, 1, 3, file);
            }
        }
        std::fclose(file);
    }

    std::vector<std::uint8_t> frame_;

  private:
    struct Shared {
        SDL_Window* window = nullptr;
        SDL_GLContext context = nullptr;
        std::string error;
    };

    static Shared make_shared() {
        Shared s;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            s.error = SDL_GetError();
            return s;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        s.window = SDL_CreateWindow("ui test", 0, 0, kWidth, kHeight,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (s.window == nullptr) {
            s.error = SDL_GetError();
            return s;
        }
        s.context = SDL_GL_CreateContext(s.window);
        if (s.context == nullptr) {
            s.error = SDL_GetError();
        }
        return s;
    }

    static inline Shared* shared_ = nullptr;
};

}  // namespace engine::test
