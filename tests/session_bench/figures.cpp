#include "tests/session_bench/figures.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace session_bench {

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void SleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000)));
}

Stats Summarize(std::vector<double> v) {
    Stats s;
    s.count = static_cast<int>(v.size());
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p90 = v[std::min(v.size() - 1, v.size() * 9 / 10)];
    s.max = v.back();
    return s;
}

std::string Describe(const Stats& s) {
    char text[128];
    std::snprintf(text, sizeof text, "%.1f ms median, %.1f at 90%%, %.1f max (%d runs)", s.median,
                  s.p90, s.max, s.count);
    return text;
}

namespace {

std::vector<std::string> StatFields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    std::vector<std::string> fields;
    if (end == std::string::npos) return fields;
    std::istringstream in(text.substr(end + 2));
    fields = {"", "", ""};  // fields 1 and 2 (pid, name) and a base for 1-based numbering
    for (std::string f; in >> f;) fields.push_back(f);
    return fields;
}

Display* D(void* d) {
    return static_cast<Display*>(d);
}
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

long RssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

double CpuMs(pid_t pid) {
    // Time on the CPU of every thread, in nanoseconds (schedstat): finer than clock ticks.
    double ns = 0;
    bool any = false;
    std::error_code ignored;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
        std::ifstream sched(task.path() / "schedstat");
        double onCpu = 0;
        if (sched >> onCpu) ns += onCpu, any = true;
    }
    return any ? ns / 1e6 : -1;
}

std::vector<pid_t> Children(pid_t parent) {
    std::vector<pid_t> found;
    std::error_code ignored;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto f = StatFields(std::stoi(name));
        if (f.size() > 4 && std::stoi(f[4]) == parent) found.push_back(std::stoi(name));
    }
    return found;
}

std::string EnvironmentOf(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    for (std::string entry; std::getline(in, entry, '\0');)
        if (entry.rfind(name + "=", 0) == 0) return entry.substr(name.size() + 1);
    return "";
}

X::~X() {
    if (display_ != nullptr) XCloseDisplay(D(display_));
}

bool X::open(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    XSetErrorHandler(&IgnoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    return display_ != nullptr &&
           XTestQueryExtension(D(display_), &event, &error, &major, &minor) != 0;
}

std::vector<unsigned long> X::mapped() {
    std::vector<unsigned long> out;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(D(display_), DefaultRootWindow(D(display_)), &root, &parent, &children,
                   &count) == 0)
        return out;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(D(display_), children[i], &a) != 0 && a.map_state == IsViewable)
            out.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
    return out;
}

pid_t X::windowPid(unsigned long window) {
    const Atom pidAtom = XInternAtom(D(display_), "_NET_WM_PID", True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (pidAtom != 0 &&
        XGetWindowProperty(D(display_), window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &left, &data) == Success &&
        data != nullptr && items == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr) XFree(data);
    return pid;
}

bool X::pixel(unsigned long window, int x, int y, unsigned& colour) {
    XImage* image = XGetImage(D(display_), window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    colour = static_cast<unsigned>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
}

void X::focus(unsigned long window) {
    XSetInputFocus(D(display_), window, RevertToParent, CurrentTime);
    XSync(D(display_), False);
}

void X::key(unsigned long keysym, bool alt) {
    Display* d = D(display_);
    const KeyCode altCode = XKeysymToKeycode(d, XK_Alt_L);
    const KeyCode code = XKeysymToKeycode(d, keysym);
    if (alt) XTestFakeKeyEvent(d, altCode, True, 0);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    if (alt) XTestFakeKeyEvent(d, altCode, False, 0);
    XFlush(d);
}

}  // namespace session_bench
