// quorvane-export: a project built into a PDF worksheet, without the window.
#include "ExportCommand.h"

int main(int argc, char* argv[]) { return qv::exporter::ExportMain(argc, argv); }
