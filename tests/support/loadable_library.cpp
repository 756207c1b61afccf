// A library for the tests of the runtime's library loading: it only says it was loaded.
extern "C" __declspec(dllexport) int wdx_test_library_mark() { return 42; }
