/*
 * Hands the command line to RunApplication and returns its result.
 */
#include "Startup.h"

int main(int argc, char* argv[]) { return qv::RunApplication(argc, argv); }
