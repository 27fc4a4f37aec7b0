#include "platform/window_module.h"

#include <dlfcn.h>

namespace korvalen::platform {

ModuleResult RunWindowModule(const std::string& modulePath, int argc, char** argv) {
    ModuleResult result;
    // The module stays loaded until the process ends: Qt registers exit
    // handlers that must still find their code.
    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        result.Error = "cannot load the window module: " + std::string(why ? why : modulePath);
        return result;
    }
    void* symbol = dlsym(module, WindowModuleEntryName);
    if (!symbol) {
        result.Error = "the window module " + modulePath + " has no entry " + WindowModuleEntryName;
        return result;
    }
    result.Loaded = true;
    result.ExitCode = reinterpret_cast<WindowModuleEntry>(symbol)(argc, argv);
    return result;
}

}  // namespace korvalen::platform
