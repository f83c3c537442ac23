// A shared library without the frame: the runner must refuse it as a plug-in lacking ClassDll.
extern "C" __attribute__((visibility("default"))) int NotAPluginAnswer() { return 42; }
