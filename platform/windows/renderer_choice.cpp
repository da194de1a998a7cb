#include "platform/renderer_choice.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <dxgi.h>
#include <windows.h>

#include <cstring>

namespace {

// Windows without a usable GPU driver draws Direct3D on the CPU through its Basic Render Driver.
constexpr UINT MICROSOFT_VENDOR_ID = 0x1414;

// GL_RENDERER names of OpenGL drivers that rasterise on the CPU: Mesa's under Wine, Windows' own.
constexpr const char* CPU_GL_RENDERERS[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast",
                                            "SWR", "GDI Generic"};

// True when Windows' first display adapter draws on the CPU. Asks DXGI, which is cheap: no device
// is made. DXGI is loaded only here, so the .exe does not import it.
bool direct3dOnlyOnCpu() {
    HMODULE dxgi = LoadLibraryW(L"dxgi.dll");
    if (!dxgi) return false;
    using CreateFactory = HRESULT(WINAPI*)(REFIID, void**);
    const auto create = reinterpret_cast<CreateFactory>(
        reinterpret_cast<void*>(GetProcAddress(dxgi, "CreateDXGIFactory1")));
    bool onCpu = false;
    IDXGIFactory1* factory = nullptr;
    if (create && SUCCEEDED(create(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&factory)))) {
        IDXGIAdapter1* adapter = nullptr;
        if (factory->EnumAdapters1(0, &adapter) == S_OK) {
            DXGI_ADAPTER_DESC1 description;
            if (SUCCEEDED(adapter->GetDesc1(&description))) {
                onCpu = (description.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) ||
                        description.VendorId == MICROSOFT_VENDOR_ID;
            }
            adapter->Release();
        }
        factory->Release();
    }
    FreeLibrary(dxgi);
    return onCpu;
}

// Wine's Direct3D is a translation onto the host's OpenGL and names a made-up GPU whatever
// draws underneath; only the host's OpenGL can tell.
bool runsUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

int renderDriverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

bool openGlDrawsOnCpu() {
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    if (!name) return false;
    for (const char* cpu : CPU_GL_RENDERERS) {
        if (std::strstr(name, cpu)) return true;
    }
    return false;
}

// Under Wine: SDL's OpenGL renderer on a host GPU, one translation fewer than Direct3D; null
// when the host's OpenGL rasterises on the CPU too.
SDL_Renderer* createWineGpuRenderer(SDL_Window* window) {
    const int openGl = renderDriverIndex("opengl");
    if (openGl < 0) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, openGl, SDL_RENDERER_ACCELERATED);
    if (renderer && openGlDrawsOnCpu()) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

// SDL's software renderer drawing straight into the window's framebuffer. SDL's own default
// would copy that framebuffer through a texture of an accelerated renderer every frame.
SDL_Renderer* createFramebufferRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // set by the user, the variable wins
    const int software = renderDriverIndex("software");
    return software < 0 ? nullptr : SDL_CreateRenderer(window, software, 0);
}

}  // namespace

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
    const char* userChoice = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (userChoice && *userChoice) return SDL_CreateRenderer(window, -1, 0);
    if (runsUnderWine()) {
        if (SDL_Renderer* gpu = createWineGpuRenderer(window)) return gpu;
    } else if (!direct3dOnlyOnCpu()) {
        if (SDL_Renderer* direct3d = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
            return direct3d;
        }
    }
    if (SDL_Renderer* software = createFramebufferRenderer(window)) return software;
    return SDL_CreateRenderer(window, -1, 0);
}
