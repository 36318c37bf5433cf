#include "engine/render/Screen.h"

namespace engine {

namespace {
int g_sleepTimeout = Screen::SystemSetting;
int g_width = 1080;
int g_height = 1920;
}  // namespace

int Screen::SleepTimeout() { return g_sleepTimeout; }
void Screen::SetSleepTimeout(int value) { g_sleepTimeout = value; }
int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
void Screen::SetResolution(int width, int height) {
    g_width = width;
    g_height = height;
}

}  // namespace engine
