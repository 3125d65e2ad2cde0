#include "platform/DisplayProbe.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace quib {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Connects to the X server the way Qt's xcb platform will, through the same
// library, loaded only here so that a console run does not need it.
bool XServerAnswers(const std::string& display) {
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) return false;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool answers = false;
    if (connect && hasError && disconnect) {
        void* connection = connect(display.c_str(), nullptr);
        answers = connection && hasError(connection) == 0;
        if (connection) disconnect(connection);
    }
    dlclose(xcb);
    return answers;
}

// A Wayland display is a socket, named relative to XDG_RUNTIME_DIR unless
// the name is absolute.
bool WaylandAnswers(const std::string& display) {
    const std::string path = display.starts_with('/') ? display : Environment("XDG_RUNTIME_DIR") + "/" + display;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const bool answers = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(socket);
    return answers;
}

// The platform's name without its options ("xcb:foo" is xcb).
std::string_view PlatformName(std::string_view platform) {
    return platform.substr(0, platform.find(':'));
}

}  // namespace

DisplayProbe ProbeDisplay(const SplitArguments& arguments) {
    const std::string x11 = QtOptionValue(arguments, "display").value_or(Environment("DISPLAY"));
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    const std::string describeX = "DISPLAY=" + x11, describeWayland = "WAYLAND_DISPLAY=" + wayland;

    const std::optional<std::string> chosen = QtOptionValue(arguments, "platform");
    const std::string platforms = chosen.value_or(Environment("QT_QPA_PLATFORM"));
    if (platforms.empty()) {
        // Qt's own choice: X11 where it answers, else Wayland.
        if (!x11.empty() && XServerAnswers(x11)) return {DisplayKind::Screen, describeX};
        if (!wayland.empty() && WaylandAnswers(wayland)) return {DisplayKind::Screen, describeWayland};
        if (x11.empty() && wayland.empty()) return {DisplayKind::None, {}};
        return {DisplayKind::Unreachable, x11.empty() ? describeWayland : describeX};
    }

    // A list such as "wayland;xcb": Qt takes the first that starts.
    std::string_view rest = platforms;
    std::string unreachable;
    bool invisible = false;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view name = PlatformName(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (name == "xcb") {
            if (XServerAnswers(x11)) return {DisplayKind::Screen, describeX};
            unreachable = describeX;
        } else if (name.starts_with("wayland")) {
            if (!wayland.empty() && WaylandAnswers(wayland)) return {DisplayKind::Screen, describeWayland};
            unreachable = describeWayland;
        } else if (name == "offscreen" || name.starts_with("minimal")) {
            invisible = true;
            break;
        } else if (name == "vnc") {
            return {DisplayKind::Screen, "platform vnc"};
        } else if (!name.empty()) {
            // linuxfb, eglfs and the like draw one full-screen surface and
            // crash or abort where there is none; a desktop window needs X11,
            // Wayland or VNC.
            return {DisplayKind::Unsuitable, "platform " + std::string(name)};
        }
    }
    if (invisible) return {DisplayKind::Invisible, "platform " + platforms};
    return {DisplayKind::Unreachable, unreachable.empty() ? "platform " + platforms : unreachable};
}

}  // namespace quib
