#include "platform/desktop/opengl_on_cpu.h"

#include <windows.h>
#include <GL/gl.h>
#include <dxgi.h>

#include "platform/display/cpu_rasteriser.h"

// On Windows SDL's accelerated renderer is Direct3D; what is asked here is whether it would
// rasterise on the CPU, where SDL's software renderer costs far less.
namespace {

// Windows without a GPU driver draws Direct3D through its Basic Render Driver, on the CPU.
constexpr UINT MICROSOFT_VENDOR_ID = 0x1414;

template <typename Function>
Function procedure(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Asks DXGI about the first display adapter: cheap, no device is made. Loaded here only, so the
// .exe does not import it.
bool direct3dOnCpu() {
    HMODULE dxgi = LoadLibraryW(L"dxgi.dll");
    if (!dxgi) return false;
    using CreateFactory = HRESULT(WINAPI*)(REFIID, void**);
    const auto create = procedure<CreateFactory>(dxgi, "CreateDXGIFactory1");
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

// Wine's Direct3D is a translation onto the host's OpenGL and names a made-up GPU whatever draws
// underneath, so there DXGI cannot tell.
bool runsUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Reads GL_RENDERER through a throwaway OpenGL context on a hidden window of its own: a window's
// pixel format can be set only once, and the game's window must stay free for any renderer.
bool hostOpenGlOnCpu() {
    HMODULE opengl = LoadLibraryW(L"opengl32.dll");
    if (!opengl) return false;
    using CreateContext = HGLRC(WINAPI*)(HDC);
    using MakeCurrent = BOOL(WINAPI*)(HDC, HGLRC);
    using DeleteContext = BOOL(WINAPI*)(HGLRC);
    using GetString = const GLubyte*(WINAPI*)(GLenum);
    const auto createContext = procedure<CreateContext>(opengl, "wglCreateContext");
    const auto makeCurrent = procedure<MakeCurrent>(opengl, "wglMakeCurrent");
    const auto deleteContext = procedure<DeleteContext>(opengl, "wglDeleteContext");
    const auto getString = procedure<GetString>(opengl, "glGetString");
    bool onCpu = false;
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    HDC device = window ? GetDC(window) : nullptr;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    const int chosen = device ? ChoosePixelFormat(device, &format) : 0;
    if (createContext && makeCurrent && deleteContext && getString && chosen &&
        SetPixelFormat(device, chosen, &format)) {
        if (HGLRC context = createContext(device)) {
            if (makeCurrent(device, context)) {
                const auto* name = reinterpret_cast<const char*>(getString(GL_RENDERER));
                onCpu = name && namesCpuRasteriser(name);
                makeCurrent(nullptr, nullptr);
            }
            deleteContext(context);
        }
    }
    if (device) ReleaseDC(window, device);
    if (window) DestroyWindow(window);
    FreeLibrary(opengl);
    return onCpu;
}

}  // namespace

bool openGlOnlyOnCpu(SDL_Window*) {
    return runsUnderWine() ? hostOpenGlOnCpu() : direct3dOnCpu();
}
