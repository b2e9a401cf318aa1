// libnarvwindow: the shell's window, loaded by narv32 only when a window
// opens, so batch builds never load Qt.
#include <string>
#include <vector>

int NarvRunWindow(int& argc, char** argv, const std::vector<std::string>& args);

extern "C" __attribute__((visibility("default"))) int NarvWindowMain(int* argc, char** argv,
                                                                     const std::vector<std::string>* args) {
    return NarvRunWindow(*argc, argv, *args);
}
