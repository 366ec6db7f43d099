// The client's entry point: everything lives in the library; this only starts
// the application.
#include "App/Launcher.h"

int main(int argc, char** argv) { return Launcher::run(argc, argv); }
