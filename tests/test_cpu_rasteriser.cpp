#include <gtest/gtest.h>

#include "platform/display/cpu_rasteriser.h"

namespace {

struct RendererCase {
    const char* glRenderer;
    bool onCpu;
};

// GL_RENDERER strings as drivers report them: Mesa's CPU rasterisers with their details, and
// GPU drivers, one of them through Wine's translation.
constexpr RendererCase CASES[] = {
    {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
    {"softpipe", true},
    {"Mesa DRI Software Rasterizer", true},
    {"Mesa X11 swrast", true},
    {"SWR (LLVM 11.0.1, 256 bits)", true},
    {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
    {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
    {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
    {"", false},
};

class CpuRasteriserTest : public testing::TestWithParam<RendererCase> {};

TEST_P(CpuRasteriserTest, TellsCpuRasterisersFromGpus) {
    EXPECT_EQ(namesCpuRasteriser(GetParam().glRenderer), GetParam().onCpu) << GetParam().glRenderer;
}

INSTANTIATE_TEST_SUITE_P(Drivers, CpuRasteriserTest, testing::ValuesIn(CASES));

}  // namespace
