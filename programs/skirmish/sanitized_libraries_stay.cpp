// The sanitized game only: libraries that are loaded stay loaded until the process ends.
// SDL loads the system's OpenGL to try its renderer and unloads it when that renderer is
// set aside (software OpenGL, as under Xvfb); the driver's memory, still held by its own
// globals, would then be reported as leaked from an unknown module. Kept loaded, it is
// reachable, and a real leak in any library is reported with its names.
extern "C" int dlclose(void* /*handle*/) { return 0; }
