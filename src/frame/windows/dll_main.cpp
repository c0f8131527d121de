// The library has nothing to set up or tear down, for a process or for a thread.
extern "C" int DllMain(void* /*module*/, unsigned /*reason*/, void* /*reserved*/) { return 1; }
