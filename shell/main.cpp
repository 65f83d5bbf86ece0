// The shell program: one source for ZB_C, ZB_G and ZB_H, told apart by the build constants
// each executable links.
#include "platform/dos/dos.h"
#include "shell/builds/build.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    dos::init(argc, argv, shell::kBuild.programName);
    shell::ShellMain();
}
