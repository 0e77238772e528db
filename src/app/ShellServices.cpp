#include "app/ShellServices.h"

ShellServices& ShellServices::get() {
    static ShellServices services;
    return services;
}

void ShellServices::install(ShellServices services) {
    get() = std::move(services);
}
